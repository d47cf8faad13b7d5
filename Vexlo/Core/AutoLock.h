#pragma once

#include "Vexlo/Core/ILock.h"

namespace Vexlo::Core {

// Holds a lock for the lifetime of a local: declare it at the top of the
// block it protects.
class CAutoLock {
 public:
  explicit CAutoLock(ILock& lock) : lock_(&lock) { lock_->Lock(); }
  virtual ~CAutoLock() { lock_->Unlock(); }

  CAutoLock(const CAutoLock&) = delete;
  CAutoLock& operator=(const CAutoLock&) = delete;

 private:
  ILock* lock_;
};

}  // namespace Vexlo::Core
