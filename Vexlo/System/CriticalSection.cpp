#include "Vexlo/System/CriticalSection.h"

namespace Vexlo::System {
namespace {

bool InitRecursiveMutex(pthread_mutex_t& mutex, bool inheritPriority) {
  pthread_mutexattr_t attributes;
  if (pthread_mutexattr_init(&attributes) != 0) return false;
  bool ok = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE) == 0;
  if (ok && inheritPriority)
    ok = pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT) == 0;
  if (ok) ok = pthread_mutex_init(&mutex, &attributes) == 0;
  pthread_mutexattr_destroy(&attributes);
  return ok;
}

}  // namespace

CCriticalSection::CCriticalSection() {
  // Kernels without priority-inheriting futexes refuse the protocol; a plain
  // recursive mutex still gives correct (if less prompt) locking, whereas an
  // uninitialised one would not lock at all.
  if (!InitRecursiveMutex(mutex_, true)) InitRecursiveMutex(mutex_, false);
}

CCriticalSection::~CCriticalSection() { pthread_mutex_destroy(&mutex_); }

void CCriticalSection::Lock() { pthread_mutex_lock(&mutex_); }

void CCriticalSection::Unlock() { pthread_mutex_unlock(&mutex_); }

bool CCriticalSection::TryLock() { return pthread_mutex_trylock(&mutex_) == 0; }

}  // namespace Vexlo::System
