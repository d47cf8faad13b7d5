/*
 * Exercises the capture proxies that sit between a source factory and its readers and pass changes
 * on by timer ticks. A change on the source is only noted at first; the next tick on the proxy's
 * side announces it, and the following read fetches a new copy. Writes through the writable proxy
 * go to the source at once and are announced directly on the proxy's own thread, but at a tick
 * when they come from another. A manually ticked timer makes the order of events exact, and one
 * test runs on a real message loop instead.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <thread>

#include "Vexlo/DataModel/CaptureTimerProxy.h"
#include "Vexlo/DataModel/Objects/CurveInfo.h"
#include "Vexlo/DataModel/Objects/StringInfo.h"
#include "Vexlo/System/MessageLoop.h"
#include "tests/CaptureProxies/FactoryTestValues.h"
#include "tests/CaptureProxies/ProxyTestSupport.h"
#include "tests/TestSupport/LinkTestSupport.h"

namespace {

using namespace Vexlo::DataModel;
using Objects::CCurveInfo;
using Objects::CStringInfo;
using Objects::IConstCurveInfo;
using Objects::IConstStringInfo;
using ProxyTest::CEventRecord;
using ProxyTest::Events;

using StringFactory = ProxyTest::CCountingFactory<const char*, IConstStringInfo, CStringInfo>;
using CurveFactory = ProxyTest::CCountingFactory<const Vexlo::Math::IFunction&, IConstCurveInfo, CCurveInfo>;
using StringProxy = TCaptureObjectTimerProxy<const char*, IConstStringInfo>;
using ConstStringProxy = TConstCaptureObjectTimerProxy<const char*, IConstStringInfo>;
using CurveProxy = TCaptureObjectTimerProxy<const Vexlo::Math::IFunction&, IConstCurveInfo>;

// Each test builds its proxy as a local over these two members, so the proxy is gone before the
// timer and the source it points to.
class TimerProxiesTest : public ::testing::Test {
 protected:
  TestSupport::CManualTimerProvider timer;
  StringFactory source{"a"};
};

TEST_F(TimerProxiesTest, ChangesBetweenTicksAreOneNotificationAndOneFetch) {
  ConstStringProxy proxy(&source, &timer);
  CEventRecord events(proxy);
  EXPECT_STREQ(proxy.GetValue(), "a");
  // Two changes fall between ticks, so "b" is never seen by a reader: the tick gives one
  // notification and the next read goes straight from "a" to "c".
  source.SetValue("b");
  source.SetValue("c");
  EXPECT_STREQ(proxy.GetValue(), "a") << "the copy stays until a tick";
  EXPECT_EQ(events.Take(), Events{});

  timer.Tick();
  EXPECT_EQ(events.Take(), Events{"value"});
  // The count is taken after the tick and before the read: the first GetValue makes one copy, the
  // second returns the same pointer without asking the source again.
  const int creates = source.creates;
  const char* text = proxy.GetValue();
  EXPECT_STREQ(text, "c");
  EXPECT_EQ(proxy.GetValue(), text);
  EXPECT_EQ(source.creates, creates + 1);

  timer.Tick();
  EXPECT_EQ(events.Take(), Events{}) << "nothing changed since";
}

TEST_F(TimerProxiesTest, GestureBeginComesBeforeTheValueAndEndAfterIt) {
  ConstStringProxy proxy(&source, &timer);
  CEventRecord events(proxy);
  source.BeginCapture();
  source.SetValue("b");
  // The proxy's flag trails the source: it moves at the tick, together with the "begin" event, so
  // state and events agree for a listener.
  EXPECT_FALSE(proxy.IsCaptured());
  timer.Tick();
  EXPECT_TRUE(proxy.IsCaptured());
  source.SetValue("c");
  source.EndCapture();
  // This tick has both a value and an end to deliver. The value goes first, so a listener still
  // counts "c" as part of the gesture.
  timer.Tick();
  EXPECT_FALSE(proxy.IsCaptured());
  EXPECT_EQ(events.Take(), (Events{"begin", "value", "value", "end"}));

  source.BeginCapture();
  source.EndCapture();
  timer.Tick();
  EXPECT_EQ(events.Take(), Events{}) << "a gesture between two ticks is not seen";
}

TEST_F(TimerProxiesTest, ProxyOfACapturedSourceStartsCaptured) {
  source.BeginCapture();
  ConstStringProxy proxy(&source, &timer);
  CEventRecord events(proxy);
  EXPECT_TRUE(proxy.IsCaptured());
  // The gesture was already running at construction, so the proxy takes over the flag without a
  // "begin". This tick is therefore silent, and the list at the end holds "end" alone.
  timer.Tick();
  source.EndCapture();
  timer.Tick();
  EXPECT_EQ(events.Take(), Events{"end"});
}

TEST_F(TimerProxiesTest, PausedProxyDeliversWhatAccumulatedOnceResumed) {
  ConstStringProxy proxy(&source, &timer);
  CEventRecord events(proxy);
  EXPECT_FALSE(proxy.IsPaused());
  EXPECT_STREQ(proxy.GetValue(), "a");
  proxy.SetPaused(true);
  EXPECT_TRUE(proxy.IsPaused());
  source.BeginCapture();
  source.SetValue("b");
  source.SetValue("c");
  // Ticks during the pause must not use up the pending changes; otherwise the tick after resuming
  // would have nothing to announce.
  timer.Tick();
  timer.Tick();
  EXPECT_EQ(events.Take(), Events{});
  EXPECT_STREQ(proxy.GetValue(), "a");
  EXPECT_FALSE(proxy.IsCaptured());

  proxy.SetPaused(false);
  timer.Tick();
  // Two writes and a begin were held back, yet they collapse to one event of each kind, with the
  // begin first and "c" as the value.
  EXPECT_EQ(events.Take(), (Events{"begin", "value"}));
  EXPECT_STREQ(proxy.GetValue(), "c");
}

TEST_F(TimerProxiesTest, DisabledUpdatesStillCarryGestures) {
  ConstStringProxy proxy(&source, &timer);
  CEventRecord events(proxy);
  EXPECT_STREQ(proxy.GetValue(), "a");
  proxy.EnableUpdates(false);
  source.BeginCapture();
  source.SetValue("b");
  timer.Tick();
  // Only the value is held back while updates are off. It stays pending, so the tick after
  // enabling them announces it without another write.
  EXPECT_EQ(events.Take(), Events{"begin"});
  EXPECT_STREQ(proxy.GetValue(), "a");
  proxy.EnableUpdates(true);
  timer.Tick();
  EXPECT_EQ(events.Take(), Events{"value"});
  EXPECT_STREQ(proxy.GetValue(), "b");
}

TEST_F(TimerProxiesTest, RefreshTimeChangeKeepsOneRegistrationAndDestructionLeavesNone) {
  {
    ConstStringProxy proxy(&source, &timer);
    EXPECT_EQ(proxy.GetRefreshTime(), 50);
    EXPECT_EQ(timer.GetOnlyPeriod(), 50);
    proxy.SetRefreshTime(20);
    proxy.SetRefreshTime(120);
    // Two period changes follow the first registration. A proxy that registered anew without
    // removing the old entry would show three here and be ticked too often.
    EXPECT_EQ(timer.GetCount(), 1);
    EXPECT_EQ(timer.GetOnlyPeriod(), 120);
    EXPECT_EQ(proxy.GetRefreshTime(), 120);
    CEventRecord events(proxy);
    source.SetValue("b");
    timer.Tick();
    EXPECT_EQ(events.Take(), Events{"value"}) << "the new registration ticks the proxy";
  }
  EXPECT_EQ(timer.GetCount(), 0);
  source.SetValue("c");  // no listener of the proxy may be left on the source
  source.BeginCapture();
}

TEST_F(TimerProxiesTest, WritesNotifyAtOnceAndTheNextTickAddsNothing) {
  StringProxy proxy(&source, &timer);
  CEventRecord events(proxy);
  proxy.SetValue("b");
  EXPECT_EQ(source.sets, 1);
  EXPECT_EQ(events.Take(), Events{"value"});
  // The listener's "value" has already come, but no read has happened yet, so an unchanged count
  // proves that the write itself filled the cache.
  const int creates = source.creates;
  const char* text = proxy.GetValue();
  EXPECT_STREQ(text, "b");
  EXPECT_EQ(source.creates, creates) << "the written value is the cached copy";
  timer.Tick();
  EXPECT_EQ(events.Take(), Events{});
  EXPECT_EQ(proxy.GetValue(), text);

  // Writing equal text still notifies, though the cached array is kept, so a pointer obtained
  // earlier from GetValue stays the current one.
  proxy.SetValue("b");
  EXPECT_EQ(proxy.GetValue(), text) << "an equal text keeps the copy";
  EXPECT_EQ(events.Take(), Events{"value"});
}

TEST_F(TimerProxiesTest, WrittenGesturesReachTheSourceAndAreAnnouncedOnce) {
  StringProxy proxy(&source, &timer);
  CEventRecord events(proxy);
  proxy.BeginCapture();
  proxy.BeginCapture();
  // Both calls are forwarded, since the source does its own counting, while listeners hear just
  // the first. The ends below behave alike.
  EXPECT_EQ(source.begins, 2);
  EXPECT_TRUE(source.IsCaptured());
  EXPECT_EQ(events.Take(), Events{"begin"});
  timer.Tick();
  proxy.EndCapture();
  proxy.EndCapture();
  EXPECT_EQ(source.ends, 2);
  timer.Tick();
  EXPECT_EQ(events.Take(), Events{"end"});
}

TEST_F(TimerProxiesTest, ObjectProxyHandsOutItsOwnCopies) {
  CurveFactory curves(FactoryTest::Curve(1.0));
  CurveProxy proxy(&curves, &timer);
  CEventRecord events(proxy);
  const Vexlo::Math::IFunction& first = proxy.GetValue();
  EXPECT_EQ(first.GetValue(0.0), 1.0);
  curves.SetValue(FactoryTest::Curve(2.0));
  // The source already holds 2.0, but the reference handed out earlier must stay the current copy
  // until the tick.
  EXPECT_EQ(&proxy.GetValue(), &first);
  timer.Tick();
  EXPECT_EQ(proxy.GetValue().GetValue(0.0), 2.0);

  FactoryTest::Curve written(3.0);
  proxy.SetValue(written);
  written.Set(4.0);
  EXPECT_EQ(proxy.GetValue().GetValue(0.0), 3.0) << "the cache keeps a copy, not the caller's object";
  timer.Tick();
  // One "value" comes from the tick after the source changed to 2.0 and one from SetValue with
  // 3.0. The last tick adds none, as that write was already announced.
  EXPECT_EQ(events.Take(), (Events{"value", "value"}));
}

// A write from a thread other than the proxy's must never be lost: it goes
// to the source at once, and the proxy, whose cache and gesture state belong
// to its own thread, announces it at its next tick there.
TEST_F(TimerProxiesTest, WriteFromAnotherThreadReachesTheSourceAndIsAnnouncedAtTheNextTick) {
  StringProxy proxy(&source, &timer);
  CEventRecord events(proxy);
  std::thread writer([&] {
    proxy.SetValue("b");
    proxy.BeginCapture();
  });
  // Joining first means the checks below read the counters and the event list after the writer has
  // finished, so an early notification could not be missed.
  writer.join();
  EXPECT_EQ(source.sets, 1);
  EXPECT_EQ(source.begins, 1);
  EXPECT_EQ(events.Take(), Events{}) << "nothing is notified off the proxy's thread";
  EXPECT_FALSE(proxy.IsCaptured());

  timer.Tick();
  // The value was written before the gesture began, yet the tick announces "begin" first: its
  // order is fixed and does not follow the order of the calls.
  EXPECT_EQ(events.Take(), (Events{"begin", "value"}));
  EXPECT_TRUE(proxy.IsCaptured());
  EXPECT_STREQ(proxy.GetValue(), "b");

  std::thread ender([&] { proxy.EndCapture(); });
  ender.join();
  EXPECT_EQ(source.ends, 1);
  timer.Tick();
  EXPECT_EQ(events.Take(), Events{"end"});
  EXPECT_FALSE(proxy.IsCaptured());
}

// With a message loop as the timer service the caller does not wait for the
// loop: the source has the value when SetValue returns, and the loop's next
// tick notifies with the new value.
TEST_F(TimerProxiesTest, WriteFromAnotherThreadIsNotifiedOnTheTimerThread) {
  Vexlo::System::CMessageLoop loop;
  ASSERT_TRUE(loop.Start());
  {
    // Declared before the proxy: its notifications reach them.
    std::promise<std::string> seen;
    std::atomic<bool> onLoop{false};
    std::atomic<bool> once{false};
    StringProxy proxy(&source, &loop);
    CEventRecord events(proxy);
    events.onValue = [&] {
      // A promise accepts one value, and a second set_value would throw, so later notifications
      // return early.
      if (once.exchange(true))
        return;
      onLoop = loop.IsInvokerThread();
      seen.set_value(proxy.GetValue());
    };
    proxy.SetValue("b");
    EXPECT_EQ(source.sets, 1);
    // The loop may have ticked already. That does no harm to the order here, because the promise
    // keeps its value until the future is fetched.
    auto value = seen.get_future();
    ASSERT_EQ(value.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(value.get(), "b");
    EXPECT_TRUE(onLoop);
    // The proxy's events belong to the loop's thread: it ends before the
    // listeners go.
    loop.Stop();
  }
}

}  // namespace
