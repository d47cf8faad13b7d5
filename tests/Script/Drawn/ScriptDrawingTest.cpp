// A script that draws a lit quad into an OpenGL view on Mesa's software
// renderer, and an array form given too short an array, which must leave
// the GL state as it was. VEXLO_SCREENSHOT_DIR, when set, receives a
// screenshot of the window.

#include <GL/gl.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport/GUITestSupport.h"
#include "GUI/OpenGLTestSupport.h"
// After GoogleTest: Xlib defines None.
#include "Controls/ScreenshotPNG.h"
#include "Script/ScriptTestSupport.h"
#include "Vexlo/GUI/OpenGL/OpenGLWidgetBase.h"

using namespace Vexlo::AngelScriptEngine;
using GUITest::Near;
using Vexlo::Core::IMessageLog;

namespace {

// Runs compiled scripts inside the frames of a real OpenGL view and checks the pixels and the
// light colour they leave. The fixture owns the engine, the log and the scripts, while the view
// holds plain pointers to the scripts it is to run. A test fills view.scripts, calls Draw to wait
// for a new frame, and then reads ranAll and diffuse. The OpenGL library is loaded in SetUp,
// before any script that uses its names is compiled.
constexpr const char* kLitQuad = R"(
  glClearColor(0.1, 0.1, 0.1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-1, 1, -1, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  array<GLfloat> diffuse = {1.0, 0.5, 0.0, 1.0};
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  array<GLfloat> position = {0, 0, 1, 0};
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glNormal3f(0, 0, 1);
  glBegin(GL_QUADS);
  glVertex2f(-0.5, -0.5);
  glVertex2f(0.5, -0.5);
  glVertex2f(0.5, 0.5);
  glVertex2f(-0.5, 0.5);
  glEnd();
)";

// GL_DIFFUSE takes four values and gets two. They differ from the quad's 1.0 and 0.5, so values
// that slipped through would show in the read-back.
constexpr const char* kShortDiffuse = "array<GLfloat> d = {0.0, 1.0}; glLightfv(GL_LIGHT0, GL_DIFFUSE, d);";

// Runs its scripts at every frame, and reads the light's diffuse colour
// back after them.
class CScriptedView : public Vexlo::GUI::OpenGL::COpenGLWidgetBase {
 public:
  void SetupGL() override { glViewport(0, 0, GetSize().width, GetSize().height); }
  void RenderGL() override {
    ranAll = true;
    // Execute stands to the left of &&, so a failed script does not keep the later ones from
    // running.
    for (IASScript* script : scripts) ranAll = script->Execute(log) && ranAll;
    // Read here because the context is current during the frame.
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    ++frames;
  }
  std::vector<IASScript*> scripts;
  IMessageLog* log = nullptr;
  bool ranAll = false;
  // GL's own default for this light is all ones, so -1 can only mean that no frame has run yet.
  GLfloat diffuse[4] = {-1, -1, -1, -1};
  int frames = 0;
};

class ScriptDrawingFixture : public GUITest::TOpenGLFixtureBase<CScriptedView> {
 protected:
  void SetUp() override {
    TOpenGLFixtureBase::SetUp();
    ASSERT_TRUE(engine.Create(&log));
    ASSERT_TRUE(engine.LoadLibrary("OpenGL"));
    view.log = &log;
  }
  // The fixture keeps ownership and the caller gets a plain pointer, null when compilation fails.
  // Growth of the vector moves the owners, not the scripts, so earlier pointers stay valid.
  IASScript* Compile(const char* code) {
    scripts.emplace_back(engine.Compile(code, &log, "render", 0));
    return scripts.back().get();
  }
  void Draw() {
    const int before = view.frames;
    view.RequestRedraw();
    // The count from before the request tells the new frame from earlier ones. A failed ASSERT
    // leaves only Draw, and the test goes on.
    ASSERT_TRUE(GUITest::PumpUntil([&] { return view.frames > before; }));
    GUITest::Settle();
  }

  Vexlo::CoreUtilities::CMemMessageLog log;
  CASEngine engine;
  // Members are destroyed in reverse order: the view goes before the scripts it points to, and the
  // scripts before their engine.
  std::vector<std::unique_ptr<IASScript>> scripts;
  CScriptedView view;
};

TEST_F(ScriptDrawingFixture, AScriptDrawsALitQuadAndAShortArrayChangesNothing) {
  IASScript* quad = Compile(kLitQuad);
  ASSERT_NE(quad, nullptr) << ::testing::PrintToString(ScriptTest::Messages(log));
  view.scripts = {quad};
  CreateView(view);
  if (!view.HasContext()) GTEST_SKIP() << "no GL context on this server";
  Draw();
  ASSERT_TRUE(view.ranAll) << ::testing::PrintToString(ScriptTest::Messages(log));
  if (const char* folder = std::getenv("VEXLO_SCREENSHOT_DIR")) {
    EXPECT_TRUE(ControlsTest::SaveWindowPNG(host.GetDisplay(), host.GetWindow(), folder, "script-lit-quad.png"));
  }

  // Default material: 0.8 of the light's diffuse colour, plus 0.04 of the
  // scene's ambient light.
  const uint32_t lit = 0xD6700A, clear = 0x1A1A1A;
  // The light shines straight along the normal, so it counts in full. Red is 0.8 * 1.0 + 0.04 =
  // 0.84, or 0xD6; green 0.8 * 0.5 + 0.04 = 0.44, or 0x70; blue 0.04, or 0x0A.
  EXPECT_TRUE(Near(Pixel(GUITest::kViewWidth / 2, GUITest::kViewHeight / 2), lit, 4))
      << std::hex << Pixel(GUITest::kViewWidth / 2, GUITest::kViewHeight / 2);
  // The quad spans -0.5 to 0.5 of a range from -1 to 1, so its corner lies a quarter of the way
  // in; five pixels more is just inside.
  EXPECT_TRUE(Near(Pixel(GUITest::kViewWidth / 4 + 5, GUITest::kViewHeight / 4 + 5), lit, 4));
  EXPECT_TRUE(Near(Pixel(5, 5), clear, 2)) << std::hex << Pixel(5, 5);
  EXPECT_TRUE(Near(Pixel(GUITest::kViewWidth - 5, GUITest::kViewHeight / 2), clear, 2));
  EXPECT_EQ(std::vector<GLfloat>(view.diffuse, view.diffuse + 4), (std::vector<GLfloat>{1.0f, 0.5f, 0.0f, 1.0f}));

  IASScript* tooShort = Compile(kShortDiffuse);
  ASSERT_NE(tooShort, nullptr);
  // The quad's script runs first and sets the colour again, so the short array is the last to have
  // a chance to change it.
  view.scripts = {quad, tooShort};
  log.Clear();
  Draw();
  EXPECT_FALSE(view.ranAll);
  EXPECT_TRUE(ScriptTest::HasMessage(log, IMessageLog::kError, R"(Exception: Index out of bounds in render\(1:\d+\))"))
      << ::testing::PrintToString(ScriptTest::Messages(log));
  EXPECT_EQ(std::vector<GLfloat>(view.diffuse, view.diffuse + 4), (std::vector<GLfloat>{1.0f, 0.5f, 0.0f, 1.0f}))
      << "the short array reached GL";
  view.scripts.clear();
}

}  // namespace
