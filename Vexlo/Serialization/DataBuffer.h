#pragma once
// One typed value of a memory data object. It is serializable itself, as its
// kind ("type") and its payload bytes ("value"), so that captured values can
// be stored in any document and read back unchanged.

#include <cstddef>
#include <cstdint>

#include "Vexlo/Serialization/DataHolder.h"
#include "Vexlo/Serialization/Serializable.h"

namespace Vexlo::Containers {
class IConstNamedAttributes;
}

namespace Vexlo::Serialization {

class IWriteDataStream;
class CMemDataObject;

class CDataBuffer : public IDataHolder, public ISerializable {
 public:
  static constexpr const char* kClassId = "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}";
  static constexpr const char* kInterfaceId = kClassId;

  // The kinds, also the numbers stored as "type".
  static constexpr int32_t kNoValue = -1;
  static constexpr int32_t kObject = 0;
  static constexpr int32_t kBool = 1;
  static constexpr int32_t kInt = 2;
  static constexpr int32_t kFloat = 3;
  static constexpr int32_t kDouble = 4;
  static constexpr int32_t kString = 5;
  static constexpr int32_t kData = 6;
  static constexpr int32_t kInt64 = 7;

  // No value yet; a non-zero length allocates an uninitialised payload. The
  // context is handed to nested objects and not owned.
  explicit CDataBuffer(size_t length = 0, const Containers::IConstNamedAttributes* context = nullptr);
  CDataBuffer(const CDataBuffer&) = delete;
  CDataBuffer& operator=(const CDataBuffer&) = delete;
  ~CDataBuffer() override;

  bool GetBool(bool& value) const override;
  bool GetInt(int32_t& value) const override;
  bool GetInt64(int64_t& value) const override;
  bool GetFloat(float& value) const override;
  bool GetDouble(double& value) const override;
  // A stored null text hands out null with true.
  bool GetString(char*& text) const override;
  bool GetData(void*& data, int& size) const override;
  bool GetData(void*& data, size_t& size) const override;
  bool GetObject(IDeSerialize& object) const override;

  bool SetBool(bool value) override;
  bool SetInt(int32_t value) override;
  bool SetInt64(int64_t value) override;
  bool SetFloat(float value) override;
  bool SetDouble(double value) override;
  bool SetString(const char* text) override;
  bool SetData(const void* data, size_t size) override;
  // Captures the object into a nested memory data object, which is kept
  // even when the object fails to write itself; the result tells which.
  bool SetObject(const ISerialize& object) override;

  virtual bool GetDataInto(void* buffer, size_t& size) const;
  virtual bool EqualsBool(bool value) const;
  virtual bool EqualsInt(int32_t value) const;
  virtual bool EqualsInt64(int64_t value) const;
  virtual bool EqualsFloat(float value) const;
  virtual bool EqualsDouble(double value) const;
  virtual bool EqualsString(const char* text) const;
  virtual bool EqualsData(const void* data, size_t size) const;

  bool Serialize(IWriteDataStream& stream) const override;
  bool DeSerialize(const IReadDataStream& stream) override;

  virtual const char* GetClassId() const { return kClassId; }
  // Writes the value under name with the write of its own kind.
  virtual bool WriteTo(IWriteDataStream& stream, const char* name) const;

  int32_t GetType() const { return m_type; }
  size_t GetLength() const { return m_length; }

 private:
  void Release();
  void Store(int32_t type, unsigned char* bytes, size_t length);
  // Takes a payload read from a stream for the current kind.
  void AdoptPayload(void* data, size_t size);
  bool DeSerializeChanges(const IReadDataStream& stream);
  const unsigned char* BytesOf(int32_t type) const { return m_type == type ? m_bytes : nullptr; }

  size_t m_length = 0;
  int32_t m_type = kNoValue;
  unsigned char* m_bytes = nullptr;  // every kind but kObject
  CMemDataObject* m_object = nullptr;  // kObject; owned
  const Containers::IConstNamedAttributes* m_context;
};

}  // namespace Vexlo::Serialization
