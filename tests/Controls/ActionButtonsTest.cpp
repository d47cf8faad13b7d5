// The action buttons without a window: events made by hand go in through
// the widgets' light targets, and a counting action tells what ran.

#include <gtest/gtest.h>

#include "Controls/KnobTestSupport.h"
#include "Vexlo/DataModel/GUIWidgets/ActionButtons.h"
#include "Vexlo/DataModel/Objects/Action.h"
#include "tests/Controls/ControlsTestSupport.h"

using namespace Vexlo::DataModel::GUIWidgets;
using namespace ControlsTest;
using Vexlo::DataModel::Objects::CAction;

namespace {

struct CRuns : Vexlo::Core::ICommand {
  void Execute() override { ++count; }
  int count = 0;
};

// The pointer enters during construction, so each test starts with the mouse over the button.
class ActionButtonTest : public ::testing::Test {
 protected:
  ActionButtonTest() {
    button.GetLightMouseTarget()->OnMouseEnter(CMouse(2, 2));
    for (int state = 0; state < PushableWidget::kStateCount; ++state) {
      // The state is coded in the blue channel, 10 per state, for Shown to read back.
      images[state] = SolidImage(6, 6, Vexlo::Graphics::CColor(0, 0, static_cast<uint8_t>(10 * state)));
      button.GetImageGraphics().SetStateImage(state, *images[state], nullptr);
    }
    // The button takes the images' 6 x 6 size, which puts (2, 2) inside it and (-1, -1) outside.
    button.GetImageGraphics().FitSizeToImages();
  }
  Vexlo::GUI::IMouseTarget& Mouse() { return *button.GetLightMouseTarget(); }
  void Down() { Mouse().OnLeftButtonDown(CMouse(2, 2)); }
  void Up() { Mouse().OnLeftButtonUp(CMouse(2, 2)); }
  void Leave() { Mouse().OnMouseLeave(CMouse(-1, -1)); }
  void Enter() { Mouse().OnMouseEnter(CMouse(2, 2)); }
  // The state whose image is drawn.
  int Shown() {
    // Draws into a fresh canvas and decodes the lowest byte of one pixel: a blue of 20 means state
    // 2.
    GraphicsTesting::CCanvas canvas(6, 6);
    button.GetGraphics()->Draw(*canvas.surface, nullptr);
    return static_cast<int>(canvas.At(3, 3) & 0xff) / 10;
  }

  // The order matters: the action is built on runs and the button on the action, so the button is
  // destroyed before both.
  CRuns runs;
  CAction action{&runs};
  CGUIImageActionButton button{action};
  Owned<Vexlo::Graphics::ISharedImage> images[PushableWidget::kStateCount];
};

TEST_F(ActionButtonTest, OnlyAReleaseOverTheButtonRunsTheAction) {
  Down();
  EXPECT_EQ(PushableWidget::kPushed, Shown());
  Leave();
  // The release comes while the pointer is outside, which cancels the press; entering again then
  // shows hover, not pushed.
  Up();
  EXPECT_EQ(0, runs.count);
  Enter();
  EXPECT_EQ(PushableWidget::kHover, Shown());
  // Leaving does not end the press while the mouse button is held, so coming back shows pushed
  // again and the release counts.
  Down();
  Leave();
  Enter();
  EXPECT_EQ(PushableWidget::kPushed, Shown());
  Up();
  EXPECT_EQ(1, runs.count);
  EXPECT_EQ(PushableWidget::kHover, Shown());
}

TEST_F(ActionButtonTest, OnMouseDownItRunsAtThePressAndTwiceForADoubleClick) {
  button.GetUserControl().SetExecuteOnMouseDown(true);
  Down();
  EXPECT_EQ(1, runs.count);
  Up();
  EXPECT_EQ(1, runs.count);
  // Down, up, click, up, double click.
  Mouse().OnLeftClick(CMouse(2, 2));
  Up();
  Mouse().OnLeftDoubleClick(CMouse(2, 2));
  // One run came from the first press and one from the double click, which stands for the second
  // press. The click and the releases added none.
  EXPECT_EQ(2, runs.count);
  EXPECT_EQ(PushableWidget::kHover, Shown());
}

TEST_F(ActionButtonTest, ReturnRunsOnceAtTheReleaseOrAtThePressOnMouseDown) {
  Vexlo::GUI::IKeyboardTarget& keys = *button.GetLightKeyboardTarget();
  const CKey ret(Vexlo::GUI::kKeyReturn);
  keys.OnKeyDown(ret);
  EXPECT_EQ(0, runs.count);
  EXPECT_EQ(PushableWidget::kPushed, Shown());
  keys.OnKeyUp(ret);
  EXPECT_EQ(1, runs.count);

  // A held key repeats its press: the action still runs once.
  button.GetUserControl().SetExecuteOnMouseDown(true);
  // The count goes from 1 to 2 at the first press; the repeat and the release leave it there.
  keys.OnKeyDown(ret);
  keys.OnKeyDown(ret);
  EXPECT_EQ(2, runs.count);
  keys.OnKeyUp(ret);
  EXPECT_EQ(2, runs.count);
  EXPECT_TRUE(button.GetKeyboardTarget()->AcceptsKey(ret));
  EXPECT_FALSE(button.GetKeyboardTarget()->AcceptsKey(CKey(Vexlo::GUI::kKeySpace)));
}

TEST_F(ActionButtonTest, ADisabledActionDisablesTheButtonAndShowsItsImage) {
  action.Enable(false);
  EXPECT_FALSE(button.IsEnabled());
  EXPECT_EQ(PushableWidget::kDisabled, Shown());
  action.Enable(true);
  // The pointer has been inside since the constructor, so enabling brings back hover without a new
  // enter event.
  EXPECT_EQ(PushableWidget::kHover, Shown());
  // Bound to another action, it follows that one.
  CAction disabled;
  disabled.Enable(false);
  button.GetControl().SetAction(disabled);
  EXPECT_FALSE(button.IsEnabled());
  // The button must return to the fixture's action before the local one goes out of scope.
  button.GetControl().SetAction(action);
  EXPECT_TRUE(button.IsEnabled());
}

TEST(InvisibleActionButton, RunsLikeTheImageOneAndFollowsItsAction) {
  CRuns runs;
  CAction action(&runs);
  CGUIInvisibleActionButton button(action);
  // There are no images to take a size from, so it is set by hand.
  button.GetGraphics()->SetSize(Vexlo::Core::C2DSize(20, 20));
  button.GetLightMouseTarget()->OnMouseEnter(CMouse(2, 2));
  button.GetLightMouseTarget()->OnLeftButtonDown(CMouse(2, 2));
  button.GetLightMouseTarget()->OnLeftButtonUp(CMouse(2, 2));
  EXPECT_EQ(1, runs.count);
  EXPECT_TRUE(button.GetGraphics()->IsTransparent());
  // The right edge is exclusive: a width of 20 covers x from 0 to 19.
  EXPECT_FALSE(button.HitTest(Vexlo::Core::C2DPoint(20, 5)));
  // Disabled, the pointer search passes it by.
  action.Enable(false);
  EXPECT_FALSE(button.IsEnabled());
}

}  // namespace
