#pragma once

#include "Vexlo/Serialization/Serializable.h"

namespace Vexlo::Math {

// A number as a polymorphic object: stored by class identifier, re-created
// through the registry and cloned deeply, like every function object.
class IConstant : public virtual Serialization::ITypeSerializable {
 public:
  static constexpr const char* kInterfaceId = "{EAD44198-7EE3-4880-BC12-476597EF40AA}";

  ~IConstant() override = default;
  virtual double GetValue() const = 0;
  // A new object of the same class, owned by the caller.
  virtual IConstant* Clone() const = 0;
};

}  // namespace Vexlo::Math
