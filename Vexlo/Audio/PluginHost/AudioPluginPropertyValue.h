#pragma once
// A hosted plug-in held as the value of a custom property: where to find the
// plug-in again, the loaded plug-in itself (shared by every copy of the
// value through an atomic counted holder, the last of which closes it), the
// slot's processor I/O map and the audio configuration it is set up with.
//
// Values are never changed once handed over: an editor copies one, changes
// the copy and sets the copy. Init, SetIOMap and loading set the shared
// plug-in up at once, so callers keep them apart from its processing.

#include <memory>

#include "Vexlo/Audio/DSP/AutomaticIOMapping.h"
#include "Vexlo/Audio/DSP/ProcessorIOMap.h"
#include "Vexlo/Audio/Plugin/IAudioPlugin.h"
#include "Vexlo/Audio/Plugin/PluginServices.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/OwnedPtr.h"
#include "Vexlo/Core/RefCountItem.h"
#include "Vexlo/DataModel/Objects/IDynamicPropertyValue.h"

namespace Vexlo::Audio::PluginHost {

using TPluginItem = Core::IRefCountItem<Plugin::IAudioPlugin*>;
using TPluginHolder = Core::MTRefCountItem<Plugin::IAudioPlugin*, Core::OwnedPtr<Plugin::IAudioPlugin>>;
using TInitConfigItem = Core::IRefCountItem<DSP::IAudioInitConfig*>;
using TInitConfigHolder = Core::MTRefCountItem<DSP::IAudioInitConfig*, Core::OwnedPtr<DSP::IAudioInitConfig>>;

// Identifiers a hosted plug-in value answers besides its own class's.
namespace PropertyValueIds {
inline constexpr const char* kAudioPluginPropertyValue = "{5E522DDD-C426-466f-ACBD-6CBAA35C2FE6}";
inline constexpr const char* kAudioPlugin = "{E900AD5C-B0A3-480f-A963-328411029EE6}";
inline constexpr const char* kProcessorIOMap = DSP::CProcessorIOMap::kClassId;
}  // namespace PropertyValueIds

class IAudioPluginPropertyValue : public virtual DataModel::Objects::IDynamicPropertyValue {
 public:
  static constexpr const char* kInterfaceId = "{1CB9A905-C305-400d-8779-1D74B17255AB}";

  ~IAudioPluginPropertyValue() override = default;
  // The loaded plug-in's name, else the stored one, else (VST 2 and VST 3)
  // the base name of the plug-in's file.
  virtual Core::CCharString GetPluginName() const = 0;
  // The counted holder of the loaded plug-in, null when none; a caller that
  // keeps it adds a reference.
  virtual TPluginItem* GetPluginItem() const = 0;
  virtual const DSP::CProcessorIOMap& GetIOMap() const = 0;
  // Sets the plug-in up when the map differs from the held one.
  virtual void SetIOMap(const DSP::CProcessorIOMap& map) = 0;
};

class CAudioPluginPropertyValue : public virtual IAudioPluginPropertyValue, public DSP::IAudioInit {
 public:
  CAudioPluginPropertyValue(const CAudioPluginPropertyValue& other);
  CAudioPluginPropertyValue& operator=(const CAudioPluginPropertyValue&) = delete;
  ~CAudioPluginPropertyValue() override;

  // The member's class identifier and kAudioPluginPropertyValue answer the
  // value; the service interfaces answer themselves; kAudioPlugin the loaded
  // plug-in; kProcessorIOMap the map while it is custom.
  void* GetMember(const char* key) override;
  const void* GetMember(const char* key) const override;
  // The base's part of equality: the other is a hosted plug-in value with an
  // equal I/O map and, when both are loaded, the same plug-in.
  bool IsEqual(const DataModel::Objects::IDynamicPropertyValue& other) const override;

  TPluginItem* GetPluginItem() const override { return plugin_; }
  Plugin::IAudioPlugin* GetPlugin() const { return plugin_ != nullptr ? plugin_->Get() : nullptr; }
  const DSP::CProcessorIOMap& GetIOMap() const override { return *ioMap_; }
  void SetIOMap(const DSP::CProcessorIOMap& map) override;
  void Init(const DSP::CAudioInitSettings& settings) override;
  const DSP::CAudioInitSettings& GetAudioInit() const { return init_; }

 protected:
  CAudioPluginPropertyValue();

  // The member's own preferences connection; the base answers it under the
  // service's identifier.
  virtual Plugin::IPreferencesConnect& PreferencesService() = 0;

  // Negotiates the plug-in's configuration from the audio record, the
  // configuration source and the I/O map, then sets it up.
  void SetupPlugin(bool reset);
  // Closes the previous plug-in (with its last reference) and holds the
  // adapter, which may be null.
  void HoldPlugin(Plugin::IAudioPlugin* adapter);
  void ReleasePlugin();
  // Reads "ioMap"; true when the map changed.
  bool ReadIOMap(const Serialization::IReadDataStream& stream);

 private:
  class CMetadataLink : public Plugin::IMetadataConnect {
   public:
    explicit CMetadataLink(CAudioPluginPropertyValue& owner) : owner_(owner) {}
    void Connect(const Runtime::INamedObjectsFactory& metadata) override;
    void Disconnect() override;

   private:
    CAudioPluginPropertyValue& owner_;
  };

  void ReleaseConfigSource();

  DSP::CAudioInitSettings init_{0.0, 0, -1, -1, 0, 0};
  TPluginItem* plugin_ = nullptr;
  // Replaced, never edited: the slot grid may still read the old map.
  std::unique_ptr<DSP::CProcessorIOMap> ioMap_;
  TInitConfigItem* configSource_ = nullptr;
  CMetadataLink metadata_{*this};
};

// Equal records field by field.
bool SameAudioInit(const DSP::CAudioInitSettings& a, const DSP::CAudioInitSettings& b);

}  // namespace Vexlo::Audio::PluginHost

VEXLO_RUNTIME_TYPE_INFO("IAudioPluginPropertyValue", "{1CB9A905-C305-400d-8779-1D74B17255AB}",
                        Vexlo::Audio::PluginHost::IAudioPluginPropertyValue);
