#pragma once

namespace Vexlo::Core {

// The period, in milliseconds, at which an object refreshes what it shows or
// forwards.
class IRefreshTime {
public:
  virtual void SetRefreshTime(int ms) = 0;
  virtual int GetRefreshTime() const = 0;
  virtual ~IRefreshTime() = default;
};

}  // namespace Vexlo::Core
