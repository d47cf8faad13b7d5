/*
 * Checks how timer ticks are combined, held back and delivered, mostly without real time passing.
 * Two hand-driven doubles stand in for the base timer source and the target thread: a test calls
 * Execute or TickAll for a tick, and RunAll for the moment the target gets to its queue. Commands
 * bump counters or append to a trace, and an atomic handed to a command counts its destruction,
 * which is how ownership is checked. The last test uses a real message loop and timer thread
 * instead, and waits on an event rather than sleeping.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <thread>

#include "TestSupport/FunctionCommand.h"
#include "Vexlo/System/Event.h"
#include "Vexlo/System/MessageLoop.h"
#include "Vexlo/System/ThreadInvokerSerializer.h"
#include "Vexlo/System/ThreadedTimer.h"
#include "Vexlo/System/TimerCommandAdapter.h"
#include "Vexlo/System/TimerSerializer.h"
#include "Vexlo/System/TimerWithThreadSynchronization.h"

namespace {

using TestSupport::CFunctionCommand;
using Vexlo::Core::ICommand;
using namespace Vexlo::System;

// A provider driven by hand: the test decides when a registered timer ticks.
class CManualTimerProvider : public ITimerProvider {
 public:
  ~CManualTimerProvider() override = default;
  // Keyed by the command pointer, so adding the same command again overwrites its period instead
  // of making a second entry.
  void AddTimer(int periodMs, ICommand* command) override {
    periods[command] = periodMs;
    ++added;
  }
  // The entry is erased before the delete, so the map does not keep a dangling pointer. Removing
  // an unregistered command erases nothing.
  void RemoveTimer(ICommand* command, bool destroy) override {
    periods.erase(command);
    ++removed;
    if (destroy) delete command;
  }
  // The period of the command's registration, -1 when not registered.
  int PeriodOf(ICommand* command) const {
    auto it = periods.find(command);
    return it == periods.end() ? -1 : it->second;
  }
  void TickAll() {
    // Walks a copy because a command may add or remove timers while it runs, which could
    // invalidate iterators of the live map. A command removed during the round is still called, so
    // an earlier one must not delete it.
    auto registered = periods;
    for (auto& [command, period] : registered) command->Execute();
  }
  std::map<ICommand*, int> periods;
  int added = 0;
  int removed = 0;
};

// An invoker whose thread is the test, running posts only when told.
class CManualInvoker : public IThreadInvoker {
 public:
  ~CManualInvoker() override { DropAll(); }
  // Runs the command before returning and deletes it when owned. A null command is tolerated and
  // still counted.
  bool Invoke(ICommand* command, bool owned) override {
    if (command) command->Execute();
    if (owned) delete command;
    ++invoked;
    return true;
  }
  // Only queues; an owned command then lives until RunAll or DropAll deletes it.
  bool Post(ICommand* command, bool owned) override {
    queue.push_back({command, owned});
    return true;
  }
  bool IsInvokerThread() override { return true; }
  void RunAll() {
    while (!queue.empty()) {
      // The entry is popped before its command runs, so a command that posts more work extends
      // this same run.
      auto [command, owned] = queue.front();
      queue.pop_front();
      command->Execute();
      if (owned) delete command;
    }
  }
  void DropAll() {
    for (auto& [command, owned] : queue)
      if (owned) delete command;
    // Without the clear, the destructor would delete the owned commands a second time after an
    // explicit DropAll.
    queue.clear();
  }
  std::deque<std::pair<ICommand*, bool>> queue;
  int invoked = 0;
};

TEST(TimerSerializerTest, PeriodsRoundUpToTensOfMilliseconds) {
  // Rounds up to the next multiple of ten with a floor of 10: 11 gives 20 and 45 gives 50, while
  // 10 stays and -5 becomes 10.
  const struct {
    int requested, rounded;
  } cases[] = {{-5, 10}, {1, 10}, {5, 10}, {10, 10}, {11, 20}, {45, 50}, {95, 100}};
  for (const auto& c : cases)
    EXPECT_EQ(CTimerSerializer::RoundPeriod(c.requested), c.rounded) << c.requested;
}

TEST(TimerSerializerTest, BaseIsGreatestCommonDivisorOfRoundedPeriods) {
  CManualTimerProvider provider;
  CTimerSerializer serializer(&provider);
  CFunctionCommand a, b;
  serializer.AddTimer(30, &a);
  EXPECT_EQ(provider.PeriodOf(&serializer), 30);
  // 45 is rounded to 50 first, and the greatest common divisor of 30 and 50 is 10, so the single
  // registration moves from 30 to 10.
  serializer.AddTimer(45, &b);
  EXPECT_EQ(serializer.GetBasePeriod(), 10);
  EXPECT_EQ(provider.PeriodOf(&serializer), 10);
  // Only the rounded 50 is left, so a removal has to recompute the base as well.
  serializer.RemoveTimer(&a, false);
  EXPECT_EQ(serializer.GetBasePeriod(), 50);
  EXPECT_EQ(provider.PeriodOf(&serializer), 50);
  // The last one gone: unregistered; a new one registers at its own period.
  serializer.RemoveTimer(&b, false);
  EXPECT_EQ(serializer.GetBasePeriod(), -1);
  EXPECT_EQ(provider.PeriodOf(&serializer), -1);
  serializer.AddTimer(200, &a);
  EXPECT_EQ(provider.PeriodOf(&serializer), 200);
}

TEST(TimerSerializerTest, TicksRunEachTimerAtItsPeriod) {
  CManualTimerProvider provider;
  CTimerSerializer serializer(&provider);
  int fast = 0, slow = 0;
  CFunctionCommand fastTimer([&] { ++fast; }), slowTimer([&] { ++slow; });
  serializer.AddTimer(100, &fastTimer);
  serializer.AddTimer(200, &slowTimer);
  EXPECT_EQ(provider.PeriodOf(&serializer), 100);
  // With a base of 100, four ticks make 400 ms: four runs of the 100 ms timer and two of the 200
  // ms one.
  for (int tick = 0; tick < 4; ++tick) serializer.Execute();
  EXPECT_EQ(fast, 4);
  EXPECT_EQ(slow, 2);
  // After a reset every timer waits its full period again.
  serializer.Execute();
  // The fifth tick left the slow timer halfway through its period. Without the reset the next tick
  // would bring slow to 3; with it, two ticks are needed.
  serializer.ResetCounters();
  serializer.Execute();
  EXPECT_EQ(slow, 2);
  serializer.Execute();
  EXPECT_EQ(slow, 3);
}

TEST(TimerSerializerTest, TimersMayRemoveThemselvesOrOthersDuringATick) {
  CManualTimerProvider provider;
  CTimerSerializer serializer(&provider);
  std::string trace;
  std::atomic<int> destroyed{0};
  CFunctionCommand* self = nullptr;
  CFunctionCommand next([&] { trace += "next "; });
  CFunctionCommand last([&] { trace += "last "; });
  // Allocated with new because it is removed with destroy set while its own Execute is still
  // running. It also removes next before that one's turn, so next must be skipped in this very
  // tick while last still runs.
  self = new CFunctionCommand(
      [&] {
        trace += "self ";
        serializer.RemoveTimer(&next, false);
        serializer.RemoveTimer(self, true);  // last: destroys this lambda
      },
      &destroyed);
  serializer.AddTimer(10, self);
  serializer.AddTimer(10, &next);
  serializer.AddTimer(10, &last);
  serializer.Execute();
  EXPECT_EQ(trace, "self last ");
  EXPECT_EQ(destroyed, 1);
  serializer.Execute();
  EXPECT_EQ(trace, "self last last ");
}

TEST(TimerSerializerTest, EnableMovesRegistrationAndNotifies) {
  CManualTimerProvider first, second;
  CTimerSerializer serializer(&first);
  int notified = 0;
  CFunctionCommand listener([&] { ++notified; });
  serializer.GetEnabledChangedEvent().AddListener(&listener);
  CFunctionCommand timer;
  serializer.AddTimer(20, &timer);
  serializer.Enable(false);
  EXPECT_FALSE(serializer.IsEnabled());
  EXPECT_EQ(first.PeriodOf(&serializer), -1);
  // Cleared so the check below sees only the repeated Enable(false), which changes nothing and
  // must not notify.
  notified = 0;
  serializer.Enable(false);
  EXPECT_EQ(notified, 0);
  // A new provider switches the disabled serializer on again: the registration appears there with
  // the same base of 20, and listeners hear of it once.
  serializer.SetTimerProvider(&second);
  EXPECT_TRUE(serializer.IsEnabled());
  EXPECT_EQ(first.PeriodOf(&serializer), -1);
  EXPECT_EQ(second.PeriodOf(&serializer), 20);
  EXPECT_EQ(notified, 1);
  serializer.GetEnabledChangedEvent().RemoveListenerAll(&listener);
}

TEST(TimerCommandAdapterTest, RunsOncePerTickAndOnlyWhenRequested) {
  CManualTimerProvider provider;
  int runs = 0;
  std::atomic<int> destroyed{0};
  {
    CTimerCommandAdapter adapter(&provider, new CFunctionCommand([&] { ++runs; }, &destroyed),
                                 true);
    ASSERT_EQ(provider.periods.size(), 1u);
    // No refresh time was passed, so this is the default.
    EXPECT_EQ(provider.periods.begin()->second, 50);
    provider.TickAll();
    EXPECT_EQ(runs, 0);
    // Three requests before a tick collapse into one run, and the second tick finds nothing
    // requested, so runs ends at 1.
    adapter.Execute();
    adapter.Execute();
    adapter.Execute();
    provider.TickAll();
    provider.TickAll();
    EXPECT_EQ(runs, 1);
    adapter.SetRefreshTime(20);
    EXPECT_EQ(adapter.GetRefreshTime(), 20);
    ASSERT_EQ(provider.periods.size(), 1u);
    EXPECT_EQ(provider.periods.begin()->second, 20);
    adapter.Execute();
    provider.TickAll();
    EXPECT_EQ(runs, 2);
  }
  // Destroying the adapter takes its timer out of the provider and deletes the command it owns.
  EXPECT_TRUE(provider.periods.empty());
  EXPECT_EQ(destroyed, 1);
}

TEST(ThreadInvokerSerializerTest, PostsRunInBatchesOnTicksOnceStarted) {
  CManualTimerProvider provider;
  CManualInvoker target;
  std::string trace;
  std::atomic<int> destroyed{0};
  CThreadInvokerSerializer serializer(&target, &provider, 50);
  // This command posts another while the batch runs. Both texts appear after a single tick, so the
  // batch also takes in work added along the way.
  serializer.Post(new CFunctionCommand(
                      [&] {
                        trace += "a ";
                        serializer.Post(new CFunctionCommand([&] { trace += "posted-in-batch "; }),
                                        true);
                      },
                      &destroyed),
                  true);
  // Before StartRefresh the post stays queued, whether Execute is called directly or the provider
  // ticks.
  serializer.Execute();
  provider.TickAll();
  EXPECT_EQ(trace, "");
  serializer.StartRefresh();
  EXPECT_EQ(provider.PeriodOf(&serializer), 50);
  provider.TickAll();
  EXPECT_EQ(trace, "a posted-in-batch ");
  EXPECT_EQ(destroyed, 1);
  serializer.SetRefreshTime(20);
  EXPECT_EQ(provider.PeriodOf(&serializer), 20);
  serializer.StopRefresh();
  EXPECT_EQ(provider.PeriodOf(&serializer), -1);
  // Invoke goes straight to the target; queued posts die with the serializer.
  EXPECT_TRUE(serializer.Invoke(new CFunctionCommand([&] { trace += "invoked "; }), true));
  EXPECT_EQ(target.invoked, 1);
  serializer.Post(new CFunctionCommand([&] { trace += "never "; }, &destroyed), true);
  // Destroys the owned post without running it, which takes destroyed from 1 to 2.
  serializer.ClearQueue();
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(trace, "a posted-in-batch invoked ");
}

TEST(ThreadInvokerSerializerTest, WithoutTargetInvokeFailsAndIsNotOnInvokerThread) {
  CManualTimerProvider provider;
  std::atomic<int> destroyed{0};
  CThreadInvokerSerializer serializer(nullptr, &provider, 50);
  EXPECT_FALSE(serializer.IsInvokerThread());
  // A failed Invoke still destroys an owned command, so the caller must not delete it after
  // getting false.
  EXPECT_FALSE(serializer.Invoke(new CFunctionCommand({}, &destroyed), true));
  EXPECT_EQ(destroyed, 1);
}

class TimerWithThreadSynchronizationTest : public ::testing::Test {
 protected:
  // The command registered at the base, which posts to the target instead of running the timer
  // itself. Taking the first key is enough while there is one registration.
  ICommand* Adapter() { return base.periods.empty() ? nullptr : base.periods.begin()->first; }

  CManualTimerProvider base;
  CManualInvoker target;
  int runs = 0;
  CFunctionCommand timer{[this] { ++runs; }};
};

TEST_F(TimerWithThreadSynchronizationTest, BusyTargetGetsOneDeliveryPerSeventeenTicks) {
  CTimerWithThreadSynchronization sync(&base, &target);
  sync.AddTimer(10, &timer);
  ICommand* adapter = Adapter();
  ASSERT_NE(adapter, nullptr);
  EXPECT_EQ(base.PeriodOf(adapter), 10);
  // The first tick posts a delivery. While it waits in the queue, the next 16 ticks post nothing
  // and the 17th posts a second one, so a busy target is not flooded.
  adapter->Execute();
  EXPECT_EQ(target.queue.size(), 1u);
  for (int tick = 0; tick < 16; ++tick) adapter->Execute();
  EXPECT_EQ(target.queue.size(), 1u);
  adapter->Execute();
  EXPECT_EQ(target.queue.size(), 2u);
  target.RunAll();
  EXPECT_EQ(runs, 2);
  // Delivered: the next tick posts at once.
  adapter->Execute();
  EXPECT_EQ(target.queue.size(), 1u);
  target.RunAll();
  EXPECT_EQ(runs, 3);
  // Registering again changes the period of the one registration.
  sync.AddTimer(30, &timer);
  EXPECT_EQ(base.periods.size(), 1u);
  EXPECT_EQ(base.PeriodOf(adapter), 30);
}

TEST_F(TimerWithThreadSynchronizationTest, DeliveriesAfterRemovalOrDestructionRunNothing) {
  std::atomic<int> destroyed{0};
  {
    CTimerWithThreadSynchronization sync(&base, &target);
    auto* owned = new CFunctionCommand([&] { ++runs; }, &destroyed);
    sync.AddTimer(10, owned);
    Adapter()->Execute();
    // The command is destroyed at once although a delivery for it is still queued; running that
    // delivery must not reach it.
    sync.RemoveTimer(owned, true);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(base.periods.empty());
    target.RunAll();
    EXPECT_EQ(runs, 0);

    sync.AddTimer(10, &timer);
    // This delivery is still queued when sync goes out of scope, so it must be able to run without
    // sync.
    Adapter()->Execute();
    base.periods.clear();  // the base provider's thread has ended
  }
  target.RunAll();
  EXPECT_EQ(runs, 0);
}

TEST(ThreadedTimerTest, TicksOnItsOwnThreadAndRunsCommandsOnTarget) {
  CMessageLoop target;
  ASSERT_TRUE(target.Start());
  CThreadedTimer threaded(&target, true);
  EXPECT_TRUE(threaded.IsEnabled());
  std::atomic<int> runs{0};
  std::atomic<bool> onTarget{true};
  CEvent ranThrice(false);
  // Runs on another thread than the test, hence the atomics. Once a run happens off the target,
  // onTarget stays false.
  CFunctionCommand timer([&] {
    onTarget = onTarget && target.IsInvokerThread();
    if (++runs == 3) ranThrice.Set();
  });
  target.Invoke(new CFunctionCommand([&] { threaded.AddTimer(5, &timer); }), true);
  EXPECT_TRUE(ranThrice.Wait(1000));
  EXPECT_TRUE(onTarget);

  int notified = 0;
  CFunctionCommand listener([&] { ++notified; });
  threaded.GetEnabledChangedEvent().AddListener(&listener);
  threaded.Enable(false);
  EXPECT_FALSE(threaded.IsEnabled());
  EXPECT_EQ(notified, 1);
  threaded.Enable(true);
  EXPECT_EQ(notified, 2);
  threaded.GetEnabledChangedEvent().RemoveListenerAll(&listener);
  // The command is destroyed before threaded, being declared after it, so it has to be taken off
  // first. That happens before Stop because the removal itself runs on the loop.
  target.Invoke(new CFunctionCommand([&] { threaded.RemoveTimer(&timer, false); }), true);
  target.Stop();
}

}  // namespace
