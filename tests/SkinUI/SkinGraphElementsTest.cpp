// The elements that draw data: what each reads from its attributes, what it
// publishes under its "id", and the grid's warning when it has no axis.

#include <memory>
#include <string>
#include <vector>

#include "Controls/PlotTestSupport.h"
#include "RecordedElements.h"
#include "SkinUITestSupport.h"
#include "Vexlo/AppEngine/SkinUIElementTable.h"
#include "Vexlo/AppEngine/TypedObjectLookup.h"
#include "Vexlo/DataModel/GUIWidgets/ColorScale.h"
#include "Vexlo/DataModel/GUIWidgets/CurveGraph.h"
#include "Vexlo/DataModel/GUIWidgets/CurveOverTimeColorMap.h"
#include "Vexlo/DataModel/GUIWidgets/Grids.h"
#include "Vexlo/DataModel/GUIWidgets/Rulers.h"
#include "Vexlo/DataModel/GUIWidgets/SurfaceColorMap.h"
#include "Vexlo/DataModel/GUIWidgets/XYCurvesGraph.h"

using namespace SkinUITest;
namespace Widgets = Vexlo::DataModel::GUIWidgets;

namespace {

using E = ESkinUIElement;

// Load puts this model ahead of each test's content, so the elements can name "p.info", "c" and
// "s" without declaring them.
const std::string kGraphModel =
    "<MODEL><PARAM id=\"p\" type=\"integer\" min=\"0\" max=\"10\"/><CURVE id=\"c\"/><SURFACE id=\"s\"/></MODEL>";

// ToText hands back an array the caller must free with delete[], so the text is copied into the
// result first. A null text becomes "(null)", which fails a comparison visibly; building a
// std::string from null would be undefined.
std::string TextOf(const ParamKind::R& param) {
  char* text = nullptr;
  param.GetInfo().GetValueToText().ToText(&text, param.GetValue());
  const std::string result = text ? text : "(null)";
  delete[] text;
  return result;
}

// Tests load skin text, then reach the built widgets by position through Made and the published
// parameters by name through Find. The widget stub and parser are declared before the factory
// because it is constructed from them, and members are built in declaration order.
class GraphElements : public ::testing::Test {
 protected:
  GraphElements() { factory.GetElementsHandler().SetElementTable(table); }
  // The body runs before any member is destroyed, so the model data is cleared while the factory,
  // parser and table still exist.
  ~GraphElements() override { widget.data.Clear(); }

  // The names are published as if another element referred to them.
  bool Load(const std::string& content, std::initializer_list<const char*> published = {}) {
    // Sub-objects such as "g.anti_alias" are published only when something refers to them. The
    // names therefore go in before the parse; without them Find would return null.
    for (const char* name : published)
      factory.GetElementsHandler().GetModelFactory().GetRequiredObjects().Add(name);
    return factory.ParseSkinString(Skin("", kGraphModel + content).c_str(), nullptr);
  }
  // The index follows the order in which elements were built and keeps counting across loads
  // within a test: after two loads of one grid each, the second grid is at 1.
  template <class Widget>
  Widget& Made(size_t i) {
    Widget* made = Recorded<Widget>(i);
    EXPECT_NE(nullptr, made);
    return *made;
  }
  // The lookup succeeds only if the object under that name offers interface I. That is how a
  // read-only parameter is told apart: it is found as ParamKind::R, while the same name asked for
  // as ParamKind::W gives null.
  template <class I>
  I* Find(const char* id) {
    return GetTypedObject<I>(widget.data.GetSkinModel().GetObjectsDictionary(), id, false);
  }
  uint32_t Warnings() const { return widget.log.GetMessagesCount(Core::IMessageLog::kWarning); }

  CStubSkinWidget widget;
  CSkinParser parser{&widget.log};
  CSkinUIFactory factory{&widget.log, parser, widget, GUI::CResourcesManager::GetInstance(), nullptr};
  // An element whose widget a test fetches with Made has to be listed here. Model elements are
  // not, so they take up no index.
  CSkinUIElementTable table = RecordingTable<E::kRuler, E::kColorScale, E::kGrid, E::kCurveGraph, E::kXYCurvesGraph,
                                             E::kCurveOverTimeColorMap, E::kSurfaceColorMap2DPlot, E::kCurveGrid,
                                             E::kCurveXScale, E::kCurveYScale>();
};

// Only the y axis gets parameter information, so just the y lines may be enabled and drawn.
TEST_F(GraphElements, AGridDrawsOnlyTheAxesItIsGiven) {
  ASSERT_TRUE(Load("<GRID y_param_info_id=\"p.info\" width=\"101\" height=\"51\"/>"))
      << ::testing::PrintToString(MessagesOf(widget.log));
  EXPECT_EQ(0u, Warnings());
  Widgets::CGridGraphics& grid = Made<Widgets::CGUIGrid>(0).GetGridGraphics();
  EXPECT_FALSE(grid.IsXLinesEnabled());
  EXPECT_TRUE(grid.IsYLinesEnabled());
  PlotTest::CPlotCanvas canvas(101, 51);
  grid.Draw(canvas.surface, nullptr);
  // Checked before the loop, which would pass without testing anything if the grid had drawn no
  // stroke.
  ASSERT_FALSE(canvas.surface.strokes.empty());
  // Lines of the y axis are horizontal, so both ends share one y; a vertical x line would fail
  // here.
  for (const TestSupport::CStroke& line : canvas.surface.strokes)
    EXPECT_EQ(line.points.front().y, line.points.back().y);

  // Without either axis it says so, and is still built.
  widget.log.Clear();
  // The result of the load is not examined: what counts is the single warning and that the grid
  // exists all the same.
  Load("<GRID width=\"10\" height=\"10\"/>");
  EXPECT_EQ(1u, Warnings());
  EXPECT_TRUE(HasMessage(widget.log, ", not connected to any parameter information (x or y)"));
  // The grid of the first load is still recorded, which makes two.
  EXPECT_EQ(2u, RecordedWidgets().size());
  EXPECT_FALSE(Made<Widgets::CGUIGrid>(1).GetGridGraphics().IsYLinesEnabled());
}

// Each scale is given margins that compete, with different values, so the number read back tells
// which attribute was used.
TEST_F(GraphElements, CurveGridsAndScalesReadTheGridAndLabelAttributes) {
  ASSERT_TRUE(Load("<CURVE_GRID curve_id=\"c\" color=\"#ff0000\" text_color=\"#0000ff\" x_subdiv_count=\"1\""
                   " x_positions_count=\"3\" width=\"101\" height=\"51\"/>"
                   "<CURVE_YSCALE curve_id=\"c\" v_margin=\"4\" h_margin=\"9\" text_v_align=\"center\"/>"
                   "<CURVE_XSCALE curve_id=\"c\" h_margin=\"6\" margin=\"3\"/>"))
      << ::testing::PrintToString(MessagesOf(widget.log));
  // Subdivisions take the main colour, the origin the text colour.
  Widgets::CGridGraphics& grid = Made<Widgets::CGUICurveGridViewer>(0).GetGridGraphics();
  EXPECT_EQ(1, grid.GetXSubdivCount());
  PlotTest::CPlotCanvas canvas(101, 51);
  grid.Draw(canvas.surface, nullptr);
  int red = 0, blue = 0;
  for (const TestSupport::CStroke& line : canvas.surface.strokes) {
    // Each comparison adds 1 or 0, so the two sums count the strokes by pen colour.
    red += line.pen == Graphics::CColor(255, 0, 0);
    blue += line.pen == Graphics::CColor(0, 0, 255);
  }
  // Three positions over pixels 0 to 100 fall 50 apart, and one subdivision halves each gap to 25.
  EXPECT_GE(red, 4);  // x = 25, 50, 75, 100 at least
  EXPECT_GE(blue, 1);
  // The two counts must cover every stroke, so a line in a third colour, such as a default pen,
  // fails the test.
  EXPECT_EQ(canvas.surface.strokes.size(), size_t(red + blue));

  Widgets::CGUIRulerGraphics& values = Made<Widgets::CGUIYCurveRuler>(1).GetRulerGraphics();
  // The y scale is vertical and takes v_margin, 4, rather than h_margin, 9.
  EXPECT_EQ(4, values.GetMargin());
  EXPECT_TRUE(values.IsTextCentered());
  Widgets::CGUIRulerGraphics& arguments = Made<Widgets::CGUIXCurveRuler>(2).GetRulerGraphics();
  // The x scale is horizontal: its own h_margin, 6, wins over the general margin, 3. With no
  // text_h_align given, its text stays uncentred.
  EXPECT_EQ(6, arguments.GetMargin());
  EXPECT_FALSE(arguments.IsTextCentered());
}

TEST_F(GraphElements, ARulerReadsTheMarginAndAlignmentOfItsOrientation) {
  // The attributes of the other orientation must be ignored. In the second row h_margin and
  // text_h_align do not apply to a vertical ruler, so the margin falls back to the general 5 and
  // the text is not centred. Without an orientation the ruler is horizontal, and without a usable
  // margin it gets 0, as in the last row.
  const struct {
    const char* attributes;
    bool vertical;
    int margin;
    bool centred;
  } cases[] = {
      {"orientation=\"vertical\" v_margin=\"7\" h_margin=\"3\" text_v_align=\"center\"", true, 7, true},
      {"orientation=\"vertical\" h_margin=\"3\" text_h_align=\"center\" margin=\"5\"", true, 5, false},
      {"h_margin=\"3\" v_margin=\"7\" text_h_align=\"center\"", false, 3, true},
      {"text_v_align=\"center\"", false, 0, false},
  };
  std::string content;
  // All rulers go into one document in table order, so case i is also recorded widget i.
  for (const auto& c : cases) content += std::string("<RULER param_info_id=\"p.info\" ") + c.attributes + "/>";
  ASSERT_TRUE(Load(content));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].attributes);
    Widgets::CGUIRulerGraphics& ruler = Made<Widgets::CGUIRuler>(i).GetRulerGraphics();
    EXPECT_EQ(cases[i].vertical, ruler.IsVertical());
    EXPECT_EQ(cases[i].margin, ruler.GetMargin());
    EXPECT_EQ(cases[i].centred, ruler.IsTextCentered());
  }
}

// The first graph leaves colour, anti-aliasing and style to their defaults and the second sets
// them, so both paths are checked in one load.
TEST_F(GraphElements, CurveGraphsPublishTheirAntiAliasingAndZoomedPixels) {
  ASSERT_TRUE(Load("<CURVE_GRAPH curve_id=\"c\" id=\"g\" text_color=\"#123456\" x_zoom=\"3\" width=\"100\" height=\"40\"/>"
                   "<CURVE_GRAPH curve_id=\"c\" anti_alias=\"false\" color=\"#ff0000\" graph_style=\"bargraph\" sample_rate=\"0.5\"/>",
                   {"g.anti_alias", "g.x_extra_pixels", "g.y_extra_pixels"}))
      << ::testing::PrintToString(MessagesOf(widget.log));
  Widgets::CCurveGraphics& graph = Made<Widgets::CGUICurveViewer>(0).GetCurveGraphics();
  EXPECT_TRUE(graph.GetColor() == Graphics::CColor(0x12, 0x34, 0x56));  // the text colour
  EXPECT_TRUE(graph.IsAntiAlias());
  EXPECT_FALSE(graph.IsBarGraph());
  Widgets::CCurveGraphics& other = Made<Widgets::CGUICurveViewer>(1).GetCurveGraphics();
  EXPECT_FALSE(other.IsAntiAlias());
  EXPECT_TRUE(other.IsBarGraph());
  EXPECT_FLOAT_EQ(0.5f, other.GetSampleRate());
  EXPECT_TRUE(other.GetColor() == Graphics::CColor(255, 0, 0));

  // The published parameter is tied to the living graph: writing 0 or 1 switches its anti-aliasing
  // at once, and the text follows the value.
  ParamKind::W* antiAlias = Find<ParamKind::W>("g.anti_alias");
  ASSERT_NE(nullptr, antiAlias);
  EXPECT_EQ("On", TextOf(*antiAlias));
  antiAlias->SetValue(0);
  EXPECT_FALSE(graph.IsAntiAlias());
  EXPECT_EQ("Off", TextOf(*antiAlias));
  antiAlias->SetValue(1);
  EXPECT_TRUE(graph.IsAntiAlias());

  ParamKind::R* extra = Find<ParamKind::R>("g.x_extra_pixels");
  ASSERT_NE(nullptr, extra);
  // The extra pixels are what zooming adds to the visible width: 100 * (3 - 1) = 200. The y axis
  // has no zoom attribute, so its factor is 1 and 40 * (1 - 1) = 0.
  EXPECT_EQ(200.0, extra->GetValue());
  EXPECT_EQ(nullptr, Find<ParamKind::W>("g.x_extra_pixels"));  // read-only
  ASSERT_NE(nullptr, Find<ParamKind::R>("g.y_extra_pixels"));
  EXPECT_EQ(0.0, Find<ParamKind::R>("g.y_extra_pixels")->GetValue());
}

// "bargraph", which CURVE_GRAPH accepts, is no style of this element and leaves it drawing dots.
// The first graph also shows the defaults for positions and anti-aliasing.
TEST_F(GraphElements, OnlyCurveJoinsTheXYCurvesGraphsPoints) {
  ASSERT_TRUE(Load("<XY_CURVES_GRAPH x_curve_id=\"c\" y_curve_id=\"c\" id=\"a\" graph_style=\"bargraph\"/>"
                   "<XY_CURVES_GRAPH x_curve_id=\"c\" y_curve_id=\"c\" graph_style=\"curve\" positions_count=\"64\" anti_alias=\"false\""
                   " x_curve.y_zoom=\"2\" width=\"50\"/>",
                   {"a.graph_style", "a.positions_count"}));
  Widgets::CXYCurvesGraphics& dots = Made<Widgets::CXYCurvesViewer>(0).GetXYCurvesGraphics();
  EXPECT_EQ(Widgets::CXYCurvesGraphics::kDots, dots.GetCurveStyle());
  EXPECT_EQ(1024, dots.GetPositionsCount());
  EXPECT_TRUE(dots.IsAntiAlias());
  Widgets::CXYCurvesViewer& line = Made<Widgets::CXYCurvesViewer>(1);
  EXPECT_EQ(Widgets::CXYCurvesGraphics::kCurve, line.GetXYCurvesGraphics().GetCurveStyle());
  EXPECT_EQ(64, line.GetXYCurvesGraphics().GetPositionsCount());
  EXPECT_FALSE(line.GetXYCurvesGraphics().IsAntiAlias());
  EXPECT_EQ(2.0, line.GetFirstViewer().GetYViewerConfig().GetZoom());  // "x_curve." reaches the first curve
  // The first curve's values run along the graph's x axis, so its y_zoom of 2 produces x pixels:
  // 50 * (2 - 1) = 50.
  EXPECT_EQ(50.0, line.GetXYCurvesGraphics().GetXExtraPixels());

  // The style is published as a number, 0 for dots and 1 for the curve, and writing it restyles
  // the graph already built.
  ParamKind::W* style = Find<ParamKind::W>("a.graph_style");
  ASSERT_NE(nullptr, style);
  EXPECT_EQ("Dots", TextOf(*style));
  style->SetValue(1);
  EXPECT_EQ(Widgets::CXYCurvesGraphics::kCurve, dots.GetCurveStyle());
  EXPECT_EQ("Curve", TextOf(*style));
  ParamKind::W* count = Find<ParamKind::W>("a.positions_count");
  ASSERT_NE(nullptr, count);
  EXPECT_EQ(1024.0, count->GetValue());
  count->SetValue(10);
  EXPECT_EQ(10, dots.GetPositionsCount());
}

// The second map has nothing but its curve, so it shows the defaults: running, with a duration of
// 5000.
TEST_F(GraphElements, ATimeMapStartsPausedWhenAskedAndPublishesIt) {
  ASSERT_TRUE(Load("<CURVE_OVER_TIME_COLOR_MAP curve_id=\"c\" id=\"t\" paused=\"true\" duration_ms=\"2000\" orientation=\"vertical\""
                   " y_positions_count=\"8\" z_reverse=\"true\"/>"
                   "<CURVE_OVER_TIME_COLOR_MAP curve_id=\"c\"/>",
                   {"t.paused"}));
  Widgets::CGUICurveOverTimeColorMap& map = Made<Widgets::CGUICurveOverTimeColorMap>(0);
  EXPECT_TRUE(map.GetDrawer().IsPaused());
  EXPECT_EQ(2000, map.GetDrawer().GetDuration());
  EXPECT_EQ(1, map.GetDrawer().GetVertical());
  // The curve's argument is the map's y axis, its value the colour.
  EXPECT_EQ(8, map.GetViewer().GetXViewerConfig().GetPositionsCount());
  EXPECT_TRUE(map.GetViewer().GetYViewerConfig().IsReverse());
  Widgets::CGUICurveOverTimeColorMapDrawer& plain = Made<Widgets::CGUICurveOverTimeColorMap>(1).GetDrawer();
  EXPECT_FALSE(plain.IsPaused());
  EXPECT_EQ(5000, plain.GetDuration());

  // The parameter starts from the attribute, so paused="true" reads as 1; writing 0 sets the map
  // running.
  ParamKind::W* paused = Find<ParamKind::W>("t.paused");
  ASSERT_NE(nullptr, paused);
  EXPECT_EQ(1.0, paused->GetValue());
  EXPECT_EQ("paused", TextOf(*paused));
  paused->SetValue(0);
  EXPECT_FALSE(map.GetDrawer().IsPaused());
  EXPECT_EQ("running", TextOf(*paused));
}

TEST_F(GraphElements, ColourScalesAndSurfaceMapsTakeTheirColoursAndOrientation) {
  ASSERT_TRUE(Load("<COLOR_SCALE param_info_id=\"p.info\" low_color=\"#ff0000\" high_color=\"#0000ff\" width=\"50\" height=\"4\"/>"
                   "<SURFACE_COLORMAP_2DPLOT surface_id=\"s\" orientation=\"vertical\" sample_rate=\"0.25\" anti_alias=\"false\""
                   " low_color=\"#00ff00\" width=\"8\" height=\"8\"/>"));
  Widgets::CColorScaleGraphics& scale = Made<Widgets::CGUIColorScaleViewer>(0).GetScaleGraphics();
  PlotTest::CPlotCanvas canvas(50, 4);
  scale.Draw(canvas.surface, nullptr);
  // The canvas is as wide as the scale, so its first and last columns, 0 and 49, must hold the two
  // end colours exactly. The leading ff is the opaque alpha.
  EXPECT_EQ(0xffff0000u, PlotTest::PixelAt(canvas.bitmap, 0, 2));
  EXPECT_EQ(0xff0000ffu, PlotTest::PixelAt(canvas.bitmap, 49, 2));

  Widgets::CGUISurfaceColorMapDrawer& map = Made<Widgets::CGUISurfaceColorMap>(1).GetDrawer();
  EXPECT_EQ(1, map.GetVertical());
  EXPECT_FLOAT_EQ(0.25f, map.GetSampleRate());
  EXPECT_FALSE(map.IsAntiAlias());
  PlotTest::CPlotCanvas cells(8, 8);
  map.Draw(cells.surface, nullptr);
  // A sample rate of 0.25 over 8 pixels gives 2 samples each way, and that 2 x 2 source is
  // stretched over the map. The at(0) throws if nothing was stretched, so a map that draws nothing
  // fails here.
  EXPECT_EQ("0,0,2,2", cells.surface.RectText(cells.surface.stretches.at(0).source));
}

// A skin of the elements, loaded into a window of the private X server:
// bound at the link step, laid out and drawn.
TEST(GraphElementsOnScreen, ASkinOfPlotsShowsItsCurveOverItsGrid) {
  // The margins put the plot at (10, 10), 201 x 101 pixels. The scale follows the spacing of 4 and
  // starts at y = 10 + 101 + 4 = 115.
  CLoadedSkin skin(240, 170);
  ASSERT_TRUE(skin.LoadText(Skin(
      "text_color=\"#dddddd\"",
      "<MODEL><FORMULA_CURVE id=\"w\" formula=\"0.5+0.4*sin(6.2832*x)\" x_min=\"0\" x_max=\"1\" y_min=\"0\" y_max=\"1\"/>"
      "<PARAM id=\"p\" type=\"integer\" min=\"0\" max=\"10\"/></MODEL>"
      "<COLUMN h_margin=\"10\" v_margin=\"10\" spacing=\"4\">"
      "<LAYER_STACK>"
      "<GRID x_param_info_id=\"p.info\" y_param_info_id=\"p.info\" color=\"#505860\" width=\"201\" height=\"101\"/>"
      "<CURVE_GRAPH curve_id=\"w\" color=\"#ffa020\" width=\"201\" height=\"101\"/>"
      "</LAYER_STACK>"
      "<COLOR_SCALE param_info_id=\"p.info\" low_color=\"#0000ff\" high_color=\"#ff0000\" width=\"201\" height=\"12\"/>"
      "</COLUMN>")));
  skin.Shot("graph-elements-skin");
  // The curve's crest at a quarter of its width, in its colour, over the
  // grid; the scale's two ends under it.
  ASSERT_TRUE(GUITest::PumpUntil([&] {
    // Column 60 is 50 pixels into the plot, so x = 50 / 200 = 0.25, where the sine is 1 and the
    // formula gives 0.9. That lies near y = 10 + 0.1 * 100 = 20, inside the scanned rows.
    for (int y = 10; y < 40; ++y) {
      const uint32_t p = skin.host.GetPixel(60, y);
      // The limits leave room for blended edges around #ffa020 yet exclude the grid, whose red is
      // only 0x50.
      if ((p >> 16 & 0xff) > 200 && (p >> 8 & 0xff) > 100 && (p & 0xff) < 100)
        return true;
    }
    return false;
  }));
  // Both probes lie two pixels inside the scale's ends, at 10 and 210, and halfway down its 12
  // rows. The colour is already slightly mixed there, hence a threshold instead of an exact value.
  EXPECT_GT(skin.host.GetPixel(12, 121) & 0xff, 200u);
  EXPECT_GT(skin.host.GetPixel(208, 121) >> 16 & 0xff, 200u);
}

}  // namespace
