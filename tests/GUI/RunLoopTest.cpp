// The GUI thread's run loop, its timers and the thread invoker: what keeps
// the GUI alive inside a host that pumps us only from its idle calls.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "TestSupport/GUITestSupport.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"
#include "Vexlo/GUI/X11/X11ThreadInvoker.h"
#include "Vexlo/GUI/X11/X11TimerProvider.h"

using Vexlo::Core::ICommand;
using Vexlo::GUI::CX11RunLoop;
using Vexlo::GUI::CX11ThreadInvoker;
using Vexlo::GUI::CX11TimerProvider;

namespace {

// Counts its runs, and its own destruction when given a second counter; the tests read that one to
// learn whether a command handed over as owned was deleted. Both counters belong to the test and
// must outlive the command.
class CCounter : public ICommand {
public:
  explicit CCounter(std::atomic<int>& count, std::atomic<int>* destroyed = nullptr)
      : m_count(count), m_destroyed(destroyed) {}
  ~CCounter() override {
    if (m_destroyed != nullptr)
      ++*m_destroyed;
  }
  void Execute() override { ++m_count; }

private:
  std::atomic<int>& m_count;
  std::atomic<int>* m_destroyed;
};

// Appends its number to a log shared with the test.
class CLogged : public ICommand {
public:
  CLogged(std::vector<int>& log, int number) : m_log(log), m_number(number) {}
  // The log is a plain vector without a lock, so this has to run on the thread that reads the log,
  // the one pumping the loop.
  void Execute() override { m_log.push_back(m_number); }

private:
  std::vector<int>& m_log;
  int m_number;
};

template <class F>
class CLambda : public ICommand {
public:
  explicit CLambda(F f) : m_f(std::move(f)) {}
  void Execute() override { m_f(); }

private:
  F m_f;
};
// The caller owns the command until it passes it on with a true flag, as to RemoveTimer or Post,
// or deletes it itself.
template <class F>
CLambda<F>* MakeCommand(F f) {
  return new CLambda<F>(std::move(f));
}

}  // namespace

TEST(X11RunLoopTest, TimersFireInNestedLoopsAndReAddingReplacesThePeriod) {
  auto loop = CX11RunLoop::GetCurrent();
  CX11TimerProvider timers(loop);
  std::atomic<int> fast{0}, slow{0};
  CCounter fastTick(fast), slowTick(slow);
  timers.AddTimer(5, &fastTick);
  timers.AddTimer(60000, &slowTick);

  // A nested loop (as a modal run has) inside a timer's own command.
  std::atomic<int> nestedFired{0};
  // Blocks inside its own Execute until the fast timer has ticked three more times: entered at 2,
  // it waits for 5 and stores 3. The limit of 5000 keeps a loop that fires nothing when nested
  // from hanging the test.
  auto* nest = MakeCommand([&] {
    const int before = fast.load();
    loop->RunUntil([&] { return fast.load() >= before + 3; }, 5000);
    nestedFired = fast.load() - before;
  });
  timers.AddTimer(1, nest);
  ASSERT_TRUE(loop->RunUntil([&] { return nestedFired.load() > 0; }, 5000));
  EXPECT_GE(nestedFired.load(), 3);
  timers.RemoveTimer(nest, true);

  // Adding again replaces: one timer, the new period.
  timers.AddTimer(60000, &fastTick);
  timers.AddTimer(5, &slowTick);
  // Read after the periods are swapped and before the loop is pumped again. Had the old period of
  // 5 survived, the fast timer would tick along with the three slow ticks and pass this count.
  const int fastBefore = fast.load();
  ASSERT_TRUE(loop->RunUntil([&] { return slow.load() >= 3; }, 5000));
  EXPECT_EQ(fast.load(), fastBefore);
  EXPECT_TRUE(timers.HasTimer(&fastTick));

  // Unbound, timers are kept but never fire; bound again, they resume.
  timers.SetRunLoop(nullptr);
  const int slowUnbound = slow.load();
  loop->RunOnce(20);
  EXPECT_EQ(slow.load(), slowUnbound);
  timers.SetRunLoop(loop);
  EXPECT_TRUE(loop->RunUntil([&] { return slow.load() > slowUnbound; }, 5000));
}

TEST(X11RunLoopTest, RemoveTimerHonoursDestroyAndAZeroPeriodFiresOnce) {
  auto loop = CX11RunLoop::GetCurrent();
  CX11TimerProvider timers(loop);
  std::atomic<int> count{0}, destroyed{0};
  // This command was never added as a timer, yet the true flag still has it destroyed.
  timers.RemoveTimer(new CCounter(count, &destroyed), true);
  EXPECT_EQ(destroyed.load(), 1);

  CCounter once(count);
  timers.AddTimer(0, &once);
  ASSERT_TRUE(loop->RunUntil([&] { return count.load() == 1; }, 5000));
  // Two further passes give a timer that repeats the chance to raise the count to 2. Having fired,
  // the timer is still listed, and it goes with false because the command lives on the stack.
  loop->RunOnce(10);
  loop->RunOnce(10);
  EXPECT_EQ(count.load(), 1);
  EXPECT_TRUE(timers.HasTimer(&once));
  timers.RemoveTimer(&once, false);

  // A command that removes itself while firing.
  ICommand* self = nullptr;
  // The lambda captures self by reference, so it sees the pointer assigned after the lambda was
  // built; a copy would hold null.
  self = MakeCommand([&] {
    ++count;
    // Stays the last statement: the removal may destroy the closure that is running, and with it
    // the captures.
    timers.RemoveTimer(self, true);
  });
  timers.AddTimer(1, self);
  ASSERT_TRUE(loop->RunUntil([&] { return count.load() == 2; }, 5000));
  loop->RunOnce(10);
  EXPECT_EQ(count.load(), 2);
}

TEST(X11ThreadInvokerTest, WorkerPostsRunInOrderOnTheGUIThread) {
  auto loop = CX11RunLoop::GetCurrent();
  CX11ThreadInvoker invoker(loop);
  std::vector<int> log;
  std::atomic<bool> wrongThread{false};
  const pthread_t gui = pthread_self();
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) {
      EXPECT_TRUE(invoker.Post(new CLogged(log, i), true));
      // The || keeps the flag true once a single command has run on another thread, so a later
      // good run cannot hide it.
      invoker.Post(MakeCommand([&] { wrongThread = wrongThread || !pthread_equal(gui, pthread_self()); }), true);
    }
  });
  // Joined before the loop is pumped, so the posts must queue up without waiting for the GUI
  // thread.
  worker.join();
  ASSERT_TRUE(loop->RunUntil([&] { return log.size() == 100; }, 5000));
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(log[static_cast<size_t>(i)], i);
  EXPECT_FALSE(wrongThread.load());
  EXPECT_TRUE(invoker.IsInvokerThread());
}

TEST(X11ThreadInvokerTest, TheOwnersEndDestroysUnrunOwnedPosts) {
  auto loop = CX11RunLoop::GetCurrent();
  std::atomic<int> ran{0}, destroyed{0};
  {
    CX11ThreadInvoker invoker(loop);
    for (int i = 0; i < 5; ++i)
      ASSERT_TRUE(invoker.Post(new CCounter(ran, &destroyed), true));
  }
  EXPECT_EQ(destroyed.load(), 5);
  // The invoker is gone but the loop lives on; a post left behind in it would run here and raise
  // ran.
  loop->RunOnce(0);
  EXPECT_EQ(ran.load(), 0);

  // Unbinding (the native object went) drops them the same way and refuses
  // new ones, destroying what it was given.
  CX11ThreadInvoker invoker(loop);
  invoker.Post(new CCounter(ran, &destroyed), true);
  invoker.SetRunLoop(nullptr);
  // Five went with the first invoker and this is the sixth; the refused Post and Invoke destroy
  // one each, which makes eight.
  EXPECT_EQ(destroyed.load(), 6);
  EXPECT_FALSE(invoker.Post(new CCounter(ran, &destroyed), true));
  EXPECT_FALSE(invoker.Invoke(new CCounter(ran, &destroyed), true));
  EXPECT_EQ(destroyed.load(), 8);
  loop->RunOnce(0);
  EXPECT_EQ(ran.load(), 0);
}

TEST(X11ThreadInvokerTest, InvokeRunsAtOnceOnItsThreadAndWaitsForThePumpFromAWorker) {
  auto loop = CX11RunLoop::GetCurrent();
  CX11ThreadInvoker invoker(loop);
  std::atomic<int> count{0};
  CCounter counter(count);
  // On the loop's own thread the command has run by the time Invoke returns, with no pumping in
  // between. The flag is false because counter is on the stack.
  EXPECT_TRUE(invoker.Invoke(&counter, false));
  EXPECT_EQ(count.load(), 1);

  std::atomic<bool> answered{false}, answer{false};
  std::thread worker([&] {
    answer = invoker.Invoke(&counter, false);
    answered = true;
  });
  // The loop is pumped before the join: the worker sits in Invoke until this thread runs its
  // command, so joining first would keep the call from being served.
  EXPECT_TRUE(loop->RunUntil([&] { return answered.load(); }, 5000));
  worker.join();
  EXPECT_TRUE(answer.load());
  EXPECT_EQ(count.load(), 2);
}

TEST(X11ThreadInvokerTest, AnUnpumpedInvokeIsWithdrawnAndAnswersFalse) {
  auto loop = CX11RunLoop::GetCurrent();
  CX11ThreadInvoker invoker(loop);
  std::atomic<int> ran{0}, destroyed{0};
  // Starts as true, so that the false expected below can only come from Invoke.
  std::atomic<bool> answer{true};
  // The GUI thread is busy (a host that stopped idling): nobody pumps.
  std::thread worker([&] { answer = invoker.Invoke(new CCounter(ran, &destroyed), true); });
  worker.join();
  EXPECT_FALSE(answer.load());
  EXPECT_EQ(destroyed.load(), 1);
  // The withdrawn call never runs, even when the loop is pumped later.
  loop->RunOnce(0);
  EXPECT_EQ(ran.load(), 0);
}

TEST(X11RunLoopTest, TrackingHoldsSelfPostsButNotWorkerPosts) {
  auto loop = CX11RunLoop::GetCurrent();
  CX11ThreadInvoker invoker(loop);
  std::vector<int> log;
  loop->BeginTracking();
  invoker.Post(new CLogged(log, 1), true);
  std::thread worker([&] { invoker.Post(new CLogged(log, 2), true); });
  worker.join();
  ASSERT_TRUE(loop->RunUntil([&] { return !log.empty(); }, 5000));
  // One more pass, in which the test's own post would run if tracking did not hold it. It was
  // posted first but runs second, after EndTracking, hence the order 2, 1.
  loop->RunOnce(0);
  EXPECT_EQ(log, std::vector<int>{2});
  loop->EndTracking();
  ASSERT_TRUE(loop->RunUntil([&] { return log.size() == 2; }, 5000));
  EXPECT_EQ(log, (std::vector<int>{2, 1}));
}

TEST(X11RunLoopTest, ALoopWhoseThreadEndedRefusesPosts) {
  // The shared pointer keeps the loop object alive after its thread has ended, so the invoker is
  // bound to a loop that nobody will pump.
  std::shared_ptr<CX11RunLoop> other;
  std::thread thread([&] { other = CX11RunLoop::GetCurrent(); });
  thread.join();
  CX11ThreadInvoker invoker(other);
  std::atomic<int> ran{0}, destroyed{0};
  EXPECT_FALSE(invoker.Post(new CCounter(ran, &destroyed), true));
  EXPECT_FALSE(invoker.Invoke(new CCounter(ran, &destroyed), true));
  EXPECT_EQ(destroyed.load(), 2);
}

TEST(X11RunLoopTest, AReadableDescriptorRunsItsCommand) {
  auto loop = CX11RunLoop::GetCurrent();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int reads = 0;
  // Reads one byte a run, which empties the pipe, so the descriptor is not readable again until
  // the next write.
  auto* drain = MakeCommand([&] {
    char byte = 0;
    if (read(fds[0], &byte, 1) == 1)
      ++reads;
  });
  loop->AddDescriptor(fds[0], drain);
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  EXPECT_TRUE(loop->RunUntil([&] { return reads == 1; }, 5000));
  loop->RemoveDescriptor(fds[0]);
  // This byte stays in the pipe: with the descriptor removed, reads must remain 1. The test then
  // deletes drain itself, after the loop has let go of it.
  ASSERT_EQ(write(fds[1], "y", 1), 1);
  loop->RunOnce(10);
  EXPECT_EQ(reads, 1);
  delete drain;
  close(fds[0]);
  close(fds[1]);
}
