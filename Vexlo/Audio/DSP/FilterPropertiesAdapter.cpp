/*
 * Narrows another property set to one window per input kind without copying its values. Bind opens
 * every window over the whole source, SetRange then aims the value window and the flag window of
 * one kind at the same stretch, and the getters hand out the stored windows. SetRange has no
 * effect until a source is bound.
 */
#include "Vexlo/Audio/DSP/FilterPropertiesAdapter.h"

namespace Vexlo::Audio::DSP {

namespace {

const Containers::TConstVectorAdapter<Core::IDirty, Core::IDirty,
                                      Containers::IConstVector<Core::IDirty>>&
NoFlags() {
  // Built on the first call and shared by every adapter, so the returned reference stays valid
  // after the call.
  static const Containers::TConstVectorAdapter<Core::IDirty, Core::IDirty,
                                               Containers::IConstVector<Core::IDirty>>
      none;
  return none;
}

}  // namespace

CFilterPropertiesAdapter::CFilterPropertiesAdapter(const IConstFilterProperties& source) {
  Bind(source);
}

CFilterPropertiesAdapter::~CFilterPropertiesAdapter() = default;

void CFilterPropertiesAdapter::Bind(const IConstFilterProperties& source) {
  source_ = &source;
  // Ranges set for an earlier source are lost here and must be set again. SetRange returns early
  // on a null source_, so the assignment has to come first.
  for (int32_t kind = 0; kind < kInputKindCount; ++kind) SetRange(kind, 0, -1);
}

void CFilterPropertiesAdapter::SetRange(int32_t kind, int32_t offset, int32_t count) {
  if (source_ == nullptr || kind < 0 || kind >= kInputKindCount) return;
  // A whole-vector window always starts at the first entry.
  if (count < 0) {
    count = -1;
    offset = 0;
  }
  const IConstFilterProperties& source = *source_;
  switch (kind) {
    case kInputParams:
      params_ = {&source.GetParamsValues(), offset, count};
      break;
    case kInputStrings:
      strings_ = {&source.GetStringValues(), offset, count};
      break;
    case kInputCurves:
      curves_ = {&source.GetCurveValues(), offset, count};
      break;
    case kInputSurfaces:
      surfaces_ = {&source.GetSurfaceValues(), offset, count};
      break;
    default:
      customProperties_ = {&source.GetCustomPropertyValues(), offset, count};
      break;
  }
  // Flags take the same offset and count as the values, so one index names the same entry in both:
  // with offset 4 and count 2, index 1 is source entry 5 in each.
  flags_[kind] = {&source.GetDirtyFlags(kind), offset, count};
}

const Containers::IConstValueVector<double>& CFilterPropertiesAdapter::GetParamsValues() const {
  return params_;
}

const Containers::IConstValueVector<TStringItem&>& CFilterPropertiesAdapter::GetStringValues()
    const {
  return strings_;
}

const Containers::IConstValueVector<TCurveItem&>& CFilterPropertiesAdapter::GetCurveValues()
    const {
  return curves_;
}

const Containers::IConstValueVector<TSurfaceItem&>& CFilterPropertiesAdapter::GetSurfaceValues()
    const {
  return surfaces_;
}

const Containers::IConstValueVector<TCustomPropertyItem&>&
CFilterPropertiesAdapter::GetCustomPropertyValues() const {
  return customProperties_;
}

const Containers::IConstVector<Core::IDirty>& CFilterPropertiesAdapter::GetDirtyFlags(
    int32_t kind) const {
  // Keeps a kind such as -1 or 5 from indexing outside flags_.
  if (kind < 0 || kind >= kInputKindCount) return NoFlags();
  return flags_[kind];
}

}  // namespace Vexlo::Audio::DSP
