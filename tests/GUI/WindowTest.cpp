// Windows of the toolkit as top-level X windows: where they are, how they
// end (close button, Escape, the owner's end, a second creation) and their
// modal runs; XTest plays the user, a second X client the window manager
// and the host.

#include "TestSupport/GUITestSupport.h"

#include <X11/keysym.h>

#include <chrono>

#include "TestWidgets.h"
#include "Vexlo/GUI/Window.h"
#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"

using namespace Vexlo::GUI;
using GUITest::CCount;
using GUITest::CHostWindow;
using GUITest::PumpUntil;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DSize;

namespace {

// Readable failures: points and sizes as text.
std::string Text(const C2DPoint& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
std::string Text(const C2DSize& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

class CCountingWindow : public CFrameWindow {
public:
  int destroys = 0;

protected:
  void OnDestroy(const IEvent& event) override {
    ++destroys;
    CFrameWindow::OnDestroy(event);
  }
};

// The screen position of an X window's top-left pixel, as the server has it.
C2DPoint ServerPosition(Display* display, Window window) {
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  return C2DPoint(x, y);
}

C2DSize ServerSize(Display* display, Window window) {
  Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  XGetGeometry(display, window, &root, &x, &y, &w, &h, &border, &depth);
  return C2DSize(static_cast<int>(w), static_cast<int>(h));
}

Window XWindowOf(CWindow& window) {
  auto* native = CX11Window::FromHandle(window.GetNativeHandle());
  return native != nullptr ? native->GetXWindow() : 0;
}

// What a window manager sends when the close button is clicked.
void SendDeleteWindow(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
}

void ClickAtScreen(Display* display, int x, int y) {
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XSync(display, False);
}

class WindowFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(host.IsValid());
    window.SetPosition(C2DPoint(620, 100));
    window.SetSize(C2DSize(240, 160));
    window.GetDestroyedEvent().AddListener(destroyed);
    window.GetClosedByUserEvent().AddListener(closedByUser);
  }
  bool CreateShown() {
    if (!window.Create())
      return false;
    const Window xid = XWindowOf(window);
    return PumpUntil([&] {
      XWindowAttributes attributes{};
      return XGetWindowAttributes(host.GetDisplay(), xid, &attributes) != 0 &&
             attributes.map_state == IsViewable;
    });
  }
  // Gives the window the keyboard, as a person's click does.
  void Focus() {
    const C2DPoint at = window.GetPosition();
    ClickAtScreen(host.GetDisplay(), at.x + 5, at.y + 5);
    ASSERT_TRUE(PumpUntil([&] { return window.HasFocus(); }));
  }

  GUITest::CTestResponder responder{3000};
  CHostWindow host{50, 50};
  CCountingWindow window;
  CCount destroyed, closedByUser;
};

}  // namespace

TEST_F(WindowFixture, PositionAndSizeAreTheClientAreasAndResizingKeepsTheTopEdge) {
  ASSERT_TRUE(CreateShown());
  const Window xid = XWindowOf(window);
  EXPECT_EQ(Text(window.GetPosition()), Text(C2DPoint(620, 100)));
  EXPECT_EQ(Text(ServerPosition(host.GetDisplay(), xid)), Text(C2DPoint(620, 100)));

  CCount frameChanged;
  window.GetFrameChangedEvent().AddListener(frameChanged);
  window.SetPosition(C2DPoint(640, 130));
  EXPECT_EQ(Text(window.GetPosition()), Text(C2DPoint(640, 130)));
  ASSERT_TRUE(PumpUntil([&] { return frameChanged.count > 0; }));
  EXPECT_EQ(Text(window.GetPosition()), Text(C2DPoint(640, 130)));  // the server's news agrees
  EXPECT_EQ(Text(ServerPosition(host.GetDisplay(), xid)), Text(C2DPoint(640, 130)));

  window.SetSize(C2DSize(300, 90));
  GUITest::Settle();
  EXPECT_EQ(Text(window.GetSize()), Text(C2DSize(300, 90)));
  EXPECT_EQ(Text(ServerSize(host.GetDisplay(), xid)), Text(C2DSize(300, 90)));
  EXPECT_EQ(Text(ServerPosition(host.GetDisplay(), xid)), Text(C2DPoint(640, 130)));
  EXPECT_EQ(Text(window.GetPosition()), Text(C2DPoint(640, 130)));
}

TEST_F(WindowFixture, StateSetBeforeCreationCarriesOverAndSurvivesTheNativeEnd) {
  window.SetTitle("Settings");
  window.Show(false);
  ASSERT_TRUE(window.Create());
  EXPECT_FALSE(window.IsShown());
  EXPECT_STREQ(CX11Window::FromHandle(window.GetNativeHandle())->GetTitle().GetString(), "Settings");
  window.Destroy();
  EXPECT_FALSE(window.IsCreated());
  EXPECT_EQ(Text(window.GetPosition()), Text(C2DPoint(620, 100)));
  EXPECT_EQ(Text(window.GetSize()), Text(C2DSize(240, 160)));
  EXPECT_STREQ(window.GetTitle(), "Settings");
  window.SetPosition(C2DPoint(10, 10));  // no native window: only the fields
  EXPECT_EQ(Text(window.GetPosition()), Text(C2DPoint(10, 10)));
}

TEST_F(WindowFixture, TheCloseButtonClosesAndTellsTheUsersClose) {
  ASSERT_TRUE(CreateShown());
  SendDeleteWindow(host.GetDisplay(), XWindowOf(window));
  ASSERT_TRUE(PumpUntil([&] { return !window.IsCreated(); }));
  EXPECT_EQ(closedByUser.count, 1);
  EXPECT_EQ(destroyed.count, 1);
  EXPECT_EQ(window.destroys, 1);
}

TEST_F(WindowFixture, HideOnCloseEndsTheModalRunAndKeepsTheWindow) {
  window.SetHideOnClose(true);
  ASSERT_TRUE(CreateShown());
  SendDeleteWindow(host.GetDisplay(), XWindowOf(window));  // read inside the run
  const auto start = std::chrono::steady_clock::now();
  window.RunModal();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));  // not the cap
  EXPECT_TRUE(window.IsCreated());
  EXPECT_FALSE(window.IsVisible());
  EXPECT_FALSE(window.IsInModalRun());
  EXPECT_EQ(destroyed.count, 0);
  EXPECT_EQ(closedByUser.count, 0);
}

TEST_F(WindowFixture, EscapeClosesOnlyWithTheFlag) {
  ASSERT_TRUE(CreateShown());
  Focus();
  host.Type(XK_Escape);
  GUITest::Settle();
  EXPECT_TRUE(window.IsCreated());
  window.SetCloseOnEscape(true);
  host.Type(XK_Escape);
  ASSERT_TRUE(PumpUntil([&] { return !window.IsCreated(); }));
  EXPECT_EQ(destroyed.count, 1);
  EXPECT_EQ(closedByUser.count, 0);
}

TEST_F(WindowFixture, TheOwnersEndDestroysTheWindowOursOrTheHosts) {
  CFrameWindow owner;
  owner.SetPosition(C2DPoint(900, 100));
  owner.SetSize(C2DSize(100, 100));
  ASSERT_TRUE(owner.Create());
  ASSERT_TRUE(window.Create(owner.GetNativeHandle()));
  EXPECT_EQ(window.GetNativeWindow(), owner.GetNativeHandle());
  Window transientFor = 0;
  XGetTransientForHint(host.GetDisplay(), XWindowOf(window), &transientFor);
  EXPECT_EQ(transientFor, XWindowOf(owner));
  owner.Destroy();
  ASSERT_TRUE(PumpUntil([&] { return !window.IsCreated(); }));
  EXPECT_EQ(destroyed.count, 1);

  // A host's window is no window of ours: its destruction is watched.
  ASSERT_TRUE(window.Create());
  window.SetOwnerXWindow(host.GetWindow());
  GUITest::Settle();
  host.Destroy();
  ASSERT_TRUE(PumpUntil([&] { return !window.IsCreated(); }));
  EXPECT_EQ(destroyed.count, 2);
}

TEST_F(WindowFixture, AnOwnerEmbeddedInAHostWindowNamesTheHostsTopLevelAsTransientFor) {
  // A plug-in's editor view is an X child of the host's window: the manager
  // keeps our window above the host's top-level, so the hint names that one;
  // the window still ends with the embedded owner.
  Display* hostDisplay = host.GetDisplay();
  const Window embedded = XCreateSimpleWindow(hostDisplay, host.GetWindow(), 0, 0, 20, 20, 0, 0, 0);
  const Window nested = XCreateSimpleWindow(hostDisplay, embedded, 0, 0, 10, 10, 0, 0, 0);
  XSync(hostDisplay, False);
  ASSERT_TRUE(window.Create());
  window.SetOwnerXWindow(nested);
  GUITest::Settle();
  Window transientFor = 0;
  XGetTransientForHint(hostDisplay, XWindowOf(window), &transientFor);
  EXPECT_EQ(transientFor, host.GetWindow());
  XDestroyWindow(hostDisplay, embedded);
  XSync(hostDisplay, False);
  ASSERT_TRUE(PumpUntil([&] { return !window.IsCreated(); }));
  EXPECT_EQ(destroyed.count, 1);
}

TEST_F(WindowFixture, ASecondCreationEndsTheFirstNativeWindowOnce) {
  ASSERT_TRUE(window.Create());
  const NativeWindow first = window.GetNativeHandle();
  ASSERT_TRUE(window.Create());
  EXPECT_EQ(window.destroys, 1);
  EXPECT_EQ(destroyed.count, 1);
  EXPECT_EQ(CX11Window::FromHandle(first) == nullptr || first == window.GetNativeHandle(), true);
  window.Destroy();
  window.Destroy();  // nothing left to end
  EXPECT_EQ(window.destroys, 2);
}

TEST_F(WindowFixture, ModalRunsAskTheResponderAndEndAtTheDeadline) {
  ASSERT_TRUE(window.Create());
  responder.AnswerWith(0);
  window.RunModal();
  ASSERT_EQ(responder.GetRequests().size(), 1u);
  EXPECT_EQ(responder.GetRequests()[0], EModalKind::kModalRun);

  // SetModal starts its run at the next pump, not in the call.
  window.SetModal(true);
  EXPECT_EQ(responder.GetRequests().size(), 1u);
  CX11RunLoop::GetCurrent()->Pump();
  EXPECT_EQ(responder.GetRequests().size(), 2u);
  window.SetModal(false);

  // Nobody ends it: the responder's cap does.
  GUITest::CTestResponder capped(200);
  const auto start = std::chrono::steady_clock::now();
  window.RunModal();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(150));
  EXPECT_LT(took, std::chrono::milliseconds(2000));
}

TEST_F(WindowFixture, AWindowGoneWhileItsModalRunWaitsIsNotTouched) {
  auto* doomed = new CFrameWindow();
  ASSERT_TRUE(doomed->Create());
  doomed->SetModal(true);
  delete doomed;  // the posted run finds nobody
  CX11RunLoop::GetCurrent()->Pump();
  SUCCEED();
}

// Errors of requests whose window may be gone are dropped without a wait
// for the server, the requests sent after them still logged.
TEST_F(WindowFixture, ErrorsOfIgnoredRequestsAreDroppedAndLaterOnesLogged) {
  CX11Display& x = CX11Display::Get();
  Display* display = x.GetDisplay();
  ASSERT_NE(display, nullptr);
  const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(display, gone);
  XSync(display, False);
  const int logged = x.GetLoggedErrorCount();
  const unsigned long first = NextRequest(display);
  XUnmapWindow(display, gone);
  XDestroyWindow(display, gone);
  x.IgnoreErrorsSince(first);
  XSync(display, False);
  EXPECT_EQ(x.GetLoggedErrorCount(), logged);
  XUnmapWindow(display, gone);
  XSync(display, False);
  EXPECT_EQ(x.GetLoggedErrorCount(), logged + 1);
}
