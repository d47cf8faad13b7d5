/*
 * Holds one value as a kind and its encoded bytes, or as an owned nested incremental object for
 * kObject. Setters encode or copy their argument and hand it to Store, and the comparison methods
 * test a plain value or another holder against what is stored. SetObject goes further: it writes
 * an object into a nested one built on that of a base holder, and reports whether the result
 * counts as unchanged.
 */
#include "Vexlo/Serialization/IncrementalDataBuffer.h"

#include <cstring>

#include "Vexlo/Serialization/IncrementalDataObject.h"
#include "Vexlo/Serialization/Serializable.h"
#include "Vexlo/Serialization/ValuePayload.h"

namespace Vexlo::Serialization {

using Detail::CopyBytes;
using Detail::DecodeFixed;
using Detail::EncodeFixed;
using Detail::EqualsFixed;

CIncrementalDataBuffer::CIncrementalDataBuffer(const Containers::IConstNamedAttributes* context)
    : m_context(context) {}

CIncrementalDataBuffer::~CIncrementalDataBuffer() { Release(); }

void CIncrementalDataBuffer::Release() {
  delete[] m_bytes;
  m_bytes = nullptr;
  delete m_object;
  m_object = nullptr;
  m_length = 0;
}

// Owns bytes from here on. A null payload gets length 0 whatever length was passed, so m_length
// does not describe bytes that are absent.
void CIncrementalDataBuffer::Store(int32_t type, unsigned char* bytes, size_t length) {
  Release();
  m_type = type;
  m_bytes = bytes;
  m_length = bytes != nullptr ? length : 0;
}

// Takes ownership of object, which must not be the one already held: Store deletes that before the
// pointer is set.
void CIncrementalDataBuffer::AdoptObject(CIncrementalMemDataObject* object) {
  Store(kObject, nullptr, 0);
  m_object = object;
}

bool CIncrementalDataBuffer::GetBool(bool& value) const {
  unsigned char stored = 0;
  if (!DecodeFixed(BytesOf(kBool), m_length, stored)) return false;
  value = stored != 0;
  return true;
}

bool CIncrementalDataBuffer::GetInt(int32_t& value) const { return DecodeFixed(BytesOf(kInt), m_length, value); }
// Both integer widths share the kind kInt; SetInt stores 4 bytes and SetInt64 stores 8, so only
// m_length tells them apart.
bool CIncrementalDataBuffer::GetInt64(int64_t& value) const { return DecodeFixed(BytesOf(kInt), m_length, value); }
bool CIncrementalDataBuffer::GetFloat(float& value) const { return DecodeFixed(BytesOf(kFloat), m_length, value); }
bool CIncrementalDataBuffer::GetDouble(double& value) const {
  return DecodeFixed(BytesOf(kDouble), m_length, value);
}

bool CIncrementalDataBuffer::GetString(char*& text) const {
  if (m_type != kString) return false;
  text = Detail::CopyText(m_bytes, m_length);
  return true;
}

bool CIncrementalDataBuffer::GetData(void*& data, size_t& size) const {
  if (m_type != kData) return false;
  data = CopyBytes(m_bytes, m_length);
  size = data != nullptr ? m_length : 0;
  return true;
}

bool CIncrementalDataBuffer::GetData(void*& data, int& size) const {
  size_t wide = 0;
  if (!GetData(data, wide)) return false;
  size = static_cast<int>(wide);
  return true;
}

bool CIncrementalDataBuffer::GetDataInto(void* buffer, size_t& size) const {
  if (m_type != kData) return false;
  return Detail::CopyInto(m_bytes, m_length, buffer, size);
}

bool CIncrementalDataBuffer::GetObject(IDeSerialize& object) const {
  if (m_type != kObject || m_object == nullptr) return false;
  return object.DeSerialize(*m_object);
}

bool CIncrementalDataBuffer::SetBool(bool value) {
  Store(kBool, EncodeFixed<unsigned char>(value ? 1 : 0), 1);
  return true;
}

bool CIncrementalDataBuffer::SetInt(int32_t value) {
  Store(kInt, EncodeFixed(value), sizeof(value));
  return true;
}

bool CIncrementalDataBuffer::SetInt64(int64_t value) {
  Store(kInt, EncodeFixed(value), sizeof(value));
  return true;
}

bool CIncrementalDataBuffer::SetFloat(float value) {
  Store(kFloat, EncodeFixed(value), sizeof(value));
  return true;
}

bool CIncrementalDataBuffer::SetDouble(double value) {
  Store(kDouble, EncodeFixed(value), sizeof(value));
  return true;
}

bool CIncrementalDataBuffer::SetString(const char* text) {
  // A null text is stored with no bytes, the empty one with its terminator, so length 0 means
  // null.
  const size_t length = text != nullptr ? std::strlen(text) + 1 : 0;
  Store(kString, CopyBytes(text, length), length);
  return true;
}

bool CIncrementalDataBuffer::SetData(const void* data, size_t size) {
  Store(kData, CopyBytes(data, size), size);
  return true;
}

// base must be null or another holder. With this holder as its own base, AdoptObject would free
// the very object that the new one was built on.
bool CIncrementalDataBuffer::SetObject(const ISerialize& object, const CIncrementalDataBuffer* base,
                                       bool& unchanged) {
  CIncrementalMemDataObject* baseObject = base != nullptr ? base->GetNestedObject() : nullptr;
  auto* nested = new CIncrementalMemDataObject(baseObject, false, m_context);
  // Attached before it is filled, so the holder owns it whatever Serialize returns.
  AdoptObject(nested);
  const bool written = object.Serialize(*nested);
  // Asked only after Serialize has run. It is set on failure too, so the return value has to be
  // looked at first.
  unchanged = nested->IsUnchanged();
  return written;
}

bool CIncrementalDataBuffer::EqualsBool(bool value) const {
  return EqualsFixed<unsigned char>(BytesOf(kBool), m_length, value ? 1 : 0);
}
bool CIncrementalDataBuffer::EqualsInt(int32_t value) const { return EqualsFixed(BytesOf(kInt), m_length, value); }
bool CIncrementalDataBuffer::EqualsInt64(int64_t value) const {
  return EqualsFixed(BytesOf(kInt), m_length, value);
}
bool CIncrementalDataBuffer::EqualsFloat(float value) const {
  return EqualsFixed(BytesOf(kFloat), m_length, value);
}
bool CIncrementalDataBuffer::EqualsDouble(double value) const {
  return EqualsFixed(BytesOf(kDouble), m_length, value);
}

bool CIncrementalDataBuffer::EqualsString(const char* text) const {
  return m_type == kString && Detail::EqualsText(m_bytes, text);
}

bool CIncrementalDataBuffer::EqualsData(const void* data, size_t size) const {
  return m_type == kData && Detail::EqualsBytes(m_bytes, m_length, data, size);
}

bool CIncrementalDataBuffer::EqualsBuffer(const CIncrementalDataBuffer& other) const {
  // Separates the two integer widths as well: 1 stored by SetInt and 1 stored by SetInt64 have
  // lengths 4 and 8 and are unequal.
  if (m_type != other.m_type || m_length != other.m_length) return false;
  // Nested objects are equal by identity, not by content: two holders that captured the same
  // values separately differ here.
  if (m_type == kObject) return m_object == other.m_object;
  return Detail::EqualsBytes(m_bytes, m_length, other.m_bytes, other.m_length);
}

}  // namespace Vexlo::Serialization
