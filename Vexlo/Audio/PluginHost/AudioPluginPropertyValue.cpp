/*
 * Holds the behaviour shared by hosted plug-in values: answering lookups by string identifier,
 * settling a channel configuration, and sharing the plug-in through counted holders. Init and
 * SetIOMap store a changed setting and then run SetupPlugin, which combines the audio record, the
 * configuration source and the I/O map. Connecting metadata swaps the configuration source without
 * a setup, so the new source is first consulted at the next one. Copies share the plug-in and the
 * configuration source but own separate I/O maps.
 */
#include "Vexlo/Audio/PluginHost/AudioPluginPropertyValue.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "Vexlo/Audio/DSP/ProcessInfo.h"
#include "Vexlo/Runtime/TypeInfo.h"
#include "Vexlo/Serialization/DataStream.h"

namespace Vexlo::Audio::PluginHost {

namespace {

bool Is(const char* key, const char* id) { return key != nullptr && id != nullptr && std::strcmp(key, id) == 0; }

template <class I>
bool IsService(const char* key) {
  return Is(key, Runtime::TTypeInfo<I>::kTypeId);
}

}  // namespace

bool SameAudioInit(const DSP::CAudioInitSettings& a, const DSP::CAudioInitSettings& b) {
  return a.sampleRate == b.sampleRate && a.maxBlockSize == b.maxBlockSize && a.inputs == b.inputs &&
         a.outputs == b.outputs && a.inputBuses == b.inputBuses && a.outputBuses == b.outputBuses;
}

CAudioPluginPropertyValue::CAudioPluginPropertyValue() : ioMap_(std::make_unique<DSP::CProcessorIOMap>()) {}

// metadata_ is left out of the initialisers on purpose: its default initialiser binds it to the
// new object, while a copied link would keep acting on the other value.
CAudioPluginPropertyValue::CAudioPluginPropertyValue(const CAudioPluginPropertyValue& other)
    : IDynamicObject(), ISerialize(), IDeSerialize(), ISerializable(), ITypeSerializable(),
      IDynamicPropertyValue(), IAudioPluginPropertyValue(), IAudioInit(),
      init_(other.init_), plugin_(other.plugin_), ioMap_(std::make_unique<DSP::CProcessorIOMap>(*other.ioMap_)), configSource_(other.configSource_) {
  // Copying the raw pointers took no reference, so one is added per holder to match the Release in
  // the destructor.
  if (plugin_ != nullptr) plugin_->AddRef();
  if (configSource_ != nullptr) configSource_->AddRef();
}

CAudioPluginPropertyValue::~CAudioPluginPropertyValue() {
  ReleasePlugin();
  ReleaseConfigSource();
}

void* CAudioPluginPropertyValue::GetMember(const char* key) {
  if (key == nullptr) return nullptr;
  // The result travels as void*, so a caller must cast it back to CAudioPluginPropertyValue first,
  // as IsEqual does, before going on to a derived class.
  if (Is(key, GetTypeId()) || Is(key, PropertyValueIds::kAudioPluginPropertyValue) ||
      Is(key, DataModel::Objects::kKeepsUnreadContentMember))
    return this;
  // Casting to the interface before the conversion to void* matters, since a base subobject can
  // lie at another address than this.
  if (Is(key, IAudioPluginPropertyValue::kInterfaceId))
    return static_cast<IAudioPluginPropertyValue*>(this);
  if (IsService<DSP::IAudioInit>(key)) return static_cast<DSP::IAudioInit*>(this);
  if (IsService<Plugin::IMetadataConnect>(key)) return static_cast<Plugin::IMetadataConnect*>(&metadata_);
  if (IsService<Plugin::IPreferencesConnect>(key))
    return static_cast<Plugin::IPreferencesConnect*>(&PreferencesService());
  if (Is(key, PropertyValueIds::kAudioPlugin)) return GetPlugin();
  // A map that is not custom answers null, so callers can tell an explicit mapping from a default
  // one.
  if (Is(key, PropertyValueIds::kProcessorIOMap)) return ioMap_->IsCustom() ? ioMap_.get() : nullptr;
  return nullptr;
}

const void* CAudioPluginPropertyValue::GetMember(const char* key) const {
  return const_cast<CAudioPluginPropertyValue*>(this)->GetMember(key);
}

bool CAudioPluginPropertyValue::IsEqual(const DataModel::Objects::IDynamicPropertyValue& other) const {
  const auto* value =
      static_cast<const CAudioPluginPropertyValue*>(other.GetMember(PropertyValueIds::kAudioPluginPropertyValue));
  if (value == nullptr || *value->ioMap_ != *ioMap_) return false;
  // If either side has no plug-in, equal maps are enough. The relation is therefore not
  // transitive: with equal maps, a value without a plug-in equals one holding plug-in A and one
  // holding B, yet those two differ.
  if (GetPlugin() != nullptr && value->GetPlugin() != nullptr) return GetPlugin() == value->GetPlugin();
  return true;
}

void CAudioPluginPropertyValue::SetIOMap(const DSP::CProcessorIOMap& map) {
  if (map == *ioMap_) return;
  // The new map must be in place before SetupPlugin, which reads its counts.
  ioMap_ = std::make_unique<DSP::CProcessorIOMap>(map);
  SetupPlugin(false);
}

void CAudioPluginPropertyValue::Init(const DSP::CAudioInitSettings& settings) {
  // Repeated identical settings stop here, which spares the plug-in a needless setup.
  if (SameAudioInit(settings, init_)) return;
  init_ = settings;
  SetupPlugin(false);
}

void CAudioPluginPropertyValue::SetupPlugin(bool reset) {
  Plugin::IAudioPlugin* plugin = GetPlugin();
  if (plugin == nullptr) return;
  Plugin::IAudioProcessor& processor = plugin->GetProcessor();
  const DSP::IProcessInfo& process = processor.GetProcessInfo();
  // The configuration source sees the plug-in's process info and may adjust the record; init_
  // itself stays as requested, so a later setup starts again from the original request.
  const DSP::CAudioInitSettings effective =
      configSource_ != nullptr && configSource_->Get() != nullptr ? configSource_->Get()->AdjustConfig(process, init_)
                                                                  : init_;
  int inputs = effective.inputs;
  int outputs = effective.outputs;
  // A custom map overrides a side whose count is zero or more. With map counts of 2 and -1, inputs
  // become 2 and outputs keep the effective value.
  if (ioMap_->IsCustom()) {
    if (ioMap_->GetInputsCount() >= 0) inputs = ioMap_->GetInputsCount();
    if (ioMap_->GetOutputsCount() >= 0) outputs = ioMap_->GetOutputsCount();
  }
  // Limits the request to what the plug-in has: 6 requested inputs on a plug-in with 2 become 2. A
  // negative count passes through unchanged, so -1 stays -1. This comes before the search, which
  // must see the final counts.
  inputs = std::min(inputs, process.GetInputs().GetCount());
  outputs = std::min(outputs, process.GetOutputs().GetCount());
  const int configuration =
      DSP::FindIOConfiguration(process, inputs, outputs, effective.inputBuses, effective.outputBuses);
  DSP::CProcessSetup setup;
  setup.resetToDefaults = reset;
  setup.maxBlockSize = effective.maxBlockSize;
  setup.variationSets = 2;
  setup.ioConfigurationIndex = configuration;
  setup.inputCount = inputs;
  setup.outputCount = outputs;
  processor.Setup(setup, effective.sampleRate);
}

void CAudioPluginPropertyValue::HoldPlugin(Plugin::IAudioPlugin* adapter) {
  ReleasePlugin();
  if (adapter != nullptr) plugin_ = new TPluginHolder(adapter);
}

// Drops this value's reference; copies sharing the holder keep the plug-in open. The field is
// cleared before Release so that code running while the plug-in closes finds none here.
void CAudioPluginPropertyValue::ReleasePlugin() {
  TPluginItem* plugin = plugin_;
  plugin_ = nullptr;
  if (plugin != nullptr) plugin->Release();
}

// Reads into a copy so the held map stays intact until the outcome is known. When "ioMap" cannot
// be read, an incremental stream leaves the copy in use and a full one falls back to a default
// map. The plug-in is not set up here; that is left to the caller.
bool CAudioPluginPropertyValue::ReadIOMap(const Serialization::IReadDataStream& stream) {
  auto copy = std::make_unique<DSP::CProcessorIOMap>(*ioMap_);
  if (!stream.ReadObject("ioMap", *copy) && !stream.IsIncremental())
    copy = std::make_unique<DSP::CProcessorIOMap>();
  if (*copy == *ioMap_) return false;
  ioMap_ = std::move(copy);
  return true;
}

void CAudioPluginPropertyValue::ReleaseConfigSource() {
  TInitConfigItem* source = configSource_;
  configSource_ = nullptr;
  if (source != nullptr) source->Release();
}

// The old source goes first, so if the factory yields nothing the value ends up with no source and
// SetupPlugin uses init_ as it stands.
void CAudioPluginPropertyValue::CMetadataLink::Connect(const Runtime::INamedObjectsFactory& metadata) {
  owner_.ReleaseConfigSource();
  auto* config = static_cast<DSP::IAudioInitConfig*>(
      metadata.Create("AudioInitConfig", Runtime::TTypeInfo<DSP::IAudioInitConfig>::kTypeId));
  if (config != nullptr) owner_.configSource_ = new TInitConfigHolder(config);
}

void CAudioPluginPropertyValue::CMetadataLink::Disconnect() { owner_.ReleaseConfigSource(); }

}  // namespace Vexlo::Audio::PluginHost
