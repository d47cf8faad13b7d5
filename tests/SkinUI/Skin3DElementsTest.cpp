// The 3D elements: the view's defaults and published values, its viewpoint
// kept with the skin's state, the data objects (bound, published, nested,
// drawn), the scripted object (compiled for its element, drawn by the view,
// drawing through "this" with the real script engine), the errors, and the
// stacks an element that stops early leaves as they were.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SkinUITestSupport.h"
#include "Vexlo/AppEngine/AppScriptEngine.h"
#include "Vexlo/AppEngine/GLScriptObject3D.h"
#include "Vexlo/AppEngine/SkinUIElementTable.h"
#include "Vexlo/AppEngine/TypedObjectLookup.h"
#include "Vexlo/AppEngineAngelScript/ASAppScriptEngine.h"
#include "Vexlo/DataModel/GUIWidgets/ColorSurface3D.h"
#include "Vexlo/DataModel/GUIWidgets/Grid3D.h"
#include "Vexlo/DataModel/GUIWidgets/XYZCurves3D.h"
#include "Vexlo/DataModel/Objects/IAction.h"
#include "Vexlo/GUI/OpenGL/GUI3DObjectViewer.h"
#include "Vexlo/Serialization/XMLDataObject.h"

using namespace SkinUITest;
using Vexlo::GUI::OpenGL::C3DObjectBase;
using Vexlo::GUI::OpenGL::CGUI3DObjectViewer;
namespace Widgets = Vexlo::DataModel::GUIWidgets;

namespace Skin3DTest {

using E = ESkinUIElement;

// Each component of two 0xRRGGBB colours within the tolerance.
bool CloseTo(uint32_t actual, uint32_t expected, int tolerance) {
  // Loads small skins and compares the 3D objects, published values, logged errors and pixels that
  // come of them. Most tests use a fixture whose element table wraps the start and end of five 3D
  // elements: each call runs the built-in row and then notes which 3D object and widget the
  // handler has as current. Tests find these steps by name and occurrence. The steps hold bare
  // pointers into the loaded skin, so they are valid only until the next load. A fake script
  // engine records what it is asked to compile, and the last tests draw in loaded skins and read
  // pixels back.
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) >
        tolerance)
      return false;
  // Bits above the three colour bytes are ignored, since shift stops at 16. With a tolerance of 8,
  // 0x06FA30 is close to 0x00FF33: the components differ by 6, 5 and 3.
  return true;
}

// What a fake engine was asked for.
struct CScriptCalls {
  // The arguments of one CreateCommand call, copied into strings so that they can be read after
  // the call is over.
  struct CCommand {
    std::string script, owner, file;
    int32_t line;
  };
  std::vector<std::string> libraries;
  std::vector<CCommand> commands;
  // One count for all commands together, not one for each script.
  int runs = 0;
};

// Refers to a counter it does not own, which must outlive the command.
class CRunCount : public Core::ICommand {
 public:
  explicit CRunCount(int& runs) : m_runs(runs) {}
  void Execute() override { ++m_runs; }

 private:
  int& m_runs;
};

// Accepts everything and compiles nothing; only LoadLibrary and CreateCommand leave a trace.
// Disconnect does nothing here, so a script that no longer runs after the model is disconnected
// was let go by its 3D object, not stopped by the engine.
class CFakeEngine : public IAppScriptEngine {
 public:
  explicit CFakeEngine(CScriptCalls& calls) : m_calls(calls) {}
  void Disconnect() override {}
  bool AddScriptFile(const char*, Core::IMessageLog*) override { return true; }
  bool AddScriptSection(const char*, const char*, Core::IMessageLog*) override { return true; }
  bool LoadLibrary(const char* name) override {
    m_calls.libraries.emplace_back(name);
    return true;
  }
  Core::ICommand* CreateCommand(const char* script, const char* owner, const char* file, int32_t line) override {
    // A null owner is stored as "(null)", which keeps it apart from an empty id.
    m_calls.commands.push_back({script, owner ? owner : "(null)", file ? file : "", line});
    return new CRunCount(m_calls.runs);
  }
  bool Build(Core::IMessageLog*) override { return true; }
  bool DeclareModel(const IConstSkinDynamicObjectsDictionary&) override { return true; }
  bool BindModel(const IConstSkinDynamicObjectsDictionary&) override { return true; }

 private:
  CScriptCalls& m_calls;
};

// The record belongs to the factory and is shared by the engines it creates, so it can still be
// read when an engine is gone.
class CFakeEngineFactory : public IAppScriptEngineFactory {
 public:
  IAppScriptEngine* CreateScriptEngine() override { return new CFakeEngine(calls); }
  CScriptCalls calls;
};

// Where the handler stood after each start and end of a 3D element.
struct CStep {
  // The element's name followed by " start" or " end", the key that FindStep compares.
  std::string what;
  C3DObjectBase* current3D;
  GUI::IWidget* widget;
};

// One list for the whole test program, so a test must not rely on it being empty; NotingTable and
// Load clear it.
std::vector<CStep>& Steps() {
  static std::vector<CStep> steps;
  return steps;
}

// The element is a template argument because the table takes plain functions, which cannot carry
// it along. The step is added even when the built-in start fails, and so shows what a refused
// element left behind.
template <E element>
bool StartNoted(CSkinUIElementsHandler& handler, const Containers::IConstNamedAttributes& attributes) {
  const bool result = CSkinUIElementTable::GetBuiltIn().GetRow(element).start(handler, attributes);
  Steps().push_back({std::string(CSkinUIElementTable::GetBuiltIn().GetRow(element).name) + " start",
                     handler.GetCurrent3DObject(), handler.GetCurrentWidgetRecord().widget});
  return result;
}

// Notes the state after the built-in end has run, when the element's own entries should be gone
// and those of its parent current again.
template <E element>
bool EndNoted(CSkinUIElementsHandler& handler) {
  const bool result = CSkinUIElementTable::GetBuiltIn().GetRow(element).end(handler);
  Steps().push_back({std::string(CSkinUIElementTable::GetBuiltIn().GetRow(element).name) + " end",
                     handler.GetCurrent3DObject(), handler.GetCurrentWidgetRecord().widget});
  return result;
}

// Changes the rows of the given elements in a copy of the built-in table. The wrappers look up
// their row in the built-in table and not in this copy, where they would find and call themselves.
template <E... elements>
CSkinUIElementTable NotingTable() {
  CSkinUIElementTable table = CSkinUIElementTable::GetBuiltIn();
  (table.SetElement(elements, &StartNoted<elements>, &EndNoted<elements>), ...);
  Steps().clear();
  return table;
}

// Occurrences count from 0. The counter goes down only at a step whose name matches: for
// occurrence 1 the first match takes it to 0 and the second is returned. The pointer leads into
// the vector and is good only until a step is added or the list is cleared.
const CStep* FindStep(const std::string& what, int occurrence = 0) {
  for (const CStep& step : Steps())
    if (step.what == what && occurrence-- == 0)
      return &step;
  return nullptr;
}

// Null for a missing step as well as for a widget of another type, so one null check in the test
// covers both.
CGUI3DObjectViewer* ViewerOf(const CStep* step) {
  return step ? dynamic_cast<CGUI3DObjectViewer*>(step->widget) : nullptr;
}

class Skin3DElements : public ::testing::Test {
 protected:
  Skin3DElements() { rig.Handler().SetElementTable(table); }
  // Members are destroyed from the last to the first, table before rig before scripts. Clearing
  // here lets the loaded data go while all three still exist.
  ~Skin3DElements() override { rig.widget.data.Clear(); }

  // The names are published as if another element referred to them.
  bool Load(const std::string& content, std::initializer_list<const char*> published = {}) {
    // Goes first because the steps point to objects of the data cleared below.
    Steps().clear();
    rig.widget.log.Clear();
    rig.factory.ResetHandlerState();
    rig.widget.data.Clear();
    // Has to happen before the parse, since a view publishes a value only when its name is already
    // asked for.
    for (const char* name : published) rig.Handler().GetModelFactory().GetRequiredObjects().Add(name);
    return rig.factory.ParseSkinString(Skin("", content).c_str(), nullptr);
  }
  // To be called before Load, where the scripts are compiled. The setting survives the clearing of
  // the data that Load begins with.
  void UseFakeEngine() { rig.widget.data.GetSkinModel().SetScriptEngineFactory(&scripts); }
  template <class I>
  I* Find(const char* id) {
    return GetTypedObject<I>(rig.widget.data.GetSkinModel().GetObjectsDictionary(), id, false);
  }
  // Only messages of the error kind count, and the text must match as a whole.
  bool LoggedError(const std::string& text) {
    for (uint32_t i = 0; i < rig.widget.log.GetCount(); ++i)
      if (rig.widget.log.GetMessageType(static_cast<int>(i)) == Core::IMessageLog::kError &&
          text == rig.widget.log.GetMessageText(static_cast<int>(i)))
        return true;
    return false;
  }

  // Declared before the rig, whose model may hold a pointer to it, and therefore destroyed after
  // it.
  CFakeEngineFactory scripts;
  CFactoryRig rig;
  CSkinUIElementTable table =
      NotingTable<E::kView3D, E::kGLObject3D, E::kXYCurves3D, E::kColorSurface3D, E::kGrid3D>();
};

TEST_F(Skin3DElements, AViewLooksFromItsDefaultsAndPublishesThem) {
  ASSERT_TRUE(Load(R"(<ROW><VIEW_3D id="plain"/>)"
                   R"(<VIEW_3D id="turned" width="200" height="100" transform.rx="90" transform.ty="1.5")"
                   R"( x_ratio="0.5"/></ROW>)",
                   {"turned.transform.rx", "turned.transform.ty", "turned.transform.tz", "turned.x_ratio",
                    "turned.vendor"}))
      << ::testing::PrintToString(MessagesOf(rig.widget.log));
  CGUI3DObjectViewer* plain = ViewerOf(FindStep("VIEW_3D start", 0));
  CGUI3DObjectViewer* turned = ViewerOf(FindStep("VIEW_3D start", 1));
  ASSERT_NE(nullptr, plain);
  ASSERT_NE(nullptr, turned);
  EXPECT_EQ(0.0f, plain->GetTranslationX());
  EXPECT_EQ(0.0f, plain->GetTranslationY());
  // The view stands back by 2 unless told otherwise; the turned view does not set this value
  // either and publishes the same -2 further down.
  EXPECT_EQ(-2.0f, plain->GetTranslationZ());
  EXPECT_EQ(0.0f, plain->GetRotationX());
  EXPECT_EQ(0, plain->GetSize().width);
  EXPECT_EQ(0, plain->GetSize().height);
  EXPECT_NEAR(90.0f, turned->GetRotationX(), 1e-4);
  EXPECT_EQ(200, turned->GetSize().width);
  EXPECT_EQ(100, turned->GetSize().height);
  // Nothing named the plain view's values.
  EXPECT_EQ(nullptr, Find<ParamKind::W>("plain.transform.rx"));

  ParamKind::W* rx = Find<ParamKind::W>("turned.transform.rx");
  ASSERT_NE(nullptr, rx);
  // The attribute becomes the default of the parameter, not just its present value.
  EXPECT_NEAR(90.0, rx->GetInfo().GetDefaultValue(), 1e-4);
  EXPECT_EQ(-180.0, rx->GetInfo().GetMinValue());
  EXPECT_EQ(180.0, rx->GetInfo().GetMaxValue());
  ParamKind::W* ty = Find<ParamKind::W>("turned.transform.ty");
  ASSERT_NE(nullptr, ty);
  EXPECT_DOUBLE_EQ(1.5, ty->GetValue());
  EXPECT_EQ(-10.0, ty->GetInfo().GetMinValue());
  ParamKind::W* tz = Find<ParamKind::W>("turned.transform.tz");
  ASSERT_NE(nullptr, tz);
  EXPECT_DOUBLE_EQ(-2.0, tz->GetValue());
  EXPECT_EQ(-20.0, tz->GetInfo().GetMinValue());
  EXPECT_EQ(0.0, tz->GetInfo().GetMaxValue());
  ParamKind::W* ratio = Find<ParamKind::W>("turned.x_ratio");
  ASSERT_NE(nullptr, ratio);
  EXPECT_DOUBLE_EQ(0.5, ratio->GetValue());
  // No context without a window.
  StringKind::R* vendor = Find<StringKind::R>("turned.vendor");
  ASSERT_NE(nullptr, vendor);
  EXPECT_STREQ("", vendor->GetValue());

  // Written through the model, the view turns; the view's own change and
  // its mouse gestures reach the parameter.
  rx->SetValue(45.0);
  EXPECT_NEAR(45.0f, turned->GetRotationX(), 1e-4);
  CCountCommand changed, began, ended;
  rx->GetValueChangedEvent().AddListener(&changed);
  rx->GetCaptureBeginEvent().AddListener(&began);
  rx->GetCaptureEndEvent().AddListener(&ended);
  // One gesture with one change in it, so each counter must end at 1. The listeners were added
  // after the write of 45, which is therefore not counted.
  turned->GetCapture().BeginCapture();
  turned->SetRotationX(-30.0f);
  turned->GetCapture().EndCapture();
  EXPECT_NEAR(-30.0, rx->GetValue(), 1e-4);
  EXPECT_EQ(1, changed.count);
  EXPECT_EQ(1, began.count);
  EXPECT_EQ(1, ended.count);
  // The three commands are locals and the parameter stays in the rig, so they must be removed
  // here.
  rx->GetValueChangedEvent().RemoveListenerAll(&changed);
  rx->GetCaptureBeginEvent().RemoveListenerAll(&began);
  rx->GetCaptureEndEvent().RemoveListenerAll(&ended);
}

TEST_F(Skin3DElements, ErrorsAsWritten) {
  // The engine flag tells whether a script engine factory is set. A missing engine is logged as an
  // error but lets the skin load; the other mistakes make the load fail.
  const struct {
    const char* content;
    bool engine;
    const char* error;
    bool loads;
  } cases[] = {
      {"<VIEW_3D><VIEW_3D/></VIEW_3D>", false, "Cannot instantiate a 3D viewer within another", false},
      {R"(<GL_OBJECT_3D render_script="f();"/>)", true, "Cannot create 3D Object outside of a 3D Viewer", false},
      {"<ROW><GRID_3D/></ROW>", false, "Cannot create 3D Object outside of a 3D Viewer", false},
      {R"(<VIEW_3D><GL_OBJECT_3D render_script="f();"/></VIEW_3D>)", false,
       "no script engine available, cannot use script.", true},
      {"<VIEW_3D><GL_OBJECT_3D/></VIEW_3D>", true, "render_script attribute is empty", false},
      {R"(<VIEW_3D><GL_OBJECT_3D render_script=""/></VIEW_3D>)", true, "render_script attribute is empty", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    // Set for each case, as the factory of the case before would otherwise stay in place.
    rig.widget.data.GetSkinModel().SetScriptEngineFactory(c.engine ? &scripts : nullptr);
    EXPECT_EQ(c.loads, Load(c.content));
    EXPECT_TRUE(LoggedError(c.error)) << ::testing::PrintToString(MessagesOf(rig.widget.log));
    // The record is not cleared between cases, so an empty one means that no case up to here had a
    // script compiled, not even the valid script outside a viewer.
    EXPECT_TRUE(scripts.calls.commands.empty());
  }
}

// The elements after one that stopped early still attach to the enclosing
// view: its 3D object and its widget record stay current.
TEST_F(Skin3DElements, AnElementThatStopsEarlyLeavesTheEnclosingEntries) {
  UseFakeEngine();
  // The load fails as a whole, yet parsing goes on and an end follows each start, also that of a
  // refused element. The steps come as: outer view start, inner view start and end, start and end
  // of the object without a script, start and end of the one with it, outer view end.
  EXPECT_FALSE(Load(R"(<VIEW_3D id="v"><VIEW_3D/><GL_OBJECT_3D/><GL_OBJECT_3D render_script="f();"/></VIEW_3D>)"));
  const CStep* outer = FindStep("VIEW_3D start");
  CGUI3DObjectViewer* view = ViewerOf(outer);
  ASSERT_NE(nullptr, view);
  // The first end of each name belongs to the refused element.
  for (const char* after : {"VIEW_3D end", "GL_OBJECT_3D end"}) {
    const CStep* step = FindStep(after);
    ASSERT_NE(nullptr, step) << after;
    EXPECT_EQ(view->GetObject(), step->current3D) << after;
    EXPECT_EQ(static_cast<GUI::IWidget*>(view), step->widget) << after;
  }
  const CStep* made = FindStep("GL_OBJECT_3D start", 1);
  ASSERT_NE(nullptr, made);
  EXPECT_NE(nullptr, dynamic_cast<C3DGLScriptObject*>(made->current3D));
  // The refused object never got as far as asking for a command.
  EXPECT_EQ(1u, scripts.calls.commands.size());
  // The outer view's end pops its own entries at last.
  const CStep* closed = FindStep("VIEW_3D end", 1);
  ASSERT_NE(nullptr, closed);
  EXPECT_EQ(nullptr, closed->current3D);
  EXPECT_EQ(nullptr, closed->widget);
  // Had the refused inner view removed the outer one's entries, the objects after it would have
  // logged this error.
  EXPECT_FALSE(LoggedError("Cannot create 3D Object outside of a 3D Viewer"));
}

TEST_F(Skin3DElements, AScriptObjectIsCompiledForItsElementAndForgetsItsScriptAtDisconnect) {
  UseFakeEngine();
  // The two objects stand on neighbouring lines, which the comparison of line numbers below
  // depends on.
  ASSERT_TRUE(Load("<VIEW_3D>\n"
                   "  <GL_OBJECT_3D id=\"quad\" render_script=\"this.Invalidate();\"/>\n"
                   "  <GL_OBJECT_3D render_script=\"g();\"/>\n"
                   "</VIEW_3D>",
                   {"quad.Invalidate"}))
      << ::testing::PrintToString(MessagesOf(rig.widget.log));
  // Each script object asks for the library itself, so it appears twice.
  EXPECT_EQ(std::vector<std::string>({"OpenGL", "OpenGL"}), scripts.calls.libraries);
  ASSERT_EQ(2u, scripts.calls.commands.size());
  EXPECT_EQ("this.Invalidate();", scripts.calls.commands[0].script);
  EXPECT_EQ("quad", scripts.calls.commands[0].owner);
  EXPECT_EQ("(null)", scripts.calls.commands[1].owner);
  // The parser's line, less one.
  EXPECT_EQ(scripts.calls.commands[0].line + 1, scripts.calls.commands[1].line);

  auto* quad = dynamic_cast<C3DGLScriptObject*>(FindStep("GL_OBJECT_3D start")->current3D);
  ASSERT_NE(nullptr, quad);
  quad->Draw();
  EXPECT_EQ(1, scripts.calls.runs);

  auto* invalidate = Find<DataModel::Objects::IConstAction>("quad.Invalidate");
  ASSERT_NE(nullptr, invalidate);
  // The action's own name lacks the "quad." that its id in the model has.
  EXPECT_STREQ("Invalidate", invalidate->GetInfo().GetName());
  CCountCommand changes;
  quad->GetChangedEvent().AddListener(&changes);
  // Reports a change but does not run the script: the count of runs is still 1 at the end of the
  // test.
  invalidate->Execute();
  EXPECT_EQ(1, changes.count);
  quad->GetChangedEvent().RemoveListenerAll(&changes);

  // The object itself is still there and may be drawn, but it no longer has a command to run.
  rig.widget.data.GetSkinModel().DisconnectObjects();
  quad->Draw();
  EXPECT_EQ(1, scripts.calls.runs);
}

// Used by two tests, with numbers that are easy to check: the curves together run round a circle
// of radius 0.4 about 0.5, the surface is a plain product, and the integer parameter has five
// values, 0 to 4.
const char* const kDataModel =
    "<MODEL><FORMULA_CURVE id=\"a\" formula=\"0.5 + 0.4 * sin(6.2832 * x)\" x_min=\"0\" x_max=\"1\"/>"
    "<FORMULA_CURVE id=\"b\" formula=\"0.5 + 0.4 * cos(6.2832 * x)\" x_min=\"0\" x_max=\"1\"/>"
    "<FORMULA_SURFACE id=\"srf\" formula=\"x * y\" x_min=\"0\" x_max=\"1\" y_min=\"0\" y_max=\"1\""
    " z_min=\"0\" z_max=\"1\"/><PARAM id=\"steps\" type=\"integer\" min=\"0\" max=\"4\"/>"
    "</MODEL>";

// The data objects take their attributes, are bound when the model links,
// and nest: the grid inside the curves is the curves' child.
TEST_F(Skin3DElements, DataObjectsAreBoundPublishedAndNested) {
  ASSERT_TRUE(Load(std::string(kDataModel) +
                       R"(<VIEW_3D><XY_CURVES_3D id="c" x_curve_id="a" y_curve_id="b" color="#FF0000")"
                       R"( positions_count="64" x_position="0.5"><GRID_3D x_param_info_id="steps.info")"
                       R"( y_param_info_id="steps.info" z_param_info_id="steps.info" z_positions_count="3"/></XY_CURVES_3D>)"
                       R"(<COLOR_SURFACE_3D id="s" surface_id="srf" low_color="#0000FF" high_color="#00FF00")"
                       R"( draw_style="wireframe"/></VIEW_3D>)",
                   {"c.positions_count", "s.draw_style"}))
      << ::testing::PrintToString(MessagesOf(rig.widget.log));
  // After its start an element's own object is the current one, which is how the test gets hold of
  // it.
  auto* curves = dynamic_cast<Widgets::C3DXYZCurves*>(FindStep("XY_CURVES_3D start")->current3D);
  auto* grid = dynamic_cast<Widgets::C3DGrid*>(FindStep("GRID_3D start")->current3D);
  auto* surface = dynamic_cast<Widgets::C3DColorSurface*>(FindStep("COLOR_SURFACE_3D start")->current3D);
  ASSERT_NE(nullptr, curves);
  ASSERT_NE(nullptr, grid);
  ASSERT_NE(nullptr, surface);
  // After the grid's end the curves are current again, after theirs the
  // view's root.
  EXPECT_EQ(curves, FindStep("GRID_3D end")->current3D);
  EXPECT_EQ(ViewerOf(FindStep("VIEW_3D start"))->GetObject(), FindStep("XY_CURVES_3D end")->current3D);

  EXPECT_EQ(255, curves->GetColor().red);
  EXPECT_EQ(0, curves->GetColor().green);
  EXPECT_EQ(64, curves->GetPositionsCount());
  // At x = 0.5 the angle is 3.1416: the sine is about 0, giving 0.5, and the cosine about -1,
  // giving 0.5 - 0.4 = 0.1. The constant only approximates a full turn, hence the tolerance.
  EXPECT_NEAR(0.5, curves->GetFirstViewer().GetViewValueAt(0.5, false), 1e-4);
  EXPECT_NEAR(0.1, curves->GetSecondViewer().GetViewValueAt(0.5, false), 1e-4);
  // Each axis maps the integer 0..4: five positions, unless fewer are asked.
  EXPECT_EQ(5, grid->GetXViewerConfig().GetPositionsCount());
  EXPECT_EQ(5, grid->GetYViewerConfig().GetPositionsCount());
  EXPECT_EQ(3, grid->GetZViewerConfig().GetPositionsCount());
  // "wireframe" is style 1, the lower end of the published range of 1 to 2.
  EXPECT_EQ(1, surface->GetDrawStyle());
  EXPECT_EQ(255, surface->GetLowColor().blue);
  EXPECT_EQ(255, surface->GetHighColor().green);
  // The product at the middle: 0.5 * 0.5.
  EXPECT_NEAR(0.25, surface->GetViewer().GetViewValueAt(0.5, 0.5, false), 1e-9);

  CCountCommand curvesChanged;
  curves->GetChangedEvent().AddListener(&curvesChanged);
  // A child's change is passed on to its parent, once, so a listener on the curves also hears of
  // the grid.
  grid->NotifyChanged();
  EXPECT_EQ(1, curvesChanged.count);
  curves->GetChangedEvent().RemoveListenerAll(&curvesChanged);

  ParamKind::W* count = Find<ParamKind::W>("c.positions_count");
  ASSERT_NE(nullptr, count);
  EXPECT_DOUBLE_EQ(64.0, count->GetValue());
  // The largest signed 32-bit integer, so the parameter sets no tighter limit of its own.
  EXPECT_EQ(2147483647.0, count->GetInfo().GetMaxValue());
  count->SetValue(10.0);
  EXPECT_EQ(10, curves->GetPositionsCount());
  ParamKind::W* style = Find<ParamKind::W>("s.draw_style");
  ASSERT_NE(nullptr, style);
  EXPECT_DOUBLE_EQ(1.0, style->GetValue());
  EXPECT_EQ(1.0, style->GetInfo().GetMinValue());
  EXPECT_EQ(2.0, style->GetInfo().GetMaxValue());
  style->SetValue(2.0);
  EXPECT_EQ(2, surface->GetDrawStyle());
}

// The view in a window: its viewpoint saved with the skin's state comes
// back only when the element asks for it.
TEST(Skin3DState, APersistentViewpointComesBackAfterAReload) {
  // The skin asks for 90 and the saved state holds 30, so the value found after the reload tells
  // which of them won. The attribute value "no" counts as not persistent.
  for (const bool persistent : {true, false}) {
    SCOPED_TRACE(persistent);
    const std::string skin =
        Skin(R"(width="60" height="40")",
             R"(<EXPOSED_OBJECTS object_ids="view.transform.rx"/><VIEW_3D id="view" width="60" height="40")"
             R"( transform.rx="90" persistent_viewpoint=")" +
                 std::string(persistent ? "true" : "no") + R"("/>)");
    // Outlives the first skin, which is gone before the second is made, so the viewpoint can pass
    // between them only through this document.
    Serialization::CXmlDataObject document("Root");
    {
      CLoadedSkin first(60, 40);
      ASSERT_TRUE(first.LoadText(skin)) << ::testing::PrintToString(MessagesOf(first.widget.GetMessageLog()));
      ParamKind::W* rx = FindParam(first.widget, "view.transform.rx");
      ASSERT_NE(nullptr, rx);
      rx->SetValue(30.0);
      ASSERT_TRUE(first.widget.Save(document));
    }
    CLoadedSkin second(60, 40);
    // The state is loaded before the skin text, at a time when there is no view to give it to, and
    // takes effect once the element is built.
    ASSERT_TRUE(second.widget.Load(document));
    ASSERT_TRUE(second.LoadText(skin));
    ParamKind::W* rx = FindParam(second.widget, "view.transform.rx");
    ASSERT_NE(nullptr, rx);
    EXPECT_NEAR(persistent ? 30.0 : 90.0, rx->GetValue(), 1e-4);
  }
}

// The real engine: the script draws with the element's own objects, read
// through "this"; Invalidate draws it again after a change.
TEST(Skin3DDrawing, AScriptDrawsWithTheElementsObjects) {
  // Declared before the skin so that it is destroyed after it, as the skin's model keeps a pointer
  // to the factory.
  AppEngineAngelScript::CASAppScriptEngineFactory engines(nullptr);
  CLoadedSkin skin(160, 120);
  skin.widget.GetSkinUI().GetSkinModel().SetScriptEngineFactory(&engines);
  // "this.green" is the parameter "quad.green", the element's id and the name joined by a dot.
  // With green at 1 the colour is 0x00FF33, since 0.2 * 255 = 51 = 0x33; with green at 0 it is
  // 0x000033.
  const std::string quad =
      "glColor3f(0, this.green, 0.2); glBegin(GL_QUADS); glVertex3f(-0.5, -0.5, 0); glVertex3f(0.5, -0.5, 0);"
      " glVertex3f(0.5, 0.5, 0); glVertex3f(-0.5, 0.5, 0); glEnd();";
  ASSERT_TRUE(skin.LoadText(Skin(
      R"(width="160" height="120")",
      R"(<PARAM id="quad.green" max="1" default="1" exposed="true"/>)"
      R"(<EXPOSED_OBJECTS object_ids="quad.Invalidate;view.vendor"/>)"
      R"(<VIEW_3D id="view" width="160" height="120"><GL_OBJECT_3D id="quad" render_script=")" +
          quad + R"("/></VIEW_3D>)")))
      << ::testing::PrintToString(MessagesOf(skin.widget.GetMessageLog()));
  // Off the quad's diagonal, where its two triangles meet.
  EXPECT_TRUE(GUITest::PumpUntil([&] { return CloseTo(skin.host.GetPixel(70, 50), 0x00FF33, 8); }))
      << std::hex << skin.host.GetPixel(70, 50);
  // Near the corner and outside the quad, where the view must have stayed black.
  EXPECT_TRUE(CloseTo(skin.host.GetPixel(5, 5), 0x000000, 8)) << std::hex << skin.host.GetPixel(5, 5);
  skin.Shot("view-3d-script");
  auto* vendor = GetTypedObject<StringKind::R>(skin.widget.GetSkinUI().GetSkinModel().GetObjectsDictionary(),
                                               "view.vendor", false);
  ASSERT_NE(nullptr, vendor);
  // In a window there is a context to ask, so the text is not empty as it is for the view without
  // one.
  EXPECT_STRNE("", vendor->GetValue());

  FindParam(skin.widget, "quad.green")->SetValue(0.0);
  auto* invalidate = GetTypedObject<DataModel::Objects::IConstAction>(
      skin.widget.GetSkinUI().GetSkinModel().GetObjectsDictionary(), "quad.Invalidate", false);
  ASSERT_NE(nullptr, invalidate);
  // The pixel must turn to 0x000033 and not merely lose its green: black would miss the blue part
  // by 51, far over the tolerance of 8.
  invalidate->Execute();
  EXPECT_TRUE(GUITest::PumpUntil([&] { return CloseTo(skin.host.GetPixel(70, 50), 0x000033, 8); }))
      << std::hex << skin.host.GetPixel(70, 50);
}

// A turned view of the three data objects: the surface in its gradient's
// colours, the grid's light lines, the curves (a helix) in red with their
// band.
TEST(Skin3DDrawing, DataObjectsShowInTheView) {
  CLoadedSkin skin(240, 180);
  ASSERT_TRUE(skin.LoadText(Skin(
      R"(width="240" height="180")",
      std::string(kDataModel) +
          R"(<VIEW_3D width="240" height="180" transform.tz="-2.8" transform.rx="-60" transform.rz="25">)"
          R"(<COLOR_SURFACE_3D surface_id="srf" low_color="#0000FF" high_color="#FF8000" x_position="-0.5")"
          R"( y_position="-0.5" z_position="-0.5"><GRID_3D x_param_info_id="steps.info")"
          R"( y_param_info_id="steps.info" z_param_info_id="steps.info"/><XY_CURVES_3D x_curve_id="a")"
          R"( y_curve_id="b" color="#FF0000"/></COLOR_SURFACE_3D></VIEW_3D>)")))
      << ::testing::PrintToString(MessagesOf(skin.widget.GetMessageLog()));
  // The surface's colours run from blue at one corner to orange at the
  // opposite one.
  auto shows = [&](auto matches) {
    // Looks at every third pixel in both directions, 80 by 60 samples, and stops at the first
    // match, so a spot smaller than three pixels can be missed.
    for (int y = 0; y < 180; y += 3)
      for (int x = 0; x < 240; x += 3)
        if (matches(skin.host.GetPixel(x, y)))
          return true;
    return false;
  };
  // Red is not masked after the shift, so this relies on the top byte of the pixel being zero.
  // Pure blue, 0x0000FF, passes.
  const auto bluish = [](uint32_t rgb) { return (rgb & 0xFF) > 0xC0 && (rgb >> 16) < 0x40; };
  // The lower limit on green keeps the red curves out: 0xFF8000 passes with 0x80, while 0xFF0000
  // does not.
  const auto orange = [](uint32_t rgb) { return (rgb >> 16) > 0xC0 && (rgb & 0xFF) < 0x40 && ((rgb >> 8) & 0xFF) > 0x40; };
  // Both ends of the gradient must show in the same picture. Grid and curves are not checked by
  // colour; they appear only in the shot taken next.
  EXPECT_TRUE(GUITest::PumpUntil([&] { return shows(bluish) && shows(orange); }));
  skin.Shot("view-3d-data-objects");
}

}  // namespace Skin3DTest
