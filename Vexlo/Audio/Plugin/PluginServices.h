#pragma once
// The services a new custom-property value (a hosted plug-in, for one) may
// ask for before it is used: the metadata of its property, the application's
// named objects (settings such as "vst_plugins_path") and the current audio
// configuration. A value offers each service interface through its member
// lookup under the interface's identifier; a value that offers none is left
// alone.

#include "Vexlo/Audio/DSP/AutomaticIOMapping.h"
#include "Vexlo/Runtime/DynamicObject.h"
#include "Vexlo/Runtime/NamedObjectsFactory.h"
#include "Vexlo/Runtime/TypeInfo.h"

namespace Vexlo::DataModel::Objects {
class IDynamicPropertyValue;
class IConstCustomPropertyInfo;
}  // namespace Vexlo::DataModel::Objects

namespace Vexlo::Audio::DSP {

// Learns the sample rate, block size, channels and buses it will run with.
class IAudioInit {
 public:
  virtual void Init(const CAudioInitSettings& settings) = 0;
  virtual ~IAudioInit() = default;
};

}  // namespace Vexlo::Audio::DSP

namespace Vexlo::Audio::Plugin {

// The metadata of the value's property (a factory of its metadata objects,
// such as "AudioInitConfig"). Connect uses the factory during the call only.
class IMetadataConnect {
 public:
  virtual void Connect(const Runtime::INamedObjectsFactory& metadata) = 0;
  virtual void Disconnect() = 0;
  virtual ~IMetadataConnect() = default;
};

// The application's named objects; the value creates what it needs during
// Connect and keeps only those objects, never the factory.
class IPreferencesConnect {
 public:
  virtual void Connect(const Runtime::INamedObjectsFactory& preferences) = 0;
  virtual void Disconnect() = 0;
  virtual ~IPreferencesConnect() = default;
};

// A value that only wants to know the sample rate.
class ISampleRate {
 public:
  virtual double GetSampleRate() const = 0;
  virtual void SetSampleRate(double sampleRate) = 0;
  virtual ~ISampleRate() = default;
};

// The service interface I of a value, or null when it does not offer it.
template <class I>
I* FindService(Runtime::IDynamicObject& object) {
  return static_cast<I*>(object.GetMember(Runtime::TTypeInfo<I>::kTypeId));
}

// Connects a newly created value, in this order, to its property's
// metadata, to the application's named objects (valid for the call; may be
// null) and to the audio configuration (may be null).
void RegisterPluginServices(DataModel::Objects::IDynamicPropertyValue& value,
                            const DataModel::Objects::IConstCustomPropertyInfo& info,
                            const Runtime::INamedObjectsFactory* applicationObjects,
                            const DSP::CAudioInitSettings* audioInit);

// Gives the value a sample rate it does not have yet, then the whole
// record; true when the value offers either service.
bool ApplyAudioInit(DataModel::Objects::IDynamicPropertyValue& value,
                    const DSP::CAudioInitSettings& audioInit);

}  // namespace Vexlo::Audio::Plugin

VEXLO_RUNTIME_TYPE_INFO("IAudioInit", "{8A9E5CCD-CA2F-4624-9AB6-BFC70768FEBE}",
                        Vexlo::Audio::DSP::IAudioInit);
VEXLO_RUNTIME_TYPE_INFO("IMetadataConnect", "{0C7CC0AC-17AF-464C-B487-4463DAC47516}",
                        Vexlo::Audio::Plugin::IMetadataConnect);
VEXLO_RUNTIME_TYPE_INFO("IPreferencesConnect", "{E00CA5A9-58FA-4e78-B724-556D1F9F9E2D}",
                        Vexlo::Audio::Plugin::IPreferencesConnect);
VEXLO_RUNTIME_TYPE_INFO("ISampleRate", "{574C8AD2-6323-4f69-8F26-2E156B5F914C}",
                        Vexlo::Audio::Plugin::ISampleRate);
