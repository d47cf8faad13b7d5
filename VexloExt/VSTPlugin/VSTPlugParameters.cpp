// Host parameters: 0 is "Bypass", 1 to N the DSP object's inputs, then its
// outputs shown as "OUT:" and their names. Negative indices and indices past
// the count are out of range for every call.

#include <memory>

#include "Vexlo/Audio/Plugin/MIDICCSetting.h"
#include "Vexlo/DataModel/Objects/IParamValueToText.h"
#include "Vexlo/Core/CharString.h"
#include "VexloExt/VSTPlugin/VSTPlug.h"
#include "VexloExt/VSTPlugin/VSTText.h"

namespace VexloExt::VSTPlugin {

int CVSTPlug::InputParamCount() const { return internals_.GetInputParamInfos().GetCount(); }

int CVSTPlug::OutputParamCount() const { return internals_.GetOutputParamInfos().GetCount(); }

CVSTParamAdapter* CVSTPlug::AdapterAt(int32_t index) {
  if (index < 0) return nullptr;
  if (index < inputAdapters_->GetCount()) return &inputAdapters_->At(index);
  const int output = index - inputAdapters_->GetCount();
  if (output < outputAdapters_->GetCount()) return &outputAdapters_->At(output);
  return nullptr;
}

bool CVSTPlug::IsOutputAutomated(int outputIndex) const {
  const auto& settings =
      const_cast<Vexlo::Audio::Plugin::CAudioPluginInternals&>(internals_).GetMIDIController()
          .GetOutputSettings();
  return outputIndex >= 0 && outputIndex < settings.GetCount() &&
         settings.GetItem(outputIndex).IsAutomationEnabled();
}

void CVSTPlug::setParameter(int32_t index, float value) {
  CVSTParamAdapter* adapter = AdapterAt(index);
  if (adapter == nullptr) return;
  // Hosts automate from their audio thread: the parameter's listeners hear
  // of it from the timer (OnTimer), never here.
  adapter->SetNormalizedValueDeferred(value);
  if (index == 0) bypass_.store(static_cast<float>(adapter->GetValue()) > 0.5f);
}

float CVSTPlug::getParameter(int32_t index) {
  CVSTParamAdapter* adapter = AdapterAt(index);
  return adapter != nullptr ? adapter->GetNormalizedValue() : 0.0f;
}

void CVSTPlug::setParameterAutomated(int32_t index, float value) {
  if (AdapterAt(index) == nullptr) return;
  const int output = index - inputAdapters_->GetCount();
  // An output tells the host only while its automation is on.
  if (output < 0 || IsOutputAutomated(output)) CVSTEffectBase::setParameterAutomated(index, value);
  else setParameter(index, value);
}

void CVSTPlug::getParameterName(int32_t index, char* text) {
  CVSTParamAdapter* adapter = AdapterAt(index);
  if (adapter == nullptr) {
    CopyVSTText(text, "Unknown", kParamTextBytes);
    return;
  }
  if (index == 0) {
    CopyVSTText(text, "Bypass", kParamTextBytes);
    return;
  }
  if (index < inputAdapters_->GetCount()) {
    CopyVSTText(text, adapter->GetInfo().GetName(), kParamTextBytes);
    return;
  }
  Vexlo::Core::CCharString name("OUT:");
  name.AppendText(adapter->GetInfo().GetName());
  CopyVSTText(text, name.GetString(), kParamTextBytes);
}

void CVSTPlug::getParameterLabel(int32_t index, char* label) {
  CVSTParamAdapter* adapter = AdapterAt(index);
  CopyVSTText(label, adapter != nullptr && index != 0 ? adapter->GetInfo().GetUnit() : "",
              kParamTextBytes);
}

void CVSTPlug::getParameterDisplay(int32_t index, char* text) {
  CVSTParamAdapter* adapter = AdapterAt(index);
  if (adapter == nullptr) {
    CopyVSTText(text, "", kParamTextBytes);
    return;
  }
  if (index == 0) {
    CopyVSTText(text, bypass_.load() ? "On" : "Off", kParamTextBytes);
    return;
  }
  char* display = nullptr;
  adapter->GetInfo().GetValueToText().ToText(&display, adapter->GetValue());
  const std::unique_ptr<char[]> owned(display);
  CopyVSTText(text, display, kParamTextBytes);
}

}  // namespace VexloExt::VSTPlugin
