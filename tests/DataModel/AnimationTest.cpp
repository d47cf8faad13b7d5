// A parameter animation in front of its target, with hand-driven timer and
// clock: 50 ms refresh steps over a 250 ms transition unless a test says
// otherwise.

#include <gtest/gtest.h>

#include "Vexlo/DataModel/Objects/CaptureParamAnimation.h"
#include "tests/TestSupport/FunctionCommand.h"
#include "tests/TestSupport/LinkTestSupport.h"

namespace {

using namespace Vexlo::DataModel::Objects;
using TestSupport::CFunctionCommand;
using TestSupport::CGestureLog;
using TestSupport::CManualClock;
using TestSupport::CManualTimerProvider;
using TestSupport::CRangedParam;

// The members depend on their order. The animation receives pointers to timers, target and clock,
// so it is declared after them and destroyed before them.
class AnimationTest : public ::testing::Test {
protected:
  // The constructor body runs once all members exist, so countChanges can be attached although it
  // is declared last.
  AnimationTest() { animation.GetValueChangedEvent().AddListener(countChanges); }
  // Runs before any member is destroyed, so the listener is detached while it and the animation
  // are both alive.
  ~AnimationTest() override { animation.GetValueChangedEvent().RemoveListenerAll(&countChanges); }

  // One refresh step of ms.
  void Step(int count = 1, double ms = 50.0) {
    for (int i = 0; i < count; ++i) {
      // The clock moves first, so the tick already sees the new time.
      clock.AdvanceMs(ms);
      timers.Tick();
    }
  }

  CManualTimerProvider timers;
  CManualClock clock;
  CRangedParam target{0.0, 1.0, 0.2};
  CCaptureParamAnimation animation{&timers, &target, &clock};
  int changes = 0;
  CFunctionCommand countChanges{[this] { ++changes; }};
};

TEST_F(AnimationTest, ConnectedItHoldsTheTargetsValueAndMovesNothing) {
  EXPECT_EQ(animation.GetValue(), 0.2);
  EXPECT_DOUBLE_EQ(animation.GetInfo().GetMaxValue(), 1.0);
  EXPECT_EQ(animation.GetRefreshTime(), 50);
  EXPECT_EQ(timers.GetOnlyPeriod(), 50);
  Step(10);
  EXPECT_EQ(target.GetValue(), 0.2);

  target.GetInfo().SetUnit("dB");
  EXPECT_STREQ(animation.GetInfo().GetUnit(), "dB");
}

TEST_F(AnimationTest, TargetReachesTheValueOverTheTransitionTime) {
  // The glide covers 0.6 in 250 ms. Two steps are 100 ms, a share of 0.4, which puts the target at
  // 0.2 + 0.24 = 0.44; three more complete it.
  animation.SetValue(0.8);
  EXPECT_EQ(animation.GetValue(), 0.8);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(target.GetValue(), 0.2);
  Step(2);
  EXPECT_NEAR(target.GetValue(), 0.2 + 0.6 * 0.4, 1e-9);
  Step(3);
  EXPECT_DOUBLE_EQ(target.GetValue(), 0.8);
  // The steps are not echoed back into the animation.
  EXPECT_EQ(animation.GetValue(), 0.8);
  EXPECT_EQ(changes, 1);

  // Setting the value already held neither notifies nor starts a glide: the target, moved to 0.5
  // afterwards, stays there through five steps.
  animation.SetValue(0.8);
  EXPECT_EQ(changes, 1);
  target.SetValue(0.5);
  changes = 0;
  Step(5);
  EXPECT_EQ(target.GetValue(), 0.5);
}

TEST_F(AnimationTest, DisabledTransfersAreImmediateAndEnablingRestoresTheTime) {
  int enabledChanges = 0;
  CFunctionCommand countEnabled([&] { ++enabledChanges; });
  animation.GetEnabledChangedEvent().AddListener(countEnabled);
  animation.Enable(false);
  EXPECT_FALSE(animation.IsEnabled());
  animation.SetValue(0.9);
  EXPECT_DOUBLE_EQ(target.GetValue(), 0.9);

  // Stored for later: the link stays immediate.
  animation.SetDuration(1000);
  animation.SetValue(0.1);
  EXPECT_DOUBLE_EQ(target.GetValue(), 0.1);

  // The stored 1000 ms take effect now. Ten steps are 500 ms, half the way from 0.1 to 0.6, hence
  // 0.35.
  animation.Enable(true);
  // One notification for switching off and one for switching on.
  EXPECT_EQ(enabledChanges, 2);
  animation.SetValue(0.6);
  Step(10);
  EXPECT_NEAR(target.GetValue(), 0.35, 1e-9);
  Step(10);
  EXPECT_DOUBLE_EQ(target.GetValue(), 0.6);
  animation.GetEnabledChangedEvent().RemoveListenerAll(&countEnabled);
}

TEST_F(AnimationTest, ChangeOfTheTargetElsewhereBecomesTheAnimationsValue) {
  animation.SetValue(1.0);
  Step(2);
  // A host automation in the middle of the glide.
  target.SetValue(0.3);
  EXPECT_EQ(animation.GetValue(), 0.3);
  // One change from SetValue(1.0) and one from the target's 0.3; the two glide steps between them
  // do not count.
  EXPECT_EQ(changes, 2);
  // The rest of the glide is dropped, otherwise these steps would carry the target on to 1.0.
  Step(5);
  EXPECT_EQ(target.GetValue(), 0.3);
}

TEST_F(AnimationTest, GesturesReachTheTargetAndEndAfterTheGlide) {
  CGestureLog gestures(target);
  animation.BeginCapture();
  EXPECT_TRUE(target.IsCaptured());
  animation.SetValue(0.7);
  animation.EndCapture();
  // The release is held back while the glide is still under way.
  EXPECT_TRUE(target.IsCaptured());
  Step(5);
  EXPECT_DOUBLE_EQ(target.GetValue(), 0.7);
  EXPECT_FALSE(target.IsCaptured());
  EXPECT_EQ(gestures.begins, 1);
  EXPECT_EQ(gestures.ends, 1);
}

TEST_F(AnimationTest, PausedItTransfersNothing) {
  animation.Pause(true);
  animation.SetValue(0.9);
  // Ten steps are 500 ms, twice the transition time, so a glide that was merely slow would show.
  Step(10);
  EXPECT_EQ(target.GetValue(), 0.2);
}

TEST_F(AnimationTest, DisconnectedItNeitherMovesNorFollowsTheTarget) {
  animation.Disconnect();
  animation.SetValue(0.9);
  Step(10);
  EXPECT_EQ(target.GetValue(), 0.2);
  target.SetValue(0.4);
  EXPECT_EQ(animation.GetValue(), 0.9);

  CRangedParam other(0.0, 10.0, 5.0);
  animation.Connect(other);
  // Connecting takes over the new target's value, replacing the 0.9 set while disconnected.
  EXPECT_EQ(animation.GetValue(), 5.0);
  target.SetValue(0.6);
  EXPECT_EQ(animation.GetValue(), 5.0);
  animation.SetValue(7.0);
  Step(5);
  EXPECT_DOUBLE_EQ(other.GetValue(), 7.0);
  // other goes before the fixture's animation.
  animation.Disconnect();
}

TEST(AnimationLifetimeTest, WithoutATargetNothingHappensAndDestructionFreesTheTimer) {
  CManualTimerProvider timers;
  CRangedParam target(0.0, 1.0, 0.5);
  {
    CCaptureParamAnimation animation(&timers, nullptr);
    animation.SetValue(0.3);
    timers.Tick();
    EXPECT_EQ(animation.GetValue(), 0.3);
    animation.Connect(target);
  }
  EXPECT_EQ(timers.GetCount(), 0);
  // The target outlives the animation here; a listener left behind on it would now be called on a
  // destroyed object.
  target.SetValue(0.1);
}

}  // namespace
