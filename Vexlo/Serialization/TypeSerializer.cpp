/*
 * Stores a polymorphic object, stopping at the first failed write. Writer and reader both take the
 * content's name from CreateTypeContentName, so changing it would hide content already stored.
 */
#include "Vexlo/Serialization/TypeSerializer.h"

#include <cstring>

#include "Vexlo/Serialization/Base64.h"
#include "Vexlo/Serialization/DataStream.h"

namespace Vexlo::Serialization {

char* CreateTypeContentName(const char* typeId) {
  static constexpr char kPrefix[] = "content";
  const size_t prefixLength = sizeof kPrefix - 1;
  const size_t typeLength = typeId ? std::strlen(typeId) : 0;
  // No NUL is added because the length is passed along. A 38-character identifier gives 7 + 38 =
  // 45 bytes, a multiple of three, so Base64 needs no padding.
  char* plain = new char[prefixLength + typeLength];
  std::memcpy(plain, kPrefix, prefixLength);
  if (typeLength > 0) std::memcpy(plain + prefixLength, typeId, typeLength);
  char* name = EncodeBase64(plain, prefixLength + typeLength);
  delete[] plain;
  return name;
}

bool CTypeSerializer::Serialize(IWriteDataStream& stream) const {
  const bool isNull = m_object == nullptr;
  if (!stream.WriteBool("isNull", isNull)) return false;
  if (isNull) return true;
  const char* typeId = m_object->GetTypeId();
  if (!typeId) return true;
  if (!stream.WriteString("type", typeId)) return false;
  char* contentName = CreateTypeContentName(typeId);
  const bool written = stream.WriteObject(contentName, *m_object);
  delete[] contentName;
  return written;
}

}  // namespace Vexlo::Serialization
