/*
 * Lets callers trigger an object's update without knowing its concrete type.
 */
#pragma once

namespace Vexlo::Core {

class IUpdate {
public:
  virtual void Update() = 0;
  virtual ~IUpdate() = default;
};

}  // namespace Vexlo::Core
