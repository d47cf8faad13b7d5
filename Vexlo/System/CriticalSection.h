#pragma once

#include <pthread.h>

#include "Vexlo/Core/ILock.h"

namespace Vexlo::System {

// The system's one lock: recursive, so code running under it (a listener
// touching its own provider) may take it again, and priority-inheriting, so
// the host's audio thread is not held up behind a preempted UI thread.
class CCriticalSection : public Core::ILock {
 public:
  CCriticalSection();
  ~CCriticalSection() override;

  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;

  void Lock() override;
  void Unlock() override;
  // Takes the lock only when no other thread holds it; never waits.
  virtual bool TryLock();

 private:
  pthread_mutex_t mutex_;
};

}  // namespace Vexlo::System
