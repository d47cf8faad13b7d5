#pragma once

#include "Vexlo/Serialization/Serializable.h"

namespace Vexlo::Math {

// y = f(x): curves of the data model, compiled one-variable formulas,
// response curves and links.
class IFunction : public virtual Serialization::ITypeSerializable {
 public:
  static constexpr const char* kInterfaceId = "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}";

  ~IFunction() override = default;
  virtual double GetValue(double x) const = 0;
  // A deep copy owned by the caller: shared instances it refers to become
  // owned clones.
  virtual IFunction* Clone() const = 0;
};

}  // namespace Vexlo::Math
