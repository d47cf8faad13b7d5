/*
 * Collects the parameters assigned to one slot and stores them as a count followed by numbered
 * keys.
 */
#include "Vexlo/Audio/PluginHost/GUI/SlotParamsList.h"

#include <string>

#include "Vexlo/Audio/PluginHost/ParamsMappingTable.h"
#include "Vexlo/Audio/PluginHost/StoredTableLimits.h"
#include "Vexlo/Serialization/DataStream.h"

namespace Vexlo::Audio::PluginHost {

namespace {

std::string ItemKey(int index) { return "item" + std::to_string(index); }

}  // namespace

// Duplicates are kept, one entry per matching row.
CSlotParamsList::CSlotParamsList(const CParamsMappingTable& table, int slotIndex) {
  for (int row = 0; row < table.GetCount(); ++row) {
    const CParamsMappingTable::PluginParamIndex& entry = table[row];
    if (!entry.IsUnmapped() && entry.pluginPropIndex == slotIndex) entries.push_back(entry.paramIndex);
  }
}

bool CSlotParamsList::Serialize(Serialization::IWriteDataStream& stream) const {
  bool written = stream.WriteInt("itemCount", static_cast<int32_t>(entries.size()));
  // The &= does not stop at a failure: later items are still written, but the result stays false.
  for (size_t i = 0; i < entries.size(); ++i) written &= stream.WriteInt(ItemKey(static_cast<int>(i)).c_str(), entries[i]);
  return written;
}

bool CSlotParamsList::DeSerialize(const Serialization::IReadDataStream& stream) {
  int32_t count = 0;
  // Checked before the count sizes the vector, so bad data cannot request a huge allocation.
  if (!stream.ReadInt("itemCount", count) || count < 0 || count > kMaxStoredTableCount) return false;
  std::vector<int32_t> read(static_cast<size_t>(count), 0);
  for (int32_t i = 0; i < count; ++i)
    if (!stream.ReadInt(ItemKey(i).c_str(), read[static_cast<size_t>(i)])) return false;
  // Swapped in only after every item was read.
  entries.swap(read);
  return true;
}

}  // namespace Vexlo::Audio::PluginHost
