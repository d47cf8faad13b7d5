#pragma once
// One typed value of an undo snapshot. Unlike the memory data buffer it is
// never stored in a document: it only has to be compared with the value of
// the previous snapshot, so that unchanged values can be shared.

#include <cstddef>
#include <cstdint>

namespace Vexlo::Containers {
class IConstNamedAttributes;
}

namespace Vexlo::Serialization {

class ISerialize;
class IDeSerialize;
class CIncrementalMemDataObject;

class CIncrementalDataBuffer {
 public:
  // The kinds. 32-bit and 64-bit integers share kInt and are told apart by
  // the payload length.
  static constexpr int32_t kNoValue = -1;
  static constexpr int32_t kObject = 0;
  static constexpr int32_t kBool = 1;
  static constexpr int32_t kInt = 2;
  static constexpr int32_t kFloat = 3;
  static constexpr int32_t kDouble = 4;
  static constexpr int32_t kString = 5;
  static constexpr int32_t kData = 6;

  // The context is handed to nested objects and not owned.
  explicit CIncrementalDataBuffer(const Containers::IConstNamedAttributes* context = nullptr);
  CIncrementalDataBuffer(const CIncrementalDataBuffer&) = delete;
  CIncrementalDataBuffer& operator=(const CIncrementalDataBuffer&) = delete;

  virtual bool GetBool(bool& value) const;
  virtual bool GetInt(int32_t& value) const;
  virtual bool GetInt64(int64_t& value) const;
  virtual bool GetFloat(float& value) const;
  virtual bool GetDouble(double& value) const;
  // Texts and blocks are handed out as new[] copies the caller deletes.
  virtual bool GetString(char*& text) const;
  virtual bool GetData(void*& data, int& size) const;
  virtual bool GetData(void*& data, size_t& size) const;
  virtual bool GetDataInto(void* buffer, size_t& size) const;
  virtual bool GetObject(IDeSerialize& object) const;

  virtual bool SetBool(bool value);
  virtual bool SetInt(int32_t value);
  virtual bool SetInt64(int64_t value);
  virtual bool SetFloat(float value);
  virtual bool SetDouble(double value);
  virtual bool SetString(const char* text);
  virtual bool SetData(const void* data, size_t size);
  // Captures the object into a nested snapshot written against the nested
  // snapshot of base (when base holds one); unchanged tells whether nothing
  // written differed from it. Returns the object's Serialize result.
  virtual bool SetObject(const ISerialize& object, const CIncrementalDataBuffer* base, bool& unchanged);

  virtual bool EqualsBool(bool value) const;
  virtual bool EqualsInt(int32_t value) const;
  virtual bool EqualsInt64(int64_t value) const;
  virtual bool EqualsFloat(float value) const;
  virtual bool EqualsDouble(double value) const;
  virtual bool EqualsString(const char* text) const;
  virtual bool EqualsData(const void* data, size_t size) const;
  // Same kind and length and equal payload bytes (or both without payload).
  virtual bool EqualsBuffer(const CIncrementalDataBuffer& other) const;

  virtual ~CIncrementalDataBuffer();

  int32_t GetType() const { return m_type; }
  size_t GetLength() const { return m_length; }
  // The nested snapshot of an object value, else null.
  CIncrementalMemDataObject* GetNestedObject() const { return m_type == kObject ? m_object : nullptr; }
  // Takes ownership of a nested snapshot as this buffer's object value.
  void AdoptObject(CIncrementalMemDataObject* object);

 private:
  void Release();
  void Store(int32_t type, unsigned char* bytes, size_t length);
  const unsigned char* BytesOf(int32_t type) const { return m_type == type ? m_bytes : nullptr; }

  size_t m_length = 0;
  int32_t m_type = kNoValue;
  unsigned char* m_bytes = nullptr;               // every kind but kObject
  CIncrementalMemDataObject* m_object = nullptr;  // kObject; owned
  const Containers::IConstNamedAttributes* m_context;
};

}  // namespace Vexlo::Serialization
