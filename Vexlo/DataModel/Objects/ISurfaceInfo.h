#pragma once

#include "Vexlo/DataModel/Objects/IParamInfo.h"

namespace Vexlo::Math {
class IBinaryFunction;
}  // namespace Vexlo::Math

namespace Vexlo::DataModel::Objects {

// A surface z = f(x, y); the z axis describes the value.
class IConstSurfaceInfo : public virtual IConstObjectInfo {
 public:
  ~IConstSurfaceInfo() override = default;
  virtual const IConstParamInfo& GetXInfo() const = 0;
  virtual const IConstParamInfo& GetXInfo() = 0;
  virtual const IConstParamInfo& GetYInfo() const = 0;
  virtual const IConstParamInfo& GetYInfo() = 0;
  virtual const IConstParamInfo& GetZInfo() const = 0;
  virtual const IConstParamInfo& GetZInfo() = 0;
  // Without a stored default function: a constant that follows the z
  // axis's default and stays valid for as long as the description lives. A
  // stored default function is valid until the description replaces it.
  virtual const Math::IBinaryFunction& GetDefaultValue() const = 0;
};

}  // namespace Vexlo::DataModel::Objects
