#pragma once

#include "Vexlo/Serialization/Serializable.h"

namespace Vexlo::Math {

// z = f(x, y): surfaces of the data model and two-variable formulas.
class IBinaryFunction : public virtual Serialization::ITypeSerializable {
 public:
  static constexpr const char* kInterfaceId = "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}";

  ~IBinaryFunction() override = default;
  virtual double GetValue(double x, double y) const = 0;
  // A deep copy owned by the caller.
  virtual IBinaryFunction* Clone() const = 0;
};

}  // namespace Vexlo::Math
