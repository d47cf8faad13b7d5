/*
 * Drives the multi-thread proxies with a source object changed on one message-loop thread and a
 * proxy that updates on another. A change made through OnSource makes the proxy post to
 * CCountingInvoker, which counts the post and passes it to the consumer's loop; an event record
 * then shows what was notified. Tests call Settle before they look at results, or hold the
 * consumer first and let the backlog run with Open.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "Vexlo/DataModel/MultiThreadProxies.h"
#include "Vexlo/DataModel/Objects/CaptureCurve.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/DataModel/Objects/CaptureString.h"
#include "Vexlo/System/Event.h"
#include "Vexlo/System/MessageLoop.h"
#include "tests/CaptureProxies/FactoryTestValues.h"
#include "tests/CaptureProxies/ProxyTestSupport.h"
#include "tests/TestSupport/FunctionCommand.h"
#include "tests/TestSupport/LinkTestSupport.h"

namespace {

using namespace Vexlo::DataModel;
using ProxyTest::CEventRecord;
using ProxyTest::Events;
using Vexlo::System::CMessageLoop;

// Runs on the consumer's loop and counts what the proxies post to it.
class CCountingInvoker : public Vexlo::System::IThreadInvoker {
 public:
  explicit CCountingInvoker(CMessageLoop& loop) : m_loop(loop) {}
  bool Invoke(Vexlo::Core::ICommand* command, bool owned) override { return m_loop.Invoke(command, owned); }
  bool Post(Vexlo::Core::ICommand* command, bool owned) override {
    // Counted on the thread that posts, while the test thread reads the number, hence the atomic.
    ++posts;
    return m_loop.Post(command, owned);
  }
  bool IsInvokerThread() override { return m_loop.IsInvokerThread(); }
  std::atomic<int> posts{0};

 private:
  CMessageLoop& m_loop;
};

// Source and consumer on two real message-loop threads. The consumer can be
// held at a gate, so that several source changes pile up before it runs.
class MultiThreadProxyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sourceLoop.Start());
    ASSERT_TRUE(consumerLoop.Start());
  }
  void TearDown() override {
    // Runs what is still queued before the loops stop. A consumer still held at the gate would
    // block here, so each HoldConsumer needs its Open before the test ends.
    Settle();
    consumerLoop.Stop();
    sourceLoop.Stop();
  }

  static void RunOn(CMessageLoop& loop, std::function<void()> f) {
    // The command lives on this stack frame and is passed as not owned, so the helper relies on
    // Invoke coming back after the function has run. That also lets callers capture their locals
    // by reference.
    TestSupport::CFunctionCommand command(std::move(f));
    loop.Invoke(&command, false);
  }
  void OnSource(std::function<void()> f) { RunOn(sourceLoop, std::move(f)); }
  void OnConsumer(std::function<void()> f) { RunOn(consumerLoop, std::move(f)); }
  // Waits until everything posted to the loop so far has run.
  static void Drain(CMessageLoop& loop) {
    Vexlo::System::CEvent done(false);
    loop.Post(new TestSupport::CFunctionCommand([&] { done.Set(); }), true);
    done.Wait(-1);
  }
  void Settle() {
    // The source goes first because its commands may post to the consumer; the second drain then
    // covers those posts too. Posts from the consumer back to the source are not waited for.
    Drain(sourceLoop);
    Drain(consumerLoop);
  }
  // The consumer runs nothing posted after this until Open.
  void HoldConsumer() {
    gate = std::make_unique<Vexlo::System::CEvent>(false);
    // The posted command borrows the event through a raw pointer, so the gate must not be replaced
    // until that command has returned. Open ensures this by settling after it sets the gate.
    auto* held = gate.get();
    // Goes straight to the loop and not through the counting invoker, so holding the consumer does
    // not add to posts.
    consumerLoop.Post(new TestSupport::CFunctionCommand([held] { held->Wait(-1); }), true);
  }
  void Open() {
    gate->Set();
    Settle();
  }

  // The loops are declared before the invoker that refers to one of them, and are therefore
  // destroyed after it.
  CMessageLoop sourceLoop;
  CMessageLoop consumerLoop;
  CCountingInvoker consumer{consumerLoop};
  std::unique_ptr<Vexlo::System::CEvent> gate;
};

TEST_F(MultiThreadProxyTest, ChangeAndUndoBetweenUpdatesNotifiesNothing) {
  TestSupport::CRangedParam param(0.0, 1.0);
  OnSource([&] { param.SetValue(0.25); });
  CParamMTProxy proxy(&param, &consumer, &sourceLoop);
  EXPECT_EQ(proxy.GetValue(), 0.25);
  CEventRecord events(proxy);

  HoldConsumer();
  // Two real changes, 0.25 to 0.75 and back, reach the proxy while the consumer is held. They cost
  // one post, and by the time it runs the value equals the cached 0.25, so no event is due.
  OnSource([&] {
    param.SetValue(0.75);
    param.SetValue(0.25);
  });
  Open();
  EXPECT_EQ(events.Take(), Events{});
  EXPECT_EQ(proxy.GetValue(), 0.25);

  OnSource([&] { param.SetValue(0.25); });
  Settle();
  // The one post is from the held round above; writing 0.25 over 0.25 added none.
  EXPECT_EQ(consumer.posts, 1) << "an unchanged value posts nothing";
}

TEST_F(MultiThreadProxyTest, ChangesWhileTheConsumerIsBusyArePostedOnceAndNotifiedOnce) {
  Objects::CCaptureString text;
  Objects::CCaptureCurve curve;
  CStringMTProxy textProxy(&text, &consumer, &sourceLoop);
  CCurveMTProxy curveProxy(&curve, &consumer, &sourceLoop);
  CEventRecord textEvents(textProxy);
  CEventRecord curveEvents(curveProxy);
  std::atomic<int> onConsumerThread{0};
  // Adds 1 for a notification on the consumer's thread and 0 for one elsewhere, so the later
  // expectation of 1 checks the thread as well as the number.
  textEvents.onValue = [&] { onConsumerThread += consumerLoop.IsInvokerThread(); };

  HoldConsumer();
  OnSource([&] {
    for (const char* each : {"a", "b", "c"})
      text.SetValue(each);
    for (double each : {1.0, 2.0, 3.0})
      curve.SetValue(FactoryTest::Curve(each));
  });
  Open();
  // Six changes, three per source, shrink to one post for each proxy, and each proxy ends at the
  // last value.
  EXPECT_EQ(consumer.posts, 2);
  EXPECT_EQ(textEvents.Take(), Events{"value"});
  EXPECT_EQ(curveEvents.Take(), Events{"value"});
  EXPECT_EQ(onConsumerThread, 1);
  OnConsumer([&] {
    EXPECT_STREQ(textProxy.GetValue(), "c");
    EXPECT_EQ(curveProxy.GetValue().GetValue(0.0), 3.0);
  });
}

TEST_F(MultiThreadProxyTest, GestureStateCrossesAsItStandsWhenTheConsumerRuns) {
  TestSupport::CRangedParam param(0.0, 1.0);
  CConstParamMTProxy proxy(&param, &consumer, &sourceLoop);
  CEventRecord events(proxy);

  HoldConsumer();
  OnSource([&] {
    param.BeginCapture();
    param.EndCapture();
  });
  Open();
  // Begin and end cancel out while the consumer is held: it finds the source not captured, as
  // before. With a Settle after each step, as below, both events appear.
  EXPECT_EQ(events.Take(), Events{});

  OnSource([&] { param.BeginCapture(); });
  Settle();
  EXPECT_TRUE(proxy.IsCaptured());
  OnSource([&] { param.EndCapture(); });
  Settle();
  EXPECT_FALSE(proxy.IsCaptured());
  EXPECT_EQ(events.Take(), (Events{"begin", "end"}));
}

// The object proxies keep gestures as the value proxies do: the source's
// state at construction, its later gestures, and the proxy's own, each
// notified once on the consumer's side.
TEST_F(MultiThreadProxyTest, ObjectProxyFollowsGesturesOfBothSides) {
  Objects::CCaptureCurve curve;
  OnSource([&] { curve.BeginCapture(); });
  CCurveMTProxy proxy(&curve, &consumer, &sourceLoop);
  EXPECT_TRUE(proxy.IsCaptured());
  // The record starts after construction, so the gesture the proxy took over from the source shows
  // in IsCaptured and not as an event.
  CEventRecord events(proxy);

  OnSource([&] { curve.EndCapture(); });
  Settle();
  EXPECT_FALSE(proxy.IsCaptured());
  EXPECT_EQ(events.Take(), Events{"end"});

  OnConsumer([&] {
    proxy.BeginCapture();
    // Checked inside the same consumer call: the proxy's begin must have reached the source, and
    // been notified here, before BeginCapture returns.
    EXPECT_TRUE(curve.IsCaptured());
    EXPECT_EQ(events.Take(), Events{"begin"});
  });
  Settle();
  EXPECT_EQ(events.Take(), Events{}) << "the source's own begin is not notified again";
  OnConsumer([&] { proxy.EndCapture(); });
  Settle();
  EXPECT_FALSE(curve.IsCaptured());
  EXPECT_FALSE(proxy.IsCaptured());
  EXPECT_EQ(events.Take(), Events{"end"});
}

TEST_F(MultiThreadProxyTest, WithoutAConsumerInvokerReadersCatchUpOnTheirOwnThread) {
  Objects::CCaptureString text;
  OnSource([&] { text.SetValue("a"); });
  // With a null invoker there is nowhere to post. The proxy catches up inside its getters, and the
  // events fire there on the reading thread.
  CConstStringMTProxy proxy(&text, nullptr, &sourceLoop);
  CEventRecord events(proxy);
  OnSource([&] {
    text.SetValue("b");
    text.BeginCapture();
  });
  Settle();
  EXPECT_EQ(events.Take(), Events{});
  EXPECT_STREQ(proxy.GetValue(), "b");
  // Each getter catches up on its own part: GetValue reports the new text but not the pending
  // gesture, which IsCaptured brings out afterwards. A second GetValue repeats nothing.
  EXPECT_EQ(events.Take(), Events{"value"});
  EXPECT_STREQ(proxy.GetValue(), "b");
  EXPECT_TRUE(proxy.IsCaptured());
  EXPECT_EQ(events.Take(), Events{"begin"});
  EXPECT_EQ(consumer.posts, 0);
}

TEST_F(MultiThreadProxyTest, DisabledUpdatesKeepTheOldValueUntilAnExplicitUpdate) {
  Objects::CCaptureCurve curve;
  CConstCurveMTProxy proxy(&curve, &consumer, &sourceLoop);
  CEventRecord events(proxy);
  proxy.EnableUpdates(false);
  OnSource([&] { curve.SetValue(FactoryTest::Curve(5.0)); });
  Settle();
  EXPECT_EQ(events.Take(), Events{});
  proxy.EnableUpdates(true);
  OnConsumer([&] {
    // Enabling updates again does not fetch the change missed in between; the proxy stays stale
    // until UpdateValue is called.
    EXPECT_NE(proxy.GetValue().GetValue(0.0), 5.0);
    proxy.UpdateValue();
    EXPECT_EQ(proxy.GetValue().GetValue(0.0), 5.0);
  });
  EXPECT_EQ(events.Take(), Events{"value"});
}

TEST_F(MultiThreadProxyTest, WritesRunOnTheSourceThreadAndFollowWhatTheSourceKeeps) {
  TestSupport::CRangedParam param(0.0, 1.0);
  CParamMTProxy proxy(&param, &consumer, &sourceLoop);
  CEventRecord events(proxy);
  std::atomic<bool> setOnSource{false};
  TestSupport::CFunctionCommand watch([&] { setOnSource = sourceLoop.IsInvokerThread(); });
  OnSource([&] { param.GetValueChangedEvent().AddListener(watch); });

  OnConsumer([&] {
    proxy.SetValue(0.5);
    EXPECT_EQ(proxy.GetValue(), 0.5);
    // A repeated write of the cached value must stay silent, which is why a single event is
    // expected for the two calls.
    proxy.SetValue(0.5);
  });
  EXPECT_TRUE(setOnSource);
  EXPECT_EQ(events.Take(), Events{"value"});

  // The parameter clamps to its range: the proxy must end with what the
  // source holds, not with what was asked for.
  OnConsumer([&] { proxy.SetValue(7.0); });
  Settle();
  EXPECT_EQ(param.GetValue(), 1.0);
  EXPECT_EQ(proxy.GetValue(), 1.0);
  // The write of 7.0 ends at 1.0 on both sides, with two value events on the way.
  EXPECT_EQ(events.Take(), (Events{"value", "value"}));

  OnConsumer([&] {
    proxy.BeginCapture();
    proxy.BeginCapture();
    proxy.EndCapture();
    proxy.EndCapture();
  });
  Settle();
  EXPECT_EQ(events.Take(), (Events{"begin", "end"}));
  // The listener is a local declared after the parameter and so dies first; it has to leave the
  // event before that.
  OnSource([&] { param.GetValueChangedEvent().RemoveListenerAll(&watch); });
}

TEST_F(MultiThreadProxyTest, WrittenObjectIsCachedAtOnceAndNotifiedByTheUpdate) {
  Objects::CCaptureCurve curve;
  CCurveMTProxy proxy(&curve, &consumer, &sourceLoop);
  CEventRecord events(proxy);
  OnConsumer([&] {
    FactoryTest::Curve written(2.0);
    proxy.SetValue(written);
    // Changing the caller's curve after the write must show in neither proxy nor source, so both
    // stay at 2.0: the object was copied, not referenced.
    written.Set(9.0);
    EXPECT_EQ(proxy.GetValue().GetValue(0.0), 2.0);
    // Unlike the parameter proxy, which has notified by the time the write is done, the object
    // proxy shows the new value at once but leaves the event to the posted update.
    EXPECT_EQ(events.Take(), Events{});
  });
  Settle();
  EXPECT_EQ(events.Take(), Events{"value"});
  EXPECT_EQ(curve.GetValue().GetValue(0.0), 2.0);
}

// The consumer's invoker cannot withdraw what was posted to it: posts that
// run after the proxy has gone must not reach it.
TEST_F(MultiThreadProxyTest, PostsQueuedWhenTheProxyGoesDoNotReachIt) {
  Objects::CCaptureString text;
  Objects::CCaptureCurve curve;
  HoldConsumer();
  {
    CStringMTProxy textProxy(&text, &consumer, &sourceLoop);
    CCurveMTProxy curveProxy(&curve, &consumer, &sourceLoop);
    OnSource([&] {
      text.SetValue("queued");
      text.BeginCapture();
      curve.SetValue(FactoryTest::Curve(1.0));
    });
    // One post each for the text's value, the text's gesture and the curve's value: values and
    // gestures are posted separately.
    EXPECT_EQ(consumer.posts, 3);
  }
  // The three posts run now, after both proxies were destroyed at the end of the block. Getting
  // through this call is the whole check.
  Open();
}

// A change that lands while the consumer applies the previous one must not
// be taken for "no change": once things settle the proxy equals the source.
TEST_F(MultiThreadProxyTest, ConsumerEndsEqualToTheSourceUnderRacingChanges) {
  Objects::CCaptureString text;
  TestSupport::CRangedParam param(0.0, 1.0);
  CStringMTProxy textProxy(&text, &consumer, &sourceLoop);
  CParamMTProxy paramProxy(&param, &consumer, &sourceLoop);
  for (int round = 0; round < 20; ++round) {
    OnSource([&] {
      for (int i = 0; i < 200; ++i) {
        text.SetValue(i % 2 == 0 ? "x" : "y");
        param.SetValue(i % 2 == 0 ? 0.0 : 1.0);
      }
      // The inner loop ends on "y" and 1.0. Even rounds thus finish with one more change, odd
      // rounds with a write that changes nothing, so both endings are raced against the consumer.
      text.SetValue(round % 2 == 0 ? "x" : "y");
      param.SetValue(round % 2 == 0 ? 0.0 : 1.0);
    });
    Settle();
    // After Settle the source thread is idle, so its values can be read from here and compared
    // directly.
    OnConsumer([&] {
      EXPECT_STREQ(textProxy.GetValue(), text.GetValue());
      EXPECT_EQ(paramProxy.GetValue(), param.GetValue());
    });
  }
}

}  // namespace
