// Windows that a skin declares, on the private X server: when they are
// created, shown, centred and run modally, what their close box does, and
// the state they publish.

// Before Xlib, whose None macro would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "RecordedElements.h"
#include "SkinUITestSupport.h"
#include "Vexlo/AppEngine/TypedObjectLookup.h"
#include "Vexlo/GUI/Window.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"
#include "Vexlo/GUI/X11/X11Utilities.h"
#include "Vexlo/GUI/X11/X11Window.h"

using namespace SkinUITest;

namespace {

using E = ESkinUIElement;

// Loads a skin that declares one WINDOW into a real skin widget, then checks the window object
// noted by the recording table together with the parameters the skin publishes for it. The table
// is declared before the skin and so outlives it.
class SkinWindows : public ::testing::Test {
 protected:
  // The table has to be in place before Load, because parsing creates the window through it.
  SkinWindows() { skin.widget.GetFactory().GetElementsHandler().SetElementTable(table); }

  // A skin with one window of 80 x 50 holding the given attributes, then
  // the rest.
  bool Load(const std::string& window, const std::string& rest = "") {
    return skin.LoadText(Skin("width=\"20\" height=\"20\"",
                              "<MODEL><PARAM id=\"p\" min=\"0\" max=\"1\"/></MODEL>"
                              "<WINDOW id=\"w\" width=\"80\" height=\"50\" " + window + "/>" + rest));
  }
  // Valid only after a load that made a window: at(0) throws when none was recorded.
  GUI::CWindow& Window() { return *dynamic_cast<GUI::CWindow*>(RecordedWindows().at(0)); }
  // Null when the window did not publish that name, which happens only on demand: another element
  // has to refer to it.
  ParamKind::W* Published(const char* name) {
    return GetTypedObject<ParamKind::W>(skin.Data().GetSkinModel().GetObjectsDictionary(), name, false);
  }
  // The 80 and 50 repeat the size written by Load and must change with it. On a screen 1280 wide
  // the left edge is (1280 - 80) / 2 = 600.
  Core::C2DPoint Centred() {
    const Core::C2DSize screen = GUI::GetScreenSize();
    return Core::C2DPoint((screen.width - 80) / 2, (screen.height - 50) / 2);
  }

  CSkinUIElementTable table = RecordingTable<E::kWindow>();
  CLoadedSkin skin{40, 40};
};

TEST_F(SkinWindows, AWindowWithoutVisibleIsShownCentredOnceBuilt) {
  ASSERT_TRUE(Load("title=\"Extra\" opacity=\"50%\"")) << testing::PrintToString(MessagesOf(skin.widget.GetMessageLog()));
  GUI::CWindow& window = Window();
  EXPECT_TRUE(window.IsCreated());
  EXPECT_TRUE(window.IsVisible());
  EXPECT_STREQ("Extra", window.GetTitle());
  EXPECT_FLOAT_EQ(0.5f, window.GetOpacity());
  EXPECT_EQ(Centred().x, window.GetPosition().x);
  EXPECT_EQ(Centred().y, window.GetPosition().y);
  // Nothing referred to its left edge: not published.
  EXPECT_EQ(nullptr, Published("w.h_position"));
}

TEST_F(SkinWindows, AGivenLeftEdgeIsKeptAndOnlyTheOtherAxisCentred) {
  // The button is there to refer to "w.h_position", which gets it published. An opacity of 2 is
  // beyond the range and ends up as 1.
  ASSERT_TRUE(Load("h_position=\"100\" opacity=\"2\"", "<INVISIBLE_PARAM_BUTTON param_id=\"w.h_position\"/>"));
  EXPECT_EQ(100, Window().GetPosition().x);
  EXPECT_EQ(Centred().y, Window().GetPosition().y);
  EXPECT_FLOAT_EQ(1.0f, Window().GetOpacity());
  ParamKind::W* left = Published("w.h_position");
  ASSERT_NE(nullptr, left);
  EXPECT_STREQ("H Position", left->GetInfo().GetName());
  EXPECT_EQ(100.0, left->GetValue());
}

TEST_F(SkinWindows, AHiddenWindowIsCreatedAndCentredWhenShownThroughItsParameter) {
  ASSERT_TRUE(Load("visible=\"false\"", "<INVISIBLE_PARAM_BUTTON param_id=\"w.visible\"/>"));
  GUI::CWindow& window = Window();
  EXPECT_FALSE(window.IsCreated());
  ParamKind::W* visible = Published("w.visible");
  ASSERT_NE(nullptr, visible);
  // The parameter's default follows the attribute, so a window declared hidden has 0 here.
  EXPECT_EQ(0.0, visible->GetInfo().GetDefaultValue());
  // Creating, showing and centring all happen inside this call; the checks below run without
  // pumping the event loop.
  visible->SetValue(1.0);
  EXPECT_TRUE(window.IsCreated());
  EXPECT_TRUE(window.IsVisible());
  EXPECT_EQ(1.0, visible->GetValue());
  EXPECT_EQ(Centred().x, window.GetPosition().x);
  // The content was created inside it.
  ASSERT_NE(nullptr, window.GetContent());
  EXPECT_TRUE(window.GetContent()->IsCreated());
}

// What a window manager sends when the close box is clicked.
void SendDeleteWindow(Display* display, GUI::CWindow& window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = GUI::CX11Window::FromHandle(window.GetNativeHandle())->GetXWindow();
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  // Format 32 makes Xlib read the data as longs, the first being the protocol and the second the
  // time.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  XSync(display, False);
}

TEST_F(SkinWindows, TheCloseBoxHidesAndShowingAgainBringsItBack) {
  ASSERT_TRUE(Load("", "<INVISIBLE_PARAM_BUTTON param_id=\"w.visible\"/>"));
  GUI::CWindow& window = Window();
  ASSERT_TRUE(window.IsCreated());
  // Kept to show at the end that the close box only hides the window and that its content is not
  // rebuilt.
  GUI::IWidget* content = window.GetContent();
  SendDeleteWindow(skin.host.GetDisplay(), window);
  ASSERT_TRUE(GUITest::PumpUntil([&] { return !window.IsVisible(); }));
  EXPECT_TRUE(window.IsCreated());
  EXPECT_EQ(0.0, Published("w.visible")->GetValue());
  Published("w.visible")->SetValue(1.0);
  EXPECT_TRUE(window.IsVisible());
  EXPECT_EQ(content, window.GetContent());
}

// Posted behind the modal run: it runs inside it, notes that, and hides
// the window through its parameter.
class CEndFromInside : public GUI::IX11PostedCall {
 public:
  // Holds references to the test's locals, so the test has to wait for the call to run before it
  // returns.
  CEndFromInside(GUI::CWindow& window, ParamKind::W& visible, bool& sawRun, bool& done)
      : m_window(window), m_visible(visible), m_sawRun(sawRun), m_done(done) {}
  void Run() override {
    // Read before the window is hidden, since hiding it ends the modal run. The done flag is set
    // last, so whoever waits for it finds the other results ready.
    m_sawRun = m_window.IsInModalRun();
    m_visible.SetValue(0.0);
    m_done = true;
  }

 private:
  GUI::CWindow& m_window;
  ParamKind::W& m_visible;
  bool& m_sawRun;
  bool& m_done;
};

TEST_F(SkinWindows, AModalWindowWaitsHiddenThenRunsModallyUntilHidden) {
  GUITest::CTestResponder responder(5000);
  ASSERT_TRUE(Load("visible=\"true\" modal=\"true\"",
                   "<INVISIBLE_PARAM_BUTTON param_id=\"w.visible\"/><INVISIBLE_PARAM_BUTTON param_id=\"w.modal\"/>"));
  GUI::CWindow& window = Window();
  GUITest::Settle();
  // Being modal overrides visible="true" at load: even after the loop has settled, the window is
  // neither shown nor running.
  EXPECT_FALSE(window.IsVisible());
  EXPECT_TRUE(responder.GetRequests().empty());
  EXPECT_EQ(1.0, Published("w.modal")->GetValue());

  bool sawRun = false, done = false;
  // This returns before the modal run starts, so the call posted next is queued behind it and
  // executes in its nested loop.
  Published("w.visible")->SetValue(1.0);
  GUI::CX11RunLoop::GetCurrent()->Post(
      std::make_shared<CEndFromInside>(window, *Published("w.visible"), sawRun, done), true);
  ASSERT_TRUE(GUITest::PumpUntil([&] { return done; }));
  EXPECT_TRUE(sawRun);
  // The posted call ends inside the nested loop; settling lets the modal run return before its end
  // state is checked.
  GUITest::Settle();
  EXPECT_FALSE(window.IsInModalRun());
  EXPECT_FALSE(window.IsVisible());
  ASSERT_EQ(1u, responder.GetRequests().size());
}

}  // namespace
