#pragma once

#include "Vexlo/Runtime/DynamicObject.h"
#include "Vexlo/Serialization/Serializable.h"

namespace Vexlo::DataModel::Objects {

// The value of a custom property: an arbitrary object (a hosted plug-in, a
// mapping or routing table, a saved sub-state). Values answer the member
// lookup of their own class identifier with themselves; that is how IsEqual
// tells whether the other value is of the same class.
// The member a value answers (non-null) when, read from a stored document
// whose content it could not take in full, it still holds what it read and
// writes it back: a hosted plug-in whose plug-in refused the stored state
// keeps that plug-in, or the stored record while the plug-in is missing.
// Every other value whose content does not read is dropped, and a full
// document's reader gives the input its default instead.
inline constexpr const char* kKeepsUnreadContentMember = "{4A480EA9-882B-4034-9E5D-FC0D213AFD1C}";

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
