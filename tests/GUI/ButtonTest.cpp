// Push buttons, check boxes and the default button of a window, in a window
// of the toolkit on the test X server: XTest clicks and types, the back
// buffer shows the looks.

#include "TestSupport/GUITestSupport.h"

#include <X11/keysym.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestWidgets.h"
#include "Vexlo/GUI/Button.h"
#include "Vexlo/GUI/Window.h"
#include "Vexlo/GUI/X11/X11TopLevel.h"
#include "Vexlo/GUI/X11/X11View.h"

using namespace Vexlo::GUI;
using GUITest::CCount;
using GUITest::CHostWindow;
using GUITest::PumpUntil;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DSize;
using Log = std::vector<std::string>;

namespace {

// Tells its SetDefault calls and its clicks, in order.
class CLoggingButton : public Widgets::CButton {
public:
  CLoggingButton(const char* name, Log& log) : m_name(name), m_log(log) {
    GetClickedEventProvider().AddListener(m_clickedCommand);
  }
  void SetDefault(bool on) override {
    m_log.push_back(m_name + (on ? "+" : "-"));
    CButton::SetDefault(on);
  }
  void OnClicked() override { m_log.push_back(m_name + " OnClicked"); }
  // What a focus change does, without the X server.
  void NotifyFocusChanged() { m_focusChanged.Notify(); }

private:
  void OnClickedEvent() { m_log.push_back(m_name + " clicked"); }
  std::string m_name;
  Log& m_log;
  Vexlo::Core::TCommand<CLoggingButton> m_clickedCommand{this, &CLoggingButton::OnClickedEvent};
};

class CCheckBox : public Widgets::CCheckBoxBase, private IButtonEventsHandler {
public:
  IButtonEventsHandler& GetEventsHandler() override { return *this; }
  std::vector<bool> seen;

private:
  void OnClicked() override { seen.push_back(IsChecked()); }
};

class ButtonFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(host.IsValid());
    window.SetPosition(C2DPoint(620, 100));
    window.SetSize(C2DSize(240, 160));
    ASSERT_TRUE(window.Create());
    content.SetSize(C2DSize(240, 160));
    ASSERT_TRUE(content.Create(window));
    ok.SetPosition(C2DPoint(150, 120));
    ok.SetText("Ok");
    cancel.SetPosition(C2DPoint(60, 120));
    cancel.SetText("Cancel");
  }
  void TearDown() override { window.GetDefaultButtonManager().RemoveAllButtons(); }

  CX11TopLevel* TopLevel() { return static_cast<CX11View*>(content.GetNativeView())->GetTopLevel(); }
  bool Shown() {
    return PumpUntil([&] { return TopLevel() != nullptr && TopLevel()->GetPaintCount() > 0 && window.IsShown(); });
  }
  // XTest at a point of the window's client area.
  void MoveTo(int x, int y) {
    const C2DPoint at = window.GetPosition();
    XTestFakeMotionEvent(host.GetDisplay(), -1, at.x + x, at.y + y, CurrentTime);
    XSync(host.GetDisplay(), False);
  }
  void ClickAt(int x, int y) {
    MoveTo(x, y);
    host.Press(1);
    host.Release(1);
  }
  uint32_t PixelAfterPaint(int x, int y) {
    GUITest::Settle();
    return TopLevel()->GetBufferPixel(x, y);
  }

  CHostWindow host{50, 50};
  CFrameWindow window;
  CCustomWidget content;
  Log log;
  CLoggingButton ok{"ok", log};
  CLoggingButton cancel{"cancel", log};
};

}  // namespace

TEST_F(ButtonFixture, ClickRunsOnClickedThenNotifiesOnceAndOnlyOnAnEnabledCreatedButton) {
  ok.Click();
  EXPECT_TRUE(log.empty());  // no native button yet
  ASSERT_TRUE(ok.Create(content));
  EXPECT_EQ(ok.GetSize().width, 80);
  EXPECT_EQ(ok.GetSize().height, 25);
  ok.Click();
  EXPECT_EQ(log, (Log{"ok OnClicked", "ok clicked"}));
  log.clear();
  ok.Enable(false);
  ok.Click();
  EXPECT_TRUE(log.empty());
}

TEST_F(ButtonFixture, TheMouseShowsThePressWhileHeldInsideAndClicksOnlyOnReleaseInside) {
  ASSERT_TRUE(ok.Create(content));
  ASSERT_TRUE(Shown());
  const uint32_t face = PixelAfterPaint(150 + 10, 120 + 8);
  MoveTo(150 + 10, 120 + 12);
  host.Press(1);
  EXPECT_TRUE(PumpUntil([&] { return ok.IsPressedLook(); }));
  EXPECT_EQ(PixelAfterPaint(150 + 10, 120 + 8), 0xA0A0A0u);
  EXPECT_NE(face, 0xA0A0A0u);
  host.Release(1);
  ASSERT_TRUE(PumpUntil([&] { return log.size() == 2; }));
  EXPECT_EQ(PixelAfterPaint(150 + 10, 120 + 8), face);

  log.clear();
  MoveTo(150 + 10, 120 + 12);
  host.Press(1);
  MoveTo(20, 20);  // dragged off: given up
  host.Release(1);
  GUITest::Settle();
  EXPECT_FALSE(ok.IsPressedLook());
  EXPECT_TRUE(log.empty());
}

TEST_F(ButtonFixture, SpaceClicksTheFocusedButton) {
  ASSERT_TRUE(ok.Create(content));
  ASSERT_TRUE(Shown());
  ClickAt(150 + 10, 120 + 12);  // takes the focus, and clicks
  ASSERT_TRUE(PumpUntil([&] { return ok.HasFocus() && log.size() == 2; }));
  log.clear();
  host.KeyDown(XK_space);
  EXPECT_TRUE(PumpUntil([&] { return ok.IsPressedLook(); }));
  EXPECT_TRUE(log.empty());  // the click comes with the release
  host.KeyUp(XK_space);
  ASSERT_TRUE(PumpUntil([&] { return log.size() == 2; }));
  EXPECT_EQ(log, (Log{"ok OnClicked", "ok clicked"}));
}

TEST_F(ButtonFixture, ADefaultSetBeforeCreationAppliesAndReturnClicksIt) {
  ok.SetDefault(true);
  ASSERT_TRUE(ok.Create(content));
  ASSERT_TRUE(cancel.Create(content));
  EXPECT_TRUE(ok.IsWindowDefault());
  cancel.SetDefault(false);  // not the default: the default stays
  EXPECT_TRUE(ok.IsWindowDefault());
  ASSERT_TRUE(Shown());
  ClickAt(10, 10);  // the window takes the keyboard, no button the focus
  ASSERT_TRUE(PumpUntil([&] { return window.HasFocus(); }));
  log.clear();
  host.Type(XK_Return);
  ASSERT_TRUE(PumpUntil([&] { return log.size() == 2; }));
  EXPECT_EQ(log, (Log{"ok OnClicked", "ok clicked"}));
  ok.SetDefault(false);
  EXPECT_FALSE(ok.IsWindowDefault());
  log.clear();
  host.Type(XK_Return);
  GUITest::Settle();
  EXPECT_TRUE(log.empty());
}

// Buttons of one size share their drawn frame only while they look alike.
TEST_F(ButtonFixture, ButtonsOfOneSizeEachShowTheirOwnFrame) {
  ok.SetDefault(true);
  ASSERT_TRUE(ok.Create(content));
  ASSERT_TRUE(cancel.Create(content));
  ASSERT_TRUE(Shown());
  const int middle = 120 + 12;
  EXPECT_EQ(PixelAfterPaint(150 + 1, middle), 0x2078D0u);  // the default's accent
  EXPECT_EQ(PixelAfterPaint(60 + 1, middle), 0x505050u);
  EXPECT_EQ(PixelAfterPaint(150 + 10, 120 + 8), PixelAfterPaint(60 + 10, 120 + 8));  // the same face
  ok.SetDefault(false);
  ok.RequestRedraw();
  EXPECT_EQ(PixelAfterPaint(150 + 1, middle), 0x505050u);
}

TEST_F(ButtonFixture, TheDefaultFollowsTheFocusAmongRegisteredButtons) {
  CDefaultButtonManager& manager = window.GetDefaultButtonManager();
  ASSERT_TRUE(ok.Create(content));
  ASSERT_TRUE(cancel.Create(content));
  manager.AddButton(&ok);
  manager.AddButton(&cancel);
  manager.SetDefaultButton(&ok);
  ASSERT_TRUE(Shown());
  ClickAt(60 + 10, 120 + 12);  // cancel takes the focus, and so the role
  ASSERT_TRUE(PumpUntil([&] { return manager.GetDefaultButton() == &cancel; }));
  EXPECT_TRUE(cancel.IsWindowDefault());
  EXPECT_FALSE(ok.IsWindowDefault());
}

TEST_F(ButtonFixture, TheDefaultButtonManagerMovesTheRoleAsItsCasesSay) {
  CDefaultButtonManager manager;
  manager.SetDefaultButton(&ok);  // never added: registered
  EXPECT_EQ(log, (Log{"ok+"}));
  manager.SetDefaultButton(&ok);  // already the default: off, then on again
  EXPECT_EQ(log, (Log{"ok+", "ok-", "ok+"}));
  manager.SetDefaultButton(&cancel);
  log.clear();
  ok.NotifyFocusChanged();  // registered by SetDefaultButton: takes it back
  EXPECT_EQ(log, (Log{"cancel-", "ok+"}));
  EXPECT_EQ(manager.GetDefaultButton(), &ok);

  log.clear();
  manager.SetDefaultButton(nullptr);  // forgotten, looks untouched
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(manager.GetDefaultButton(), nullptr);
  manager.SetDefaultButton(&cancel);
  manager.RemoveAllButtons();
  log.clear();
  ok.NotifyFocusChanged();
  cancel.NotifyFocusChanged();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(manager.GetDefaultButton(), &cancel);
}

TEST_F(ButtonFixture, ACheckBoxTogglesBeforeItsHandlerHearsTheClick) {
  CCheckBox box;
  box.SetPosition(C2DPoint(10, 10));
  EXPECT_FALSE(box.IsChecked());  // before creation
  ASSERT_TRUE(box.Create(content));
  ASSERT_TRUE(Shown());
  ClickAt(10 + 8, 10 + 8);
  ASSERT_TRUE(PumpUntil([&] { return box.seen.size() == 1; }));
  EXPECT_TRUE(box.seen[0]);
  box.SetChecked(false);
  EXPECT_FALSE(box.IsChecked());
  box.SetPushButtonStyle(true);
  ClickAt(10 + 8, 10 + 8);
  ASSERT_TRUE(PumpUntil([&] { return box.seen.size() == 2; }));
  EXPECT_TRUE(box.seen[1]);
  box.Destroy();
}

// A disabled check box reads as disabled: its frame and tick are greyed
// (nothing darker than the disabled text), as an enabled one's are not.
TEST_F(ButtonFixture, ADisabledCheckBoxIsDrawnGreyed) {
  CCheckBox box;
  box.SetPosition(C2DPoint(10, 10));
  ASSERT_TRUE(box.Create(content));
  box.SetChecked(true);
  ASSERT_TRUE(Shown());
  // The darkest channel of any pixel of the box.
  const auto darkest = [&] {
    GUITest::Settle();
    int found = 0xFF;
    const C2DSize size = box.GetSize();
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x) {
        const uint32_t pixel = TopLevel()->GetBufferPixel(10 + x, 10 + y);
        for (int shift : {0, 8, 16}) found = std::min(found, static_cast<int>((pixel >> shift) & 0xFF));
      }
    return found;
  };
  EXPECT_TRUE(PumpUntil([&] { return darkest() < 0x60; }));
  box.Enable(false);
  EXPECT_TRUE(PumpUntil([&] { return darkest() >= 0x88; })) << std::hex << darkest();
  box.Enable(true);
  EXPECT_TRUE(PumpUntil([&] { return darkest() < 0x60; }));
  box.Destroy();
}
