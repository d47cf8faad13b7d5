/*
 * Builds a waitable flag from a mutex, a condition variable and a bool that, once constructed, is
 * touched only with the mutex held.
 */
#include "Vexlo/System/Event.h"

#include "Vexlo/System/WaitDeadline.h"

namespace Vexlo::System {

CEvent::CEvent(bool initialState) : state_(initialState) {
  WaitDeadline::InitCondition(condition_);
  pthread_mutex_init(&mutex_, nullptr);
}

CEvent::~CEvent() {
  pthread_mutex_destroy(&mutex_);
  pthread_cond_destroy(&condition_);
}

bool CEvent::Set() {
  pthread_mutex_lock(&mutex_);
  // Changing the flag under the mutex keeps a waiter from testing it, missing the broadcast and
  // then sleeping on.
  state_ = true;
  const bool woken = pthread_cond_broadcast(&condition_) == 0;
  pthread_mutex_unlock(&mutex_);
  return woken;
}

bool CEvent::Reset() {
  pthread_mutex_lock(&mutex_);
  state_ = false;
  pthread_mutex_unlock(&mutex_);
  return true;
}

bool CEvent::Wait(int ms) {
  pthread_mutex_lock(&mutex_);
  const bool set = WaitDeadline::WaitForState(condition_, mutex_, state_, ms);
  pthread_mutex_unlock(&mutex_);
  return set;
}

}  // namespace Vexlo::System
