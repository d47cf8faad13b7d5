#include "Vexlo/Audio/DSP/FilterPropertiesVariations.h"

#include <algorithm>

namespace Vexlo::Audio::DSP {

namespace {

const CoreUtilities::TDynamicCollection<
    CDynamicParamsValues, Containers::IConstValueVector<double>,
    Containers::IConstVector<Containers::IConstValueVector<double>>>&
NoVariations() {
  static const CoreUtilities::TDynamicCollection<
      CDynamicParamsValues, Containers::IConstValueVector<double>,
      Containers::IConstVector<Containers::IConstValueVector<double>>>
      none;
  return none;
}

}  // namespace

CFilterPropertiesVariations::CFilterPropertiesVariations() : start_(&first_), end_(&second_) {
  first_.SetRetirer(&retired_);
  second_.SetRetirer(&retired_);
}

CFilterPropertiesVariations::~CFilterPropertiesVariations() = default;

void CFilterPropertiesVariations::PrepareLists(const CFilterInputInfos& infos,
                                               int32_t variationSets) {
  // BeginBlock always fills one entry, whatever the caller asked to prepare.
  const int32_t sets = std::max<int32_t>(variationSets, 1);
  for (int32_t kind = 0; kind < kInputKindCount; ++kind) {
    auto& list = variations_[kind].GetVector();
    list.SetSize(sets);
    for (int32_t i = 0; i < sets; ++i) list[i].SetCount(infos.GetCount(kind));
    // The entries stay allocated behind the empty list.
    list.SetSize(0);
  }
  listsFilled_ = false;
}

// Every counted value either set can hold may come to wait for the release
// thread at once: each set's own, and as many again for a writer that keeps
// replacing items only the sets hold.
void CFilterPropertiesVariations::ReserveRetirement(const CFilterInputInfos& infos) {
  int32_t slots = 0;
  for (int32_t kind = kInputStrings; kind < kInputKindCount; ++kind) slots += infos.GetCount(kind);
  retired_.Reserve(4 * slots + 16);
}

void CFilterPropertiesVariations::Initialize(const CFilterInputInfos& infos,
                                             int32_t variationSets) {
  ReserveRetirement(infos);
  first_.SetSize(infos);
  second_.SetSize(infos);
  PrepareLists(infos, variationSets);
}

void CFilterPropertiesVariations::ResetFromFilter(const CFilterInputInfos& infos,
                                                  int32_t variationSets) {
  ReserveRetirement(infos);
  first_.LoadDefaults(infos);
  second_.LoadDefaults(infos);
  // The start set keeps every entry marked changed, so that handing it to
  // the filter delivers all defaults; the end set starts without changes.
  end_->ClearDirtyFlags();
  PrepareLists(infos, variationSets);
  // What the defaults replaced goes now, on the set-up thread.
  retired_.ReleaseAll();
}

void CFilterPropertiesVariations::BeginBlock(int32_t sampleCount) {
  // Most blocks change nothing: every kind then has no entry.
  if (!end_->MayHaveChanges()) {
    EmptyLists();
    return;
  }
  listsFilled_ = true;
  const double factor = sampleCount > 0 ? 1.0 / sampleCount : 0.0;
  const CFilterProperties& end = *end_;
  const CFilterProperties& start = *start_;
  for (int32_t kind = 0; kind < kInputKindCount; ++kind) {
    const int32_t count = end.GetFlagCount(kind);
    auto& list = variations_[kind].GetVector();
    int32_t first = 0;
    while (first < count && !end.IsChanged(kind, first)) ++first;
    if (first == count) {
      list.SetSize(0);
      continue;
    }
    list.SetSize(1);
    CDynamicParamsValues& entry = list[0];
    entry.SetCount(count);
    for (int32_t i = 0; i < count; ++i) {
      double value = 0.0;
      if (i >= first && end.IsChanged(kind, i))
        value = kind == kInputParams
                    ? (end.GetParamValue(i) - start.GetParamValue(i)) * factor
                    : factor;
      entry.SetValue(i, value);
    }
  }
}

void CFilterPropertiesVariations::Apply() {
  for (int32_t kind = 0; kind < kInputKindCount && end_->MayHaveChanges(); ++kind) {
    const int32_t count = std::min(end_->GetFlagCount(kind), start_->GetFlagCount(kind));
    for (int32_t i = 0; i < count; ++i)
      if (end_->IsChanged(kind, i)) start_->CopyEntryFrom(*end_, kind, i);
  }
  std::swap(start_, end_);
  first_.ClearDirtyFlags();
  second_.ClearDirtyFlags();
  EmptyLists();
}

void CFilterPropertiesVariations::EmptyLists() {
  if (!listsFilled_) return;
  for (auto& list : variations_) list.GetVector().SetSize(0);
  listsFilled_ = false;
}

void CFilterPropertiesVariations::ReleaseValues() {
  first_.ReleaseValues();
  second_.ReleaseValues();
  retired_.ReleaseAll();
}

int32_t CFilterPropertiesVariations::ReleaseRetiredValues() { return retired_.ReleaseAll(); }

const IConstFilterProperties& CFilterPropertiesVariations::GetStartValues() const {
  return *start_;
}

const IConstFilterProperties& CFilterPropertiesVariations::GetEndValues() const {
  return *end_;
}

CFilterProperties& CFilterPropertiesVariations::GetEndValues() { return *end_; }

const Containers::IConstVector<Containers::IConstValueVector<double>>&
CFilterPropertiesVariations::GetVariations(int32_t kind) const {
  if (kind < 0 || kind >= kInputKindCount) return NoVariations();
  return variations_[kind];
}

}  // namespace Vexlo::Audio::DSP
