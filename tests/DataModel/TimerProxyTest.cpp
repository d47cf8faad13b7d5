// Timer proxies: what the consumer's thread sees of a parameter that changes
// elsewhere, tick by tick, with hand-driven timers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/DataModel/Objects/CaptureParamTimerProxy.h"
#include "tests/TestSupport/FunctionCommand.h"
#include "tests/TestSupport/LinkTestSupport.h"

namespace {

using namespace Vexlo::DataModel::Objects;
using TestSupport::CFunctionCommand;
using TestSupport::CManualTimerProvider;

// Records, in order, what a proxy notifies: "begin", "value=<x>", "end".
class CProxyLog {
public:
  // Each listener runs when its event fires, and the value one calls GetValue() on the proxy at
  // that moment. An entry therefore shows what a consumer would read inside the notification, so
  // the proxy must have updated its cache before it notifies.
  explicit CProxyLog(CConstCaptureParamTimerProxy& proxy)
      : m_proxy(proxy),
        m_begin([this] { m_entries.push_back("begin"); }),
        m_value([this] { m_entries.push_back("value=" + std::to_string(m_proxy.GetValue())); }),
        m_end([this] { m_entries.push_back("end"); }) {
    proxy.GetCaptureBeginEvent().AddListener(m_begin);
    proxy.GetValueChangedEvent().AddListener(m_value);
    proxy.GetCaptureEndEvent().AddListener(m_end);
  }
  // The listeners are members of this object, so they are detached before they go. The proxy must
  // still be alive here, which is why a log is declared after the proxy it watches.
  ~CProxyLog() {
    m_proxy.GetCaptureBeginEvent().RemoveListenerAll(&m_begin);
    m_proxy.GetValueChangedEvent().RemoveListenerAll(&m_value);
    m_proxy.GetCaptureEndEvent().RemoveListenerAll(&m_end);
  }
  // The entries since the last call.
  std::vector<std::string> Take() { return std::exchange(m_entries, {}); }

private:
  CConstCaptureParamTimerProxy& m_proxy;
  CFunctionCommand m_begin;
  CFunctionCommand m_value;
  CFunctionCommand m_end;
  std::vector<std::string> m_entries;
};

// Formats as CProxyLog does, so entries compare as exact text: std::to_string writes six decimals,
// and V(0.3) is "value=0.300000".
std::string V(double x) { return "value=" + std::to_string(x); }

using Log = std::vector<std::string>;

// The members' order matters: the proxy is built from the source and the timers, and the log from
// the proxy. Destruction runs in reverse, so the log lets go of the proxy first, and the proxy of
// the source and timers after that.
class TimerProxyTest : public ::testing::Test {
protected:
  CManualTimerProvider timers;
  TestSupport::CRangedParam source{0.0, 1.0, 0.5};
  CCaptureParamTimerProxy proxy{source, &timers};
  CProxyLog log{proxy};
};

TEST_F(TimerProxyTest, RegistersItsTimerAndReadsOnlyItsCache) {
  ASSERT_EQ(timers.GetCount(), 1);
  EXPECT_EQ(timers.GetOnlyPeriod(), 50);
  EXPECT_EQ(proxy.GetValue(), 0.5);
  EXPECT_EQ(&proxy.GetInfo(), &source.GetInfo());

  // No tick follows this write, so the proxy must still answer 0.5 and stay silent even though the
  // source already holds 0.7.
  source.SetValue(0.7);
  EXPECT_EQ(proxy.GetValue(), 0.5);
  EXPECT_TRUE(log.Take().empty());

  // A new period must replace the timer rather than add a second one, hence the count of 1 again.
  proxy.SetRefreshTime(20);
  ASSERT_EQ(timers.GetCount(), 1);
  EXPECT_EQ(timers.GetOnlyPeriod(), 20);
  EXPECT_EQ(proxy.GetRefreshTime(), 20);
}

// The tick reads the source once, so 0.1 and 0.2 are never seen and only the last value, 0.3, is
// notified. That tick also uses up the pending change, which leaves the second one nothing to
// report.
TEST_F(TimerProxyTest, ChangesBetweenTicksCoalesceIntoOneNotification) {
  source.SetValue(0.1);
  source.SetValue(0.2);
  source.SetValue(0.3);
  timers.Tick();
  EXPECT_EQ(log.Take(), Log{V(0.3)});
  timers.Tick();
  EXPECT_TRUE(log.Take().empty());
}

// The source goes 0.5, 0.9, 0.5 between ticks. Without polling, the reported change alone is
// enough for one notification, although the value read equals the cache. With polling, the tick
// finds 0.5 against a cached 0.5 and stays silent. Both cases share one fixture, which works
// because each ends at 0.5 with the log emptied.
TEST_F(TimerProxyTest, ChangeAndBackNotifiesOnlyWithoutPolling) {
  struct Case {
    bool poll;
    size_t notifications;
  };
  for (const Case c : {Case{false, 1}, Case{true, 0}}) {
    SCOPED_TRACE(c.poll);
    proxy.SetPollMode(c.poll);
    source.SetValue(0.9);
    source.SetValue(0.5);
    timers.Tick();
    EXPECT_EQ(log.Take().size(), c.notifications);
    EXPECT_EQ(proxy.GetValue(), 0.5);
  }
}

TEST_F(TimerProxyTest, PollModeReadsWithoutReportedChanges) {
  proxy.SetPollMode(true);
  // A source that does not notify, or whose notification was lost.
  auto& event = static_cast<Vexlo::Core::CEventProvider&>(source.GetValueChangedEvent());
  // Switched off just around the write, so the proxy gets no report of 0.8 and can find it only by
  // reading the source at the tick.
  event.EnableNotifications(false);
  source.SetValue(0.8);
  event.EnableNotifications(true);
  timers.Tick();
  EXPECT_EQ(log.Take(), Log{V(0.8)});
}

// The capture state is sampled at the tick. It was false at the last look and is false again now,
// so neither "begin" nor "end" is due.
TEST_F(TimerProxyTest, GestureWithinOneIntervalIsNotSeen) {
  source.BeginCapture();
  source.EndCapture();
  timers.Tick();
  EXPECT_TRUE(log.Take().empty());
  EXPECT_FALSE(proxy.IsCaptured());
}

// A consumer must see every value of a gesture between its "begin" and its "end". When one tick
// has both to report, "begin" therefore goes before the value and "end" after it.
TEST_F(TimerProxyTest, GestureBeginsBeforeItsFirstValueAndEndsAfterItsLast) {
  source.BeginCapture();
  source.SetValue(0.6);
  // The capture flag is cached like the value: the source is already captured, but the proxy says
  // so only from the next tick.
  EXPECT_FALSE(proxy.IsCaptured());
  timers.Tick();
  EXPECT_EQ(log.Take(), (Log{"begin", V(0.6)}));
  EXPECT_TRUE(proxy.IsCaptured());

  source.SetValue(0.7);
  source.EndCapture();
  timers.Tick();
  EXPECT_EQ(log.Take(), (Log{V(0.7), "end"}));
  EXPECT_FALSE(proxy.IsCaptured());
}

// Ticks during the pause neither refresh the cache nor drop what is pending. The first tick after
// it delivers the gesture's start and the latest value, 0.3, in one go.
TEST_F(TimerProxyTest, PausedProxyAccumulatesThenNotifiesOnce) {
  proxy.Pause(true);
  EXPECT_TRUE(proxy.IsPaused());
  source.BeginCapture();
  for (double x : {0.1, 0.2, 0.3}) {
    source.SetValue(x);
    timers.Tick();
  }
  EXPECT_TRUE(log.Take().empty());
  EXPECT_EQ(proxy.GetValue(), 0.5);

  proxy.Pause(false);
  timers.Tick();
  EXPECT_EQ(log.Take(), (Log{"begin", V(0.3)}));
}

TEST_F(TimerProxyTest, DisabledUpdatesFreezeTheCacheUntilReenabled) {
  proxy.EnableUpdates(false);
  source.SetValue(0.2);
  timers.Tick();
  // An explicit update must be refused too while updates are disabled, not just the timer's. The
  // change to 0.2 stays pending for the first tick after they are enabled again.
  proxy.UpdateValue();
  EXPECT_EQ(proxy.GetValue(), 0.5);
  EXPECT_TRUE(log.Take().empty());

  proxy.EnableUpdates(true);
  timers.Tick();
  EXPECT_EQ(log.Take(), Log{V(0.2)});
}

TEST_F(TimerProxyTest, StartsFromTheSourcesGestureState) {
  CCaptureParam captured;
  captured.BeginCapture();
  // Built in the middle of a gesture, the proxy takes over the captured state at once. The first
  // tick then has no transition to report, and "end" comes without a "begin" before it.
  CConstCaptureParamTimerProxy other(captured, &timers);
  EXPECT_TRUE(other.IsCaptured());
  CProxyLog otherLog(other);
  timers.Tick();
  EXPECT_TRUE(otherLog.Take().empty());
  captured.EndCapture();
  timers.Tick();
  EXPECT_EQ(otherLog.Take(), Log{"end"});
}

// Writing through the proxy needs no tick: source, cache and listeners are all up to date when the
// call returns.
TEST_F(TimerProxyTest, WritesReachTheSourceAndNotifyOnTheCallersThread) {
  proxy.BeginCapture();
  proxy.SetValue(0.25);
  EXPECT_EQ(source.GetValue(), 0.25);
  EXPECT_TRUE(source.IsCaptured());
  EXPECT_EQ(log.Take(), (Log{"begin", V(0.25)}));
  // The source's own notifications of these writes are absorbed.
  timers.Tick();
  EXPECT_TRUE(log.Take().empty());
  proxy.EndCapture();
  EXPECT_FALSE(source.IsCaptured());
  EXPECT_EQ(log.Take(), Log{"end"});
  timers.Tick();
  EXPECT_TRUE(log.Take().empty());
}

TEST_F(TimerProxyTest, WritingTheCachedValueStillSetsTheSourceSilently) {
  int sets = 0;
  CFunctionCommand countSets([&] { ++sets; });
  // This event counts sets, even one that leaves the value as it was. That tells a write that
  // reached the source from one the proxy dropped because its cache already held 0.5.
  source.GetValueSetEvent().AddListener(countSets);
  proxy.SetValue(0.5);
  EXPECT_EQ(sets, 1);
  EXPECT_TRUE(log.Take().empty());
  source.GetValueSetEvent().RemoveListenerAll(&countSets);
}

// The cache still holds 0.5 while the source has moved to 0.9 unseen. Comparing the write with the
// cache alone would suppress the notification, but the source really changes from 0.9 to 0.5. The
// write also settles the pending change, so the tick adds nothing.
TEST_F(TimerProxyTest, WriteWithAPendingChangeNotifiesEvenAtTheCachedValue) {
  source.SetValue(0.9);
  proxy.SetValue(0.5);
  EXPECT_EQ(log.Take(), Log{V(0.5)});
  timers.Tick();
  EXPECT_TRUE(log.Take().empty());
}

// The proxy must never show a value its source does not hold: a source that
// clamps the write gives the proxy the clamped value.
TEST_F(TimerProxyTest, WriteBeyondTheSourcesRangeCachesWhatTheSourceHolds) {
  proxy.SetValue(5.0);
  EXPECT_EQ(source.GetValue(), 1.0);
  EXPECT_EQ(proxy.GetValue(), 1.0);
  EXPECT_EQ(log.Take(), Log{V(1.0)});
  // Clamped to 1.0 again, which the cache already holds, so this second write is silent where the
  // first one notified.
  proxy.SetValue(7.0);
  EXPECT_EQ(proxy.GetValue(), 1.0);
  EXPECT_TRUE(log.Take().empty());
}

TEST(TimerProxyLifetimeTest, DestructionLeavesTheSourceAndTimersClean) {
  CManualTimerProvider timers;
  CCaptureParam source;
  source.GetInfo().SetMaxValue(1.0);
  {
    CConstCaptureParamTimerProxy proxy(source, &timers);
    // Changing the period first means the count of 0 below covers the replacement timer as well as
    // the original one.
    proxy.SetRefreshTime(10);
  }
  EXPECT_EQ(timers.GetCount(), 0);
  // Would reach the destroyed proxy's listeners if any were left.
  source.BeginCapture();
  source.SetValue(0.4);
  source.EndCapture();
  timers.Tick();
}

}  // namespace
