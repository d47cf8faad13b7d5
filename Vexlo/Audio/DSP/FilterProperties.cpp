/*
 * Holds a filter's input values, one vector per kind of input, with a dirty flag beside each
 * entry. SetSize fits values and flags to the infos, LoadDefaults fills the entries and marks
 * them, HasChanges asks about one kind, and ClearDirtyFlags starts the next round. The flags share
 * mayHaveChanges_, which lets a round without changes skip the scans. Params are plain doubles;
 * the other kinds sit in reference-counted items.
 */
#include "Vexlo/Audio/DSP/FilterProperties.h"

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/OwnedPtr.h"
#include "Vexlo/DataModel/Objects/ICurveInfo.h"
#include "Vexlo/DataModel/Objects/ICustomPropertyInfo.h"
#include "Vexlo/DataModel/Objects/IDynamicPropertyValue.h"
#include "Vexlo/DataModel/Objects/IParamInfo.h"
#include "Vexlo/DataModel/Objects/IStringInfo.h"
#include "Vexlo/DataModel/Objects/ISurfaceInfo.h"
#include "Vexlo/Math/IBinaryFunction.h"
#include "Vexlo/Math/IFunction.h"

namespace Vexlo::Audio::DSP {

namespace {

using Core::OwnedPtr;
using Core::RefCountItem;
using DataModel::Objects::IDynamicPropertyValue;

using CStringItem = RefCountItem<const char*, Core::CCharString>;
using CCurveItem = RefCountItem<const Math::IFunction&, OwnedPtr<const Math::IFunction>>;
using CSurfaceItem =
    RefCountItem<const Math::IBinaryFunction&, OwnedPtr<const Math::IBinaryFunction>>;
using CCustomPropertyItem =
    RefCountItem<const IDynamicPropertyValue&, OwnedPtr<const IDynamicPropertyValue>>;

// Invalid kinds see no entries.
CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty>& NoFlags() {
  // One static collection serves every object and both GetDirtyFlags overloads, so nothing may
  // ever be added to it.
  static CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> none;
  return none;
}

bool IsKind(int32_t kind) { return kind >= 0 && kind < kInputKindCount; }

}  // namespace

int32_t CFilterInputInfos::GetCount(int32_t kind) const {
  switch (kind) {
    case kInputParams: return params.GetCount();
    case kInputStrings: return strings.GetCount();
    case kInputCurves: return curves.GetCount();
    case kInputSurfaces: return surfaces.GetCount();
    case kInputCustomProperties: return customProperties.GetCount();
    default: return 0;
  }
}

// The summary covers all kinds together, so a true answer still needs the scan: when only a curve
// has changed, asking about strings walks their flags and returns false.
bool HasChanges(const IConstFilterProperties& properties, int32_t kind) {
  if (!properties.MayHaveChanges()) return false;
  const auto& flags = properties.GetDirtyFlags(kind);
  const int count = flags.GetCount();
  for (int i = 0; i < count; ++i)
    if (flags.GetItem(i).IsDirty()) return true;
  return false;
}

CFilterProperties::CFilterProperties() = default;

CFilterProperties::~CFilterProperties() = default;

void CFilterProperties::SizeFlags(int32_t kind, int32_t count) {
  auto& flags = flags_[kind].GetVector();
  // Going from 5 entries to 3 clears nothing; going back to 5 clears places 3 and 4 and leaves 0
  // to 2 as they are.
  const int old = flags.GetSize();
  flags.SetSize(count);
  // Places beyond the old size may still hold flags from a larger past.
  for (int i = old; i < flags.GetSize(); ++i) flags[i].ClearDirty();
  // HasChanges and ClearDirtyFlags trust a false mayHaveChanges_, so a flag without this link
  // could be set and go unnoticed. The pointer leads into this object, so flags must not be moved
  // to another one with it.
  for (int i = 0; i < flags.GetSize(); ++i) flags[i].set = &mayHaveChanges_;
}

// Values and flags are sized from the same infos, so index i means the same input in both.
void CFilterProperties::SetSize(const CFilterInputInfos& infos) {
  params_.SetCount(infos.params.GetCount());
  strings_.SetCount(infos.strings.GetCount());
  curves_.SetCount(infos.curves.GetCount());
  surfaces_.SetCount(infos.surfaces.GetCount());
  customProperties_.SetCount(infos.customProperties.GetCount());
  for (int32_t kind = 0; kind < kInputKindCount; ++kind) SizeFlags(kind, infos.GetCount(kind));
}

void CFilterProperties::LoadDefaults(const CFilterInputInfos& infos) {
  // Must come first: the loops below take their counts from the flags, and each write needs its
  // slot.
  SetSize(infos);
  for (int32_t kind = 0; kind < kInputKindCount; ++kind) {
    auto& flags = flags_[kind].GetVector();
    const int32_t count = flags.GetSize();
    for (int32_t i = 0; i < count; ++i) {
      switch (kind) {
        case kInputParams:
          params_.SetValue(i, infos.params.GetItem(i).GetDefaultValue());
          break;
        case kInputStrings:
          strings_.Adopt(i, new CStringItem(infos.strings.GetItem(i).GetDefaultValue()));
          break;
        case kInputCurves:
          // The infos keep their own default; the item owns a clone, so the two have separate
          // lifetimes.
          curves_.Adopt(i, new CCurveItem(infos.curves.GetItem(i).GetDefaultValue().Clone()));
          break;
        case kInputSurfaces:
          surfaces_.Adopt(i,
                          new CSurfaceItem(infos.surfaces.GetItem(i).GetDefaultValue().Clone()));
          break;
        // The cases above name the other kinds, which leaves the custom properties here. A kind
        // added later needs its own case.
        default:
          customProperties_.Adopt(i, new CCustomPropertyItem(
                                         infos.customProperties.GetItem(i).GetDefaultValue().Clone()));
          break;
      }
      // Marked even if the default equals the value held before, so after a load HasChanges is
      // true for each kind that has entries.
      flags[i].SetDirty();
    }
  }
}

// Params are left out here and in ReleaseValues, since a double has no item to give up.
void CFilterProperties::SetRetirer(CRetiredValues* retirer) {
  strings_.SetRetirer(retirer);
  curves_.SetRetirer(retirer);
  surfaces_.SetRetirer(retirer);
  customProperties_.SetRetirer(retirer);
}

void CFilterProperties::ReleaseValues() {
  strings_.ReleaseAll();
  curves_.ReleaseAll();
  surfaces_.ReleaseAll();
  customProperties_.ReleaseAll();
}

void CFilterProperties::ClearDirtyFlags() {
  // Relies on the rule that no flag is dirty while the summary is false.
  if (!mayHaveChanges_) return;
  for (auto& kindFlags : flags_) {
    auto& flags = kindFlags.GetVector();
    for (int i = 0; i < flags.GetSize(); ++i) flags[i].ClearDirty();
  }
  // Lowered last, once the flags of all kinds are clear.
  mayHaveChanges_ = false;
}

// Copies the value only: the entry's dirty flag is left to the caller. Items are passed on by
// slot, without cloning the value. The index must be valid in both objects, and an unknown kind
// copies nothing.
void CFilterProperties::CopyEntryFrom(const CFilterProperties& other, int32_t kind,
                                      int32_t index) {
  switch (kind) {
    case kInputParams: params_.SetValue(index, other.params_.GetValue(index)); break;
    case kInputStrings: strings_.SetSlot(index, other.strings_.GetSlot(index)); break;
    case kInputCurves: curves_.SetSlot(index, other.curves_.GetSlot(index)); break;
    case kInputSurfaces: surfaces_.SetSlot(index, other.surfaces_.GetSlot(index)); break;
    case kInputCustomProperties:
      customProperties_.SetSlot(index, other.customProperties_.GetSlot(index));
      break;
    default: break;
  }
}

const Containers::IConstValueVector<double>& CFilterProperties::GetParamsValues() const {
  return params_;
}

const Containers::IConstValueVector<TStringItem&>& CFilterProperties::GetStringValues() const {
  return strings_;
}

const Containers::IConstValueVector<TCurveItem&>& CFilterProperties::GetCurveValues() const {
  return curves_;
}

const Containers::IConstValueVector<TSurfaceItem&>& CFilterProperties::GetSurfaceValues() const {
  return surfaces_;
}

const Containers::IConstValueVector<TCustomPropertyItem&>&
CFilterProperties::GetCustomPropertyValues() const {
  return customProperties_;
}

const Containers::IConstVector<Core::IDirty>& CFilterProperties::GetDirtyFlags(
    int32_t kind) const {
  // The kind is checked before it indexes flags_, so -1 or kInputKindCount gives the empty
  // collection.
  return IsKind(kind) ? static_cast<const Containers::IConstVector<Core::IDirty>&>(flags_[kind])
                      : NoFlags();
}

// The overloads from here on give write access. Values and flags are reached separately: whoever
// writes a value also marks its flag, as LoadDefaults does.
CDynamicParamsValues& CFilterProperties::GetParamsValues() { return params_; }

TCountedValueVector<const char*>& CFilterProperties::GetStringValues() { return strings_; }

TCountedValueVector<const Math::IFunction&>& CFilterProperties::GetCurveValues() {
  return curves_;
}

TCountedValueVector<const Math::IBinaryFunction&>& CFilterProperties::GetSurfaceValues() {
  return surfaces_;
}

TCountedValueVector<const DataModel::Objects::IDynamicPropertyValue&>&
CFilterProperties::GetCustomPropertyValues() {
  return customProperties_;
}

Containers::IVector<Core::IDirty>& CFilterProperties::GetDirtyFlags(int32_t kind) {
  return IsKind(kind) ? static_cast<Containers::IVector<Core::IDirty>&>(flags_[kind])
                      : NoFlags();
}

}  // namespace Vexlo::Audio::DSP
