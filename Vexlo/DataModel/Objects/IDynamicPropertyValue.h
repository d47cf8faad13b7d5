#pragma once

#include "Vexlo/Runtime/DynamicObject.h"
#include "Vexlo/Serialization/Serializable.h"

namespace Vexlo::DataModel::Objects {

// The value of a custom property: an arbitrary object (a hosted plug-in, a
// mapping or routing table, a saved sub-state). Values answer the member
// lookup of their own class identifier with themselves; that is how IsEqual
// tells whether the other value is of the same class.
class IDynamicPropertyValue : public virtual Runtime::IDynamicObject,
                              public virtual Serialization::ITypeSerializable {
 public:
  static constexpr const char* kInterfaceId = "{DED55871-A4C3-4ccf-856E-9EBFB0637FD9}";

  ~IDynamicPropertyValue() override = default;
  // A new copy, owned by the caller.
  virtual IDynamicPropertyValue* Clone() const = 0;
  virtual bool IsEqual(const IDynamicPropertyValue& other) const = 0;
};

}  // namespace Vexlo::DataModel::Objects
