// The 3D view on Mesa's software renderer in the test server: the sample
// scene where the projection puts it, the trackball by XTest, and views
// whose pixel format or context cannot be had.

#include <GL/gl.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "OpenGLTestSupport.h"
#include "Vexlo/GUI/EventRecords.h"
#include "Vexlo/GUI/OpenGL/OpenGLMatrix.h"
#include "Vexlo/GUI/X11/X11GLContext.h"

using namespace Vexlo::GUI;
using namespace Vexlo::GUI::OpenGL;
using GUITest::CCount;
using GUITest::kViewHeight;
using GUITest::kViewWidth;
using GUITest::kViewX;
using GUITest::kViewY;
using GUITest::Near;
using GUITest::PumpUntil;
using GUITest::Settle;

namespace {

using CView = GUITest::TCountingView<COpenGLWidget>;

class OpenGLViewFixture : public GUITest::TOpenGLFixtureBase<CView> {
protected:
  void SetUp() override {
    TOpenGLFixtureBase::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so without this test the
    // view would be created on a host that is not ready.
    if (!HasFatalFailure())
      CreateView(view);
  }

  // XTest input at a point of the view.
  void MoveTo(int x, int y) {
    host.MovePointer(kViewX + x, kViewY + y);
    Settle();
  }
  // Moves in steps of 10 pixels and settles after each, so the view sees a drag and not one jump.
  // The distance should be a multiple of 10: 60 makes six moves and ends at x + 60, while 65 would
  // end there too.
  void DragRight(int x, int y, int distance) {
    MoveTo(x, y);
    host.Press(1);
    Settle();
    for (int step = 10; step <= distance; step += 10)
      MoveTo(x + step, y);
    host.Release(1);
    Settle();
  }

  CView view;
};

// Counts the six change events and the capture's begin and end.
struct CViewEvents {
  explicit CViewEvents(COpenGLWidget& view)
      : events{&view.GetTranslationXChangedEvent(), &view.GetTranslationYChangedEvent(),
               &view.GetTranslationZChangedEvent(), &view.GetRotationXChangedEvent(),
               &view.GetRotationYChangedEvent(),    &view.GetRotationZChangedEvent(),
               &view.GetCapture().GetCaptureBeginEvent(), &view.GetCapture().GetCaptureEndEvent()} {
    for (int i = 0; i < 6; ++i)
      events[i]->AddListener(changed[i]);
    events[6]->AddListener(begins);
    events[7]->AddListener(ends);
  }
  // The listeners are members of this struct, so they are detached before they go. The view has to
  // outlive it.
  ~CViewEvents() {
    for (int i = 0; i < 6; ++i)
      events[i]->RemoveListenerAll(&changed[i]);
    events[6]->RemoveListenerAll(&begins);
    events[7]->RemoveListenerAll(&ends);
  }
  std::vector<int> Counts() const {
    std::vector<int> counts;
    for (const CCount& count : changed)
      counts.push_back(count.count);
    return counts;
  }
  // The order gives the indices their meaning: 0 to 2 are translation x, y, z, 3 to 5 rotation x,
  // y, z, and 6 and 7 the begin and end of a capture. The first six match changed[], so changed[4]
  // counts turns about y.
  Vexlo::Core::IEventProvider* events[8];
  CCount changed[6];
  CCount begins, ends;
};

// The view's eye coordinates of a model point: turned as the view reads its
// angles (by minus each, z first), then moved.
struct CPoint3 {
  double x, y, z;
};

// Takes no z angle, so it only holds for a view whose z rotation is 0. Example: the bottom centre
// (1.5, -1, 0) with rx 90 turns to (1.5, 0, 1), facing the eye, and tz -6 moves it to z = -5.
CPoint3 ToEye(CPoint3 p, double rxDegrees, double ryDegrees, double tz) {
  // Both results are worked out before either is stored, since a and b refer to the point itself.
  // The pair passed in picks the axis: z and x turn about y, y and z turn about x.
  auto turn = [](double& a, double& b, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double na = c * a - s * b, nb = s * a + c * b;
    a = na;
    b = nb;
  };
  turn(p.z, p.x, -ryDegrees * M_PI / 180.0);
  turn(p.y, p.z, -rxDegrees * M_PI / 180.0);
  p.z += tz;
  return p;
}

// The pixel (view coordinates, y down) a point of eye space is drawn at,
// through a 45 degree perspective of the view's aspect.
std::pair<int, int> Project(const CPoint3& eye) {
  // Half of the 45 degree angle gives f = 2.414, the scale that puts a point at the upper edge of
  // the view at ndcY = 1.
  const double f = 1.0 / std::tan(22.5 * M_PI / 180.0);
  const double aspect = static_cast<double>(kViewWidth) / kViewHeight;
  const double ndcX = f / aspect * eye.x / -eye.z, ndcY = f * eye.y / -eye.z;
  const double winX = (ndcX + 1.0) * kViewWidth / 2.0, winY = (ndcY + 1.0) * kViewHeight / 2.0;
  // OpenGL counts window rows from the bottom, the view from the top, hence the subtraction from
  // the height.
  return {static_cast<int>(std::floor(winX)), static_cast<int>(std::floor(kViewHeight - winY))};
}

class CWheel : public IMouseWheelEvent {
public:
  CWheel(int delta, bool shift) : m_delta(delta), m_shift(shift) {}
  // The event is handed straight to the view's mouse target, so there is no X event behind it to
  // return.
  const INativeEvent& GetNativeEvent() const override { return Private::GetEmptyNativeEvent(); }
  int GetDelta() const override { return m_delta; }
  bool IsModifierKeyDown(int modifier) const override { return modifier == kModifierShift && m_shift; }

private:
  int m_delta;
  bool m_shift;
};

}  // namespace

TEST_F(OpenGLViewFixture, TheContextIsMultisampledWithADeepDepthBufferAndNamesItsRenderer) {
  EXPECT_TRUE(view.HasContext());
  EXPECT_STRNE(view.GetVendor(), "");
  EXPECT_STRNE(view.GetRenderer(), "");
  EXPECT_STRNE(view.GetVersion(), "");
  // glGetIntegerv answers for the current context only, so the view's context is made current for
  // the two queries and given up afterwards.
  ASSERT_TRUE(view.MakeCurrent());
  GLint samples = 0, depthBits = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  view.ClearCurrent();
  EXPECT_EQ(samples, 4);
  EXPECT_GE(depthBits, 32);

  // The frames go to a real X child over the view's place.
  ASSERT_TRUE(PumpUntil([&] { return view.frames > 0; }));
  const Window drawing = view.GetDrawingXWindow();
  ASSERT_NE(drawing, 0u);
  int x = 0, y = 0;
  Window child = 0;
  // Translates the drawing window's own corner into the host window's coordinates, which shows
  // where it lies however many windows are between them.
  XTranslateCoordinates(host.GetDisplay(), drawing, host.GetWindow(), 0, 0, &x, &y, &child);
  EXPECT_EQ(x, kViewX);
  EXPECT_EQ(y, kViewY);
  XWindowAttributes attributes{};
  XGetWindowAttributes(host.GetDisplay(), drawing, &attributes);
  EXPECT_EQ(attributes.width, kViewWidth);
  // IsViewable means that the window and all its ancestors are mapped; a mapped window in an
  // unmapped parent would not pass.
  EXPECT_EQ(attributes.map_state, IsViewable);

  // Resizing the view resizes what it draws into.
  view.SetSize(Vexlo::Core::C2DSize(200, 100));
  Settle();
  XGetWindowAttributes(host.GetDisplay(), drawing, &attributes);
  EXPECT_EQ(attributes.width, 200);
  EXPECT_EQ(attributes.height, 100);
}

TEST_F(OpenGLViewFixture, EachCubeFaceShowsItsColourAtItsProjectedCentre) {
  // Except for the left face, each rotation turns the face towards the eye. The left one stays
  // unturned: at tz -4 its edges lie at depths 3 and 5, so x / depth runs from 0.167 to 0.1, and
  // its centre at 0.125 falls between them.
  struct {
    const char* face;
    float rx, ry, tz;
    CPoint3 centre;  // of the face, in model coordinates
    uint32_t colour;
  } cases[] = {
      {"front", 0, 0, -6, {1.5, 0, 1}, 0xFF0000},   {"left (seen obliquely)", 0, 0, -4, {0.5, 0, 0}, 0x0000FF},
      {"bottom", 90, 0, -6, {1.5, -1, 0}, 0xFF8000}, {"top", -90, 0, -6, {1.5, 1, 0}, 0x00FF00},
      {"back", 180, 0, -6, {1.5, 0, -1}, 0xFFFF00},  {"right", 0, 90, -6, {2.5, 0, 0}, 0xFF00FF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    view.SetRotationX(c.rx);
    view.SetRotationY(c.ry);
    view.SetTranslationZ(c.tz);
    DrawFrame(view);
    // The same angles and distance go to the view and to this separate calculation, so a wrong
    // sign or order in the view moves the face away from the pixel read.
    const auto [x, y] = Project(ToEye(c.centre, c.rx, c.ry, c.tz));
    const uint32_t pixel = Pixel(x, y);
    EXPECT_TRUE(Near(pixel, c.colour, 2)) << std::hex << pixel << " at " << std::dec << x << "," << y;
  }
  // Outside the scene the clear colour shows.
  EXPECT_EQ(Pixel(2, 2), 0x000000u);
}

TEST(OpenGLRotationTest, DegreesRoundTripAndAnglesRebuildTheirMatrix) {
  EXPECT_EQ(COpenGLWidget::ToRadians(90.0f), 1.5707964f);
  EXPECT_FLOAT_EQ(COpenGLWidget::ToDegrees(COpenGLWidget::ToRadians(90.0f)), 90.0f);
  // Never created, so the angle has to be kept without a window or a context.
  COpenGLWidget view;
  view.SetRotationX(90.0f);
  EXPECT_FLOAT_EQ(view.GetRotationX(), 90.0f);

  // The angles read from a rotation make that rotation again, also at a
  // quarter turn about y, where x and z cannot be told apart.
  const float cases[][3] = {{0.3f, -0.7f, 1.1f}, {0.0f, 1.5707964f, 0.0f}, {0.4f, -1.5707964f, 0.0f},
                            {-2.5f, 0.2f, 3.0f}, {0.0f, 0.0f, 0.0f}};
  for (const auto& angles : cases) {
    float m[16], rebuilt[16], rx, ry, rz;
    // These functions work in radians, unlike the view's setters. The matrices are compared and
    // not the angles, since at a quarter turn about y different pairs of x and z give the same
    // matrix.
    MakeRotationMatrix(angles[0], angles[1], angles[2], m);
    GetRotationAngles(m, rx, ry, rz);
    MakeRotationMatrix(rx, ry, rz, rebuilt);
    for (int i = 0; i < 16; ++i)
      EXPECT_NEAR(rebuilt[i], m[i], 1e-5) << "element " << i << " of " << angles[0] << "," << angles[1] << ","
                                          << angles[2];
  }
}

TEST_F(OpenGLViewFixture, TheWheelZoomsWithinItsLimitsAsOneCaptureEach) {
  struct {
    int delta;
    bool shift;
    float tz;
  } cases[] = {{100, false, -10.0f}, {100, true, -5.0f}, {-100, false, 0.0f}};
  for (const auto& c : cases) {
    // Set before the listeners are attached, so that the single z change counted below is the
    // wheel's.
    view.SetTranslationZ(-2.0f);
    CViewEvents events(view);
    view.GetMouseTarget().OnMouseWheel(CWheel(c.delta, c.shift));
    EXPECT_NEAR(view.GetTranslationZ(), c.tz, 1e-5) << c.delta << (c.shift ? " with Shift" : "");
    EXPECT_EQ(events.Counts(), (std::vector<int>{0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(events.begins.count, 1);
    EXPECT_EQ(events.ends.count, 1);
  }
  // A real wheel click over the view moves it one step away.
  view.SetTranslationZ(-2.0f);
  MoveTo(160, 120);
  // X reports a wheel turn as a button, and button 4 is the wheel turned up. This input comes
  // through the server, so the test has to wait for it, unlike the direct call above.
  host.Click(4, kViewX + 160, kViewY + 120);
  ASSERT_TRUE(PumpUntil([&] { return view.GetTranslationZ() != -2.0f; }));
  EXPECT_NEAR(view.GetTranslationZ(), -2.3f, 1e-5);
}

TEST_F(OpenGLViewFixture, DraggingRightTurnsAboutTheVerticalAndControlMovesInstead) {
  view.SetTranslationZ(-2.0f);
  {
    CViewEvents events(view);
    DragRight(160, 120, 60);
    // From the centre along the equator: the turn is the arc between the
    // two points of the trackball's sphere.
    const double expected = -std::asin(2.0 * 60 / (kViewWidth - 1)) * 180.0 / M_PI;
    EXPECT_NEAR(view.GetRotationY(), expected, 0.2);
    EXPECT_NEAR(view.GetRotationX(), 0.0f, 1e-3);
    EXPECT_NEAR(view.GetRotationZ(), 0.0f, 1e-3);
    // How many changes a drag reports depends on its moves, so only their presence is checked. The
    // capture, however, must begin and end exactly once.
    EXPECT_GT(events.changed[4].count, 0);
    EXPECT_EQ(events.changed[0].count, 0);
    EXPECT_EQ(events.begins.count, 1);
    EXPECT_EQ(events.ends.count, 1);
  }

  // Back to 0 before the new listeners are attached, so that the Control drag can be checked for
  // leaving the rotation at exactly 0 without any change event.
  view.SetRotationY(0.0f);
  CViewEvents events(view);
  // Control stays down for the whole drag, from before the press until after the release.
  host.KeyDown(XK_Control_L);
  DragRight(160, 60, 40);  // elsewhere: not a double click
  host.KeyUp(XK_Control_L);
  Settle();
  // 40 pixels of a 45 degree view 2 units away, 320 pixels wide.
  const double unitsPerPixel = 2.0 * 2.0 * std::tan(22.5 * M_PI / 180.0) * kViewWidth / kViewHeight / kViewWidth;
  EXPECT_NEAR(view.GetTranslationX(), 40 * unitsPerPixel, 2e-3);
  EXPECT_EQ(view.GetTranslationY(), 0.0f);
  EXPECT_EQ(view.GetRotationY(), 0.0f);
  EXPECT_GT(events.changed[0].count, 0);
  EXPECT_EQ(events.changed[4].count, 0);
}

TEST_F(OpenGLViewFixture, ARightClickRestoresTheDefaultsAndNotifiesAllSixEvenUnchanged) {
  view.SetDefaultTranslationZ(-2.0f);
  view.SetDefaultRotationY(30.0f);
  view.SetTranslationX(1.0f);
  view.SetRotationX(45.0f);
  // Attached after the set-up, so the counts hold only what the click causes.
  CViewEvents events(view);
  host.Click(3, kViewX + 100, kViewY + 100);
  // The end of the capture marks the reset as done, so the values are read only after it.
  ASSERT_TRUE(PumpUntil([&] { return events.ends.count == 1; }));
  EXPECT_EQ(view.GetTranslationX(), 0.0f);
  EXPECT_EQ(view.GetTranslationZ(), -2.0f);
  EXPECT_EQ(view.GetRotationX(), 0.0f);
  EXPECT_FLOAT_EQ(view.GetRotationY(), 30.0f);
  EXPECT_EQ(events.Counts(), (std::vector<int>{1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(events.begins.count, 1);

  host.Click(3, kViewX + 200, kViewY + 50);  // elsewhere: not a double click
  ASSERT_TRUE(PumpUntil([&] { return events.ends.count == 2; }));
  // By the second click everything is at its default already, yet each of the six counts still
  // goes up by one.
  EXPECT_EQ(events.Counts(), (std::vector<int>{2, 2, 2, 2, 2, 2}));
}

TEST_F(OpenGLViewFixture, AnExposedViewDrawsAgain) {
  ASSERT_TRUE(PumpUntil([&] { return view.frames > 0; }));
  // Lets frames still due from the view's creation pass first, so that a later one can be put down
  // to the exposure.
  Settle();
  const int frames = view.frames;
  // Another client's window over the view, then gone.
  XSetWindowAttributes attributes{};
  // Keeps a window manager from placing or framing the cover, so it appears at 0, 0 as asked.
  attributes.override_redirect = True;
  Display* other = host.GetDisplay();
  const Window cover = XCreateWindow(other, DefaultRootWindow(other), 0, 0, 500, 400, 0, CopyFromParent,
                                     InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
  XMapWindow(other, cover);
  // Xlib buffers requests. The sync makes sure the server has mapped the cover before it is
  // destroyed.
  XSync(other, False);
  XDestroyWindow(other, cover);
  XSync(other, False);
  EXPECT_TRUE(PumpUntil([&] { return view.frames > frames; }));
}

namespace {

// Refuses what it is told to and hands the rest to GLX, recording every
// request.
class CRefusingChooser : public IOpenGLConfigChooser {
public:
  explicit CRefusingChooser(std::function<bool(const COpenGLFormatRequest&)> refuse, bool refuseContext = false)
      : m_refuse(std::move(refuse)), m_refuseContext(refuseContext) {}
  GLXFBConfig ChooseConfig(Display* display, int screen, const COpenGLFormatRequest& request) override {
    // Recorded before the decision, so the list holds the refused requests as well as the one that
    // was granted.
    asked.emplace_back(request.depthSize, request.samples);
    return m_refuse(request) ? nullptr : GetGLXConfigChooser().ChooseConfig(display, screen, request);
  }
  GLXContext CreateContext(Display* display, GLXFBConfig config) override {
    ++contexts;
    // Remembers only the latest call, which is enough as the test also checks that there was just
    // one.
    nullConfig = config == nullptr;
    return m_refuseContext ? nullptr : GetGLXConfigChooser().CreateContext(display, config);
  }
  std::vector<std::pair<int, int>> asked;
  int contexts = 0;
  bool nullConfig = false;

private:
  std::function<bool(const COpenGLFormatRequest&)> m_refuse;
  bool m_refuseContext;
};

using Requests = std::vector<std::pair<int, int>>;

}  // namespace

// Has no view of its own: the chooser must be set before a view is created, so each case makes a
// new one.
class OpenGLFallbackFixture : public GUITest::TOpenGLFixtureBase<CView> {};

TEST_F(OpenGLFallbackFixture, FormatsAreAskedBestFirstAndAViewWithoutContextDrawsNothing) {
  // Depth counts before multisampling: all sample counts are tried at 32 bits before 24. Refusing
  // 32 bits therefore ends at the fourth request, {24, 4}.
  const Requests all = {{32, 4}, {32, 2}, {32, 0}, {24, 4}, {24, 2}, {24, 0}};
  struct {
    const char* name;
    std::function<bool(const COpenGLFormatRequest&)> refuse;
    bool refuseContext;
    Requests asked;
    bool context;
  } cases[] = {
      {"the server's first", [](const COpenGLFormatRequest&) { return false; }, false, {{32, 4}}, true},
      {"no multisampling at 32 bits",
       [](const COpenGLFormatRequest& r) { return r.samples > 0; },
       false,
       {{32, 4}, {32, 2}, {32, 0}},
       true},
      {"no 32-bit depth", [](const COpenGLFormatRequest& r) { return r.depthSize == 32; }, false,
       Requests(all.begin(), all.begin() + 4), true},
      {"no config", [](const COpenGLFormatRequest&) { return true; }, false, all, false},
      {"no context", [](const COpenGLFormatRequest&) { return false; }, true, {{32, 4}}, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    CRefusingChooser chooser(c.refuse, c.refuseContext);
    // Declared after the chooser it points to, so it is destroyed first.
    CView view;
    view.SetConfigChooser(&chooser);
    view.SetTranslationZ(-6.0f);
    CreateView(view);
    EXPECT_EQ(chooser.asked, c.asked);
    // One attempt at a context is expected even when every format was refused. The null config is
    // then passed on, and no context comes of it.
    EXPECT_EQ(chooser.contexts, 1);
    // True only for the case "no config": all six requests made and no context. In "no context"
    // the first request is granted, so the config is not null.
    EXPECT_EQ(chooser.nullConfig, c.asked.size() == all.size() && !c.context);
    EXPECT_EQ(view.HasContext(), c.context);
    EXPECT_EQ(std::string(view.GetVendor()).empty(), !c.context);
    EXPECT_EQ(std::string(view.GetRenderer()).empty(), !c.context);
    EXPECT_EQ(std::string(view.GetVersion()).empty(), !c.context);

    const int paints = root.TopLevel()->GetPaintCount();
    view.RequestRedraw();
    // Waits for the top level's paint and not for a frame of the view, because a view without a
    // context never counts one.
    ASSERT_TRUE(PumpUntil([&] { return root.TopLevel()->GetPaintCount() > paints; }));
    Settle();
    // The centre of the red front face, which lies at z = 1 - 6 = -5 before the eye.
    const auto [x, y] = Project(ToEye({1.5, 0, 1}, 0, 0, -6));
    if (c.context) {
      EXPECT_GT(view.frames, 0);
      EXPECT_EQ(Pixel(x, y), 0xFF0000u);
    } else {
      // Nothing drawn: the root shows through; the trackball does nothing.
      EXPECT_EQ(view.frames, 0);
      EXPECT_EQ(view.GetDrawingXWindow(), 0u);
      // The root's grey differs from the black clear colour, so this also tells an untouched view
      // from one that was cleared but left empty.
      EXPECT_EQ(Pixel(x, y), 0x202020u);
      // The same kind of drag, 40 pixels to the right, turns a view that has a context.
      host.MovePointer(kViewX + 160, kViewY + 120);
      host.Press(1);
      host.MovePointer(kViewX + 200, kViewY + 120);
      host.Release(1);
      Settle();
      EXPECT_EQ(view.GetRotationY(), 0.0f);
    }
    // Takes the view down before the next case creates its own under the same root.
    view.Destroy();
    Settle();
  }
}
