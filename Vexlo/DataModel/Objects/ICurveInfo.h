#pragma once

#include "Vexlo/DataModel/Objects/IParamInfo.h"

namespace Vexlo::Math {
class IFunction;
}  // namespace Vexlo::Math

namespace Vexlo::DataModel::Objects {

// A curve y = f(x): its two axes are described like parameters.
class IConstCurveInfo : public virtual IConstObjectInfo {
 public:
  ~IConstCurveInfo() override = default;
  virtual const IConstParamInfo& GetXInfo() const = 0;
  virtual const IConstParamInfo& GetXInfo() = 0;
  virtual const IConstParamInfo& GetYInfo() const = 0;
  virtual const IConstParamInfo& GetYInfo() = 0;
  // Without a stored default function: a constant that follows the y
  // axis's default and stays valid for as long as the description lives. A
  // stored default function is valid until the description replaces it.
  virtual const Math::IFunction& GetDefaultValue() const = 0;
};

}  // namespace Vexlo::DataModel::Objects
