#pragma once
// One sub-block's view of a block's input variations, for a block that runs
// as sub-blocks. Parameters move on along the block's ramp: a sub-block
// starts where the ramp stands at its first sample and ends where it stands
// after its last, with the block's per-sample steps. Strings, curves,
// surfaces and custom properties change where one long block changes them,
// at its end: in the last sub-block.

#include "Vexlo/Audio/DSP/FilterPropertiesVariationsInterface.h"
#include "Vexlo/Audio/DSP/ParameterValueSets.h"
#include "Vexlo/Core/Dirty.h"
#include "Vexlo/CoreUtilities/Collection.h"

namespace Vexlo::Audio::DSP {

class CSubBlockVariations : public IConstFilterPropertiesVariations {
 public:
  CSubBlockVariations();
  CSubBlockVariations(const CSubBlockVariations&) = delete;
  CSubBlockVariations& operator=(const CSubBlockVariations&) = delete;

  // Set-up thread: room for a filter's inputs, counts per kind.
  void Prepare(const int32_t (&counts)[kInputKindCount]);
  // Audio thread: the sub-block [offset, offset + count) of a block of
  // blockSize samples. A block with more inputs than prepared shows only
  // the prepared ones moving.
  void Bind(const IConstFilterPropertiesVariations& block, int32_t offset, int32_t count,
            int32_t blockSize);

  const IConstFilterProperties& GetStartValues() const override { return start_; }
  const IConstFilterProperties& GetEndValues() const override;
  const Containers::IConstVector<Containers::IConstValueVector<double>>& GetVariations(
      int32_t kind) const override;

 private:
  using TFlags = CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty>;

  // Another set's counted values and flags with parameter values of its
  // own; its counted changes can be hidden behind clean flags.
  class CValues : public IConstFilterProperties {
   public:
    CDynamicParamsValues params;
    const IConstFilterProperties* counted = nullptr;
    const IConstFilterProperties* paramFlags = nullptr;
    const TFlags* cleanFlags = nullptr;  // one per kind, or null: the counted set's flags

    const Containers::IConstValueVector<double>& GetParamsValues() const override { return params; }
    const Containers::IConstValueVector<TStringItem&>& GetStringValues() const override;
    const Containers::IConstValueVector<TCurveItem&>& GetCurveValues() const override;
    const Containers::IConstValueVector<TSurfaceItem&>& GetSurfaceValues() const override;
    const Containers::IConstValueVector<TCustomPropertyItem&>& GetCustomPropertyValues()
        const override;
    const Containers::IConstVector<Core::IDirty>& GetDirtyFlags(int32_t kind) const override;
  };

  const IConstFilterPropertiesVariations* block_ = nullptr;
  bool last_ = false;
  CValues start_;
  CValues end_;
  TFlags clean_[kInputKindCount];
  // What a kind without changes in this sub-block shows: no entry.
  CoreUtilities::TDynamicCollection<CDynamicParamsValues, Containers::IConstValueVector<double>,
                                    Containers::IConstVector<Containers::IConstValueVector<double>>>
      none_;
};

}  // namespace Vexlo::Audio::DSP
