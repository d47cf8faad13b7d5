/*
 * Offers a value its services by asking for each interface in turn, and a null answer skips that
 * step. RegisterPluginServices makes the connections first and leaves the audio configuration to
 * ApplyAudioInit, which can also be called by itself with a new record.
 */
#include "Vexlo/Audio/Plugin/PluginServices.h"

#include "Vexlo/DataModel/Objects/ICustomPropertyInfo.h"
#include "Vexlo/DataModel/Objects/IDynamicPropertyValue.h"

namespace Vexlo::Audio::Plugin {

bool ApplyAudioInit(DataModel::Objects::IDynamicPropertyValue& value,
                    const DSP::CAudioInitSettings& audioInit) {
  auto* sampleRate = FindService<ISampleRate>(value);
  if (sampleRate != nullptr && sampleRate->GetSampleRate() != audioInit.sampleRate)
    sampleRate->SetSampleRate(audioInit.sampleRate);
  auto* init = FindService<DSP::IAudioInit>(value);
  if (init != nullptr) {
    // The value gets a reference to this local copy, so it must not keep that reference after Init
    // returns.
    const DSP::CAudioInitSettings copy = audioInit;
    init->Init(copy);
  }
  // Reports that a service was found, not that anything changed: a value whose rate already
  // matches still gives true.
  return sampleRate != nullptr || init != nullptr;
}

void RegisterPluginServices(DataModel::Objects::IDynamicPropertyValue& value,
                            const DataModel::Objects::IConstCustomPropertyInfo& info,
                            const Runtime::INamedObjectsFactory* applicationObjects,
                            const DSP::CAudioInitSettings* audioInit) {
  if (const Runtime::INamedObjectsFactory* metadata = info.GetExtra()) {
    if (auto* connect = FindService<IMetadataConnect>(value)) connect->Connect(*metadata);
  }
  if (applicationObjects != nullptr) {
    if (auto* connect = FindService<IPreferencesConnect>(value))
      connect->Connect(*applicationObjects);
  }
  if (audioInit != nullptr) ApplyAudioInit(value, *audioInit);
}

}  // namespace Vexlo::Audio::Plugin
