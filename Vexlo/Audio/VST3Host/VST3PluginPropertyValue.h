#pragma once
// A hosted VST 3 plug-in as a custom-property value: its module
// ("Name.vst3"), the class identifier of its audio class and its state.
// Module paths inside "/usr/lib/vst3" are stored relative to it.

#include "Vexlo/Audio/PluginHost/FilePluginPropertyValue.h"
#include "Vexlo/Audio/VST3Host/VST3PluginLoader.h"

namespace Vexlo::Audio::VST3Host {

class CVST3PluginPropertyValue : public PluginHost::TFilePluginPropertyValue<CVST3ClassID> {
 public:
  static constexpr const char* kClassId = "{F3E2022D-A285-4F68-9D9A-9BD01C3C1479}";

  CVST3PluginPropertyValue() = default;
  CVST3PluginPropertyValue(const CVST3PluginPropertyValue& other);
  ~CVST3PluginPropertyValue() override = default;

  DataModel::Objects::IDynamicPropertyValue* Clone() const override { return new CVST3PluginPropertyValue(*this); }
  const char* GetTypeId() const override { return kClassId; }

  const CVST3ClassID& GetClassID() const { return GetIdentifier(); }
  // The same class from another module; false, the value unchanged, when it
  // is not created there.
  bool Relocate(const char* modulePath);

 protected:
  // VST 3 values read no preferences.
  Plugin::IPreferencesConnect& PreferencesService() override { return preferences_; }
  const char* FormatType() const override { return "vst3"; }
  const char* FileExtension() const override { return "vst3"; }
  Core::CCharString PluginsFolder() const override { return Core::CCharString(kDefaultVST3PluginsFolder); }
  void WriteIdentifier(Serialization::IWriteDataStream& stream, const CVST3ClassID& identifier) const override;
  bool ReadIdentifier(const Serialization::IReadDataStream& stream, CVST3ClassID& identifier) const override;
  bool CompletenessNeedsIdentifier() const override { return true; }
  Core::CCharString StateKey(const CVST3ClassID& identifier) const override;
  Plugin::IAudioPlugin* CreateAdapter(const char* path, const CVST3ClassID& identifier) const override;
  CVST3ClassID AdapterIdentifier(Plugin::IAudioPlugin&, const CVST3ClassID& requested) const override {
    return requested;
  }
  Serialization::ISerializable* NewStateData(const Serialization::ISerializable* copyOf) const override;

 private:
  class CNoPreferences : public Plugin::IPreferencesConnect {
   public:
    void Connect(const Runtime::INamedObjectsFactory&) override {}
    void Disconnect() override {}
  };
  CNoPreferences preferences_;
};

}  // namespace Vexlo::Audio::VST3Host
