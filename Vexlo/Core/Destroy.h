#pragma once

namespace Vexlo::Core {

// The common type under which an owner keeps objects it only has to destroy
// later, whatever they are.
class IDestroy {
public:
  virtual ~IDestroy() = default;
};

// An owner of one object that can hand it out without knowing its type.
class IVoid : public IDestroy {
public:
  ~IVoid() override = default;
  virtual const void* GetVoid() const = 0;
  virtual void* GetVoid() = 0;
};

}  // namespace Vexlo::Core
