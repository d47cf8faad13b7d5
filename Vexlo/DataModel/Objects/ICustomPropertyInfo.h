#pragma once

#include "Vexlo/DataModel/IObjectInfo.h"

namespace Vexlo::Runtime {
class IClonableNamedObjectsFactory;
}  // namespace Vexlo::Runtime

namespace Vexlo::DataModel::Objects {

class IDynamicPropertyValue;

class IConstCustomPropertyInfo : public virtual IConstObjectInfo {
 public:
  ~IConstCustomPropertyInfo() override = default;
  virtual const IDynamicPropertyValue& GetDefaultValue() const = 0;
  // The factory of the property's value objects; may be null.
  virtual const Runtime::IClonableNamedObjectsFactory* GetExtra() const = 0;
};

}  // namespace Vexlo::DataModel::Objects
