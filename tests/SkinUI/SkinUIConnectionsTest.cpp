// Widgets bound to the model objects their elements name: the link step and
// its messages, the move to the placeholders when the skin closes, the
// viewer configuration attributes and the sub-objects the controls publish.
// The knob is the real element; the other kinds come from test elements
// whose widgets the test owns, so that they outlive the skin's model.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>

#include "SkinUITestSupport.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/AppEngine/SkinUIConnections.h"
#include "Vexlo/AppEngine/SkinUIElementTable.h"
#include "Vexlo/AppEngine/SkinUIFactory.h"
#include "Vexlo/AppEngine/TypedObjectLookup.h"
#include "Vexlo/DataModel/Controls/ActionControl.h"
#include "Vexlo/DataModel/Controls/CurveViewer.h"
#include "Vexlo/DataModel/Controls/StringViewer.h"
#include "Vexlo/DataModel/Controls/SurfaceViewer.h"
#include "Vexlo/DataModel/GUIWidgets/ImageParamKnob.h"
#include "Vexlo/DataModel/Objects/Action.h"
#include "Vexlo/GUI/ResourcesManager.h"

using namespace SkinUITest;
namespace Controls = Vexlo::DataModel::Controls;
using Vexlo::DataModel::GUIWidgets::CGUIImageParamKnob;

namespace {

using Attributes = Containers::IConstNamedAttributes;
using E = ESkinUIElement;

// What the test elements made. The fixture clears the skin data first, so
// that these widgets outlive the model's objects as a widget kept by its
// owner would; the placeholders stay until the skin data goes.
struct CTestWidgets {
  // Each list holds its widgets through unique_ptr, so growing a vector never moves a widget that
  // a Start function has already handed to a Connect call and that the link step binds later.
  // Index n is the nth element of that kind in the skin document.
  std::vector<std::unique_ptr<Controls::CParamViewer>> meters;
  std::vector<std::unique_ptr<Controls::CParamViewerConfig>> rulers;
  std::vector<std::unique_ptr<Controls::CActionControl>> buttons;
  std::vector<std::unique_ptr<Controls::CStringViewer>> texts;
  std::vector<std::unique_ptr<Controls::CStringControl>> fields;
  std::vector<std::unique_ptr<Controls::CCurveViewer>> curves;
  std::vector<std::unique_ptr<Controls::CSurfaceViewer>> surfaces;
  // The skin's own.
  std::vector<CGUIImageParamKnob*> knobs;
};

// The element table takes plain functions without a context argument, so the Start functions reach
// the running test's widgets through this pointer. The fixture sets it before any load and resets
// it at its end; a Start function run while it is null would dereference null.
CTestWidgets* g_made = nullptr;

// The receiving model supplies the "not found" objects that every test widget is built with. A
// widget therefore has a real object to refer to before the link step, and keeps it when its
// identifier cannot be bound.
ISkinModel& Placeholders(CSkinUIElementsHandler& handler) {
  return handler.GetModelFactory().GetReceivingModel();
}

// IMAGE_PARAM_METER.
bool StartMeter(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  // The widget is stored before it is connected, so it already has its final address and owner
  // when the handler learns of it.
  auto& meter = *g_made->meters.emplace_back(new Controls::CParamViewer(Placeholders(handler).GetParamNotFound()));
  // This only asks for the connection: the skin may define the parameter further down, so the
  // binding is seen once the whole document is parsed. What the element returns depends on its
  // attributes alone.
  ConnectConstParam(handler, meter, attributes);
  return ReadParamViewerAttributes(handler, meter, attributes);
}

// RULER.
bool StartRuler(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  // A ruler views no value. It is built on the placeholder's description, not on the placeholder
  // itself, and is later bound to a description such as "freq.info".
  auto& config = *g_made->rulers.emplace_back(
      new Controls::CParamViewerConfig(Placeholders(handler).GetParamNotFound().GetInfo()));
  ConnectParamInfo(handler, config, attributes, nullptr);
  return ReadViewerConfigAttributes(handler, config, attributes, nullptr);
}

// IMAGE_ACTION_BUTTON.
bool StartButton(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  // Like the viewers, the button starts on a placeholder, here the action that stands for a
  // missing one. ConnectAction reads both "action" and "action_id", the first having precedence.
  auto& button = *g_made->buttons.emplace_back(new Controls::CActionControl(Placeholders(handler).GetActionNotFound()));
  ConnectAction(handler, button, attributes);
  return true;
}

// TEXT and TEXT_FIELD.
bool StartText(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  // A text only reads its string, so it goes through the const connection; the field below can
  // write and asks for the writable one. Both use the same string_id attribute and the same
  // placeholder.
  auto& text = *g_made->texts.emplace_back(new Controls::CStringViewer(Placeholders(handler).GetStringNotFound()));
  ConnectConstString(handler, text, attributes, nullptr);
  return true;
}
bool StartField(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  auto& field = *g_made->fields.emplace_back(new Controls::CStringControl(Placeholders(handler).GetStringNotFound()));
  ConnectString(handler, field, attributes, nullptr);
  return true;
}

// CURVE_GRAPH and SURFACE_COLORMAP_2DPLOT.
bool StartCurve(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  // The curve is linked as a whole, while its attributes configure two axes, each with a viewer
  // configuration of its own.
  auto& curve = *g_made->curves.emplace_back(new Controls::CCurveViewer(Placeholders(handler).GetCurveNotFound()));
  ConnectCurve(handler, curve, attributes, nullptr);
  return ReadCurveViewerAttributes(handler, curve, attributes, nullptr);
}
bool StartSurface(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  // A surface adds a z axis to the two of a curve; the attribute reader fills all three
  // configurations from one element.
  auto& surface =
      *g_made->surfaces.emplace_back(new Controls::CSurfaceViewer(Placeholders(handler).GetSurfaceNotFound()));
  ConnectSurface(handler, surface, attributes);
  return ReadSurfaceViewerAttributes(handler, surface, attributes, nullptr);
}

// The real knob element, its widget noted.
bool StartKnob(CSkinUIElementsHandler& handler, const Attributes& attributes) {
  // The built-in start does the real work and creates the knob, so the current widget record is
  // read only after it returns.
  const bool result = CSkinUIElementTable::GetBuiltIn().GetRow(E::kImageParamKnob).start(handler, attributes);
  // The cast gives null when the record holds no image knob. The null is stored all the same,
  // which keeps the indexes in step with the document and lets a test assert on it.
  g_made->knobs.push_back(dynamic_cast<CGUIImageParamKnob*>(handler.GetCurrentWidgetRecord().lightWidget));
  return result;
}

// Starts from a copy of the built-in table, so that elements not replaced here, such as MODEL,
// PARAM and SKIN, keep their normal behaviour. The replaced rows without an end function have
// nothing to finish, since their widgets belong to the test and not to the skin.
CSkinUIElementTable MakeTable() {
  CSkinUIElementTable table = CSkinUIElementTable::GetBuiltIn();
  table.SetElement(E::kImageParamMeter, &StartMeter, nullptr);
  table.SetElement(E::kRuler, &StartRuler, nullptr);
  table.SetElement(E::kImageActionButton, &StartButton, nullptr);
  table.SetElement(E::kText, &StartText, nullptr);
  table.SetElement(E::kTextField, &StartField, nullptr);
  table.SetElement(E::kCurveGraph, &StartCurve, nullptr);
  table.SetElement(E::kSurfaceColorMap2DPlot, &StartSurface, nullptr);
  // The knob row keeps an end function because StartKnob runs the built-in start, which opens a
  // genuine widget element that has to be closed again.
  table.SetElement(E::kImageParamKnob, &StartKnob, &CSkinUIElementTable::EndWidgetElement);
  return table;
}

// Parses skin text straight into a stub receiver, without any window, and looks up the results in
// its model. The order of the members matters: parser and factory refer to the widget and its log,
// and the test widgets refer to placeholders inside the widget's data, so the stub comes first and
// is destroyed last.
class SkinConnections : public ::testing::Test {
 protected:
  SkinConnections() {
    g_made = &made;
    factory.GetElementsHandler().SetElementTable(table);
  }
  ~SkinConnections() override {
    // Runs while the test widgets are still alive, so that clearing moves them off the model's
    // objects. The members then go in reverse order: the test widgets are destroyed before the
    // stub whose data holds the placeholders.
    widget.data.Clear();
    g_made = nullptr;
  }

  // Parses into the skin data as it stands and does not clear it, so objects that a test added to
  // the model beforehand can be bound. The result is false also when the document is well formed
  // but an identifier fails to link.
  bool Load(const std::string& content) { return factory.ParseSkinString(Skin("", content).c_str(), nullptr); }
  CSkinModel& Model() { return widget.data.GetSkinModel(); }
  template <class I>
  I* Find(const char* id) {
    // Gives null when the identifier is unknown and also when the object exists but lacks the
    // interface asked for. Tests use the second case to tell read-only objects from writable ones.
    return GetTypedObject<I>(Model().GetObjectsDictionary(), id, false);
  }
  bool Logged(const std::string& text) { return HasMessage(widget.log, text); }

  CStubSkinWidget widget;
  CTestWidgets made;
  CSkinParser parser{&widget.log};
  CSkinUIFactory factory{&widget.log, parser, widget, GUI::CResourcesManager::GetInstance(), nullptr};
  CSkinUIElementTable table = MakeTable();
};

// The defaults give round positions: p lies at 4 / 10 = 0.4 and out at 5 / 10 = 0.5. The default
// of freq is about the square root of 20 * 20000, the middle of its range on a logarithmic scale.
// A formula parameter can be read but not written.
constexpr const char* kParams =
    "<MODEL><PARAM id=\"p\" min=\"0\" max=\"10\" default=\"4\"/>"
    "<PARAM id=\"steps\" type=\"integer\" min=\"0\" max=\"10\" default=\"3\"/>"
    "<PARAM id=\"freq\" min=\"20\" max=\"20000\" default=\"632.456\"/>"
    "<FORMULA_PARAM id=\"out\" formula=\"5\" min=\"0\" max=\"10\"/></MODEL>";

TEST_F(SkinConnections, TheLinkStepBindsOrReportsEachIdentifier) {
  // The MODEL section comes after the widgets that use it.
  EXPECT_FALSE(Load("<IMAGE_PARAM_KNOB param_id=\"p\" images_count=\"11\"/>"
                    "<IMAGE_PARAM_KNOB param_id=\"out\"/>"
                    "<IMAGE_PARAM_METER param_id=\"out\"/>"
                    "<IMAGE_PARAM_KNOB param_id=\"nothing\"/>"
                    "<IMAGE_PARAM_KNOB/>" +
                    std::string(kParams)));
  // The failed links make the load return false, but they do not stop the parse: all four knobs
  // exist, in document order.
  ASSERT_EQ(4u, made.knobs.size());
  for (CGUIImageParamKnob* knob : made.knobs) ASSERT_NE(nullptr, knob);
  // The first knob is bound although its parameter is defined after it, which works only because
  // linking waits for the end of the document.
  EXPECT_EQ(Find<ParamKind::W>("p"), &made.knobs[0]->GetControl().GetParam());
  EXPECT_DOUBLE_EQ(0.4, made.knobs[0]->GetControl().GetPosition());

  // An output cannot be written: the knob refuses it, a meter shows it.
  EXPECT_TRUE(Logged("out: Unknown parameter identifier (wrong object type)."));
  // The refused knob stays on the placeholder it was built with, and the message tells a wrong
  // type from an identifier that does not exist.
  EXPECT_EQ(&Model().GetParamNotFound(), &made.knobs[1]->GetControl().GetParam());
  EXPECT_EQ(Find<ParamKind::R>("out"), &made.meters[0]->GetParam());
  EXPECT_DOUBLE_EQ(0.5, made.meters[0]->GetPosition());

  // A missing identifier, and a missing attribute, which reads as empty.
  EXPECT_TRUE(Logged("nothing: Unknown identifier (object does not exist)."));
  EXPECT_EQ(&Model().GetParamNotFound(), &made.knobs[2]->GetControl().GetParam());
  const std::vector<std::string> messages = MessagesOf(widget.log);
  // Compares whole messages, since Logged searches for a part and would also match the line that
  // starts with "nothing". The single hit comes from the last knob, whose absent attribute leaves
  // nothing before the colon.
  EXPECT_EQ(1, std::count(messages.begin(), messages.end(), ": Unknown identifier (object does not exist)."));
}

TEST_F(SkinConnections, ActionWinsOverActionId) {
  // These live on the test's stack and so end before the fixture's destructor runs. The model
  // refers to them from AddObject on, which is why the test clears the skin data itself as its
  // last step.
  Vexlo::DataModel::Objects::CAction first, second;
  using Wrapper = Vexlo::DataModel::Objects::IConstActionWrapper;
  // The cast picks the interface under which the action is registered; Find later asks the same
  // object for IConstAction.
  Model().AddObject("first", static_cast<Wrapper*>(&first), nullptr, 0);
  Model().AddObject("second", static_cast<Wrapper*>(&second), nullptr, 0);
  EXPECT_TRUE(Load("<IMAGE_ACTION_BUTTON action=\"first\" action_id=\"second\"/>"
                   "<IMAGE_ACTION_BUTTON action_id=\"second\"/>"));
  ASSERT_EQ(2u, made.buttons.size());
  // The first button names both actions and gets the one from "action". The second shows that
  // "action_id" works when it stands alone.
  EXPECT_EQ(Find<Vexlo::DataModel::Objects::IConstAction>("first"), &made.buttons[0]->GetAction());
  EXPECT_EQ(Find<Vexlo::DataModel::Objects::IConstAction>("second"), &made.buttons[1]->GetAction());
  // The actions go before the fixture's end clears the skin.
  widget.data.Clear();
}

TEST_F(SkinConnections, ClosingTheSkinMovesEveryWidgetToItsPlaceholder) {
  // The skin has two MODEL sections, and objects from both can be bound. Each kind of test widget
  // is present once, so index 0 is used throughout.
  ASSERT_TRUE(Load(std::string(kParams) +
                   "<MODEL><STRING id=\"s\"/><CURVE id=\"c\"/><SURFACE id=\"sf\"/></MODEL>"
                   "<IMAGE_PARAM_METER param_id=\"p\"/><RULER param_info_id=\"freq.info\"/>"
                   "<TEXT string_id=\"s\"/><TEXT_FIELD string_id=\"s\"/>"
                   "<CURVE_GRAPH curve_id=\"c\"/><SURFACE_COLORMAP_2DPLOT surface_id=\"sf\"/>"))
      << ::testing::PrintToString(MessagesOf(widget.log));
  // Checking the bindings before the close matters: a widget that was never linked would already
  // be on its placeholder and would pass the second half for nothing.
  EXPECT_EQ(Find<ParamKind::R>("p"), &made.meters[0]->GetParam());
  // The ruler is compared by the description's address, which belongs to the parameter itself;
  // "freq.info" names that same object.
  EXPECT_EQ(&Find<ParamKind::R>("freq")->GetInfo(), &made.rulers[0]->GetParamInfo());
  // A string viewer shows the description of the string it views.
  EXPECT_EQ(&Find<StringKind::R>("s")->GetInfo(), &made.texts[0]->GetInfo());
  EXPECT_EQ(&Find<StringKind::W>("s")->GetInfo(), &made.fields[0]->GetInfo());
  EXPECT_EQ(Find<CurveKind::R>("c"), &made.curves[0]->GetCurve());
  EXPECT_EQ(Find<SurfaceKind::R>("sf"), &made.surfaces[0]->GetSurface());

  // The model's objects are gone; the widgets, still alive, read the
  // placeholders (AddressSanitizer watches the reads below).
  widget.data.Clear();
  // Clearing empties the model but leaves it and its placeholders in place, so the expected
  // addresses are taken from the model after the close.
  CSkinModel& model = Model();
  EXPECT_EQ(&model.GetParamNotFound(), &made.meters[0]->GetParam());
  // The position is computed afresh from the placeholder's value with the meter's own mapping. A
  // meter that had switched its parameter but kept the old position would fail here.
  EXPECT_DOUBLE_EQ(made.meters[0]->ValueToPosition(model.GetParamNotFound().GetValue(), true),
                   made.meters[0]->GetPosition());
  EXPECT_EQ(&model.GetParamNotFound().GetInfo(), &made.rulers[0]->GetParamInfo());
  EXPECT_EQ(&model.GetStringNotFound().GetInfo(), &made.texts[0]->GetInfo());
  EXPECT_EQ(&model.GetStringNotFound().GetInfo(), &made.fields[0]->GetInfo());
  EXPECT_STREQ(model.GetStringNotFound().GetValue(), made.fields[0]->GetValue());
  EXPECT_EQ(&model.GetCurveNotFound(), &made.curves[0]->GetCurve());
  EXPECT_EQ(&model.GetSurfaceNotFound(), &made.surfaces[0]->GetSurface());
  // The results are ignored: these calls only make the curve and surface viewers fetch a value
  // from the objects they now refer to.
  made.curves[0]->GetViewValueAt(0.5, true);
  made.surfaces[0]->GetViewValueAt(0.5, 0.5, true);
}

TEST_F(SkinConnections, ViewerConfigurationAttributesShapeTheMapping) {
  // One set of attributes with its expected effect on two meters: the number of positions on the
  // integer parameter "steps" and the place of a fixed value on the real parameter "freq".
  struct Case {
    const char* attributes;
    // With no count given, or with -1, this is the parameter's own number of values: an integer
    // from 0 to 10 has 11.
    int viewPositions;
    // Where the value 632.456 of 20..20000 lies.
    double frequencyPosition;
  };
  // 612.456 / 19980 is about 0.0307, low on a linear scale although the value is the middle of the
  // logarithmic one. The two scales therefore cannot be confused.
  const double linear = (632.456 - 20.0) / 19980.0;
  // Five positions lie 0.25 apart, so 0.0307 snaps to 0. On the log scale, ln(31.62) / ln(1000) is
  // 0.5. Scale names are case sensitive, and "Log" falls back to linear. Zoom and offset map a
  // position x to zoom * x - offset, here about -0.94, which is not clamped to 0..1. The square
  // curve is inverted to go from value to position, giving the square root, about 0.175.
  const std::vector<Case> cases = {
      {"", 11, linear},
      {"positions_count=\"-1\"", 11, linear},
      // Five positions of 20..20000 put 632.456 on the first.
      {"positions_count=\"5\"", 5, 0.0},
      {"scale=\"log\"", 11, 0.5},
      {"scale=\"Log\"", 11, linear},
      {"scale=\"linear\"", 11, linear},
      {"reverse=\"true\"", 11, 1.0 - linear},
      {"zoom=\"2\" offset=\"1\"", 11, 2.0 * linear - 1.0},
      {"response_curve=\"square\"", 11, std::sqrt(linear)},
  };
  std::string content = kParams;
  // Each case adds two meters with the same attributes, so case i owns meter 2 * i on "steps" and
  // meter 2 * i + 1 on "freq".
  for (const Case& c : cases)
    content += std::string("<IMAGE_PARAM_METER param_id=\"steps\" ") + c.attributes + "/>" +
               "<IMAGE_PARAM_METER param_id=\"freq\" " + c.attributes + "/>";
  ASSERT_TRUE(Load(content)) << ::testing::PrintToString(MessagesOf(widget.log));
  ASSERT_EQ(2 * cases.size(), made.meters.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].attributes);
    EXPECT_EQ(cases[i].viewPositions, made.meters[2 * i]->GetViewPositionsCount());
    // The tolerance covers the rounding of 632.456: the exact middle is 632.45553, which shifts
    // the logarithmic position by about 1e-7.
    EXPECT_NEAR(cases[i].frequencyPosition, made.meters[2 * i + 1]->ValueToPosition(632.456, false), 1e-6);
  }
}

TEST_F(SkinConnections, ControlsPublishTheirPositionAndConfiguration) {
  // The last six meters name sub-objects of the controls, such as "k.zoom". Because an identifier
  // that cannot be linked makes the load fail, success alone shows that these names resolve.
  ASSERT_TRUE(Load(std::string(kParams) +
                   "<MODEL><CURVE id=\"c\"/><SURFACE id=\"sf\"/></MODEL>"
                   "<IMAGE_PARAM_KNOB id=\"k\" param_id=\"p\" images_count=\"101\" max_zoom=\"4\" fine_ratio=\"4\"/>"
                   "<IMAGE_PARAM_METER id=\"m\" param_id=\"p\"/>"
                   "<CURVE_GRAPH id=\"g\" curve_id=\"c\" x_positions_count=\"5\" orientation=\"vertical\"/>"
                   "<SURFACE_COLORMAP_2DPLOT surface_id=\"sf\" z_positions_count=\"3\"/>"
                   "<IMAGE_PARAM_METER param_id=\"k.positions_count\"/><IMAGE_PARAM_METER param_id=\"k.zoom\"/>"
                   "<IMAGE_PARAM_METER param_id=\"k.offset\"/><IMAGE_PARAM_METER param_id=\"k.value\"/>"
                   "<IMAGE_PARAM_METER param_id=\"m.value\"/><IMAGE_PARAM_METER param_id=\"g.orientation\"/>"))
      << ::testing::PrintToString(MessagesOf(widget.log));
  Controls::CParamControl& knob = made.knobs.at(0)->GetControl();
  EXPECT_EQ(4, knob.GetFineFactor());

  // The knob's position is real: written between two of its steps it stays
  // there, and it moves the parameter.
  ParamKind::W* value = Find<ParamKind::W>("k.value");
  ASSERT_NE(nullptr, value);
  EXPECT_EQ(2u, value->GetInfo().GetType());
  // The published value is the knob's position and not the parameter's value: p is 4 of 0..10,
  // which reads as 0.4. Writing 0.3 accordingly puts p at 3.
  EXPECT_DOUBLE_EQ(0.4, value->GetValue());
  value->SetValue(0.3);
  EXPECT_DOUBLE_EQ(0.3, knob.GetPosition());
  EXPECT_DOUBLE_EQ(3.0, Find<ParamKind::W>("p")->GetValue());
  // Its gestures are the knob's, which the skin follows.
  value->BeginCapture();
  EXPECT_TRUE(knob.IsCaptured());
  EXPECT_TRUE(value->IsCaptured());
  EXPECT_TRUE(widget.data.IsCaptured());
  value->EndCapture();
  EXPECT_FALSE(widget.data.IsCaptured());

  // A stored count restores as it was.
  ParamKind::W* count = Find<ParamKind::W>("k.positions_count");
  ASSERT_NE(nullptr, count);
  // The range starts at -1 because that is the count of a control that has none set. A state saved
  // from such a control can so be written back unchanged.
  EXPECT_EQ(-1.0, count->GetInfo().GetMinValue());
  EXPECT_EQ(65536.0, count->GetInfo().GetMaxValue());
  count->SetValue(11.0);
  EXPECT_EQ(11.0, count->GetValue());
  EXPECT_EQ(11, knob.GetViewPositionsCount());

  ParamKind::W* zoom = Find<ParamKind::W>("k.zoom");
  ASSERT_NE(nullptr, zoom);
  // The upper limit of the published zoom comes from the element's max_zoom attribute.
  EXPECT_EQ(4.0, zoom->GetInfo().GetMaxValue());
  zoom->SetValue(2.0);
  EXPECT_EQ(2.0, knob.GetZoom());
  // With zoom 2 and offset 1 the mapping 2 * x - 1 shows the upper half of the range, x from 0.5
  // to 1.
  Find<ParamKind::W>("k.offset")->SetValue(1.0);
  EXPECT_EQ(1.0, knob.GetOffset());

  // A meter's position is read-only.
  EXPECT_EQ(nullptr, Find<ParamKind::W>("m.value"));
  // The object is published, but only with the readable interface, so the writable lookup above
  // gives null while this one succeeds. Meter 0 is the one with the id "m".
  EXPECT_DOUBLE_EQ(made.meters[0]->GetPosition(), Find<ParamKind::R>("m.value")->GetValue());

  // Each axis reads its own prefix.
  Controls::CCurveViewer& curve = *made.curves.at(0);
  // Only x_positions_count is given, so the y axis keeps -1, the unset count. The surface below
  // shows the same for its z axis against x.
  EXPECT_EQ(5, curve.GetConstXViewerConfig().GetPositionsCount());
  EXPECT_EQ(-1, curve.GetConstYViewerConfig().GetPositionsCount());
  EXPECT_TRUE(curve.IsVertical());
  // The published orientation is writable: 0 makes the graph horizontal, undoing the element's
  // "vertical".
  Find<ParamKind::W>("g.orientation")->SetValue(0.0);
  EXPECT_FALSE(curve.IsVertical());
  Controls::CSurfaceViewer& surface = *made.surfaces.at(0);
  EXPECT_EQ(-1, surface.GetConstXViewerConfig().GetPositionsCount());
  EXPECT_EQ(3, surface.GetConstZViewerConfig().GetPositionsCount());
}

// An opaque strip of frames side by side (vertical: stacked), frame i
// filled with colors[i] (0xRRGGBB; black past the list).
std::string WriteStrip(const TempFolder& folder, int frames, int width, int height, bool vertical = false,
                       const std::vector<uint32_t>& colors = {}) {
  // The file name is fixed, so a second strip in the same folder replaces the first.
  const std::string path = folder / "strip.png";
  // Cairo clears a new image surface to zeros, which is black in this format. Frames without a
  // colour need no drawing.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, vertical ? width : frames * width,
                                                        vertical ? frames * height : height);
  cairo_t* cr = cairo_create(surface);
  for (size_t i = 0; i < colors.size(); ++i) {
    // The shift binds tighter than the mask, so each channel is moved down first and then cut to 8
    // bits: 0xff8000 gives 255, 128 and 0, scaled to 0..1.
    cairo_set_source_rgb(cr, (colors[i] >> 16 & 0xff) / 255.0, (colors[i] >> 8 & 0xff) / 255.0,
                         (colors[i] & 0xff) / 255.0);
    const int index = static_cast<int>(i);
    // Frame i starts at i * width from the left, or at i * height from the top in a vertical
    // strip, and covers exactly one frame.
    cairo_rectangle(cr, vertical ? 0 : index * width, vertical ? index * height : 0, width, height);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  return path;
}

TEST_F(SkinConnections, TheKnobElementSetsItsStripAndControls) {
  TempFolder folder;
  // Four frames of 20 x 10 side by side make an image of 80 x 10. The knob has to divide the width
  // by images_count to find the frame size again.
  const std::string strip = WriteStrip(folder, 4, 20, 10);
  ASSERT_TRUE(Load(std::string(kParams) + "<IMAGE_PARAM_KNOB param_id=\"steps\" image=\"" + strip +
                   "\" images_count=\"4\" image_orientation=\"horizontal\" pixel_range=\"120\" "
                   "reset_modifier_key=\"ctrl\" orientation=\"horizontal\"/>"
                   "<IMAGE_PARAM_KNOB param_id=\"steps\" reset_modifier_key=\"alt\"/>"))
      << ::testing::PrintToString(MessagesOf(widget.log));
  ASSERT_EQ(2u, made.knobs.size());
  CGUIImageParamKnob& set = *made.knobs[0];
  EXPECT_EQ(20, set.GetKnobGraphics().GetSize().width);
  EXPECT_EQ(10, set.GetKnobGraphics().GetSize().height);
  EXPECT_EQ(4, set.GetKnobGraphics().GetImagesCount());
  // The frames' count survives the link to a parameter of 11 values.
  EXPECT_EQ(4, set.GetControl().GetPositionsCount());
  // The reset keys are held as a number: "ctrl" reads as 2, while "alt" on the second knob selects
  // no key and leaves 0.
  EXPECT_EQ(2, set.GetMouseControl().GetResetModifierKeys());
  // One pixel_range attribute sets both the mouse and the keyboard control; 60 is the value
  // without it.
  EXPECT_EQ(120.0, set.GetMouseControl().GetPixelRange());
  EXPECT_EQ(120.0, set.GetKeyboardControl().GetPixelRange());
  // The drag direction follows "orientation", which is separate from image_orientation, the layout
  // of the strip.
  EXPECT_TRUE(set.GetMouseControl().IsHorizontal());

  CGUIImageParamKnob& plain = *made.knobs[1];
  // Without an image the frame size is zero and the control has 2 positions, although the
  // parameter has 11 values.
  EXPECT_EQ(0, plain.GetKnobGraphics().GetSize().width);
  EXPECT_EQ(2, plain.GetControl().GetPositionsCount());
  EXPECT_EQ(0, plain.GetMouseControl().GetResetModifierKeys());
  EXPECT_EQ(60.0, plain.GetMouseControl().GetPixelRange());
  EXPECT_FALSE(plain.GetMouseControl().IsHorizontal());
  EXPECT_EQ(10, plain.GetControl().GetFineFactor());
}

// The whole path on screen: the element, the link step and the film strip.
TEST(SkinKnob, ShowsTheFrameOfItsLinkedParameter) {
  // This test does not use the fixture. A real skin widget keeps the built-in element table, so
  // none of the Start functions above run and g_made may stay null.
  CLoadedSkin skin(100, 100);
  // Only the middle frame is light.
  const std::string strip = WriteStrip(skin.folder, 3, 20, 20, true, {0x000000, 0xffffff, 0x000000});
  ASSERT_TRUE(skin.LoadText(Skin("width=\"40\" height=\"40\"",
                                 "<MODEL><PARAM id=\"p\" min=\"0\" max=\"1\" default=\"0.5\"/></MODEL>"
                                 "<IMAGE_PARAM_KNOB param_id=\"p\" images_count=\"3\" image=\"" +
                                     strip + "\"/>")));
  // Painting happens in the event loop, so the pixel is polled. It is the centre of a 20 x 20
  // frame, and either neighbouring frame would show black there.
  ASSERT_TRUE(GUITest::PumpUntil([&] { return skin.host.GetPixel(10, 10) == 0xffffffu; }))
      << std::hex << skin.host.GetPixel(10, 10);
  skin.Shot("skin-knob-middle-frame");
}

}  // namespace
