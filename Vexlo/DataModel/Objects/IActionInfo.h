#pragma once

#include "Vexlo/DataModel/IObjectInfo.h"

namespace Vexlo::Graphics {
class I2DGraphics;
}  // namespace Vexlo::Graphics

namespace Vexlo::DataModel::Objects {

// An action's description: its name, comment and, for menus, a picture.
class IConstActionInfo : public virtual IConstObjectInfo {
public:
  ~IConstActionInfo() override = default;
  // May be null.
  virtual const Graphics::I2DGraphics* GetGraphics() const = 0;
};

class IActionInfo : public virtual IConstActionInfo, public virtual IObjectInfo {
public:
  ~IActionInfo() override = default;
  // With owned false the caller keeps the picture alive while it is set.
  virtual void SetGraphics(const Graphics::I2DGraphics* graphics, bool owned) = 0;
};

}  // namespace Vexlo::DataModel::Objects
