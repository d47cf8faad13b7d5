#pragma once

#include <atomic>
#include <cstdint>

namespace Vexlo::System {

// Auto-reset event, the wake-up signal of a message loop: each Set releases
// one Wait, and Sets that arrive while nobody waits collapse into one. Set
// takes no lock and makes a system call only when a waiter sleeps, so that
// any thread may wake a loop, the audio thread included.
class CWaitableEvent {
 public:
  explicit CWaitableEvent(bool initialState);
  virtual ~CWaitableEvent() = default;

  CWaitableEvent(const CWaitableEvent&) = delete;
  CWaitableEvent& operator=(const CWaitableEvent&) = delete;

  // Sets the state and wakes one waiter; true when the wake-up succeeded.
  bool Set();
  // Waits until the state is set (for ever when ms is negative, else at most
  // ms milliseconds) and clears it. True when the state was set and has been
  // consumed, false when the time ran out.
  bool Wait(int ms);
  // The same, waiting at most until the monotonic clock reads nanoseconds
  // (CPreciseCPUWatch::Now): a timer's due time, to the nanosecond.
  bool WaitUntil(uint64_t nanoseconds);

 private:
  // Waits with a deadline on the monotonic clock, or for ever without one.
  bool WaitFor(const uint64_t* deadline);
  bool TryConsume();

  // 1 while set. The futex word: sleepers wait while it reads 0.
  std::atomic<uint32_t> state_;
  std::atomic<uint32_t> sleepers_{0};
};

}  // namespace Vexlo::System
