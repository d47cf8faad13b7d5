/*
 * Loads the entries of the preset lists into their owner. A file entry passes its index and path
 * on to the owner, while a legacy entry looks its preset up in the owner's filter and writes the
 * parameters itself. Legacy entries keep just an index, which is resolved again at each use.
 */
#include "Vexlo/Audio/Plugin/PresetFiles.h"

#include "Vexlo/Audio/DSP/IFilter.h"
#include "Vexlo/Audio/DSP/LegacyPreset.h"
#include "Vexlo/Audio/Plugin/AudioPluginInternalsBase.h"
#include "Vexlo/Math/RandomGenerator.h"

namespace Vexlo::Audio::Plugin {

namespace {

// Null stands for no owner, no filter or an index outside the filter's present count, so callers
// need one check before they use the owner.
const DSP::ILegacyPreset* FindLegacyPreset(CAudioPluginInternalsBase* owner, int index) {
  if (owner == nullptr || index < 0) return nullptr;
  const DSP::IFilter* filter = owner->GetFilter();
  if (filter == nullptr) return nullptr;
  const DSP::ILegacyPresets& presets = filter->GetLegacyPresets();
  if (index >= presets.GetCount()) return nullptr;
  return &presets.GetItem(index);
}

// Positions past the stored values read as 0.
double ValueAt(const Containers::IConstValueVector<double>& values, int position) {
  return position < values.GetCount() ? values.GetValue(position) : 0.0;
}

// The value is set between the begin and end of a capture, so each parameter written this way
// forms a complete gesture of its own.
void SetCaptured(Connections::CaptureParam& param, double value) {
  param.BeginCapture();
  param.SetValue(value);
  param.EndCapture();
}

}  // namespace

CXMLPresetFile::CXMLPresetFile(CAudioPluginInternalsBase* owner, int index, const char* path)
    : path_(path), index_(index), owner_(owner) {
  name_.Adopt(path_.GetBaseName());
}

void CXMLPresetFile::Load() {
  if (owner_ != nullptr) owner_->LoadPresetEntry(index_, path_.GetPath());
}

const char* CAudioPluginLegacyPreset::GetName() {
  const DSP::ILegacyPreset* preset = FindLegacyPreset(owner_, index_);
  if (preset == nullptr || preset->GetName() == nullptr) return "";
  return preset->GetName();
}

void CAudioPluginLegacyPreset::Load() {
  const DSP::ILegacyPreset* preset = FindLegacyPreset(owner_, index_);
  if (preset == nullptr) return;
  // Selected before any parameter changes, and also when there are no parameters to set.
  owner_->SelectPreset(index_);
  Connections::Params* params = owner_->GetGUIConnections().GetInputParams();
  if (params == nullptr || params->GetCount() == 0) return;
  // Parameter 0 has no stored value, so the stored values start at parameter 1: parameter 3 takes
  // value 2.
  params->GetItem(0).SetValue(0.0);
  const Containers::IConstValueVector<double>& values = preset->GetParamsValues();
  switch (preset->GetType()) {
    case 0:
      // Parameters beyond the stored values are set to 0. With values {0, 0.5} and four
      // parameters, 1 to 3 become 0, 0.5 and 0.
      for (int p = 1; p < params->GetCount(); ++p)
        SetCaptured(params->GetItem(p), ValueAt(values, p - 1));
      break;
    case 1: {
      // A fresh seed for every load: each load gives a new variation.
      auto random = std::make_unique<Math::CRandomGenerator>();
      for (int p = 1; p < params->GetCount(); ++p) {
        // Here 0 means "leave alone", also for positions past the end: values {0, 0.5} randomize
        // parameter 2 and keep 1 and 3. The size of a nonzero value does not matter, as the draw
        // spans the parameter's full range.
        if (ValueAt(values, p - 1) == 0.0) continue;
        Connections::CaptureParam& param = params->GetItem(p);
        SetCaptured(param,
                    random->GetUniform(param.GetInfo().GetMinValue(), param.GetInfo().GetMaxValue()));
      }
      break;
    }
    // Another type leaves the preset selected and parameter 0 at 0, with the remaining parameters
    // untouched.
    default:
      break;
  }
}

CAudioPluginLegacyPresets::CAudioPluginLegacyPresets(CAudioPluginInternalsBase* owner,
                                                     int count) {
  for (int i = 0; i < count; ++i)
    items_.push_back(std::make_unique<CAudioPluginLegacyPreset>(owner, i));
}

}  // namespace Vexlo::Audio::Plugin
