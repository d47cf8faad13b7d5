#pragma once
// How function objects read their plain members (numbers, counts, flags).
//
// A full stream that lacks a value resets the member to its default and the
// read fails; an incremental stream only carries what changed, so there a
// missing value keeps the member and the read succeeds.

#include <cstdint>

#include "Vexlo/Serialization/DataStream.h"

namespace Vexlo::Math {

namespace MemberReading {

inline bool ReadTyped(const Serialization::IReadDataStream& stream, const char* key, double& value) {
  return stream.ReadDouble(key, value);
}
inline bool ReadTyped(const Serialization::IReadDataStream& stream, const char* key, int32_t& value) {
  return stream.ReadInt(key, value);
}
inline bool ReadTyped(const Serialization::IReadDataStream& stream, const char* key, bool& value) {
  return stream.ReadBool(key, value);
}

}  // namespace MemberReading

// True when the member was read or may keep its value (incremental stream).
template <class T>
bool ReadPlainMember(const Serialization::IReadDataStream& stream, const char* key, T& member,
                     T defaultValue = T()) {
  // Read into a copy: a stream may touch the variable even when it fails.
  T value = member;
  if (MemberReading::ReadTyped(stream, key, value)) {
    member = value;
    return true;
  }
  if (stream.IsIncremental())
    return true;
  member = defaultValue;
  return false;
}

// The result of DeSerialize once all reads are combined: a failed read only
// fails the object on a full stream.
inline bool DeSerializeResult(const Serialization::IReadDataStream& stream, bool allRead) {
  return allRead || stream.IsIncremental();
}

}  // namespace Vexlo::Math
