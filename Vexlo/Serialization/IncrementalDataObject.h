#pragma once
// An undo snapshot: a data stream written against the previous snapshot (its
// base). Every value that equals the base's is shared with it rather than
// copied, so a history of many states costs memory only for what changed,
// and the snapshot knows whether anything changed at all.
//
// Every snapshot reads as a complete state. A stream built by MakeDifference
// holds only the values that differ between two adjacent snapshots and then
// declares itself incremental, so that a reader keeps what it does not find.

#include <cstddef>
#include <cstdint>
#include <string>

#include <boost/unordered_map.hpp>

#include "Vexlo/Serialization/DataStream.h"

namespace Vexlo::Serialization {

class CIncrementalDataBuffer;

namespace Detail {
struct CIncrementalEntry;
}

class CIncrementalMemDataObject : public IReadWriteDataStream {
 public:
  // Neither the base nor the context is owned; both may be null.
  CIncrementalMemDataObject(CIncrementalMemDataObject* base, bool incremental,
                            const Containers::IConstNamedAttributes* context);
  explicit CIncrementalMemDataObject(const Containers::IConstNamedAttributes* context = nullptr);
  CIncrementalMemDataObject(const CIncrementalMemDataObject&) = delete;
  CIncrementalMemDataObject& operator=(const CIncrementalMemDataObject&) = delete;
  ~CIncrementalMemDataObject() override;

  bool IsIncremental() const override { return m_incremental; }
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
  // The object's Serialize result; a failed object leaves no value.
  bool WriteObject(const char* name, const ISerialize& object) override;

  virtual void Clear();
  virtual bool RemoveValue(const char* name);

  CIncrementalMemDataObject* GetBase() const { return m_base; }
  // A snapshot given a new base (or none) no longer knows whether it differs.
  void SetBase(CIncrementalMemDataObject* base);
  void ResetUnchanged() { m_unchanged = m_base != nullptr; }
  // True while nothing written differs from the base.
  bool IsUnchanged() const { return m_unchanged; }
  int GetCount() const { return static_cast<int>(m_entries.size()); }
  // Exchanges the values and unchanged flags of two snapshots; bases stay.
  void SwapValues(CIncrementalMemDataObject& other);

  // Fills out (empty) with the values of restored that differ from left;
  // out becomes incremental when values were left out. False, with out left
  // empty, when neither snapshot is the base of the other.
  static bool MakeDifference(const CIncrementalMemDataObject& left, const CIncrementalMemDataObject& restored,
                             CIncrementalMemDataObject& out);

 private:
  using EntryMap = boost::unordered_map<std::string, Detail::CIncrementalEntry*>;

  const CIncrementalDataBuffer* Find(const char* name) const;
  Detail::CIncrementalEntry* FindBaseEntry(const char* name) const;
  // Shares the entry under name (one more reference).
  void Share(const std::string& name, Detail::CIncrementalEntry* entry);
  template <class Equals, class Set>
  bool WritePlain(const char* name, Equals equals, Set set);

  CIncrementalMemDataObject* m_base;
  EntryMap m_entries;  // one reference held per entry
  bool m_unchanged;
  bool m_incremental;
  const Containers::IConstNamedAttributes* m_context;
};

}  // namespace Vexlo::Serialization
