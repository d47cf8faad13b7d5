#pragma once

#include <pthread.h>

namespace Vexlo::System {

// Manual-reset event: once set, every wait returns at once until Reset.
// Lets one thread wait for another's completion (a loop starting, a
// synchronous call into a loop).
class CEvent {
 public:
  explicit CEvent(bool initialState);
  virtual ~CEvent();

  CEvent(const CEvent&) = delete;
  CEvent& operator=(const CEvent&) = delete;

  // Sets the state and wakes all waiters; true when the wake-up succeeded.
  bool Set();
  bool Reset();
  // Waits until the state is set: for ever when ms is negative, else at most
  // ms milliseconds. Leaves the state as it is. True when the state was set,
  // false when the time ran out.
  bool Wait(int ms);

 private:
  pthread_cond_t condition_;
  pthread_mutex_t mutex_;
  bool state_;
};

}  // namespace Vexlo::System
