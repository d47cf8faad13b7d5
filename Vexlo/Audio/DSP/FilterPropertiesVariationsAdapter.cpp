/*
 * Narrows start values, end values and variation entries together, so that one index means the
 * same input in all three. Bind takes the source's current sets and opens every window; SetRange
 * then narrows one kind. Both take a snapshot: CFilterPropertiesVariations fills its entries in
 * BeginBlock and swaps its two sets in Apply, so an adapter over it has to be bound again for each
 * block, after BeginBlock.
 */
#include "Vexlo/Audio/DSP/FilterPropertiesVariationsAdapter.h"

#include "Vexlo/Audio/DSP/ParameterValueSets.h"
#include "Vexlo/CoreUtilities/Collection.h"

namespace Vexlo::Audio::DSP {

namespace {

const Containers::IConstVector<Containers::IConstValueVector<double>>& NoVariations() {
  static const CoreUtilities::TDynamicCollection<
      CDynamicParamsValues, Containers::IConstValueVector<double>,
      Containers::IConstVector<Containers::IConstValueVector<double>>>
      none;
  return none;
}

// An empty window counts as still. The exact comparison works because BeginBlock writes a plain
// 0.0 for unchanged inputs.
template <class W>
bool Moves(const W& window) {
  const int count = window.GetCount();
  for (int i = 0; i < count; ++i)
    if (window.GetValue(i) != 0.0) return true;
  return false;
}

}  // namespace

const Containers::IConstValueVector<double>& CFilterPropertiesVariationsAdapter::CWindows::GetItem(
    int index) const {
  return index < kInlineCount ? inline_[index] : overflow_[index - kInlineCount];
}

CFilterPropertiesVariationsAdapter::TWindow& CFilterPropertiesVariationsAdapter::CWindows::At(
    int32_t index) {
  return index < kInlineCount ? inline_[index] : overflow_[index - kInlineCount];
}

// Lowering the count leaves overflow_ at its size, and counts up to kInlineCount don't touch it.
// Index kInlineCount is overflow_[0].
void CFilterPropertiesVariationsAdapter::CWindows::SetCount(int32_t count) {
  count_ = count < 0 ? 0 : count;
  if (count_ > kInlineCount) overflow_.SetSize(count_ - kInlineCount);
}

CFilterPropertiesVariationsAdapter::CFilterPropertiesVariationsAdapter() = default;

CFilterPropertiesVariationsAdapter::~CFilterPropertiesVariationsAdapter() = default;

void CFilterPropertiesVariationsAdapter::Bind(const IConstFilterPropertiesVariations& source) {
  startValues_.Bind(source.GetStartValues());
  endValues_.Bind(source.GetEndValues());
  source_ = &source;
  for (int32_t kind = 0; kind < kInputKindCount; ++kind) SetRange(kind, 0, -1);
}

void CFilterPropertiesVariationsAdapter::SetRange(int32_t kind, int32_t offset, int32_t count) {
  if (source_ == nullptr || kind < 0 || kind >= kInputKindCount) return;
  // Every negative count becomes -1, which the whole-vector test below relies on.
  if (count < 0) {
    count = -1;
    offset = 0;
  }
  startValues_.SetRange(kind, offset, count);
  endValues_.SetRange(kind, offset, count);

  const auto& entries = source_->GetVariations(kind);
  CWindows& windows = variations_[kind];
  int32_t kept = entries.GetCount();
  windows.SetCount(kept);
  // A whole-vector window keeps all entries, even still ones, without reading their values.
  if (count == -1) {
    for (int32_t i = 0; i < kept; ++i) windows.At(i) = {&entries.GetItem(i), 0, -1};
    return;
  }
  // Only the trailing still entries are dropped: an earlier still entry keeps
  // its place, as entries are told apart by their index.
  bool moving = false;
  // Walking backwards lets kept fall until the last moving entry is found. With three entries of
  // which only entry 1 moves inside the window, entry 2 lowers kept to 2, entry 1 stops the fall,
  // and entry 0 is still given its window. If none moves, kept ends at 0.
  for (int32_t i = kept - 1; i >= 0; --i) {
    TWindow& window = windows.At(i);
    window = {&entries.GetItem(i), offset, count};
    if (!moving) {
      // Tested through the window just set, so a change to an input outside this range doesn't
      // keep the entry.
      if (Moves(window))
        moving = true;
      else
        kept = i;
    }
  }
  windows.SetCount(kept);
}

const IConstFilterProperties& CFilterPropertiesVariationsAdapter::GetStartValues() const {
  return startValues_;
}

const IConstFilterProperties& CFilterPropertiesVariationsAdapter::GetEndValues() const {
  return endValues_;
}

const Containers::IConstVector<Containers::IConstValueVector<double>>&
CFilterPropertiesVariationsAdapter::GetVariations(int32_t kind) const {
  if (kind < 0 || kind >= kInputKindCount) return NoVariations();
  return variations_[kind];
}

}  // namespace Vexlo::Audio::DSP
