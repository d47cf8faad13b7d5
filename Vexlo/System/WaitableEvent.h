#pragma once

#include <pthread.h>

#include <cstdint>

namespace Vexlo::System {

// Auto-reset event, the wake-up signal of a message loop: each Set releases
// one Wait, and Sets that arrive while nobody waits collapse into one.
class CWaitableEvent {
 public:
  explicit CWaitableEvent(bool initialState);
  virtual ~CWaitableEvent();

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
  pthread_cond_t condition_;
  pthread_mutex_t mutex_;
  bool state_;
};

}  // namespace Vexlo::System
