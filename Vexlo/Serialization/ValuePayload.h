#pragma once
// The byte payloads shared by the memory and the incremental value buffers:
// fixed-size numbers in little-endian order, texts with their NUL, blocks as
// they are. The layout reaches stored files, so it never follows the host.

#include <bit>
#include <cstddef>
#include <cstring>

namespace Vexlo::Serialization::Detail {

static_assert(std::endian::native == std::endian::little,
              "value payloads are stored little-endian; add byte swapping for this target");

// A new[] copy of size bytes, null for an empty block.
inline unsigned char* CopyBytes(const void* data, size_t size) {
  if (data == nullptr || size == 0) return nullptr;
  auto* copy = new unsigned char[size];
  std::memcpy(copy, data, size);
  return copy;
}

template <class T>
unsigned char* EncodeFixed(T value) {
  return CopyBytes(&value, sizeof(T));
}

// Only a payload of exactly the type's size decodes.
template <class T>
bool DecodeFixed(const unsigned char* payload, size_t length, T& value) {
  if (payload == nullptr || length != sizeof(T)) return false;
  std::memcpy(&value, payload, sizeof(T));
  return true;
}

template <class T>
bool EqualsFixed(const unsigned char* payload, size_t length, T value) {
  T stored{};
  return DecodeFixed(payload, length, stored) && stored == value;
}

// Copy rules of ReadDataInto: a null buffer asks for the size; a buffer too
// small gets the size needed and fails.
inline bool CopyInto(const unsigned char* payload, size_t length, void* buffer, size_t& size) {
  if (buffer == nullptr) {
    size = length;
    return true;
  }
  if (size < length) {
    size = length;
    return false;
  }
  if (length != 0) std::memcpy(buffer, payload, length);
  size = length;
  return true;
}

// Byte blocks: the same length and bytes; two empty blocks are equal.
inline bool EqualsBytes(const unsigned char* payload, size_t length, const void* data, size_t size) {
  if (length != size) return false;
  if (size == 0) return true;
  return payload != nullptr && data != nullptr && std::memcmp(payload, data, size) == 0;
}

// Texts: the same characters, or both null (a null text is not the empty one).
inline bool EqualsText(const unsigned char* payload, const char* text) {
  if (payload == nullptr || text == nullptr) return payload == nullptr && text == nullptr;
  return std::strcmp(reinterpret_cast<const char*>(payload), text) == 0;
}

// A new[] copy of a stored text (which always ends with its NUL), null when
// none is stored.
inline char* CopyText(const unsigned char* payload, size_t length) {
  if (payload == nullptr || length == 0) return nullptr;
  char* copy = new char[length];
  std::memcpy(copy, payload, length);
  return copy;
}

}  // namespace Vexlo::Serialization::Detail
