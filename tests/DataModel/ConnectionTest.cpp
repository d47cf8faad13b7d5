// The two-way parameter connection and the timed parameter link, on a clock
// and timers moved by hand.

#include <gtest/gtest.h>

#include "Vexlo/DataModel/Objects/CaptureParamConnection.h"
#include "Vexlo/DataModel/Objects/CaptureParamTimeLink.h"
#include "tests/TestSupport/LinkTestSupport.h"

namespace {

using namespace Vexlo::DataModel::Objects;
using TestSupport::CGestureLog;
using TestSupport::CManualClock;
using TestSupport::CManualTimerProvider;
using TestSupport::CRangedParam;

// The parameters are declared before the connection, so the connection is destroyed first and
// never points to a parameter that has gone.
struct Connected {
  // Leaves the connection disabled, so a test can choose its options and starting values before
  // anything moves.
  Connected(double firstMax, double secondMax) : first(0.0, firstMax), second(0.0, secondMax) {
    connection.SetFirstParam(&first);
    connection.SetSecondParam(&second);
  }
  CRangedParam first;
  CRangedParam second;
  CCaptureParamConnection connection;
};

TEST(ParamConnection, MovesEitherParameterFromTheOther) {
  struct Case {
    const char* name;
    bool reverse, normalized;
    EParamValueCurve curve;
    double setFirst, expectedSecond, setSecond, expectedFirst;
  };
  // Reverse mirrors the range 0..1: 0.3 becomes 1 - 0.3 = 0.7 in either direction. With the curve,
  // 0.5 gives 0.41421 on the second parameter, and writing 0.41421 there brings the first back to
  // 0.5.
  const Case cases[] = {
      {"identity", false, false, kParamValueCurveLinear, 0.3, 0.3, 0.6, 0.6},
      {"reverse", true, false, kParamValueCurveLinear, 0.3, 0.7, 0.3, 0.7},
      {"curve one way, inverse back", false, true, kParamValueCurveExp, 0.5, 0.41421, 0.41421, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Connected pair(1.0, 1.0);
    pair.connection.SetReverse(c.reverse);
    pair.connection.SetNormalized(c.normalized);
    pair.connection.SetResponseCurve(c.curve);
    pair.connection.Enable(true);
    pair.first.SetValue(c.setFirst);
    // The tolerance is needed because 0.41421 is itself rounded to five places.
    EXPECT_NEAR(pair.second.GetValue(), c.expectedSecond, 1e-5);
    pair.second.SetValue(c.setSecond);
    EXPECT_NEAR(pair.first.GetValue(), c.expectedFirst, 1e-5);
  }
}

TEST(ParamConnection, EnablingLetsTheFirstDriveAndDisablingDecouples) {
  Connected pair(1.0, 1.0);
  pair.first.SetValue(0.4);
  EXPECT_EQ(pair.second.GetValue(), 0.0);
  // At this moment the first parameter overwrites the second, so 0.4 replaces 0.
  pair.connection.Enable(true);
  EXPECT_EQ(pair.second.GetValue(), 0.4);
  pair.connection.Pause(true);
  pair.first.SetValue(0.2);
  EXPECT_EQ(pair.second.GetValue(), 0.4);
  // The change missed during the pause is made up for at once, without another SetValue.
  pair.connection.Pause(false);
  EXPECT_EQ(pair.second.GetValue(), 0.2);
  pair.connection.Enable(false);
  pair.second.SetValue(0.9);
  EXPECT_EQ(pair.first.GetValue(), 0.2);
}

// The second parameter ends at 5, so the 8 is clamped there. With the constraint that 5 is written
// back to the first; without it the two stay apart at 8 and 5.
TEST(ParamConnection, ConstraintSendsAClampedValueBack) {
  for (bool constraint : {true, false}) {
    SCOPED_TRACE(constraint ? "constraint" : "free");
    Connected pair(10.0, 5.0);
    pair.connection.SetConstraint(constraint);
    pair.connection.Enable(true);
    pair.first.SetValue(8.0);
    EXPECT_EQ(pair.second.GetValue(), 5.0);
    EXPECT_EQ(pair.first.GetValue(), constraint ? 5.0 : 8.0);
  }
}

TEST(ParamConnection, DifferenceModeMovesRelativelyBothWays) {
  Connected pair(10.0, 10.0);
  pair.first.SetValue(2.0);
  pair.connection.Enable(true);
  // Enabling has already brought the second parameter to 2, so the two start level. From there
  // moves are passed on: +3 takes both to 5, +1 to 6, and +3 to 9.
  pair.connection.SetDifferenceMode(true);
  pair.second.SetValue(5.0);
  EXPECT_EQ(pair.first.GetValue(), 5.0);
  pair.first.SetValue(6.0);
  EXPECT_EQ(pair.second.GetValue(), 6.0);
  pair.second.SetValue(9.0);
  EXPECT_EQ(pair.first.GetValue(), 9.0);
}

TEST(ParamConnection, GesturesAreMirroredAndEndWithTheirOrigin) {
  Connected pair(1.0, 1.0);
  CGestureLog firstGestures(pair.first);
  pair.connection.Enable(true);
  pair.second.BeginCapture();
  EXPECT_TRUE(pair.first.IsCaptured());
  // A pause holds back values but not gestures; otherwise the end below would not arrive and the
  // first parameter would stay captured.
  pair.connection.Pause(true);  // gestures still pass while paused
  pair.second.EndCapture();
  EXPECT_FALSE(pair.first.IsCaptured());
  // One begin and one end: the mirrored gesture is not echoed back as a second one.
  EXPECT_EQ(firstGestures.begins, 1);
  EXPECT_EQ(firstGestures.ends, 1);
}

// Disabling mid-gesture ends what the connection began, and nothing else:
// the user's own gesture on the parameter that started it goes on.
TEST(ParamConnection, LettingGoMidGestureEndsOnlyItsOwnGesture) {
  for (bool disconnect : {false, true}) {
    SCOPED_TRACE(disconnect ? "disconnect" : "disable");
    Connected pair(1.0, 1.0);
    pair.connection.Enable(true);
    pair.first.BeginCapture();
    // Stops the test here if no gesture was mirrored, since the checks below would then say
    // nothing.
    ASSERT_TRUE(pair.second.IsCaptured());
    if (disconnect)
      pair.connection.Disconnect();
    else
      pair.connection.Enable(false);
    EXPECT_FALSE(pair.second.IsCaptured());
    EXPECT_TRUE(pair.first.IsCaptured());
  }
}

// Values start from the first parameter on enabling, but a gesture is picked up from either side,
// here from the second.
TEST(ParamConnection, EnablingJoinsAGestureInProgress) {
  Connected pair(1.0, 1.0);
  pair.second.BeginCapture();
  pair.connection.Enable(true);
  EXPECT_TRUE(pair.first.IsCaptured());
  pair.second.EndCapture();
  EXPECT_FALSE(pair.first.IsCaptured());
}

// The timed link over a clock and a timer that only move when told to.
struct TimedLink : ::testing::Test {
  // Replaces the clock before any test enables the link, so every transition is measured on
  // hand-moved time.
  TimedLink() { link.SetClock(&clock); }
  // Advances the clock by one refresh period and ticks.
  void Tick(double ms = 50.0) {
    clock.AdvanceMs(ms);
    timers.Tick();
  }
  CManualClock clock;
  CManualTimerProvider timers;
  CRangedParam source{0.0, 1.0};
  CRangedParam destination{0.0, 1.0};
  // Declared last and so destroyed first, while the timer provider and both parameters it points
  // to still exist.
  CCaptureParamTimeLink link{&timers, &source, &destination};
};

TEST_F(TimedLink, RegistersItsTimerForItsWholeLife) {
  EXPECT_EQ(link.GetRefreshTime(), 50);
  EXPECT_EQ(timers.GetOnlyPeriod(), 50);
  // The new period replaces the old registration, so there is still a single timer.
  link.SetRefreshTime(20);
  EXPECT_EQ(timers.GetOnlyPeriod(), 20);
  {
    // A link without parameters registers its timer all the same and gives it back at the end of
    // the block.
    CCaptureParamTimeLink other(&timers, nullptr, nullptr);
    EXPECT_EQ(timers.GetCount(), 2);
  }
  EXPECT_EQ(timers.GetCount(), 1);
}

TEST_F(TimedLink, StepsLinearlyAndArrivesAtTheTransitionTime) {
  link.Enable(true);
  source.SetValue(1.0);
  EXPECT_EQ(destination.GetValue(), 0.0);
  // Each tick is 50 of 250 ms, a fifth of the way.
  const double expected[] = {0.2, 0.4, 0.6, 0.8, 1.0};
  for (double value : expected) {
    Tick();
    EXPECT_NEAR(destination.GetValue(), value, 1e-9);
  }
  EXPECT_FALSE(link.IsAnimating());
  // A tick after arrival neither overshoots nor starts anything.
  Tick();
  EXPECT_EQ(destination.GetValue(), 1.0);
}

TEST_F(TimedLink, ANewChangeStartsFromWhereTheDestinationIs) {
  link.Enable(true);
  source.SetValue(1.0);
  Tick();
  Tick();
  source.SetValue(0.0);  // destination at 0.4
  // The new transition has its own full 250 ms and starts at 0.4, so 125 ms is half the way down
  // to 0.
  Tick(125.0);
  EXPECT_NEAR(destination.GetValue(), 0.2, 1e-9);
}

TEST_F(TimedLink, ReleaseWaitsForTheEndOfTheTransition) {
  CGestureLog gestures(destination);
  link.Enable(true);
  source.BeginCapture();
  source.SetValue(1.0);
  source.EndCapture();
  // Four ticks are 200 ms, still short of the end. The fifth brings the last value and, with it,
  // the release.
  for (int tick = 0; tick < 4; ++tick) {
    Tick();
    EXPECT_TRUE(destination.IsCaptured());
  }
  Tick();
  EXPECT_EQ(destination.GetValue(), 1.0);
  EXPECT_FALSE(destination.IsCaptured());
  EXPECT_EQ(gestures.begins, 1);
  EXPECT_EQ(gestures.ends, 1);
}

// A target the destination cannot take (it clamps) still ends the
// transition and its deferred release.
TEST_F(TimedLink, ATargetOutsideTheDestinationsRangeStillEndsTheGesture) {
  // The source may now go to 5 while the destination stops at 1. It is at its limit from the first
  // tick, 5 * 0.2 = 1, and the gesture still ends by time. Six ticks are 300 ms, past the
  // transition.
  source.GetInfo().SetMaxValue(10.0);
  link.Enable(true);
  source.BeginCapture();
  source.SetValue(5.0);
  source.EndCapture();
  for (int tick = 0; tick < 6; ++tick)
    Tick();
  EXPECT_EQ(destination.GetValue(), 1.0);
  EXPECT_FALSE(destination.IsCaptured());
}

TEST_F(TimedLink, ANewGestureCancelsThePendingRelease) {
  link.Enable(true);
  source.BeginCapture();
  source.SetValue(1.0);
  source.EndCapture();
  Tick();
  // Comes while the release from EndCapture is still waiting, and withdraws it, so the destination
  // stays captured even after the value has arrived.
  source.BeginCapture();
  for (int tick = 0; tick < 6; ++tick)
    Tick();
  EXPECT_TRUE(destination.IsCaptured());
  // Nothing is moving any more, so this release passes through at once.
  source.EndCapture();
  EXPECT_FALSE(destination.IsCaptured());
}

TEST_F(TimedLink, DurationZeroJumps) {
  link.SetDuration(0);
  link.Enable(true);
  // The value arrives within this call; no tick is needed.
  source.SetValue(0.7);
  EXPECT_EQ(destination.GetValue(), 0.7);
}

TEST_F(TimedLink, DurationZeroDuringATransitionEndsIt) {
  link.Enable(true);
  source.BeginCapture();
  source.SetValue(1.0);
  source.EndCapture();
  Tick();
  // At this point the destination is a fifth of the way. The change of duration takes it to 1.0
  // and lets the held-back release through, again without a tick.
  link.SetDuration(0);
  EXPECT_EQ(destination.GetValue(), 1.0);
  EXPECT_FALSE(destination.IsCaptured());
}

TEST_F(TimedLink, DisablingStopsTheTransitionAndEndsTheGesture) {
  link.Enable(true);
  source.BeginCapture();
  source.SetValue(1.0);
  source.EndCapture();
  Tick();
  link.Enable(false);
  EXPECT_FALSE(destination.IsCaptured());
  // Disabling leaves the destination where it was rather than finishing the way, so this value
  // must survive further ticks.
  const double stopped = destination.GetValue();
  Tick();
  Tick();
  EXPECT_EQ(destination.GetValue(), stopped);
}

TEST_F(TimedLink, StepsAreFlaggedWhileTheyWriteTheDestination) {
  bool sawStep = false;
  // Once seen, the flag is kept, because IsInStep is true during the write and false again after
  // the tick.
  TestSupport::CFunctionCommand watch([&] { sawStep = sawStep || link.IsInStep(); });
  destination.GetValueChangedEvent().AddListener(watch);
  link.Enable(true);
  source.SetValue(1.0);
  Tick();
  EXPECT_TRUE(sawStep);
  EXPECT_FALSE(link.IsInStep());
  destination.GetValueChangedEvent().RemoveListenerAll(&watch);
}

}  // namespace
