#pragma once
// Which hosted parameter each control parameter of the slot grid drives:
// row i belongs to control i + 1 and names a slot (the custom property that
// holds the plug-in) and a parameter index in that plug-in.
//
// A table handed to the grid is never changed: an editor builds a new one.

#include <cstdint>
#include <vector>

#include "Vexlo/DataModel/Objects/IDynamicPropertyValue.h"

namespace Vexlo::Audio::PluginHost {

class CParamsMappingTable : public virtual DataModel::Objects::IDynamicPropertyValue {
 public:
  static constexpr const char* kClassId = "{D0A22DA4-83B1-4dd4-A037-7509D066EE26}";

  class PluginParamIndex : public virtual Serialization::ISerializable {
   public:
    PluginParamIndex() = default;
    PluginParamIndex(int32_t propIndex, int32_t param) : pluginPropIndex(propIndex), paramIndex(param) {}
    PluginParamIndex(const PluginParamIndex& other) = default;
    PluginParamIndex& operator=(const PluginParamIndex& other) {
      pluginPropIndex = other.pluginPropIndex;
      paramIndex = other.paramIndex;
      return *this;
    }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    void Reset() { pluginPropIndex = paramIndex = -1; }
    bool IsUnmapped() const { return pluginPropIndex == -1 || paramIndex == -1; }

    int32_t pluginPropIndex = -1;
    int32_t paramIndex = -1;
  };

  explicit CParamsMappingTable(int32_t count = 0);
  CParamsMappingTable(const CParamsMappingTable& other);
  CParamsMappingTable& operator=(const CParamsMappingTable&) = delete;
  ~CParamsMappingTable() override = default;

  int32_t GetCount() const { return static_cast<int32_t>(rows_.size()); }
  // Rows below the smaller count stay; new rows are unmapped.
  void SetCount(int32_t count);
  // Storage for count rows; the previous count.
  int32_t Reserve(int32_t count);
  PluginParamIndex& operator[](int index) { return rows_[index]; }
  const PluginParamIndex& operator[](int index) const { return rows_[index]; }

  void* GetMember(const char* key) override;
  const void* GetMember(const char* key) const override;
  IDynamicPropertyValue* Clone() const override { return new CParamsMappingTable(*this); }
  bool IsEqual(const IDynamicPropertyValue& other) const override;
  const char* GetTypeId() const override { return kClassId; }
  // "map": "mCount", then "m0".."mN" with "pluginPropIndex", "paramIndex".
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  // A stored count below 0 or above kMaxStoredTableCount is refused: the
  // table stays as it was and the read answers false.
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;

 private:
  friend class CMappingRowsReader;
  std::vector<PluginParamIndex> rows_;
};

}  // namespace Vexlo::Audio::PluginHost
