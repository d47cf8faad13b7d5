/*
 * Adds a default text, read-only here, to the general description of an object.
 */
#pragma once

#include "Vexlo/DataModel/IObjectInfo.h"

namespace Vexlo::DataModel::Objects {

class IConstStringInfo : public virtual IConstObjectInfo {
 public:
  ~IConstStringInfo() override = default;
  // Never null.
  virtual const char* GetDefaultValue() const = 0;
};

}  // namespace Vexlo::DataModel::Objects
