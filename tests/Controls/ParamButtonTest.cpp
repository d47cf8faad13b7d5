// The parameter buttons and momentary switches without a window: events made
// by hand go in through the widgets' own light targets, as the adapter sends
// them, and the parameter and the frame drawn tell what happened. The same
// gestures through the X server are in the buttons' Xvfb test.

#include <gtest/gtest.h>

#include "Controls/KnobTestSupport.h"
#include "Vexlo/DataModel/GUIWidgets/ImageParamButton.h"
#include "Vexlo/DataModel/GUIWidgets/InvisibleButtons.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "tests/Controls/ControlsTestSupport.h"

using namespace Vexlo::DataModel::GUIWidgets;
using namespace ControlsTest;
using GraphicsTesting::CCanvas;
using Vexlo::DataModel::Objects::CCaptureParam;
using Vexlo::GUI::kKeyReturn;
using Vexlo::GUI::kKeyRight;

namespace {

// The edge of one square frame in pixels. It has to exceed 2, since the gestures land at (2, 2),
// and half of it picks the pixel that Shown() samples.
constexpr int kButtonFrame = 8;

// Gestures of a light widget through its light targets: hovering, pressing
// and letting go where the adapter would.
class CUser {
 public:
  // Keeps only a reference, so the widget must outlive this object. Hover and press state live in
  // the widget, which lets several of these drive one widget in turn.
  explicit CUser(Vexlo::GUI::ILightWidget& widget) : m_widget(widget) {}
  Vexlo::GUI::IMouseTarget& Mouse() { return *m_widget.GetLightMouseTarget(); }
  void Enter() { Mouse().OnMouseEnter(CMouse(2, 2)); }
  void Leave() { Mouse().OnMouseLeave(CMouse(-1, -1)); }
  void Down(int modifiers = 0) { Mouse().OnLeftButtonDown(CMouse(2, 2, modifiers)); }
  void Up(int modifiers = 0) { Mouse().OnLeftButtonUp(CMouse(2, 2, modifiers)); }
  void Click(int modifiers = 0) {
    Down(modifiers);
    Up(modifiers);
  }
  // Down, up, click, up, double click: the second press is no button down.
  void DoubleClick() {
    Click();
    // OnLeftClick and OnLeftDoubleClick arrive as extra events around the releases. A widget that
    // began its gesture only in OnLeftButtonDown would miss the second press, so the tests count
    // on it stepping without one.
    Mouse().OnLeftClick(CMouse(2, 2));
    Up();
    Mouse().OnLeftDoubleClick(CMouse(2, 2));
  }
  void Press(const CKey& key) {
    m_widget.GetLightKeyboardTarget()->OnKeyDown(key);
    m_widget.GetLightKeyboardTarget()->OnKeyUp(key);
  }

 private:
  Vexlo::GUI::ILightWidget& m_widget;
};

class ParamButtonTest : public ::testing::Test {
 protected:
  // A button of the given frames; each state's strip is tagged with
  // 10 * state in blue.
  void Build(int frames, double value, double defaultValue = 0.0, unsigned type = 2) {
    // The order matters: the parameter has its range and value before the button binds to it, and
    // the counters come after the setup, so they count only what a test does. The closing Enter()
    // leaves each test starting in the hover state.
    SetUpParam(param, type, 0, 1, value, defaultValue);
    button = std::make_unique<CGUIImageParamButton>(param);
    CParamKnobGraphics& graphics = button->GetKnobGraphics();
    graphics.SetImagesCount(frames);
    for (int state = 0; state < PushableWidget::kStateCount; ++state) {
      // Red carries the frame and blue the state: frame 1 of state 2 is drawn with red 4 and blue
      // 20, which Shown() reads back as {1, 2}.
      strips[state] = FilmStrip(frames, kButtonFrame, kButtonFrame, 10 * state);
      graphics.SetStateImage(state, *strips[state], nullptr);
    }
    graphics.FitSizeToImages();
    user = std::make_unique<CUser>(*button);
    begins = std::make_unique<CEventCounter>(param.GetCaptureBeginEvent());
    ends = std::make_unique<CEventCounter>(param.GetCaptureEndEvent());
    user->Enter();
  }
  void TearDown() override {
    // The counters go while the parameter whose events they were made from is still there, and the
    // button goes before the strips it was given, which are members and die later.
    begins.reset();
    ends.reset();
    button.reset();
  }
  // The frame drawn and the state whose strip it comes from.
  std::pair<int, int> Shown() {
    // Draws into a fresh canvas of exactly one frame on each call, so the answer reflects the
    // button's present state and nothing left from an earlier drawing.
    CCanvas canvas(kButtonFrame, kButtonFrame);
    button->GetGraphics()->Draw(*canvas.surface, nullptr);
    const uint32_t pixel = canvas.At(kButtonFrame / 2, kButtonFrame / 2);
    return {static_cast<int>(pixel >> 16 & 0xff) / 4, static_cast<int>(pixel & 0xff) / 10};
  }
  // Gestures begun and ended since Build(). Equal numbers mean that no capture is left open.
  std::pair<int, int> Pairs() const { return {begins->count, ends->count}; }

  CCaptureParam param;
  Owned<Vexlo::Graphics::ISharedImage> strips[PushableWidget::kStateCount];
  std::unique_ptr<CGUIImageParamButton> button;
  std::unique_ptr<CUser> user;
  std::unique_ptr<CEventCounter> begins;
  std::unique_ptr<CEventCounter> ends;
};

// Three frames stand for 0, 0.5 and 1, so the frame is twice the value. From 0.5 the clicks give
// 1.0, wrap to 0.0 and return to 0.5.
TEST_F(ParamButtonTest, EachClickStepsAndTheLastWrapsOnlyWhenLooping) {
  Build(3, 0.5);
  EXPECT_EQ(std::make_pair(1, static_cast<int>(PushableWidget::kHover)), Shown());
  for (double expected : {1.0, 0.0, 0.5}) {
    user->Click();
    EXPECT_DOUBLE_EQ(expected, param.GetValue());
    EXPECT_EQ(static_cast<int>(expected * 2), Shown().first);
  }
  EXPECT_EQ(std::make_pair(3, 3), Pairs());

  // Without looping the first click reaches 1.0 and the second stays there, yet both still open
  // and close a gesture, taking the pairs from 3 to 5.
  button->SetLoop(false);
  user->Click();
  user->Click();
  EXPECT_DOUBLE_EQ(1.0, param.GetValue());
  EXPECT_EQ(std::make_pair(5, 5), Pairs());
}

TEST_F(ParamButtonTest, OnlyAReleaseOverTheButtonSteps) {
  Build(3, 0.0);
  // Out and released outside: nothing, one gesture.
  user->Down();
  EXPECT_EQ(PushableWidget::kPushed, button->GetPushableState().GetValue());
  // Leaving with the button held ends the gesture, and the release outside adds none, hence one
  // pair in all.
  user->Leave();
  EXPECT_EQ(PushableWidget::kNormal, button->GetPushableState().GetValue());
  user->Up();
  EXPECT_DOUBLE_EQ(0.0, param.GetValue());
  EXPECT_EQ(std::make_pair(1, 1), Pairs());
  // The frames below the one shown are not the button's.
  EXPECT_TRUE(button->HitTest(Vexlo::Core::C2DPoint(2, kButtonFrame - 1)));
  EXPECT_FALSE(button->HitTest(Vexlo::Core::C2DPoint(2, kButtonFrame)));
  // Coming back in after that release pushes nothing.
  user->Enter();
  EXPECT_EQ(PushableWidget::kHover, button->GetPushableState().GetValue());

  // Out and back in with the button held: one step, two gestures.
  user->Down();
  user->Leave();
  // Re-entering while held opens a second gesture and shows the pushed state again. Only the
  // release then steps from 0.0 to 0.5, so the pairs go from 1 to 3.
  user->Enter();
  EXPECT_EQ(PushableWidget::kPushed, button->GetPushableState().GetValue());
  user->Up();
  EXPECT_DOUBLE_EQ(0.5, param.GetValue());
  EXPECT_EQ(std::make_pair(3, 3), Pairs());
}

TEST_F(ParamButtonTest, TheResetModifierResetsWithoutSteppingAndARightClickResets) {
  Build(3, 1.0, 0.5);
  // The parameter starts at 1.0 with default 0.5. A reset that also stepped would end at 1.0
  // again, so 0.5 shows that the step was skipped.
  user->Click(kAlt);
  EXPECT_DOUBLE_EQ(0.5, param.GetValue());
  EXPECT_EQ(std::make_pair(1, 1), Pairs());

  // Choosing Control takes the role away from Alt: the Alt click now steps as a plain one, from
  // 0.5 to 1.0, and the Control click resets.
  button->GetUserControl().SetResetModifierKeys(Vexlo::GUI::kModifierControl);
  user->Click(kAlt);
  EXPECT_DOUBLE_EQ(1.0, param.GetValue());
  user->Click(kControl);
  EXPECT_DOUBLE_EQ(0.5, param.GetValue());

  // Moves the value off its default, as a reset would otherwise change nothing to see. The right
  // button resets on the press and holds the capture until its release.
  param.SetValue(0.0);
  user->Mouse().OnRightButtonDown(CMouse(2, 2));
  EXPECT_DOUBLE_EQ(0.5, param.GetValue());
  EXPECT_TRUE(param.IsCaptured());
  user->Mouse().OnRightButtonUp(CMouse(2, 2));
  EXPECT_FALSE(param.IsCaptured());
}

TEST_F(ParamButtonTest, ShiftStepsOverTheFinePositions) {
  // Three frames, a fine factor of 10: 21 positions while Shift is held.
  Build(3, 0.0);
  // Three positions have two intervals, and ten fine steps in each give 2 * 10 + 1 = 21 positions,
  // so one step is 1 / 20 = 0.05.
  user->Click(kShift);
  EXPECT_NEAR(0.05, param.GetValue(), 1e-6);
  // Without Shift the three coarse positions apply again: 0.05 lies nearest the first, and the
  // click lands on the second, 0.5, rather than on 0.55.
  user->Click();
  EXPECT_DOUBLE_EQ(0.5, param.GetValue());
}

TEST_F(ParamButtonTest, TheStateAndItsStripFollowHoverPressAndDisabling) {
  Build(2, 0.0);
  user->Leave();
  EXPECT_EQ(PushableWidget::kNormal, Shown().second);
  user->Enter();
  EXPECT_EQ(PushableWidget::kHover, Shown().second);
  user->Down();
  EXPECT_EQ(PushableWidget::kPushed, Shown().second);
  // Disabling hides the press but does not forget it: enabling shows the pushed strip again, and
  // the release still steps to the second frame.
  button->Enable(false);
  EXPECT_EQ(PushableWidget::kDisabled, Shown().second);
  button->Enable(true);
  EXPECT_EQ(PushableWidget::kPushed, Shown().second);
  user->Up();
  EXPECT_EQ(std::make_pair(1, static_cast<int>(PushableWidget::kHover)), Shown());
}

TEST_F(ParamButtonTest, ADoubleClickIsTwoClicks) {
  // Four frames lie 1/3 apart, so two steps give 2/3 and a lost or doubled step would show.
  Build(4, 0.0);
  user->DoubleClick();
  EXPECT_NEAR(2.0 / 3, param.GetValue(), 1e-6);
  EXPECT_EQ(std::make_pair(2, 2), Pairs());
}

TEST_F(ParamButtonTest, SteppingKeysStepAndDResetsWithoutAGesture) {
  Build(3, 0.0, 1.0);
  user->Press(CKey(kKeyReturn));
  EXPECT_DOUBLE_EQ(0.5, param.GetValue());
  user->Press(CKey(kKeyRight));
  EXPECT_DOUBLE_EQ(1.0, param.GetValue());
  EXPECT_EQ(std::make_pair(2, 2), Pairs());
  // The value is already at its default of 1.0, so it is moved away to make the reset visible. The
  // pairs stay at 2 because the D key changes the value without capturing.
  param.SetValue(0.0);
  user->Press(CKey::Char('d'));
  EXPECT_DOUBLE_EQ(1.0, param.GetValue());
  EXPECT_EQ(std::make_pair(2, 2), Pairs());
  Vexlo::GUI::IKeyboardTarget& keys = *button->GetKeyboardTarget();
  EXPECT_TRUE(keys.AcceptsKey(CKey::Char('d')));
  EXPECT_TRUE(keys.AcceptsKey(CKey(Vexlo::GUI::kKeyPageDown)));
  EXPECT_FALSE(keys.AcceptsKey(CKey::Char('x')));
  EXPECT_FALSE(keys.AcceptsKey(CKey(Vexlo::GUI::kKeySpace)));
}

TEST_F(ParamButtonTest, AContinuousViewIsOnlyCaptured) {
  Build(3, 0.3);
  // A count of -1 makes the view continuous, with no next position to step to. The click still
  // makes its gesture but leaves 0.3 as it was.
  button->GetControl().SetPositionsCount(-1);
  user->Click();
  EXPECT_DOUBLE_EQ(0.3, param.GetValue());
  EXPECT_EQ(std::make_pair(1, 1), Pairs());
}

// The momentary switch, with images and invisible, on a parameter from 0
// to 1.
template <class Switch>
void CheckHeldSwitch(Switch& toggle, CCaptureParam& param) {
  CUser user(toggle);
  CEventCounter begins(param.GetCaptureBeginEvent());
  user.Enter();
  user.Down();
  EXPECT_DOUBLE_EQ(1.0, param.GetValue());
  EXPECT_EQ(PushableWidget::kPushed, toggle.GetPushableState().GetValue());
  user.Leave();
  EXPECT_DOUBLE_EQ(0.0, param.GetValue());
  user.Enter();
  EXPECT_DOUBLE_EQ(1.0, param.GetValue());
  user.Up();
  EXPECT_DOUBLE_EQ(0.0, param.GetValue());
  EXPECT_EQ(PushableWidget::kHover, toggle.GetPushableState().GetValue());
  // One gesture from the press and one from coming back in while held; leaving ended the first.
  EXPECT_EQ(2, begins.count);
  // A key holds the switch just as the mouse does, from key down to key up, so the two events are
  // sent apart to see the value between them.
  toggle.GetLightKeyboardTarget()->OnKeyDown(CKey(kKeyReturn));
  EXPECT_DOUBLE_EQ(1.0, param.GetValue());
  toggle.GetLightKeyboardTarget()->OnKeyUp(CKey(kKeyReturn));
  EXPECT_DOUBLE_EQ(0.0, param.GetValue());
  EXPECT_FALSE(toggle.GetKeyboardTarget()->AcceptsKey(CKey::Char('d')));
  EXPECT_FALSE(param.IsCaptured());
}

TEST(ParamToggleSwitch, HoldsTheParameterAtTheTopOnlyWhileHeldInside) {
  CCaptureParam param;
  SetUpParam(param, 2, 0, 1, 0);
  CGUIImageParamToggleSwitch image(param);
  CheckHeldSwitch(image, param);
  CGUIInvisibleParamToggleSwitch invisible(param);
  CheckHeldSwitch(invisible, param);
  // Reversed, the top of the view is the minimum.
  SetUpParam(param, 2, -2, 6, 6);
  image.GetControl().SetReverse(true);
  // No Enter() is needed, as the earlier run left the pointer inside the image switch. Pressing
  // goes to position 1, which reversed is -2, and releasing to position 0, which is 6.
  CUser(image).Down();
  EXPECT_DOUBLE_EQ(-2, param.GetValue());
  CUser(image).Up();
  EXPECT_DOUBLE_EQ(6, param.GetValue());
}

TEST(InvisibleParamButton, ClicksItsWholeRectangleAndDrawsNothing) {
  CCaptureParam param;
  SetUpParam(param, 2, 0, 1, 0.0);
  CGUIInvisibleParamButton button(param);
  // With no images to take a frame count or size from, both are set by hand. Four positions step
  // by 1/3 and wrap after 1.0.
  button.GetControl().SetPositionsCount(4);
  button.GetGraphics()->SetSize(Vexlo::Core::C2DSize(20, 20));
  CUser user(button);
  user.Enter();
  for (double expected : {1.0 / 3, 2.0 / 3, 1.0, 0.0}) {
    user.Click();
    EXPECT_NEAR(expected, param.GetValue(), 1e-6);
  }
  // The right and bottom edges are exclusive: in a width of 20, x = 19 is the last column inside.
  EXPECT_TRUE(button.HitTest(Vexlo::Core::C2DPoint(19, 19)));
  EXPECT_FALSE(button.HitTest(Vexlo::Core::C2DPoint(20, 5)));
  EXPECT_TRUE(button.GetGraphics()->IsTransparent());
  CCanvas canvas(20, 20);
  const uint32_t before = canvas.At(10, 10);
  button.GetGraphics()->Draw(*canvas.surface, nullptr);
  EXPECT_EQ(before, canvas.At(10, 10));
}

}  // namespace
