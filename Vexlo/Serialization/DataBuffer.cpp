/*
 * Holds one value as a kind and either an encoded byte payload or an owned nested data object. The
 * setters go through Store, which drops the old payload and takes over the new one, while the
 * getters and comparisons answer only when the kind fits. Serialize and DeSerialize move kind and
 * payload through a stream as they are; WriteTo instead replays the value with the write call of
 * its kind. An incremental stream takes its own path, which keeps what the stream does not
 * mention.
 */
#include "Vexlo/Serialization/DataBuffer.h"

#include <cstring>

#include "Vexlo/Runtime/StaticFactory.h"
#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/MemoryDataObject.h"
#include "Vexlo/Serialization/ValuePayload.h"

template <>
bool Vexlo::Runtime::TStaticFactory<Vexlo::Serialization::CDataBuffer,
                                    Vexlo::Serialization::CDataBuffer>::registered =
    Vexlo::Runtime::TStaticFactory<Vexlo::Serialization::CDataBuffer,
                                   Vexlo::Serialization::CDataBuffer>::Register();

namespace Vexlo::Serialization {

using Detail::CopyBytes;
using Detail::DecodeFixed;
using Detail::EncodeFixed;
using Detail::EqualsFixed;

CDataBuffer::CDataBuffer(size_t length, const Containers::IConstNamedAttributes* context)
    : m_length(length), m_bytes(length != 0 ? new unsigned char[length] : nullptr), m_context(context) {}

CDataBuffer::~CDataBuffer() { Release(); }

// Leaves m_type alone: AdoptPayload releases the old payload and then still needs the kind it was
// called for.
void CDataBuffer::Release() {
  delete[] m_bytes;
  m_bytes = nullptr;
  delete m_object;
  m_object = nullptr;
  m_length = 0;
}

// Takes over bytes, which must come from new[] and not be the present payload, as that is deleted
// first. The setters build their copy before the call, while the old payload still exists.
void CDataBuffer::Store(int32_t type, unsigned char* bytes, size_t length) {
  Release();
  m_type = type;
  m_bytes = bytes;
  m_length = bytes != nullptr ? length : 0;
}

bool CDataBuffer::GetBool(bool& value) const {
  unsigned char stored = 0;
  // BytesOf gives null for another kind, which is how the kind check reaches DecodeFixed; value is
  // written only after a successful decode.
  if (!DecodeFixed(BytesOf(kBool), m_length, stored)) return false;
  value = stored != 0;
  return true;
}

bool CDataBuffer::GetInt(int32_t& value) const { return DecodeFixed(BytesOf(kInt), m_length, value); }
bool CDataBuffer::GetInt64(int64_t& value) const { return DecodeFixed(BytesOf(kInt64), m_length, value); }
bool CDataBuffer::GetFloat(float& value) const { return DecodeFixed(BytesOf(kFloat), m_length, value); }
bool CDataBuffer::GetDouble(double& value) const { return DecodeFixed(BytesOf(kDouble), m_length, value); }

bool CDataBuffer::GetString(char*& text) const {
  if (m_type != kString) return false;
  text = Detail::CopyText(m_bytes, m_length);
  return true;
}

bool CDataBuffer::GetData(void*& data, size_t& size) const {
  if (m_type != kData) return false;
  data = CopyBytes(m_bytes, m_length);
  size = data != nullptr ? m_length : 0;
  return true;
}

bool CDataBuffer::GetData(void*& data, int& size) const {
  size_t wide = 0;
  if (!GetData(data, wide)) return false;
  size = static_cast<int>(wide);
  return true;
}

bool CDataBuffer::GetObject(IDeSerialize& object) const {
  if (m_type != kObject || m_object == nullptr) return false;
  return object.DeSerialize(*m_object);
}

bool CDataBuffer::GetDataInto(void* buffer, size_t& size) const {
  if (m_type != kData) return false;
  return Detail::CopyInto(m_bytes, m_length, buffer, size);
}

bool CDataBuffer::SetBool(bool value) {
  Store(kBool, EncodeFixed<unsigned char>(value ? 1 : 0), 1);
  return true;
}

bool CDataBuffer::SetInt(int32_t value) {
  Store(kInt, EncodeFixed(value), sizeof(value));
  return true;
}

bool CDataBuffer::SetInt64(int64_t value) {
  Store(kInt64, EncodeFixed(value), sizeof(value));
  return true;
}

bool CDataBuffer::SetFloat(float value) {
  Store(kFloat, EncodeFixed(value), sizeof(value));
  return true;
}

bool CDataBuffer::SetDouble(double value) {
  Store(kDouble, EncodeFixed(value), sizeof(value));
  return true;
}

bool CDataBuffer::SetString(const char* text) {
  // The terminator is part of the payload: "abc" takes 4 bytes and the empty text 1, while a null
  // text takes 0, so the two stay distinct.
  const size_t length = text != nullptr ? std::strlen(text) + 1 : 0;
  Store(kString, CopyBytes(text, length), length);
  return true;
}

bool CDataBuffer::SetData(const void* data, size_t size) {
  Store(kData, CopyBytes(data, size), size);
  return true;
}

bool CDataBuffer::SetObject(const ISerialize& object) {
  // Frees the old payload and sets the kind before the nested object is attached; the other way
  // round Store would delete the new object.
  Store(kObject, nullptr, 0);
  m_object = new CMemDataObject(m_context);
  // A failed capture must not pass for a good one: whoever keeps the value
  // has to learn that it may be incomplete.
  return object.Serialize(*m_object);
}

bool CDataBuffer::EqualsBool(bool value) const {
  return EqualsFixed<unsigned char>(BytesOf(kBool), m_length, value ? 1 : 0);
}
bool CDataBuffer::EqualsInt(int32_t value) const { return EqualsFixed(BytesOf(kInt), m_length, value); }
bool CDataBuffer::EqualsInt64(int64_t value) const { return EqualsFixed(BytesOf(kInt64), m_length, value); }
bool CDataBuffer::EqualsFloat(float value) const { return EqualsFixed(BytesOf(kFloat), m_length, value); }
bool CDataBuffer::EqualsDouble(double value) const { return EqualsFixed(BytesOf(kDouble), m_length, value); }

bool CDataBuffer::EqualsString(const char* text) const {
  return m_type == kString && Detail::EqualsText(m_bytes, text);
}

bool CDataBuffer::EqualsData(const void* data, size_t size) const {
  return m_type == kData && Detail::EqualsBytes(m_bytes, m_length, data, size);
}

bool CDataBuffer::Serialize(IWriteDataStream& stream) const {
  bool ok = stream.WriteInt("type", m_type);
  if (m_type == kObject) {
    if (m_object == nullptr) return false;
    // The write stands before ok, so the value is still written when writing the kind has failed.
    ok = stream.WriteObject("value", *m_object) && ok;
  } else {
    ok = stream.WriteData("value", m_bytes, m_length) && ok;
  }
  return ok;
}

// The kind must be set before this call, since the terminator check depends on it. Ownership of
// data passes to the holder, which later frees it with delete[].
void CDataBuffer::AdoptPayload(void* data, size_t size) {
  Release();
  m_bytes = static_cast<unsigned char*>(data);
  m_length = size;
  if (m_length == 0) {
    // Some streams hand out an empty block rather than none.
    delete[] m_bytes;
    m_bytes = nullptr;
  }
  // Texts are used as C texts: one read from a damaged document gets its
  // terminator here rather than being read past its end later.
  if (m_type == kString && m_bytes != nullptr && m_bytes[m_length - 1] != 0) {
    // The three bytes of "abc" without a zero become four, and m_length grows with them so that it
    // counts the terminator as in SetString.
    auto* terminated = new unsigned char[m_length + 1];
    std::memcpy(terminated, m_bytes, m_length);
    terminated[m_length] = 0;
    delete[] m_bytes;
    m_bytes = terminated;
    ++m_length;
  }
}

bool CDataBuffer::DeSerialize(const IReadDataStream& stream) {
  if (stream.IsIncremental()) return DeSerializeChanges(stream);
  // The old payload goes first, so a read that fails leaves no value behind, only a kind.
  Release();
  int32_t type = m_type;
  if (!stream.ReadInt("type", type)) return false;
  m_type = type;
  if (type != kObject) {
    void* data = nullptr;
    size_t size = 0;
    if (!stream.ReadData("value", data, size)) return false;
    AdoptPayload(data, size);
    return true;
  }
  m_object = new CMemDataObject(m_context);
  if (stream.ReadObject("value", *m_object)) return true;
  delete m_object;
  m_object = nullptr;
  return false;
}

// An undo difference leaves out the kind or the payload when it did not
// change; what is left out stays as it is.
bool CDataBuffer::DeSerializeChanges(const IReadDataStream& stream) {
  int32_t type = m_type;
  // ReadInt leaves type as it was when the name is missing. A change from kInt (2) to kFloat (3)
  // releases nothing, so four bytes that are the same in both can be left out of the difference.
  if (stream.ReadInt("type", type) && (type == kObject) != (m_type == kObject)) {
    // Between an object and bytes nothing of the old payload can serve.
    Release();
  }
  m_type = type;
  if (type == kObject) {
    if (m_object == nullptr) m_object = new CMemDataObject(m_context);
    // Read into the present object, so that a difference of its values
    // changes only those.
    stream.ReadObject("value", *m_object);
    // ReadObject also answers false when the difference leaves the object out, so its result does
    // not decide this one.
    return true;
  }
  void* data = nullptr;
  size_t size = 0;
  if (stream.ReadData("value", data, size)) AdoptPayload(data, size);
  return true;
}

bool CDataBuffer::WriteTo(IWriteDataStream& stream, const char* name) const {
  switch (m_type) {
    case kBool: {
      bool value = false;
      return GetBool(value) && stream.WriteBool(name, value);
    }
    case kInt: {
      int32_t value = 0;
      return GetInt(value) && stream.WriteInt(name, value);
    }
    case kInt64: {
      int64_t value = 0;
      return GetInt64(value) && stream.WriteInt64(name, value);
    }
    case kFloat: {
      float value = 0;
      return GetFloat(value) && stream.WriteFloat(name, value);
    }
    case kDouble: {
      double value = 0;
      return GetDouble(value) && stream.WriteDouble(name, value);
    }
    case kString:
      // A null text is not written and counts as a failure, unlike an empty kData block, which is
      // passed on with length 0.
      return m_bytes != nullptr && stream.WriteString(name, reinterpret_cast<const char*>(m_bytes));
    case kData:
      return stream.WriteData(name, m_bytes, m_length);
    case kObject:
      return m_object != nullptr && stream.WriteObject(name, CMemDataObjectWriter(m_object));
    // kNoValue ends here, and so does a stored kind number that is none of the above, as
    // DeSerialize keeps whatever number it reads.
    default:
      return false;
  }
}

}  // namespace Vexlo::Serialization
