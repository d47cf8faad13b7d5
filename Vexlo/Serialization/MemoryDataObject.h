#pragma once
// A data stream that keeps its named values in memory: objects are captured
// and replayed without a file (a hosted plug-in's saved state, copied skin
// fragments, the GUI state). It is serializable itself, so captured data can
// travel inside any other document.
//
// Persisted layout: "ItemsCount" (64-bit), then per value i (decimal, from 0)
// "ItemName<i>" = its name and "Item<i>" = its data buffer ("type", "value"),
// numbered in the order of the names.

#include <memory>
#include <string>
#include <vector>

#include <boost/unordered_map.hpp>

#include "Vexlo/Serialization/DataBuffer.h"
#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/Serializable.h"

namespace Vexlo::Serialization {

class CMemDataObject : public IReadWriteDataStream, public ISerializable {
 public:
  // The context is not owned and may be null.
  explicit CMemDataObject(const Containers::IConstNamedAttributes* context = nullptr);
  // A deep copy: nested objects are copied, not shared.
  CMemDataObject(const CMemDataObject& other);
  CMemDataObject& operator=(const CMemDataObject&) = delete;
  ~CMemDataObject() override;

  bool IsIncremental() const override { return false; }
  // A value stored as another kind fails to read.
  bool ReadBool(const char* name, bool& value) const override;
  bool ReadInt(const char* name, int32_t& value) const override;
  bool ReadInt64(const char* name, int64_t& value) const override;
  bool ReadFloat(const char* name, float& value) const override;
  bool ReadDouble(const char* name, double& value) const override;
  bool ReadString(const char* name, char*& text) const override;
  bool ReadData(const char* name, void*& data, int& size) const override;
  bool ReadData(const char* name, void*& data, size_t& size) const override;
  bool ReadObject(const char* name, IDeSerialize& object) const override;
  bool ReadDataInto(const char* name, void* buffer, size_t& size) const override;
  const Containers::IConstNamedAttributes* GetContext() const override { return m_context; }

  virtual bool HasValue(const char* name) const;

  bool WriteBool(const char* name, const bool& value) override;
  bool WriteInt(const char* name, const int32_t& value) override;
  bool WriteInt64(const char* name, const int64_t& value) override;
  bool WriteFloat(const char* name, const float& value) override;
  bool WriteDouble(const char* name, const double& value) override;
  bool WriteString(const char* name, const char* text) override;
  bool WriteData(const char* name, const void* data, size_t size) override;
  // The captured object is kept even when its Serialize fails; the result
  // is that Serialize result.
  bool WriteObject(const char* name, const ISerialize& object) override;

  // True also when the name is absent.
  virtual bool RemoveValue(const char* name);
  virtual void Clear();

  bool Serialize(IWriteDataStream& stream) const override;
  // Replaces the whole content; items that cannot be read are skipped. An
  // incremental stream changes only the count, names and items it carries.
  bool DeSerialize(const IReadDataStream& stream) override;

  // Writes every value into stream with its own kind; true when all went.
  bool CopyTo(IWriteDataStream& stream) const;

  int GetCount() const { return static_cast<int>(m_values.size()); }

 private:
  using ValueMap = boost::unordered_map<std::string, std::unique_ptr<CDataBuffer>>;

  const CDataBuffer* Find(const char* name) const;
  // The values in the order of their numbers when serialized: by name, so
  // equal contents are numbered alike.
  std::vector<ValueMap::const_iterator> Numbered() const;
  bool DeSerializeChanges(const IReadDataStream& stream);
  // Stores a new buffer under name, filled by set; nothing stays when set
  // refuses the value.
  template <class Set>
  bool Write(const char* name, Set set);

  ValueMap m_values;
  const Containers::IConstNamedAttributes* m_context;
};

// Writes a memory data object's values, each with its own kind, into the
// stream it is serialized on: a copy into any stream, nested objects in depth.
class CMemDataObjectWriter : public ISerialize {
 public:
  // Not owned; may be null, which fails.
  explicit CMemDataObjectWriter(const CMemDataObject* object) : m_object(object) {}
  bool Serialize(IWriteDataStream& stream) const override;

 private:
  const CMemDataObject* m_object;
};

}  // namespace Vexlo::Serialization
