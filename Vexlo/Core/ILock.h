#pragma once

namespace Vexlo::Core {

// A lock taken and released by the same thread; usually scoped with
// CAutoLock so that every path out of a block releases it.
class ILock {
 public:
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  virtual ~ILock() = default;
};

}  // namespace Vexlo::Core
