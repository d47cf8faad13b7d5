#pragma once
// The hosted-parameter indices of a slot's assigned control rows, in row
// order: what "Copy" puts on the clipboard beside the plug-in and "Paste
// with Map" assigns again. Stored as "itemCount" then "item0".."itemN".

#include <cstdint>
#include <vector>

#include "Vexlo/Serialization/Serializable.h"

namespace Vexlo::Audio::PluginHost {

class CParamsMappingTable;

// The clipboard data kind of the list.
inline constexpr const char* kSlotParamsListKind = "PluginParamsMap";

class CSlotParamsList : public virtual Serialization::ISerializable {
 public:
  CSlotParamsList() = default;
  // The parameters of the table's rows that belong to the slot.
  CSlotParamsList(const CParamsMappingTable& table, int slotIndex);

  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  // A missing key, a negative count or one above the stored-table limit
  // fails and leaves the entries as they were.
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;

  std::vector<int32_t> entries;
};

}  // namespace Vexlo::Audio::PluginHost
