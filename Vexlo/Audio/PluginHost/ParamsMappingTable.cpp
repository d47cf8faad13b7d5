/*
 * Holds a list of rows, each a pair of plug-in property index and parameter index, and stores it
 * under "map". Saving goes through a writer that puts the count before the rows; loading goes
 * through a reader that resizes the table with SetCount and then fills the rows in place. The
 * position of a row carries its meaning, so nothing here sorts them.
 */
#include "Vexlo/Audio/PluginHost/ParamsMappingTable.h"

#include <algorithm>
#include <cstring>

#include "Vexlo/Audio/PluginHost/StoredTableLimits.h"
#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/VectorSerializer.h"

namespace Vexlo::Audio::PluginHost {

namespace {

constexpr const char* kItemName = "m";

class CMappingRowsWriter : public Serialization::ISerialize {
 public:
  explicit CMappingRowsWriter(const std::vector<CParamsMappingTable::PluginParamIndex>& rows) : rows_(rows) {}
  bool Serialize(Serialization::IWriteDataStream& stream) const override {
    stream.WriteInt(Serialization::CListValueName(kItemName, "Count").Get(), static_cast<int32_t>(rows_.size()));
    for (size_t i = 0; i < rows_.size(); ++i)
      stream.WriteObject(Serialization::CListValueName(kItemName, static_cast<int>(i)).Get(), rows_[i]);
    return true;
  }

 private:
  const std::vector<CParamsMappingTable::PluginParamIndex>& rows_;
};

}  // namespace

// Stands outside the unnamed namespace because the header's friend declaration names a class of
// the enclosing namespace.
class CMappingRowsReader : public Serialization::IDeSerialize {
 public:
  explicit CMappingRowsReader(CParamsMappingTable& table) : table_(table) {}
  bool DeSerialize(const Serialization::IReadDataStream& stream) override {
    int32_t count = 0;
    if (stream.ReadInt(Serialization::CListValueName(kItemName, "Count").Get(), count)) {
      if (count < 0 || count > kMaxStoredTableCount) {
        refused_ = true;
        return false;
      }
      // Sized first, since ReadRows runs up to the table's own count. Going from 3 rows to 5 keeps
      // rows 0 to 2 as they were until they are read, and adds two unmapped ones.
      table_.SetCount(count);
      return ReadRows(stream);
    }
    // Without a count, an incremental stream updates the rows already held. The answer is false
    // even so, and the table's DeSerialize turns it into success.
    if (stream.IsIncremental()) ReadRows(stream);
    return false;
  }

  // A count out of bounds fails the read even where an incremental stream
  // would excuse a missing list.
  bool Refused() const { return refused_; }

 private:
  bool ReadRows(const Serialization::IReadDataStream& stream) {
    bool allRead = true;
    for (int i = 0; i < table_.GetCount(); ++i)
      allRead = stream.ReadObject(Serialization::CListValueName(kItemName, i).Get(), table_[i]) && allRead;
    return allRead;
  }

  CParamsMappingTable& table_;
  bool refused_ = false;
};

bool CParamsMappingTable::PluginParamIndex::Serialize(Serialization::IWriteDataStream& stream) const {
  stream.WriteInt("pluginPropIndex", pluginPropIndex);
  stream.WriteInt("paramIndex", paramIndex);
  return true;
}

bool CParamsMappingTable::PluginParamIndex::DeSerialize(const Serialization::IReadDataStream& stream) {
  bool complete = stream.ReadInt("pluginPropIndex", pluginPropIndex);
  complete = stream.ReadInt("paramIndex", paramIndex) && complete;
  return complete || stream.IsIncremental();
}

// A negative count gives an empty table; otherwise each row starts unmapped, with both indices at
// -1.
CParamsMappingTable::CParamsMappingTable(int32_t count) : rows_(static_cast<size_t>(std::max(count, 0))) {}

CParamsMappingTable::CParamsMappingTable(const CParamsMappingTable& other)
    : IDynamicObject(), ISerialize(), IDeSerialize(), ISerializable(), ITypeSerializable(),
      IDynamicPropertyValue(), rows_(other.rows_) {}

void CParamsMappingTable::SetCount(int32_t count) {
  count = std::max(count, 0);
  if (static_cast<size_t>(count) > rows_.capacity()) Reserve(count);
  rows_.resize(static_cast<size_t>(count));
}

// Makes room without changing GetCount. A count within the present capacity has no effect, as
// reserving does not shrink a vector.
int32_t CParamsMappingTable::Reserve(int32_t count) {
  const int32_t previous = GetCount();
  rows_.reserve(static_cast<size_t>(std::max(count, 0)));
  return previous;
}

void* CParamsMappingTable::GetMember(const char* key) {
  return key != nullptr && std::strcmp(key, kClassId) == 0 ? this : nullptr;
}

const void* CParamsMappingTable::GetMember(const char* key) const {
  return const_cast<CParamsMappingTable*>(this)->GetMember(key);
}

// Rows are compared by position, so the same pairs in another order make a different table.
bool CParamsMappingTable::IsEqual(const IDynamicPropertyValue& other) const {
  const auto* table = static_cast<const CParamsMappingTable*>(other.GetMember(kClassId));
  if (table == nullptr || table->rows_.size() != rows_.size()) return false;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].pluginPropIndex != table->rows_[i].pluginPropIndex ||
        rows_[i].paramIndex != table->rows_[i].paramIndex)
      return false;
  return true;
}

bool CParamsMappingTable::Serialize(Serialization::IWriteDataStream& stream) const {
  stream.WriteObject("map", CMappingRowsWriter(rows_));
  return true;
}

bool CParamsMappingTable::DeSerialize(const Serialization::IReadDataStream& stream) {
  CMappingRowsReader reader(*this);
  const bool read = stream.ReadObject("map", reader);
  return read || (stream.IsIncremental() && !reader.Refused());
}

}  // namespace Vexlo::Audio::PluginHost
