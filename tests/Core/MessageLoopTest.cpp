/*
 * Drives a message loop from its own thread and from others, and checks the order of commands, who
 * destroys them and how timers run. Post queues a command, while Invoke waits for its command and
 * overtakes queued posts; the flag passed along hands ownership to the loop. The tests fix the
 * interleaving with CGate, which holds the loop thread inside a command, and record the order in
 * CTrace. Counters given to CFunctionCommand count destructions, which tells a command that ran
 * from one that was only freed.
 */
#include "Vexlo/System/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport/FunctionCommand.h"
#include "TestSupport/ThreadState.h"
#include "Vexlo/System/Event.h"
#include "Vexlo/System/MessageLoopThread.h"

namespace {

using TestSupport::CFunctionCommand;
using Vexlo::System::CEvent;
using Vexlo::System::CMessageLoop;

constexpr int kPatienceMs = 1000;

// The order in which commands ran, from whichever thread.
class CTrace {
 public:
  void Add(const std::string& step) {
    std::lock_guard<std::mutex> lock(mutex_);
    text_ += step;
  }
  std::string Text() {
    std::lock_guard<std::mutex> lock(mutex_);
    return text_;
  }
  // The command keeps a pointer to this trace, so the trace must outlive it. The tests therefore
  // declare the trace before the loop, whose destructor may still hold queued commands.
  CFunctionCommand* Step(const std::string& step, std::atomic<int>* destroyed = nullptr) {
    return new CFunctionCommand([this, step] { Add(step); }, destroyed);
  }

 private:
  std::mutex mutex_;
  std::string text_;
};

// Keeps the loop thread busy inside a command until released.
class CGate {
 public:
  // beforeLeaving runs on the loop thread after Release, as the last step of the command. An empty
  // one is skipped, since calling an empty std::function throws.
  CFunctionCommand* Command(std::function<void()> beforeLeaving = {}) {
    return new CFunctionCommand([this, beforeLeaving] {
      entered_.Set();
      released_.Wait(-1);
      if (beforeLeaving) beforeLeaving();
    });
  }
  bool WaitEntered() { return entered_.Wait(kPatienceMs); }
  void Release() { released_.Set(); }

 private:
  // Both events stay set once signalled, so it doesn't matter whether the signal or the wait comes
  // first. It also means that a gate holds only once: a second run of its command passes straight
  // through.
  CEvent entered_{false};
  CEvent released_{false};
};

// Polls every millisecond for up to kPatienceMs. The condition is tested before the clock, so one
// that came true during the last sleep still counts.
bool WaitFor(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Returns once everything posted before has run (an Invoke would overtake it).
bool Flush(CMessageLoop& loop) {
  CEvent done(false);
  loop.Post(new CFunctionCommand([&] { done.Set(); }), true);
  return done.Wait(kPatienceMs);
}

TEST(MessageLoopTest, PostBeforeStartRunsAfterStart) {
  CMessageLoop loop;
  CEvent ran(false);
  std::atomic<int> destroyed{0};
  loop.Post(new CFunctionCommand([&] { ran.Set(); }, &destroyed), true);
  EXPECT_TRUE(loop.Start());
  EXPECT_TRUE(ran.Wait(kPatienceMs));
  // The command is destroyed after it has signalled, so the count is checked only once Stop has
  // ended the loop.
  loop.Stop();
  EXPECT_FALSE(loop.IsAlive());
  EXPECT_EQ(destroyed, 1);
}

TEST(MessageLoopTest, InvokeOnLoopThreadRunsAtOnceBeforeQueuedPosts) {
  CTrace trace;
  CMessageLoop loop;
  ASSERT_TRUE(loop.Start());
  bool invokeResult = false;
  // On the loop's own thread Invoke must run its command in place, since waiting for the loop
  // would wait for itself. "invoked " and "after " therefore come before "posted ", although that
  // was queued first.
  loop.Invoke(new CFunctionCommand([&] {
                EXPECT_TRUE(loop.IsInvokerThread());
                loop.Post(trace.Step("posted "), true);
                invokeResult = loop.Invoke(trace.Step("invoked "), true);
                trace.Add("after ");
              }),
              true);
  // The outer Invoke can return before the posted step has run, so the trace is read only after a
  // flush.
  ASSERT_TRUE(Flush(loop));
  EXPECT_TRUE(invokeResult);
  EXPECT_EQ(trace.Text(), "invoked after posted ");
  EXPECT_FALSE(loop.IsInvokerThread());
}

TEST(MessageLoopTest, InvokeFromAnotherThreadOvertakesQueuedPosts) {
  CTrace trace;
  CMessageLoop loop;
  CGate gate;
  ASSERT_TRUE(loop.Start());
  loop.Post(gate.Command(), true);
  ASSERT_TRUE(gate.WaitEntered());
  loop.Post(trace.Step("first "), true);
  loop.Post(trace.Step("second "), true);
  std::atomic<pid_t> invokerTid{0};
  // Needs no atomic, because it is read only after the join.
  bool invoked = false;
  std::thread invoker([&] {
    invokerTid = TestSupport::CurrentTid();
    invoked = loop.Invoke(trace.Step("invoked "), true);
  });
  ASSERT_TRUE(WaitFor([&] { return invokerTid != 0; }));
  // The gate may open only when the invoker is blocked inside Invoke. Opened sooner, the loop
  // could run the two posts before the invoke arrives, and the order would be left to chance.
  ASSERT_TRUE(TestSupport::WaitUntilBlocked(invokerTid));
  gate.Release();
  invoker.join();
  EXPECT_TRUE(invoked);
  ASSERT_TRUE(Flush(loop));
  EXPECT_EQ(trace.Text(), "invoked first second ");
}

TEST(MessageLoopTest, InvokeOnStoppedLoopReturnsWithoutRunning) {
  CTrace trace;
  CMessageLoop loop;
  std::atomic<int> destroyed{0};
  // Only the two refused commands carry the counter: the loop must free them although it doesn't
  // run them.
  EXPECT_FALSE(loop.Invoke(trace.Step("before start ", &destroyed), true));
  ASSERT_TRUE(loop.Start());
  EXPECT_TRUE(loop.Invoke(trace.Step("running "), true));
  loop.Stop();
  EXPECT_FALSE(loop.Invoke(trace.Step("after stop ", &destroyed), true));
  EXPECT_EQ(trace.Text(), "running ");
  EXPECT_EQ(destroyed, 2);
}

TEST(MessageLoopTest, InvokeWaitingWhenLoopStopsReturnsWithoutRunning) {
  CTrace trace;
  CMessageLoop loop;
  CGate gate;
  std::atomic<int> destroyed{0};
  ASSERT_TRUE(loop.Start());
  // The gate stops the loop from its own thread once the invoke waits.
  loop.Post(gate.Command([&] { loop.Stop(); }), true);
  ASSERT_TRUE(gate.WaitEntered());
  std::atomic<pid_t> invokerTid{0};
  // Starts as true, so the false expected below must come from Invoke.
  std::atomic<bool> invoked{true};
  std::thread invoker([&] {
    invokerTid = TestSupport::CurrentTid();
    invoked = loop.Invoke(trace.Step("invoked ", &destroyed), true);
  });
  ASSERT_TRUE(WaitFor([&] { return invokerTid != 0; }));
  ASSERT_TRUE(TestSupport::WaitUntilBlocked(invokerTid));
  loop.Post(trace.Step("posted "), true);
  gate.Release();
  invoker.join();
  EXPECT_FALSE(invoked);
  EXPECT_EQ(destroyed, 1);
  // Stop was called on the loop thread, which can't wait for its own end, so the test polls for
  // it.
  EXPECT_TRUE(WaitFor([&] { return !loop.IsAlive(); }));
  EXPECT_EQ(trace.Text(), "");
  // Posts survive the stop and run after a later start.
  ASSERT_TRUE(loop.Start());
  ASSERT_TRUE(Flush(loop));
  EXPECT_EQ(trace.Text(), "posted ");
}

TEST(MessageLoopTest, StopFromLoopThreadEndsAfterThatCommand) {
  CTrace trace;
  CMessageLoop loop;
  ASSERT_TRUE(loop.Start());
  CGate gate;
  // The gate holds the loop until both commands are queued, so "later " is surely waiting when
  // Stop is called.
  loop.Post(gate.Command(), true);
  ASSERT_TRUE(gate.WaitEntered());
  loop.Post(new CFunctionCommand([&] {
              // Stop returns to the command, which then finishes normally; the trace entry after
              // it proves that.
              loop.Stop();
              trace.Add("stopping ");
            }),
            true);
  loop.Post(trace.Step("later "), true);
  gate.Release();
  ASSERT_TRUE(WaitFor([&] { return !loop.IsAlive(); }));
  EXPECT_EQ(trace.Text(), "stopping ");
  // The command left behind by the stop is still queued and runs in this second session.
  ASSERT_TRUE(loop.Start());
  ASSERT_TRUE(Flush(loop));
  EXPECT_EQ(trace.Text(), "stopping later ");
}

TEST(MessageLoopTest, DestructionDestroysQueuedOwnedCommandsWithoutRunning) {
  std::atomic<int> destroyed{0};
  CTrace trace;
  std::atomic<int> borrowedDestroyed{0};
  auto* borrowed = trace.Step("borrowed ", &borrowedDestroyed);
  {
    CMessageLoop loop;
    // This loop isn't started, so its destructor finds both commands still queued. It frees the
    // one passed with true and leaves the borrowed one to the test.
    loop.Post(trace.Step("owned ", &destroyed), true);
    loop.Post(borrowed, false);
  }
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(borrowedDestroyed, 0);
  delete borrowed;
  EXPECT_EQ(trace.Text(), "");
}

TEST(MessageLoopTest, TimerRunsPeriodicallyOnLoopThreadAndStopsWhenRemoved) {
  CMessageLoop loop;
  ASSERT_TRUE(loop.Start());
  std::atomic<int> runs{0};
  std::atomic<bool> onLoopThread{true};
  CFunctionCommand timer([&] {
    onLoopThread = onLoopThread && loop.IsInvokerThread();
    ++runs;
  });
  const auto started = std::chrono::steady_clock::now();
  // Registering again keeps one timer, with the second period.
  loop.AddTimer(100000, &timer);
  loop.AddTimer(10, &timer);
  ASSERT_TRUE(WaitFor([&] { return runs >= 4; }));
  // Four runs at 10 ms take at least 40 ms only if the first comes a full period after the
  // registration. With the first period of 100000 ms the wait above would have timed out.
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(40));
  EXPECT_TRUE(onLoopThread);
  // The timer is a local that dies before the loop, so it must be removed first and not freed.
  loop.RemoveTimer(&timer, false);
  const int runsAtRemoval = runs;
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // Returns after the loop thread has handled it, so a run that was in progress has ended before
  // the counts are compared.
  loop.Invoke(new CFunctionCommand(), true);
  EXPECT_EQ(runs, runsAtRemoval);
}

TEST(MessageLoopTest, RemoveTimerWithDestroyDestroysEvenUnregisteredCommands) {
  CMessageLoop loop;
  std::atomic<int> destroyed{0};
  // With true the loop takes over the command even if it was not registered. A null command is
  // accepted and changes nothing.
  loop.RemoveTimer(new CFunctionCommand({}, &destroyed), true);
  loop.RemoveTimer(nullptr, true);
  EXPECT_EQ(destroyed, 1);
}

TEST(MessageLoopTest, TimerMayRemoveAndDestroyItselfDuringItsRun) {
  CMessageLoop loop;
  ASSERT_TRUE(loop.Start());
  std::atomic<int> destroyed{0};
  std::atomic<int> runs{0};
  // Declared before it is assigned, so that the lambda can capture it by reference and see the
  // final pointer when it runs.
  CFunctionCommand* timer = nullptr;
  timer = new CFunctionCommand(
      [&] {
        ++runs;
        // This call comes from within the timer's own run, so it must not wait for that run to end
        // as a removal from another thread does.
        loop.RemoveTimer(timer, true);
      },
      &destroyed);
  loop.AddTimer(0, timer);
  ASSERT_TRUE(WaitFor([&] { return destroyed == 1; }));
  loop.Invoke(new CFunctionCommand(), true);
  EXPECT_EQ(runs, 1);
}

TEST(MessageLoopTest, RemovingRunningTimerFromAnotherThreadWaitsForTheRun) {
  CMessageLoop loop;
  ASSERT_TRUE(loop.Start());
  CGate gate;
  std::atomic<bool> runEnded{false};
  std::atomic<bool> destroyedAfterRun{false};
  std::atomic<int> destroyed{0};
  // Notes at its destruction whether the run had ended, which a mere count of destructions
  // couldn't tell.
  class CCheckedTimer : public CFunctionCommand {
   public:
    CCheckedTimer(std::function<void()> run, std::atomic<bool>& ended, std::atomic<bool>& ok,
                  std::atomic<int>& destroyed)
        : CFunctionCommand(std::move(run), &destroyed), ended_(ended), ok_(ok) {}
    ~CCheckedTimer() override { ok_ = bool(ended_); }

   private:
    std::atomic<bool>& ended_;
    std::atomic<bool>& ok_;
  };
  auto* gateRun = gate.Command([&] { runEnded = true; });
  // The timer only borrows gateRun, which therefore has to live until the timer is gone and is
  // deleted at the end of the test.
  auto* timer = new CCheckedTimer([gateRun] { gateRun->Execute(); }, runEnded, destroyedAfterRun,
                                  destroyed);
  loop.AddTimer(0, timer);
  ASSERT_TRUE(gate.WaitEntered());
  std::atomic<pid_t> removerTid{0};
  std::thread remover([&] {
    removerTid = TestSupport::CurrentTid();
    loop.RemoveTimer(timer, true);
  });
  ASSERT_TRUE(WaitFor([&] { return removerTid != 0; }));
  // With the remover blocked inside RemoveTimer and the run still held by the gate, the timer must
  // not have been destroyed yet.
  ASSERT_TRUE(TestSupport::WaitUntilBlocked(removerTid));
  EXPECT_EQ(destroyed, 0);
  gate.Release();
  remover.join();
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(destroyedAfterRun);
  delete gateRun;
}

// Races the loop thread's runs against removals from another thread; run
// under ThreadSanitizer this catches an entry freed under a running call.
TEST(MessageLoopTest, TimersAddedAndRemovedFromAnotherThreadWhileRunning) {
  CMessageLoop loop;
  ASSERT_TRUE(loop.Start());
  std::atomic<int> runs{0};
  std::atomic<int> destroyed{0};
  for (int round = 0; round < 200; ++round) {
    auto* timer = new CFunctionCommand([&] { ++runs; }, &destroyed);
    loop.AddTimer(0, timer);
    // Odd rounds give the loop thread a chance to start a run, while even rounds remove the timer
    // at once, so both orders are tried.
    if (round % 2) std::this_thread::yield();
    loop.RemoveTimer(timer, true);
  }
  loop.Stop();
  // The number of runs depends on scheduling and isn't checked, but each of the 200 timers must
  // have been freed once.
  EXPECT_EQ(destroyed, 200);
}

// Timers added at different moments, of periods that divide each other,
// fall due in one wake-up of the loop thread.
TEST(MessageLoopTest, TimersAddedApartFallDueTogether) {
  CMessageLoop loop;
  ASSERT_TRUE(loop.Start());
  using Clock = std::chrono::steady_clock;
  std::mutex mutex;
  std::vector<Clock::time_point> fast, slow;
  CFunctionCommand fastTimer([&] {
    std::lock_guard<std::mutex> lock(mutex);
    fast.push_back(Clock::now());
  });
  CFunctionCommand slowTimer([&] {
    std::lock_guard<std::mutex> lock(mutex);
    slow.push_back(Clock::now());
  });
  loop.AddTimer(50, &fastTimer);
  // Sets the registrations 7 ms apart. If each timer counted from its own start, slow runs would
  // trail fast ones by about 7 ms; the check below allows less than 3, so the loop has to align
  // them.
  std::this_thread::sleep_for(std::chrono::milliseconds(7));
  loop.AddTimer(100, &slowTimer);
  std::this_thread::sleep_for(std::chrono::milliseconds(650));
  // A slow run that falls between the two removals has lost its partner:
  // only runs well before the fast timer went are compared.
  const Clock::time_point fastRemoved = Clock::now();
  loop.RemoveTimer(&fastTimer, false);
  loop.RemoveTimer(&slowTimer, false);

  std::lock_guard<std::mutex> lock(mutex);
  // About 650 ms have room for some 13 fast and 6 slow runs; the lower minimums allow for a loaded
  // machine.
  ASSERT_GE(fast.size(), 8u);
  ASSERT_GE(slow.size(), 4u);
  for (const Clock::time_point run : slow) {
    if (run > fastRemoved - std::chrono::milliseconds(5)) continue;
    Clock::duration nearest = Clock::duration::max();
    // Takes the distance to the closest fast run on either side, since two timers of one wake-up
    // may run in either order. Subtracting the earlier time from the later keeps it positive.
    for (const Clock::time_point other : fast)
      nearest = std::min(nearest, run > other ? run - other : other - run);
    EXPECT_LT(nearest, std::chrono::milliseconds(3));
  }
}

TEST(MessageLoopTest, TimerSerializerOfLoopServesItsTimersOnLoopThread) {
  CMessageLoop loop;
  ASSERT_TRUE(loop.Start());
  std::atomic<int> runs{0};
  CFunctionCommand timer([&] { ++runs; });
  // The serializer is driven from the loop thread only.
  loop.Invoke(new CFunctionCommand([&] { loop.GetTimerSerializer().AddTimer(10, &timer); }), true);
  ASSERT_TRUE(WaitFor([&] { return runs >= 3; }));
  loop.Invoke(new CFunctionCommand([&] { loop.GetTimerSerializer().RemoveTimer(&timer, false); }),
              true);
  const int runsAtRemoval = runs;
  // Gives the loop thread another round, in which a timer left registered could show itself.
  loop.Invoke(new CFunctionCommand(), true);
  EXPECT_EQ(runs, runsAtRemoval);
}

// A timer that pauses itself stops falling due until the loop's timers
// resume, then runs at its period again; a resume between the look for work
// and the pause, or registering the timer again, leaves it running.
TEST(MessageLoopTest, PausedTimerWaitsForAResume) {
  CMessageLoop loop;
  ASSERT_TRUE(loop.Start());
  std::atomic<int> runs{0};
  std::atomic<bool> pauses{true};
  CFunctionCommand timer([&] {
    // The count is read before the work and handed to PauseTimer, which doesn't pause if a resume
    // has come in between. Without it that resume would be lost and the timer would stay paused
    // with work waiting.
    const uint32_t seen = loop.ResumeCount();
    ++runs;
    if (pauses) loop.PauseTimer(&timer, seen);
  });
  loop.AddTimer(10, &timer);
  ASSERT_TRUE(WaitFor([&] { return runs == 1; }));
  // Six periods without another run show that the pause took hold.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(runs, 1);

  loop.ResumeTimers();
  ASSERT_TRUE(WaitFor([&] { return runs == 2; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(runs, 2);

  // Cleared before the timer is registered again, because that sets it running and its next run
  // must not pause it once more.
  pauses = false;
  loop.AddTimer(10, &timer);
  ASSERT_TRUE(WaitFor([&] { return runs >= 5; }));

  // Resumed after the look: the pause does not take.
  const uint32_t seen = loop.ResumeCount();
  loop.ResumeTimers();
  loop.PauseTimer(&timer, seen);
  const int before = runs;
  // Asks for three more runs, since a single one could have been under way already.
  ASSERT_TRUE(WaitFor([&] { return runs >= before + 3; }));
  loop.RemoveTimer(&timer, false);
}


TEST(MessageLoopThreadTest, SharedLoopLivesWhileAHolderHoldsIt) {
  using Holder = Vexlo::System::CMessageLoopThreadInstance;
  // Held by pointer so that the test can end each holder at a chosen moment.
  auto first = std::make_unique<Holder>();
  auto second = std::make_unique<Holder>();
  // Covers a holder that is destroyed without having acquired the loop.
  Holder idle;
  Vexlo::System::CMessageLoopThread* loop = first->Acquire();
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(second->Acquire(), loop);
  EXPECT_TRUE(loop->IsAlive());
  // One holder remains, so the shared loop must stay alive and usable.
  first.reset();
  std::atomic<bool> ran{false};
  EXPECT_TRUE(loop->Invoke(new CFunctionCommand([&] { ran = true; }), true));
  EXPECT_TRUE(ran);
  // The raw pointer loop is invalid from here on and must not be used again.
  second.reset();
  // The last holder deleted it; the next acquire starts a fresh loop.
  Holder next;
  EXPECT_TRUE(next.Acquire()->Invoke(new CFunctionCommand(), true));
}

}  // namespace
