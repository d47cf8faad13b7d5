#pragma once
// A set of input values owned by its writer: the plug-in framework's two sets
// of block values and the filter base's set of defaults.

#include "Vexlo/Audio/DSP/FilterPropertiesCountedValues.h"
#include "Vexlo/Audio/DSP/FilterPropertiesInterface.h"
#include "Vexlo/Audio/DSP/ParameterValueSets.h"
#include "Vexlo/CoreUtilities/Collection.h"

namespace Vexlo::DataModel::Objects {
class IConstParamInfo;
class IConstStringInfo;
class IConstCurveInfo;
class IConstSurfaceInfo;
class IConstCustomPropertyInfo;
}  // namespace Vexlo::DataModel::Objects

namespace Vexlo::Audio::DSP {

// The input descriptions of a filter, one vector per kind. Any filter type
// with the five description getters converts, so that property sets can be
// sized from a filter without depending on the filter interface.
struct CFilterInputInfos {
  const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& params;
  const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& strings;
  const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& curves;
  const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>& surfaces;
  const Containers::IConstVector<DataModel::Objects::IConstCustomPropertyInfo>& customProperties;

  template <class TFilter>
  static CFilterInputInfos Of(const TFilter& filter) {
    return {filter.GetInputParamInfos(), filter.GetInputStringInfos(),
            filter.GetInputCurveInfos(), filter.GetInputSurfaceInfos(),
            filter.GetInputCustomPropertyInfos()};
  }

  int32_t GetCount(int32_t kind) const;
};

template <class TFilter>
concept FilterWithInputInfos = requires(const TFilter& filter) {
  CFilterInputInfos::Of(filter);
};

class CFilterProperties final : public IFilterProperties {
 public:
  CFilterProperties();
  CFilterProperties(const CFilterProperties&) = delete;
  CFilterProperties& operator=(const CFilterProperties&) = delete;
  ~CFilterProperties() override;

  // Entries that remain keep their values and flags; added counted slots are
  // null and added flags clear. Sizing to counts already held never
  // allocates.
  void SetSize(const CFilterInputInfos& infos);
  template <FilterWithInputInfos TFilter>
  void SetSize(const TFilter& filter) {
    SetSize(CFilterInputInfos::Of(filter));
  }

  // Every entry takes its description's default and is marked changed.
  void LoadDefaults(const CFilterInputInfos& infos);
  template <FilterWithInputInfos TFilter>
  void LoadDefaults(const TFilter& filter) {
    LoadDefaults(CFilterInputInfos::Of(filter));
  }

  // Counted items that replacements let go of are handed to retirer (not
  // owned; null lets them go at once).
  void SetRetirer(CRetiredValues* retirer);

  // Nulls every counted slot; parameter values and flags stay.
  void ReleaseValues();
  void ClearDirtyFlags();
  // False when no flag has been raised since the flags were last cleared
  // together.
  bool MayHaveChanges() const override { return mayHaveChanges_; }
  // The flags without the calls through their interfaces, for the block
  // loop; kind must be valid and index within its count.
  int32_t GetFlagCount(int32_t kind) const { return flags_[kind].GetVector().GetSize(); }
  bool IsChanged(int32_t kind, int32_t index) const { return flags_[kind].GetVector()[index].IsDirty(); }
  double GetParamValue(int32_t index) const { return params_.GetValue(index); }

  // Makes entry index of kind equal to the other set's entry (counted items
  // are shared, not copied); flags are left alone.
  void CopyEntryFrom(const CFilterProperties& other, int32_t kind, int32_t index);

  const Containers::IConstValueVector<double>& GetParamsValues() const override;
  const Containers::IConstValueVector<TStringItem&>& GetStringValues() const override;
  const Containers::IConstValueVector<TCurveItem&>& GetCurveValues() const override;
  const Containers::IConstValueVector<TSurfaceItem&>& GetSurfaceValues() const override;
  const Containers::IConstValueVector<TCustomPropertyItem&>& GetCustomPropertyValues()
      const override;
  const Containers::IConstVector<Core::IDirty>& GetDirtyFlags(int32_t kind) const override;

  CDynamicParamsValues& GetParamsValues() override;
  TCountedValueVector<const char*>& GetStringValues() override;
  TCountedValueVector<const Math::IFunction&>& GetCurveValues() override;
  TCountedValueVector<const Math::IBinaryFunction&>& GetSurfaceValues() override;
  TCountedValueVector<const DataModel::Objects::IDynamicPropertyValue&>&
  GetCustomPropertyValues() override;
  Containers::IVector<Core::IDirty>& GetDirtyFlags(int32_t kind) override;

 private:
  // A changed flag that also marks its set as holding changes.
  class CSetFlag final : public Core::CDirty {
   public:
    void SetDirty() override {
      Core::CDirty::SetDirty();
      if (set != nullptr) *set = true;
    }
    bool* set = nullptr;
  };
  using TFlags = CoreUtilities::TDynamicCollection<CSetFlag, Core::IDirty>;

  void SizeFlags(int32_t kind, int32_t count);

  CDynamicParamsValues params_;
  TCountedValueVector<const char*> strings_;
  TCountedValueVector<const Math::IFunction&> curves_;
  TCountedValueVector<const Math::IBinaryFunction&> surfaces_;
  TCountedValueVector<const DataModel::Objects::IDynamicPropertyValue&> customProperties_;
  TFlags flags_[kInputKindCount];
  bool mayHaveChanges_ = false;
};

}  // namespace Vexlo::Audio::DSP
