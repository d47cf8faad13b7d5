// The elements of a skin that draw data rather than edit it: parameter
// scales and grids, curve graphs with their grids and scales, and the two
// colour maps.

#include <algorithm>
#include <string>

#include "Vexlo/AppEngine/SkinUIAttributeReaders.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/AppEngine/SkinUIConnections.h"
#include "Vexlo/AppEngine/SkinUIElementTable.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/DataModel/GUIWidgets/ColorScale.h"
#include "Vexlo/DataModel/GUIWidgets/CurveGraph.h"
#include "Vexlo/DataModel/GUIWidgets/CurveOverTimeColorMap.h"
#include "Vexlo/DataModel/GUIWidgets/Grids.h"
#include "Vexlo/DataModel/GUIWidgets/Rulers.h"
#include "Vexlo/DataModel/GUIWidgets/SurfaceColorMap.h"
#include "Vexlo/DataModel/GUIWidgets/XYCurvesGraph.h"

namespace Vexlo::AppEngine {

namespace {

using Attributes = Containers::IConstNamedAttributes;
namespace Widgets = DataModel::GUIWidgets;
using SkinUIReaders::IsNotFalse;
using SkinUIReaders::IsTrue;

// The model whose "not found" objects the widgets are constructed with, so that their references
// are bound before a Connect call looks for the real object.
ISkinModel& Placeholders(CSkinUIElementsHandler& handler) { return handler.GetModelFactory().GetReceivingModel(); }

const DataModel::Objects::IConstParamInfo& NoParamInfo(CSkinUIElementsHandler& handler) {
  return Placeholders(handler).GetParamNotFound().GetInfo();
}

// "#RRGGBB", else the colour given.
Graphics::CColor ColorAttribute(const Attributes& attributes, const char* name, const Graphics::CColor& otherwise) {
  return SkinUIReaders::ToColor(SkinUIReaders::ReadColor(attributes, name, SkinUIReaders::FromColor(otherwise)));
}

Graphics::CColor TextColor(CSkinUIElementsHandler& handler) {
  return SkinUIReaders::ToColor(handler.GetCurrentTextColor());
}

// Returns the place in the list plus one: "dash" gives 1 and "dash_dot" gives 3. An absent or
// unlisted style gives 0.
int PenStyle(const Attributes& attributes, const char* name) {
  static const char* const kStyles[] = {"dash", "dot", "dash_dot", "dash_dot_dot"};
  for (int i = 0; i < 4; ++i)
    if (Containers::AttributeEquals(attributes, name, kStyles[i]))
      return i + 1;
  return 0;
}

bool IsVertical(const Attributes& attributes) { return Containers::AttributeEquals(attributes, "orientation", "vertical"); }

// The graphics' size with "width" and "height" put in where given; an
// absent extent is free unless the element keeps it fixed.
struct CSizing {
  Core::C2DSize size;
  bool freeWidth;
  bool freeHeight;
};

// Given to the graphics at once: what they publish starts from it.
CSizing ApplySize(Graphics::I2DGraphics& graphics, const Attributes& attributes, bool heightFixed = false) {
  // Read before anything is changed, so the graphics must already have the size they are to fall
  // back on. With 80 by 20 here and only width="200" given, the result is 200 by 20 with a fixed
  // width and a free height, or a fixed height too when heightFixed is set.
  const Core::C2DSize fitted = graphics.GetSize();
  const bool hasWidth = attributes.GetValue("width") != nullptr;
  const bool hasHeight = attributes.GetValue("height") != nullptr;
  // A negative extent becomes 0 but still counts as given: width="-20" yields a fixed width of 0,
  // not a free one.
  const CSizing sizing{Core::C2DSize(std::max(Containers::GetIntAttribute(attributes, "width", fitted.width), 0),
                                     std::max(Containers::GetIntAttribute(attributes, "height", fitted.height), 0)),
                       !hasWidth, !hasHeight && !heightFixed};
  graphics.SetSize(sizing.size);
  return sizing;
}

// The common last step of the elements here. It hands over ownership of the new widget, leaves
// mouse input off unless the skin asks for it, and marks the size as applied, so that AddWidget
// requests it from the cell when at least one extent is fixed.
bool Attach(CSkinUIElementsHandler& handler, GUI::ILightWidget* widget, const Attributes& attributes,
            const CSizing& sizing) {
  return handler.AddWidget(widget, attributes, false, sizing.size, sizing.freeWidth, sizing.freeHeight, true, true);
}

// id.x_extra_pixels and id.y_extra_pixels: how far the zoomed axes reach
// beyond the widget.
template <class Drawable>
bool PublishExtraPixels(CSkinUIElementsHandler& handler, const Attributes& attributes, Drawable& graphics) {
  // Both properties are published without a setter, so skins can read them but not write them.
  // They share one change event, and the upper limit is the largest 32-bit signed integer.
  CPublishedInfo info;
  info.minimum = 0.0;
  info.maximum = 2147483647.0;
  info.type = 1;
  Core::IEventProvider* changed = &graphics.GetExtraPixelsChangedEvent();
  // No short cut between the two: the second property is published even if the first one failed.
  bool result = handler.PublishProperty(
      attributes, nullptr, "x_extra_pixels", info, graphics, [](Drawable& g) { return g.GetXExtraPixels(); }, nullptr,
      changed);
  result = handler.PublishProperty(attributes, nullptr, "y_extra_pixels", info, graphics,
                                   [](Drawable& g) { return g.GetYExtraPixels(); }, nullptr, changed) &&
           result;
  return result;
}

// id.anti_alias, read and written.
template <class Drawable>
bool PublishAntiAlias(CSkinUIElementsHandler& handler, const Attributes& attributes, Drawable& graphics) {
  CPublishedInfo info;
  info.type = 0;
  info.valueTexts = "Off;On";
  return handler.PublishProperty(
      attributes, nullptr, "anti_alias", info, graphics, [](Drawable& g) { return g.IsAntiAlias() ? 1.0 : 0.0; },
      [](Drawable& g, double value) { g.SetAntiAlias(value >= 0.5); }, nullptr);
}

// The colours fall back in steps: the origin and the main lines take the text colour, the
// subdivisions take the main colour. With only color="#808080" given, lines and subdivisions are
// grey and the origin keeps the text colour. The element's text style must be pushed before this
// is called.
void ReadGridLooks(CSkinUIElementsHandler& handler, Widgets::CGridGraphics& grid, const Attributes& attributes) {
  const Graphics::CColor text = TextColor(handler);
  grid.SetOriginColor(ColorAttribute(attributes, "origin_color", text));
  grid.SetOriginPenStyle(PenStyle(attributes, "origin_pen_style"));
  // Kept in a variable because the subdivisions fall back on the resolved colour, not on the text
  // colour.
  const Graphics::CColor color = ColorAttribute(attributes, "color", text);
  grid.SetColor(color);
  grid.SetPenStyle(PenStyle(attributes, "pen_style"));
  grid.SetSubdivColor(ColorAttribute(attributes, "subdiv_color", color));
  grid.SetSubdivPenStyle(PenStyle(attributes, "subdiv_pen_style"));
  grid.SetXSubdivCount(Containers::GetIntAttribute(attributes, "x_subdiv_count", 0));
  grid.SetYSubdivCount(Containers::GetIntAttribute(attributes, "y_subdiv_count", 0));
}

// Labels: colour, margin, alignment and font of rulers and curve scales.
void ReadLabelLooks(CSkinUIElementsHandler& handler, Widgets::CGUIRulerGraphics& ruler, const Attributes& attributes,
                    bool vertical, int defaultMargin) {
  // Colour and font come from the handler's current text style, so the caller must have pushed the
  // element's own style first. The direction picks the attribute names: a vertical scale reads
  // v_margin and text_v_align, a horizontal one h_margin and text_h_align, and the other pair is
  // ignored.
  ruler.SetTextColor(ColorAttribute(attributes, "color", TextColor(handler)));
  ruler.SetMargin(Containers::GetIntAttribute(attributes, vertical ? "v_margin" : "h_margin", defaultMargin));
  ruler.SetTextCentered(Containers::AttributeEquals(attributes, vertical ? "text_v_align" : "text_h_align", "center"));
  ruler.SetFont(handler.GetCurrentFont());
}

// The order matters: value format, direction, margin and font are set before the size is fitted to
// the text, and ApplySize then takes that fitted size as the fallback. The element is attached
// even if reading its attributes failed; the failure only shows in the result.
bool StartRuler(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* ruler = new Widgets::CGUIRuler(NoParamInfo(handler));
  Widgets::CGUIRulerGraphics& graphics = ruler->GetRulerGraphics();
  ConnectParamInfo(handler, ruler->GetViewerConfig(), attributes, nullptr);
  bool result = ReadViewerConfigAttributes(handler, ruler->GetViewerConfig(), attributes, nullptr);
  result = handler.GetModelFactory().ReadValueFormatAttributes(graphics.GetTextViewer().GetConverter(), attributes) &&
           result;
  const bool vertical = IsVertical(attributes);
  graphics.SetVertical(vertical);
  // "margin" serves as the fallback for the margin of the ruler's own direction: margin="4" on a
  // vertical ruler without v_margin gives 4.
  ReadLabelLooks(handler, graphics, attributes, vertical, Containers::GetIntAttribute(attributes, "margin", 0));
  // Must come after the settings above and before ApplySize, which reads the size it leaves
  // behind.
  graphics.FitSizeToText();
  // The height counts as fixed even when the skin gives none, so a ruler keeps the height of its
  // text, while an absent width stays free.
  return Attach(handler, ruler, attributes, ApplySize(graphics, attributes, true)) && result;
}

// No fitting to text here: an extent that the skin leaves out starts from the graphics' own size
// and stays free. The colours run from black to white unless given.
bool StartColorScale(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* scale = new Widgets::CGUIColorScaleViewer(NoParamInfo(handler));
  Widgets::CColorScaleGraphics& graphics = scale->GetScaleGraphics();
  ConnectParamInfo(handler, scale->GetViewerConfig(), attributes, nullptr);
  const bool result = ReadViewerConfigAttributes(handler, scale->GetViewerConfig(), attributes, nullptr);
  graphics.SetLowColor(ColorAttribute(attributes, "low_color", Graphics::CColor(0, 0, 0)));
  graphics.SetHighColor(ColorAttribute(attributes, "high_color", Graphics::CColor(255, 255, 255)));
  graphics.SetVertical(IsVertical(attributes));
  return Attach(handler, scale, attributes, ApplySize(graphics, attributes)) && result;
}

// An axis is read only when its identifier is given; without it the grid
// draws none of that axis's lines.
bool StartGrid(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* grid = new Widgets::CGUIGrid(NoParamInfo(handler), NoParamInfo(handler));
  Widgets::CGridGraphics& graphics = grid->GetGridGraphics();
  bool result = true;
  // The presence of the identifier decides, not whether it can be resolved: an axis with an
  // unknown identifier goes through ConnectParamInfo and keeps its lines enabled.
  const bool hasX = attributes.GetValue("x_param_info_id") != nullptr;
  const bool hasY = attributes.GetValue("y_param_info_id") != nullptr;
  if (hasX) {
    ConnectParamInfo(handler, grid->GetXViewerConfig(), attributes, "x_");
    // Reading comes first and the earlier result second, so a failure on one axis does not keep
    // the other from being read.
    result = ReadViewerConfigAttributes(handler, grid->GetXViewerConfig(), attributes, "x_") && result;
  } else {
    graphics.SetXLinesEnabled(false);
  }
  if (hasY) {
    ConnectParamInfo(handler, grid->GetYViewerConfig(), attributes, "y_");
    result = ReadViewerConfigAttributes(handler, grid->GetYViewerConfig(), attributes, "y_") && result;
  } else {
    graphics.SetYLinesEnabled(false);
  }
  // Only a warning: the grid is still sized, published and attached, and the result is not
  // changed.
  if (!hasX && !hasY)
    handler.LogWarning(
        (std::string(handler.GetParser().GetCurrentFile()) + ", not connected to any parameter information (x or y)")
            .c_str());
  ReadGridLooks(handler, graphics, attributes);
  const CSizing sizing = ApplySize(graphics, attributes);
  result = PublishExtraPixels(handler, attributes, graphics) && result;
  return Attach(handler, grid, attributes, sizing) && result;
}

// One curve feeds the graph, so its attributes are read without a prefix. Any graph_style other
// than "bargraph", a missing one included, leaves the bar graph off.
bool StartCurveGraph(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* graph = new Widgets::CGUICurveViewer(Placeholders(handler).GetCurveNotFound());
  Widgets::CCurveGraphics& graphics = graph->GetCurveGraphics();
  ConnectCurve(handler, graph->GetViewer(), attributes, nullptr);
  bool result = ReadCurveViewerAttributes(handler, graph->GetViewer(), attributes, nullptr);
  graphics.SetColor(ColorAttribute(attributes, "color", TextColor(handler)));
  graphics.SetPenStyle(PenStyle(attributes, "pen_style"));
  graphics.SetBarGraph(Containers::AttributeEquals(attributes, "graph_style", "bargraph"));
  // On unless the skin turns it off, and can be changed later through the property published
  // below. The sample rate is read here once and is not published.
  graphics.SetAntiAlias(IsNotFalse(attributes, "anti_alias"));
  graphics.SetSampleRate(Containers::GetFloatAttribute(attributes, "sample_rate", 1.0f));
  const CSizing sizing = ApplySize(graphics, attributes);
  result = PublishExtraPixels(handler, attributes, graphics) && result;
  result = PublishAntiAlias(handler, attributes, graphics) && result;
  return Attach(handler, graph, attributes, sizing) && result;
}

bool StartXYCurvesGraph(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  using XYGraphics = Widgets::CXYCurvesGraphics;
  handler.PushTextStyle(attributes, false);
  ISkinModel& placeholders = Placeholders(handler);
  // Both viewers start on the same placeholder curve and are connected separately below.
  auto* graph = new Widgets::CXYCurvesViewer(placeholders.GetCurveNotFound(), placeholders.GetCurveNotFound());
  XYGraphics& graphics = graph->GetXYCurvesGraphics();
  // Two kinds of prefix are in use: the curves are connected through "x_" and "y_", while the
  // viewers' own attributes are read through "x_curve." and "y_curve.".
  ConnectCurve(handler, graph->GetFirstViewer(), attributes, "x_");
  ConnectCurve(handler, graph->GetSecondViewer(), attributes, "y_");
  bool result = ReadCurveViewerAttributes(handler, graph->GetFirstViewer(), attributes, "x_curve.");
  result = ReadCurveViewerAttributes(handler, graph->GetSecondViewer(), attributes, "y_curve.") && result;
  graphics.SetColor(ColorAttribute(attributes, "color", TextColor(handler)));
  graphics.SetPenStyle(PenStyle(attributes, "pen_style"));
  // Only "curve" joins the points.
  graphics.SetCurveStyle(Containers::AttributeEquals(attributes, "graph_style", "curve") ? XYGraphics::kCurve
                                                                                          : XYGraphics::kDots);
  graphics.SetAntiAlias(IsNotFalse(attributes, "anti_alias"));
  graphics.SetPositionsCount(Containers::GetIntAttribute(attributes, "positions_count", 1024));
  const CSizing sizing = ApplySize(graphics, attributes);
  result = PublishExtraPixels(handler, attributes, graphics) && result;
  result = PublishAntiAlias(handler, attributes, graphics) && result;
  // The getter returns the enumerator as a number, so the texts only fit while kDots is 0 and
  // kCurve is 1. Keep the two orders alike when a style is added; the setter knows only these two,
  // split at 0.5.
  CPublishedInfo style;
  style.type = 1;
  style.valueTexts = "Dots;Curve";
  result = handler.PublishProperty(
               attributes, nullptr, "graph_style", style, graphics,
               [](XYGraphics& g) { return static_cast<double>(g.GetCurveStyle()); },
               [](XYGraphics& g, double value) { g.SetCurveStyle(value >= 0.5 ? XYGraphics::kCurve : XYGraphics::kDots); },
               nullptr) &&
           result;
  CPublishedInfo count;
  count.type = 1;
  count.maximum = 2147483647.0;
  result = handler.PublishProperty(
               attributes, nullptr, "positions_count", count, graphics,
               [](XYGraphics& g) { return static_cast<double>(g.GetPositionsCount()); },
               [](XYGraphics& g, double value) {
                 // Clamped before the cast, since converting a double outside the range of int is
                 // undefined. A value of -5 becomes 0, 3e9 becomes 2147483647, and 99.9 is cut to
                 // 99.
                 g.SetPositionsCount(static_cast<int>(std::clamp(value, 0.0, 2147483647.0)));
               },
               nullptr) &&
           result;
  return Attach(handler, graph, attributes, sizing) && result;
}

// Looks and published properties match those of StartGrid, but a single curve is connected instead
// of two parameter descriptions, so there is no axis to switch off and no warning for a missing
// one.
bool StartCurveGrid(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* grid = new Widgets::CGUICurveGridViewer(Placeholders(handler).GetCurveNotFound());
  Widgets::CGridGraphics& graphics = grid->GetGridGraphics();
  ConnectCurve(handler, grid->GetViewer(), attributes, nullptr);
  bool result = ReadCurveViewerAttributes(handler, grid->GetViewer(), attributes, nullptr);
  ReadGridLooks(handler, graphics, attributes);
  const CSizing sizing = ApplySize(graphics, attributes);
  result = PublishExtraPixels(handler, attributes, graphics) && result;
  return Attach(handler, grid, attributes, sizing) && result;
}

// The curve scales keep the size the skin gives them.
template <class Scale>
bool StartCurveScale(CSkinUIElementsHandler& handler, const Attributes& attributes, bool vertical) {
  // Shared by the horizontal and vertical curve scales. The direction comes from the caller and
  // here only selects the label attributes; "orientation" is not read. Unlike StartRuler it does
  // not fit the size to the text, and an absent height stays free.
  handler.PushTextStyle(attributes, false);
  auto* scale = new Scale(Placeholders(handler).GetCurveNotFound());
  Widgets::CGUIRulerGraphics& graphics = scale->GetRulerGraphics();
  ConnectCurve(handler, scale->GetViewer(), attributes, nullptr);
  bool result = ReadCurveViewerAttributes(handler, scale->GetViewer(), attributes, nullptr);
  result = handler.GetModelFactory().ReadValueFormatAttributes(graphics.GetTextViewer().GetConverter(), attributes) &&
           result;
  // The default margin is 0, so a plain "margin" has no effect on the labels here, unlike on a
  // ruler.
  ReadLabelLooks(handler, graphics, attributes, vertical, 0);
  return Attach(handler, scale, attributes, ApplySize(graphics, attributes)) && result;
}

bool StartCurveXScale(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  return StartCurveScale<Widgets::CGUIXCurveRuler>(handler, attributes, false);
}

bool StartCurveYScale(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  return StartCurveScale<Widgets::CGUIYCurveRuler>(handler, attributes, true);
}

// The curve's argument runs along the map's y axis ("y_" attributes), its
// value is the colour ("z_").
bool StartCurveOverTimeColorMap(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  using Drawer = Widgets::CGUICurveOverTimeColorMapDrawer;
  // The curve is connected without a prefix, but its viewer's two axes are read separately, which
  // is why ReadViewerConfigAttributes is called twice in place of one ReadCurveViewerAttributes.
  handler.PushTextStyle(attributes, false);
  // Besides the placeholder curve the map needs a timer provider, taken from the same receiving
  // model.
  auto* map = new Widgets::CGUICurveOverTimeColorMap(Placeholders(handler).GetCurveNotFound(),
                                                      Placeholders(handler).GetTimerProvider());
  Drawer& drawer = map->GetDrawer();
  ConnectCurve(handler, map->GetViewer(), attributes, nullptr);
  bool result = ReadViewerConfigAttributes(handler, map->GetViewer().GetXViewerConfig(), attributes, "y_");
  result = ReadViewerConfigAttributes(handler, map->GetViewer().GetYViewerConfig(), attributes, "z_") && result;
  drawer.SetLowColor(ColorAttribute(attributes, "low_color", Graphics::CColor(0, 0, 0)));
  drawer.SetHighColor(ColorAttribute(attributes, "high_color", Graphics::CColor(255, 255, 255)));
  drawer.SetAntiAlias(IsNotFalse(attributes, "anti_alias"));
  drawer.SetVertical(IsVertical(attributes) ? 1 : 0);
  // Five seconds unless the skin says otherwise. Like the sample rate and the anti-aliasing, it is
  // set once here and not published.
  drawer.SetDuration(Containers::GetIntAttribute(attributes, "duration_ms", 5000));
  drawer.SetPaused(IsTrue(attributes, "paused"));
  drawer.SetSampleRate(Containers::GetFloatAttribute(attributes, "sample_rate", 1.0f));
  const CSizing sizing = ApplySize(drawer, attributes);
  result = PublishExtraPixels(handler, attributes, drawer) && result;
  // The attribute sets the starting state and the property changes it later: 0 is running, 1 is
  // paused, and a written value of 0.5 or more pauses.
  CPublishedInfo paused;
  paused.type = 0;
  paused.valueTexts = "running;paused";
  result = handler.PublishProperty(
               attributes, nullptr, "paused", paused, drawer, [](Drawer& d) { return d.IsPaused() ? 1.0 : 0.0; },
               [](Drawer& d, double value) { d.SetPaused(value >= 0.5); }, nullptr) &&
           result;
  return Attach(handler, map, attributes, sizing) && result;
}

// Built like the curve map but on a surface and without a time side, so there is no duration and
// no paused property. Only the extra pixels are published; the remaining settings are fixed once
// read.
bool StartSurfaceColorMap(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  handler.PushTextStyle(attributes, false);
  auto* map = new Widgets::CGUISurfaceColorMap(Placeholders(handler).GetSurfaceNotFound());
  Widgets::CGUISurfaceColorMapDrawer& drawer = map->GetDrawer();
  ConnectSurface(handler, map->GetViewer(), attributes);
  bool result = ReadSurfaceViewerAttributes(handler, map->GetViewer(), attributes, nullptr);
  drawer.SetLowColor(ColorAttribute(attributes, "low_color", Graphics::CColor(0, 0, 0)));
  drawer.SetHighColor(ColorAttribute(attributes, "high_color", Graphics::CColor(255, 255, 255)));
  drawer.SetAntiAlias(IsNotFalse(attributes, "anti_alias"));
  drawer.SetVertical(IsVertical(attributes) ? 1 : 0);
  drawer.SetSampleRate(Containers::GetFloatAttribute(attributes, "sample_rate", 1.0f));
  // Sized before the extra pixels are published and before Attach, which passes the same sizing on
  // to the layout cell.
  const CSizing sizing = ApplySize(drawer, attributes);
  result = PublishExtraPixels(handler, attributes, drawer) && result;
  return Attach(handler, map, attributes, sizing) && result;
}

}  // namespace

// The start functions are local to this source and are reached only through this table, so a new
// element needs its line here. They share one end handler, so each start has to leave the same
// things open: one text style, pushed first, and what AddWidget pushes.
void RegisterSkinUIGraphElements(CSkinUIElementTable& table) {
  using E = ESkinUIElement;
  const auto end = &CSkinUIElementTable::EndWidgetElement;
  table.SetElement(E::kRuler, &StartRuler, end);
  table.SetElement(E::kColorScale, &StartColorScale, end);
  table.SetElement(E::kGrid, &StartGrid, end);
  table.SetElement(E::kCurveGraph, &StartCurveGraph, end);
  table.SetElement(E::kXYCurvesGraph, &StartXYCurvesGraph, end);
  table.SetElement(E::kCurveGrid, &StartCurveGrid, end);
  table.SetElement(E::kCurveXScale, &StartCurveXScale, end);
  table.SetElement(E::kCurveYScale, &StartCurveYScale, end);
  table.SetElement(E::kCurveOverTimeColorMap, &StartCurveOverTimeColorMap, end);
  table.SetElement(E::kSurfaceColorMap2DPlot, &StartSurfaceColorMap, end);
}

}  // namespace Vexlo::AppEngine
