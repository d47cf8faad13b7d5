#pragma once

#include "Vexlo/DataModel/IObjectInfo.h"

namespace Vexlo::DataModel::Objects {

// What the about dialog shows. GetDescription answers the product comment.
class IConstProductInfo : public virtual IConstObjectInfo {
 public:
  ~IConstProductInfo() override = default;
  virtual const char* GetVendorName() const = 0;
  virtual const char* GetShortName() const = 0;
  virtual const char* GetVersion() const = 0;
  virtual const char* GetCopyright() const = 0;
};

}  // namespace Vexlo::DataModel::Objects
