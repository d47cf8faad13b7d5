/*
 * Presents a slice of a block's input changes as if it were a whole block. Bind works out the
 * parameter values at both edges of the slice and points the start and end sets at the block's own
 * values and flags for the rest. The getters then choose between those sets and the block, which
 * is held by pointer and must outlive the reads that follow Bind.
 */
#include "Vexlo/Audio/DSP/SubBlockVariations.h"

#include <algorithm>

namespace Vexlo::Audio::DSP {

CSubBlockVariations::CSubBlockVariations() = default;

void CSubBlockVariations::Prepare(const int32_t (&counts)[kInputKindCount]) {
  start_.params.SetCount(counts[kInputParams]);
  end_.params.SetCount(counts[kInputParams]);
  for (int32_t kind = 0; kind < kInputKindCount; ++kind) {
    auto& flags = clean_[kind].GetVector();
    flags.SetSize(counts[kind]);
    for (int i = 0; i < flags.GetSize(); ++i) flags[i].ClearDirty();
  }
}

void CSubBlockVariations::Bind(const IConstFilterPropertiesVariations& block, int32_t offset,
                               int32_t count, int32_t blockSize) {
  block_ = &block;
  last_ = offset + count >= blockSize;
  const IConstFilterProperties& blockStart = block.GetStartValues();
  const IConstFilterProperties& blockEnd = block.GetEndValues();
  start_.counted = &blockStart;
  start_.paramFlags = &blockStart;
  start_.cleanFlags = nullptr;
  // Before the last sub-block the end set repeats the block's start strings, curves, surfaces and
  // custom properties behind clean flags, so none of them seems to change yet.
  end_.counted = &blockStart;
  end_.paramFlags = &blockEnd;
  end_.cleanFlags = clean_;

  const auto& from = blockStart.GetParamsValues();
  const auto& to = blockEnd.GetParamsValues();
  const auto& entries = block.GetVariations(kInputParams);
  const auto* steps = entries.GetCount() > 0 ? &entries.GetItem(0) : nullptr;
  const int32_t params = std::min({start_.params.GetCount(), from.GetCount(), to.GetCount()});
  for (int32_t i = 0; i < params; ++i) {
    // A parameter without a step entry holds its start value until the last sub-block takes the
    // end value.
    const double step = steps && i < steps->GetCount() ? steps->GetValue(i) : 0.0;
    // Computed from the block's start, not carried over from the previous slice, so rounding does
    // not build up. From 10 with step 0.5, offset 64 and count 32 give 42 here and 58 at the end.
    const double first = from.GetValue(i) + step * offset;
    start_.params.SetValue(i, first);
    // The last sub-block lands on the end value itself, as one long block's
    // final SetInputs does.
    end_.params.SetValue(i, last_ ? to.GetValue(i) : first + step * count);
  }
}

const IConstFilterProperties& CSubBlockVariations::GetEndValues() const {
  return last_ ? block_->GetEndValues() : end_;
}

const Containers::IConstVector<Containers::IConstValueVector<double>>&
CSubBlockVariations::GetVariations(int32_t kind) const {
  // Steps are per sample, so the block's parameter entries fit a slice of any length unscaled.
  if (kind == kInputParams || (last_ && kind >= 0 && kind < kInputKindCount))
    return block_->GetVariations(kind);
  return none_;
}

const Containers::IConstValueVector<TStringItem&>&
CSubBlockVariations::CValues::GetStringValues() const {
  return counted->GetStringValues();
}

const Containers::IConstValueVector<TCurveItem&>& CSubBlockVariations::CValues::GetCurveValues()
    const {
  return counted->GetCurveValues();
}

const Containers::IConstValueVector<TSurfaceItem&>&
CSubBlockVariations::CValues::GetSurfaceValues() const {
  return counted->GetSurfaceValues();
}

const Containers::IConstValueVector<TCustomPropertyItem&>&
CSubBlockVariations::CValues::GetCustomPropertyValues() const {
  return counted->GetCustomPropertyValues();
}

const Containers::IConstVector<Core::IDirty>& CSubBlockVariations::CValues::GetDirtyFlags(
    int32_t kind) const {
  if (kind == kInputParams) return paramFlags->GetDirtyFlags(kind);
  if (cleanFlags && kind > kInputParams && kind < kInputKindCount) return cleanFlags[kind];
  return counted->GetDirtyFlags(kind);
}

}  // namespace Vexlo::Audio::DSP
