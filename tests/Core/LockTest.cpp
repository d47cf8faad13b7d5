/*
 * Checks the locks and events by what a second thread can or can't do with them. Lock tests probe
 * a section from a helper thread, because its owner may take it again and so can't see that it is
 * held. Event tests use a zero timeout to read the state without blocking, and real waits to check
 * wake-up and expiry. Upper time limits are wide so that a loaded machine passes, while lower ones
 * catch a wait that ends early.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "Vexlo/Core/AutoLock.h"
#include "Vexlo/System/CriticalSection.h"
#include "Vexlo/System/Event.h"
#include "Vexlo/System/LockableBool.h"
#include "Vexlo/System/WaitDeadline.h"
#include "Vexlo/System/WaitableEvent.h"

using namespace Vexlo;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Generous bound for "returns at once" / "wakes promptly" on a loaded CI box.
constexpr auto kPrompt = 5s;

// Gives the section back at once on success, so the probe leaves it as it was. std::launch::async
// forces a separate thread; a deferred task would run on the caller, which may own the section and
// would then succeed.
bool TryLockFromOtherThread(System::CCriticalSection& section) {
  auto attempt = std::async(std::launch::async, [&section] {
    const bool taken = section.TryLock();
    if (taken) section.Unlock();
    return taken;
  });
  EXPECT_EQ(std::future_status::ready, attempt.wait_for(kPrompt));
  return attempt.get();
}

// Holds a section on its own thread until released.
class HolderThread {
 public:
  // Returns only once the new thread owns the section, so a test can count on it being held from
  // the next statement on.
  explicit HolderThread(System::CCriticalSection& section)
      : thread_([this, &section] {
          section.Lock();
          held_.set_value();
          release_.get_future().wait();
          section.Unlock();
        }) {
    held_.get_future().wait();
  }
  ~HolderThread() {
    // The release must come before the join, or the thread would wait on release_ and the join on
    // the thread. After the join the section is free again.
    release_.set_value();
    thread_.join();
  }

 private:
  std::promise<void> held_;
  std::promise<void> release_;
  // Declared last, so both promises exist before the thread that uses them starts.
  std::thread thread_;
};

// Rounds down to whole milliseconds: 149.9 ms reads as 149.
long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start)
      .count();
}

}  // namespace

TEST(CriticalSection, RecursiveLockIsFreeForOthersOnlyAfterEveryUnlock) {
  System::CCriticalSection section;
  section.Lock();
  section.Lock();
  EXPECT_TRUE(section.TryLock());  // the owner may take it again
  EXPECT_FALSE(TryLockFromOtherThread(section));
  // Three locks are held by now, two from Lock and one from TryLock, so two unlocks still leave
  // the section closed to others.
  section.Unlock();
  section.Unlock();
  EXPECT_FALSE(TryLockFromOtherThread(section));
  section.Unlock();
  EXPECT_TRUE(TryLockFromOtherThread(section));
}

TEST(CriticalSection, TryLockFailsAtOnceWhileAnotherThreadHoldsIt) {
  System::CCriticalSection section;
  {
    HolderThread holder(section);
    const auto start = Clock::now();
    // The holder lets go only at the end of this block, so a TryLock that waited would hang here.
    EXPECT_FALSE(section.TryLock());
    EXPECT_LT(MillisecondsSince(start), 1000);
  }
  ASSERT_TRUE(section.TryLock());
  section.Unlock();
}

TEST(CriticalSection, LockableBoolKeepsItsFlagBesideTheLock) {
  System::CLockableBool processing(true);
  EXPECT_TRUE(processing.value);
  {
    // The lockable flag binds to the section parameter, so it can be used where a section is
    // expected.
    HolderThread holder(processing);
    EXPECT_FALSE(processing.TryLock());
  }
  Core::CAutoLock guard(processing);
  processing.value = false;
  EXPECT_FALSE(processing.value);
}

TEST(AutoLock, HoldsTheLockForItsScopeOnly) {
  System::CCriticalSection section;
  {
    Core::CAutoLock guard(section);
    EXPECT_FALSE(TryLockFromOtherThread(section));
  }
  EXPECT_TRUE(TryLockFromOtherThread(section));
}

TEST(AutoLock, SerialisesConcurrentUpdates) {
  System::CCriticalSection section;
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        Core::CAutoLock guard(section);
        // A second guard on the same thread would deadlock on a lock that isn't recursive.
        Core::CAutoLock nested(section);
        ++counter;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // 4 threads times 20000 rounds; a lost update would leave the sum short.
  EXPECT_EQ(80000, counter);
}

TEST(WaitDeadline, AddsMillisecondsWithCarry) {
  struct Case {
    time_t seconds;
    long nanos;
    int ms;
    time_t expectedSeconds;
    long expectedNanos;
  };
  // Nanoseconds must stay below 1000000000. In the first row 1500 ms is 1 s and 500000000 ns;
  // 700000000 + 500000000 = 1200000000 carries another second, which gives 102 s and 200000000 ns.
  // The second row hits the limit exactly and must carry to 0.
  const Case cases[] = {
      {100, 700000000, 1500, 102, 200000000},
      {100, 700000000, 300, 101, 0},
      {100, 999999999, 1, 101, 999999},
      {100, 1, 999, 100, 999000001},
      {100, 250000000, 0, 100, 250000000},
      {0, 0, 60000, 60, 0},
  };
  for (const Case& c : cases) {
    const timespec deadline = System::WaitDeadline::After({c.seconds, c.nanos}, c.ms);
    EXPECT_EQ(c.expectedSeconds, deadline.tv_sec) << c.nanos << " + " << c.ms;
    EXPECT_EQ(c.expectedNanos, deadline.tv_nsec) << c.nanos << " + " << c.ms;
  }
}

TEST(Event, StaysSetForEveryWaitUntilReset) {
  System::CEvent event(false);
  EXPECT_FALSE(event.Wait(0));
  EXPECT_TRUE(event.Set());
  EXPECT_TRUE(event.Wait(0));
  // A wait of -1 has no time limit; it returns here because the event is still set.
  EXPECT_TRUE(event.Wait(-1));
  EXPECT_TRUE(event.Wait(10));
  EXPECT_TRUE(event.Reset());
  EXPECT_FALSE(event.Wait(0));

  System::CEvent initiallySet(true);
  EXPECT_TRUE(initiallySet.Wait(0));
  EXPECT_TRUE(initiallySet.Wait(0));
}

TEST(Event, SetReleasesEveryWaiter) {
  System::CEvent event(false);
  std::vector<std::future<bool>> waiters;
  for (int i = 0; i < 3; ++i)
    waiters.push_back(std::async(std::launch::async, [&event] { return event.Wait(-1); }));
  // Gives the waiters time to block. One that comes late still passes, since the event stays set.
  std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(event.Set());
  for (auto& waiter : waiters) {
    ASSERT_EQ(std::future_status::ready, waiter.wait_for(kPrompt));
    EXPECT_TRUE(waiter.get());
  }
}

TEST(Event, TimedWaitEndsAfterItsTimeout) {
  System::CEvent event(false);
  const auto start = Clock::now();
  EXPECT_FALSE(event.Wait(150));
  const long long elapsed = MillisecondsSince(start);
  // One less than the timeout, because the elapsed time is rounded down.
  EXPECT_GE(elapsed, 149);
  EXPECT_LT(elapsed, 5000);
}

TEST(WaitableEvent, SetsBeforeAWaitCollapseIntoOne) {
  System::CWaitableEvent event(false);
  EXPECT_TRUE(event.Set());
  EXPECT_TRUE(event.Set());
  EXPECT_TRUE(event.Wait(0));
  // The first wait used up the state, so the two Set calls count as one.
  EXPECT_FALSE(event.Wait(0));

  System::CWaitableEvent initiallySet(true);
  EXPECT_TRUE(initiallySet.Wait(-1));
  EXPECT_FALSE(initiallySet.Wait(0));
}

TEST(WaitableEvent, SetWakesATimedWaitAndLeavesTheStateCleared) {
  System::CWaitableEvent event(false);
  const auto start = Clock::now();
  auto waiter = std::async(std::launch::async, [&event] { return event.Wait(60000); });
  // If the waiter starts late, it finds the pending set instead, and the checks below hold all the
  // same.
  std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(event.Set());
  ASSERT_EQ(std::future_status::ready, waiter.wait_for(kPrompt));
  EXPECT_TRUE(waiter.get());
  // Far below the 60000 ms timeout, so it was Set that ended the wait.
  EXPECT_LT(MillisecondsSince(start), 10000);
  EXPECT_FALSE(event.Wait(0));
}

TEST(WaitableEvent, TimedWaitEndsAfterItsTimeout) {
  System::CWaitableEvent event(false);
  const auto start = Clock::now();
  EXPECT_FALSE(event.Wait(150));
  const long long elapsed = MillisecondsSince(start);
  EXPECT_GE(elapsed, 149);
  EXPECT_LT(elapsed, 5000);
}
