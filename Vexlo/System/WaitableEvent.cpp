#include "Vexlo/System/WaitableEvent.h"

#include "Vexlo/System/WaitDeadline.h"

namespace Vexlo::System {

CWaitableEvent::CWaitableEvent(bool initialState) : state_(initialState) {
  WaitDeadline::InitCondition(condition_);
  pthread_mutex_init(&mutex_, nullptr);
}

CWaitableEvent::~CWaitableEvent() {
  pthread_mutex_destroy(&mutex_);
  pthread_cond_destroy(&condition_);
}

bool CWaitableEvent::Set() {
  pthread_mutex_lock(&mutex_);
  state_ = true;
  const bool woken = pthread_cond_signal(&condition_) == 0;
  pthread_mutex_unlock(&mutex_);
  return woken;
}

bool CWaitableEvent::Wait(int ms) {
  pthread_mutex_lock(&mutex_);
  const bool set = WaitDeadline::WaitForState(condition_, mutex_, state_, ms);
  state_ = false;
  pthread_mutex_unlock(&mutex_);
  return set;
}

bool CWaitableEvent::WaitUntil(uint64_t nanoseconds) {
  timespec deadline;
  deadline.tv_sec = static_cast<time_t>(nanoseconds / 1000000000u);
  deadline.tv_nsec = static_cast<long>(nanoseconds % 1000000000u);
  pthread_mutex_lock(&mutex_);
  const bool set = WaitDeadline::WaitForStateUntil(condition_, mutex_, state_, deadline);
  state_ = false;
  pthread_mutex_unlock(&mutex_);
  return set;
}

}  // namespace Vexlo::System
