// Histories of parameters and curves, and parameters computed from curves
// and surfaces, with hand-driven timers and clock.

#include <gtest/gtest.h>

#include <memory>

#include "Vexlo/DataModel/Objects/CaptureCurve.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/DataModel/Objects/CaptureSurface.h"
#include "Vexlo/DataModel/Objects/CurveHistorySurface.h"
#include "Vexlo/DataModel/Objects/CurveValueParam.h"
#include "Vexlo/DataModel/Objects/ParamHistoryCurve.h"
#include "Vexlo/Math/Constants.h"
#include "Vexlo/Math/UnaryFunctions.h"
#include "tests/TestSupport/FunctionCommand.h"
#include "tests/TestSupport/LinkTestSupport.h"

namespace {

using namespace Vexlo::DataModel::Objects;
using Vexlo::Core::IEventProvider;
using TestSupport::CFunctionCommand;
using TestSupport::CManualClock;
using TestSupport::CManualTimerProvider;

// Counts notifications of one event. Take returns the count and sets it back to 0, so successive
// checks cover just the steps since the last one. The provider must outlive the counter, whose
// destructor removes its listener.
class CEventCounter {
public:
  explicit CEventCounter(IEventProvider& event) : m_event(event), m_command([this] { ++m_count; }) {
    m_event.AddListener(m_command);
  }
  ~CEventCounter() { m_event.RemoveListenerAll(&m_command); }
  int Take() { return std::exchange(m_count, 0); }

private:
  IEventProvider& m_event;
  CFunctionCommand m_command;
  int m_count = 0;
};

// Drives a parameter history by hand. The default of -1 differs from all the values Record writes,
// so reading -1 shows that no sample covers that time. The history is declared last and so
// destroyed first, while timers, clock and source still exist.
class ParamHistoryTest : public ::testing::Test {
protected:
  ParamHistoryTest() {
    source.GetInfo().SetName("Level");
    source.GetInfo().SetMaxValue(1000.0);
    source.GetInfo().SetMinValue(-1000.0);
    source.GetInfo().SetDefaultValue(-1.0);
  }

  // One sample per refresh period, valued 1, 2, ... count.
  void Record(int count, double periodMs = 50.0) {
    // The clock moves and the value is set before the tick, because the tick takes its sample from
    // both. Record(3) leaves 1, 2 and 3 at 50, 100 and 150 ms.
    for (int i = 1; i <= count; ++i) {
      clock.AdvanceMs(periodMs);
      source.SetValue(i);
      timers.Tick();
    }
  }

  CManualTimerProvider timers;
  CManualClock clock;
  CCaptureParam source;
  std::unique_ptr<CCurveFromParamOverTime> history =
      std::make_unique<CCurveFromParamOverTime>(source, &timers, &clock);
};

TEST_F(ParamHistoryTest, DefaultsCoverTenSecondsOnAFiftyMillisecondTimer) {
  ASSERT_EQ(timers.GetCount(), 1);
  EXPECT_EQ(timers.GetOnlyPeriod(), 50);
  EXPECT_EQ(history->GetRefreshTime(), 50);
  const IConstParamInfo& time = history->GetInfo().GetXInfo();
  EXPECT_STREQ(time.GetName(), "time");
  EXPECT_STREQ(time.GetUnit(), "s");
  EXPECT_DOUBLE_EQ(time.GetMinValue(), -10.0);
  EXPECT_EQ(time.GetMaxValue(), 0.0);
  EXPECT_STREQ(history->GetInfo().GetYInfo().GetName(), "Level");
  EXPECT_FALSE(history->IsCaptured());
  // Nothing recorded yet: the source's default.
  EXPECT_EQ(history->GetValue().GetValue(0.0), -1.0);

  // 200 points rounded up to 256: after 257 samples the first is gone, the
  // second still there.
  Record(257);
  const Vexlo::Math::IFunction& curve = history->GetValue();
  EXPECT_EQ(curve.GetValue(0.0), 257.0);
  // 12.7 s is 254 periods of 50 ms back, so the sample is 257 - 254 = 3. The oldest one kept is 2,
  // at -12.75 s; -12.8 s lies past it and yields the default.
  EXPECT_NEAR(curve.GetValue(-12.7), 3.0, 1e-3);
  EXPECT_EQ(curve.GetValue(-12.8), -1.0);
}

TEST_F(ParamHistoryTest, RecordsTheSourceOverTimeAndNotifiesEveryTick) {
  CEventCounter changed(history->GetValueChangedEvent());
  Record(3);
  EXPECT_EQ(changed.Take(), 3);
  const Vexlo::Math::IFunction& curve = history->GetValue();
  EXPECT_EQ(curve.GetValue(0.0), 3.0);
  // Time 0 is the newest sample and earlier times are negative. Halfway between the samples 3 and
  // 2 the curve interpolates to 2.5, and two periods back it reads 1.
  EXPECT_NEAR(curve.GetValue(-0.025), 2.5, 1e-3);
  EXPECT_NEAR(curve.GetValue(-0.1), 1.0, 1e-3);
}

TEST_F(ParamHistoryTest, TicksWithinOneSampleTimeAddOneSampleButBothNotify) {
  CEventCounter changed(history->GetValueChangedEvent());
  clock.AdvanceMs(100);
  source.SetValue(1.0);
  timers.Tick();
  // The clock has not moved since the last tick, so this value is not recorded and the curve still
  // ends at 1. Listeners are notified all the same.
  source.SetValue(2.0);
  timers.Tick();
  EXPECT_EQ(changed.Take(), 2);
  EXPECT_EQ(history->GetValue().GetValue(0.0), 1.0);
}

TEST_F(ParamHistoryTest, PausedHistoryRecordsAndNotifiesNothingThenResumesAtThePresent) {
  Record(2);
  CEventCounter changed(history->GetValueChangedEvent());
  history->Pause(true);
  EXPECT_TRUE(history->IsPaused());
  Record(4);
  EXPECT_EQ(changed.Take(), 0);
  EXPECT_EQ(history->GetValue().GetValue(0.0), 2.0);

  // The clock went on during the pause: the last sample lies at 100 ms, the pause ends at 300 ms
  // and the next tick comes at 350 ms. Seen from there, the old value 2 is 0.25 s back.
  history->Pause(false);
  clock.AdvanceMs(50);
  source.SetValue(9.0);
  timers.Tick();
  EXPECT_EQ(changed.Take(), 1);
  // The gap of the pause lies between the two newest samples.
  EXPECT_EQ(history->GetValue().GetValue(0.0), 9.0);
  EXPECT_NEAR(history->GetValue().GetValue(-0.25), 2.0, 1e-3);
}

TEST_F(ParamHistoryTest, ChangingDurationOrPeriodResizesAndDiscardsTheSamples) {
  Record(10);
  // A new duration empties the history, so reading it gives the source's default again until the
  // next tick.
  history->SetDuration(5000);
  EXPECT_DOUBLE_EQ(history->GetInfo().GetXInfo().GetMinValue(), -5.0);
  EXPECT_EQ(history->GetValue().GetValue(0.0), -1.0);
  // 100 points rounded up to 128.
  Record(129);
  // 6.3 s is 126 periods back: 129 - 126 = 3. At 6.45 s, 129 periods back, there is no sample any
  // more.
  EXPECT_NEAR(history->GetValue().GetValue(-6.3), 3.0, 1e-3);
  EXPECT_EQ(history->GetValue().GetValue(-6.45), -1.0);

  // A period of 0 is registered as given but sizes for 1 ms: 5000 points,
  // so 4 s of millisecond samples still reach back.
  history->SetRefreshTime(0);
  ASSERT_EQ(timers.GetCount(), 1);
  EXPECT_EQ(timers.GetOnlyPeriod(), 0);
  EXPECT_EQ(history->GetRefreshTime(), 1);
  EXPECT_EQ(history->GetValue().GetValue(0.0), -1.0);
  // 4 s back is 4000 samples of 1 ms: 4097 - 4000 = 97. The source's maximum of 1000 holds the
  // later values down, but not the one read here.
  Record(4097, 1.0);
  EXPECT_NEAR(history->GetValue().GetValue(-4.0), 97.0, 1e-2);
}

TEST_F(ParamHistoryTest, FollowsTheSourcesDescriptionUntilDisconnected) {
  // While the history is connected, changes to the source's description show in its own y
  // description, and the new default is what the empty curve returns.
  source.GetInfo().SetDefaultValue(-2.0);
  source.GetInfo().SetUnit("dB");
  EXPECT_STREQ(history->GetInfo().GetYInfo().GetUnit(), "dB");
  EXPECT_EQ(history->GetValue().GetValue(0.0), -2.0);

  {
    CEventCounter changed(history->GetValueChangedEvent());
    // Once disconnected, the history reads 0 instead of the source's default and ticks no longer
    // notify. It keeps the last description it took over, so the unit stays dB until another
    // source is connected.
    history->Disconnect();
    EXPECT_EQ(history->GetValue().GetValue(0.0), 0.0);
    Record(2);
    EXPECT_EQ(changed.Take(), 0);
  }
  source.GetInfo().SetUnit("Hz");
  EXPECT_STREQ(history->GetInfo().GetYInfo().GetUnit(), "dB");

  CCaptureParam other;
  other.GetInfo().SetUnit("%");
  history->Connect(other);
  EXPECT_STREQ(history->GetInfo().GetYInfo().GetUnit(), "%");
  // Destroying the history must also take its timer away, or a later tick would reach a dead
  // object.
  history.reset();
  EXPECT_EQ(timers.GetCount(), 0);
}

// Time becomes the surface's x axis, the curve's x description moves to y and its y description to
// z. An empty history therefore returns the z default, -90.
TEST(CurveHistoryTest, RecordsCopiesOfTheCurveAsASurface) {
  CManualTimerProvider timers;
  CManualClock clock;
  CCaptureCurve source;
  source.GetInfo().SetName("Spectrum");
  CParamInfo frequency(2, "frequency", "Hz", nullptr, nullptr, 20.0, 20000.0, 1000.0);
  CParamInfo level(2, "level", "dB", nullptr, nullptr, -90.0, 0.0, -90.0);
  source.GetInfo().SetXInfo(frequency);
  source.GetInfo().SetYInfo(level);
  CCaptureSurfaceFromCurveOverTime history(source, &timers, &clock);

  ASSERT_EQ(timers.GetCount(), 1);
  EXPECT_EQ(timers.GetOnlyPeriod(), 100);
  const IConstSurfaceInfo& info = history.GetInfo();
  EXPECT_STREQ(info.GetXInfo().GetName(), "time");
  EXPECT_DOUBLE_EQ(info.GetXInfo().GetMinValue(), -10.0);
  EXPECT_STREQ(info.GetYInfo().GetUnit(), "Hz");
  EXPECT_STREQ(info.GetZInfo().GetUnit(), "dB");
  EXPECT_EQ(history.GetValue().GetValue(0.0, 500.0), -90.0);

  CEventCounter changed(history.GetValueChangedEvent());
  clock.AdvanceMs(100);
  source.SetValue(Vexlo::Math::CConstantFunction(-10.0));
  timers.Tick();
  clock.AdvanceMs(100);
  source.SetValue(Vexlo::Math::GetNegateFunction());
  timers.Tick();
  // The history keeps its own copies: a later change of the source's curve
  // leaves them alone.
  source.SetValue(Vexlo::Math::CConstantFunction(5.0));
  EXPECT_EQ(changed.Take(), 2);
  // At time 0 the negated input gives -30, and one period earlier the constant gives -10. Had the
  // history kept a reference to the source's curve, both would read 5.
  EXPECT_EQ(history.GetValue().GetValue(0.0, 30.0), -30.0);
  EXPECT_NEAR(history.GetValue().GetValue(-0.1, 30.0), -10.0, 1e-3);

  // Changing the duration discards the samples and tells listeners at once, without waiting for a
  // tick. Disconnecting does the same, and the surface then reads 0.
  history.SetDuration(2000);
  EXPECT_EQ(changed.Take(), 1);
  EXPECT_EQ(history.GetValue().GetValue(0.0, 30.0), -90.0);

  history.Disconnect();
  EXPECT_EQ(changed.Take(), 1);
  EXPECT_EQ(history.GetValue().GetValue(0.0, 30.0), 0.0);
  timers.Tick();
  EXPECT_EQ(changed.Take(), 0);
}

TEST(CurveHistoryTest, ConnectedElsewhereItLeavesTheOldSourceAndDestroyedItLeavesAll) {
  CManualTimerProvider timers;
  CManualClock clock;
  CCaptureCurve first;
  CCaptureCurve second;
  CParamInfo frequency(2, "frequency", "Hz", nullptr, nullptr, 20.0, 20000.0, 1000.0);
  CParamInfo percent(2, "amount", "%", nullptr, nullptr, 0.0, 100.0, 50.0);
  second.GetInfo().SetXInfo(frequency);
  auto history = std::make_unique<CCaptureSurfaceFromCurveOverTime>(first, &timers, &clock);

  {
    // Emptied for the new source: listeners hear of it.
    CEventCounter changed(history->GetValueChangedEvent());
    history->Connect(second);
    EXPECT_EQ(changed.Take(), 1);
  }
  EXPECT_STREQ(history->GetInfo().GetYInfo().GetUnit(), "Hz");
  // The first source was left when the second was connected, so this new description must not
  // replace the Hz taken from the second.
  first.GetInfo().SetXInfo(percent);
  EXPECT_STREQ(history->GetInfo().GetYInfo().GetUnit(), "Hz");

  // Destruction has to remove the timer and the listeners at the source. The description change
  // that follows would otherwise call into the destroyed history.
  history.reset();
  EXPECT_EQ(timers.GetCount(), 0);
  // A source that outlives the history reaches nothing.
  second.GetInfo().SetXInfo(percent);
}

// A squaring curve and x at 3 give 9 as the starting value. The default of 3 in the y description
// stands for the case where no value can be computed.
class CurveValueParamTest : public ::testing::Test {
protected:
  CurveValueParamTest() {
    CParamInfo gain(2, "gain", "dB", nullptr, nullptr, -12.0, 12.0, 3.0);
    curve.GetInfo().SetYInfo(gain);
    curve.SetValue(Vexlo::Math::GetSquareFunction());
    x.GetInfo().SetMaxValue(10.0);
    x.SetValue(3.0);
  }

  CCaptureCurve curve;
  CCaptureParam x;
};

TEST_F(CurveValueParamTest, IsTheCurveAtTheParameterAndFollowsBoth) {
  CCaptureCurveValueParam param(&curve, &x);
  EXPECT_EQ(param.GetValue(), 9.0);
  EXPECT_STREQ(param.GetInfo().GetUnit(), "dB");

  CEventCounter changed(param.GetValueChangedEvent());
  x.SetValue(4.0);
  // 16 lies above the description's maximum of 12, which shows that the computed value is not
  // clamped.
  EXPECT_EQ(param.GetValue(), 16.0);
  curve.SetValue(Vexlo::Math::GetNegateFunction());
  EXPECT_EQ(param.GetValue(), -4.0);
  EXPECT_EQ(changed.Take(), 2);

  CParamInfo other(2, "other", "%", nullptr, nullptr, 0.0, 100.0, 50.0);
  curve.GetInfo().SetYInfo(other);
  EXPECT_STREQ(param.GetInfo().GetUnit(), "%");

  // Without its x source: the description's default.
  param.SetXParam(nullptr);
  EXPECT_EQ(param.GetValue(), 50.0);
}

TEST_F(CurveValueParamTest, WithoutACurveItIsTheEmptyDescriptionsDefault) {
  CCaptureCurveValueParam param(nullptr, &x);
  EXPECT_EQ(param.GetValue(), 0.0);
  CEventCounter changed(param.GetValueChangedEvent());
  // The change of x is passed on even though, without a curve, the value cannot change with it.
  x.SetValue(5.0);
  EXPECT_EQ(changed.Take(), 1);
}

TEST_F(CurveValueParamTest, GesturesOfItsSourcesMergeIntoOne) {
  CCaptureCurveValueParam param(&curve, &x);
  CEventCounter begun(param.GetCaptureBeginEvent());
  CEventCounter ended(param.GetCaptureEndEvent());
  curve.BeginCapture();
  x.BeginCapture();
  EXPECT_EQ(begun.Take(), 1);
  EXPECT_TRUE(param.IsCaptured());
  curve.EndCapture();
  EXPECT_EQ(ended.Take(), 0);
  x.EndCapture();
  EXPECT_EQ(ended.Take(), 1);
  EXPECT_FALSE(param.IsCaptured());

  // A source that leaves in the middle of its gesture ends its part.
  x.BeginCapture();
  EXPECT_EQ(begun.Take(), 1);
  // Taking x away in mid-gesture publishes the end at once, as x can no longer report its own.
  param.SetXParam(nullptr);
  EXPECT_EQ(ended.Take(), 1);
  EXPECT_FALSE(param.IsCaptured());
}

TEST_F(CurveValueParamTest, DisconnectedItHearsNothingMore) {
  auto param = std::make_unique<CCaptureCurveValueParam>(&curve, &x);
  {
    // The inner scope makes the counter leave the event before the parameter that owns the event
    // is destroyed.
    CEventCounter changed(param->GetValueChangedEvent());
    param->Disconnect();
    x.SetValue(1.0);
    curve.BeginCapture();
    EXPECT_EQ(changed.Take(), 0);
    EXPECT_FALSE(param->IsCaptured());
    curve.EndCapture();
  }
  param.reset();
  // Sources that outlive a destroyed value parameter reach nothing.
  CCaptureCurveValueParam again(&curve, &x);
  { CCaptureCurveValueParam gone(&curve, &x); }
  // The destroyed parameter listened to the same sources as the remaining one. It must have
  // removed its own listeners and no others: the remaining one still follows x and reads 2 * 2 =
  // 4.
  x.SetValue(2.0);
  curve.GetInfo().SetName("still here");
  EXPECT_EQ(again.GetValue(), 4.0);
}

TEST(SurfaceValueParamTest, IsTheSurfaceAtBothParameters) {
  CCaptureSurface surface;  // the average (x + y) / 2 by default
  CParamInfo z(2, "mix", "%", nullptr, nullptr, 0.0, 100.0, 25.0);
  surface.GetInfo().SetZInfo(z);
  CCaptureParam x;
  CCaptureParam y;
  x.GetInfo().SetMaxValue(10.0);
  y.GetInfo().SetMaxValue(10.0);
  x.SetValue(2.0);
  y.SetValue(6.0);
  CCaptureSurfaceValueParam param(&surface, &x, &y);
  // (2 + 6) / 2 = 4. After y moves to 8 it is 5, with one notification.
  EXPECT_EQ(param.GetValue(), 4.0);
  EXPECT_STREQ(param.GetInfo().GetUnit(), "%");

  CEventCounter changed(param.GetValueChangedEvent());
  CEventCounter begun(param.GetCaptureBeginEvent());
  CEventCounter ended(param.GetCaptureEndEvent());
  y.SetValue(8.0);
  EXPECT_EQ(param.GetValue(), 5.0);
  EXPECT_EQ(changed.Take(), 1);
  // The surface opens the gesture, y joins it, and the end is published when y closes as the last
  // one.
  surface.BeginCapture();
  y.BeginCapture();
  surface.EndCapture();
  EXPECT_EQ(ended.Take(), 0);
  y.EndCapture();
  EXPECT_EQ(begun.Take(), 1);
  EXPECT_EQ(ended.Take(), 1);

  // One parameter as both coordinates: dropping one keeps the other's hook.
  param.SetYParam(&x);
  // With one coordinate missing there is no point to evaluate, so the z default of 25 is returned,
  // although x still serves as y.
  param.SetXParam(nullptr);
  EXPECT_EQ(param.GetValue(), 25.0);
  param.SetXParam(&x);
  // Throws away the notifications caused by swapping the parameters, so that the next check counts
  // just the change of x.
  changed.Take();
  x.SetValue(4.0);
  EXPECT_EQ(param.GetValue(), 4.0);
  // x is hooked once for each coordinate, so a single change notifies twice. The value is (4 + 4)
  // / 2 = 4.
  EXPECT_EQ(changed.Take(), 2);
}

}  // namespace
