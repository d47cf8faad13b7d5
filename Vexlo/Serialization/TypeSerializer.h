#pragma once
// Writes a polymorphic value: whether it is null, its class identifier, and
// its content as a sub-stream whose name is derived from that identifier.
//
//   isNull  1 for a null object (nothing else is written), else 0
//   type    the class identifier, when the object reports one
//   Base64("content" + type)   the object's own values
//
// The Base64 of "content" + a GUID-form identifier is 60 letters and digits,
// so it is a valid XML element name.

#include "Vexlo/Serialization/Serializable.h"

namespace Vexlo::Serialization {

class CTypeSerializer : public ISerialize {
 public:
  // The object is not owned and may be null.
  explicit CTypeSerializer(const ITypeSerializable* object) : m_object(object) {}

  bool Serialize(IWriteDataStream& stream) const override;

 private:
  const ITypeSerializable* m_object;
};

// The sub-stream name under which a polymorphic value of class typeId keeps
// its content; a new[] text the caller deletes.
char* CreateTypeContentName(const char* typeId);

}  // namespace Vexlo::Serialization
