/*
 * Reads a slot's model objects on behalf of code that sets up or inspects its hosted plug-in. The
 * functions keep no state, and PrepareSlotValue builds on GetAudioInitInfo.
 */
#include "Vexlo/Audio/PluginHost/GUI/SlotObjects.h"

#include "Vexlo/Audio/Plugin/PluginServices.h"
#include "Vexlo/Audio/PluginHost/AudioPluginPropertyValue.h"

namespace Vexlo::Audio::PluginHost {

namespace {

// The cast drops the fraction, so 511.9 gives 511.
int32_t Truncated(const IConstCaptureSlotParam* param, int32_t absent) {
  return param != nullptr ? static_cast<int32_t>(param->GetValue()) : absent;
}

}  // namespace

DSP::CAudioInitSettings GetAudioInitInfo(const CSlotObjects& objects) {
  DSP::CAudioInitSettings info;
  info.sampleRate = objects.sampleRate != nullptr ? objects.sampleRate->GetValue() : 0.0;
  info.maxBlockSize = Truncated(objects.maxBlockSize, 0);
  // Here -1 keeps an absent count apart from a real count of 0.
  info.inputs = Truncated(objects.connectedInputs, -1);
  info.outputs = Truncated(objects.connectedOutputs, -1);
  info.inputBuses = Truncated(objects.inputBusses, 0);
  info.outputBuses = Truncated(objects.outputBusses, 0);
  return info;
}

// The caller must have a plug-in property, as it is dereferenced without a test.
void PrepareSlotValue(const CSlotObjects& objects, DataModel::Objects::IDynamicPropertyValue& value) {
  const DSP::CAudioInitSettings init = GetAudioInitInfo(objects);
  Plugin::RegisterPluginServices(value, objects.pluginProperty->GetInfo(), objects.namedObjects, &init);
}

const IAudioPluginPropertyValue* SlotPluginValue(const CSlotObjects& objects) {
  if (objects.pluginProperty == nullptr) return nullptr;
  // The cast is valid only because the identifier asks for this very interface.
  return static_cast<const IAudioPluginPropertyValue*>(
      objects.pluginProperty->GetValue().GetMember(IAudioPluginPropertyValue::kInterfaceId));
}

}  // namespace Vexlo::Audio::PluginHost
