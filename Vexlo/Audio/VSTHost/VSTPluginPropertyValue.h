#pragma once
// A hosted VST 2 plug-in as a custom-property value: its shared object, its
// unique ID (a shell's sub-plug-in) and its state.
//
// The plug-ins folder is the application setting "vst_plugins_path" once
// the value is connected to the preferences, else "/usr/lib/vst"; stored
// paths inside it are relative, so sessions move between machines.

#include <cstdint>

#include "Vexlo/Audio/PluginHost/FilePluginPropertyValue.h"
#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/Objects/IStringInfo.h"
#include "Vexlo/System/CriticalSection.h"

namespace Vexlo::Audio::VSTHost {

inline constexpr const char* kDefaultVSTPluginsFolder = "/usr/lib/vst";

class CVSTPluginPropertyValue : public PluginHost::TFilePluginPropertyValue<int32_t> {
 public:
  static constexpr const char* kClassId = "{37B3E375-2258-4189-8507-350088B68F4C}";

  CVSTPluginPropertyValue();
  CVSTPluginPropertyValue(const CVSTPluginPropertyValue& other);
  ~CVSTPluginPropertyValue() override;

  DataModel::Objects::IDynamicPropertyValue* Clone() const override { return new CVSTPluginPropertyValue(*this); }
  const char* GetTypeId() const override { return kClassId; }

  int32_t GetUniqueID() const { return GetIdentifier(); }
  // The same plug-in (same unique ID) from another file; false, the value
  // unchanged, when nothing loads there or another plug-in does.
  bool Relocate(const char* path);
  // The folder relative stored paths are read against, normalised.
  Core::CCharString GetPluginsFolder() const { return PluginsFolder(); }

 protected:
  Plugin::IPreferencesConnect& PreferencesService() override { return preferences_; }
  const char* FormatType() const override { return "vst"; }
  const char* FileExtension() const override { return "so"; }
  Core::CCharString PluginsFolder() const override;
  void WriteIdentifier(Serialization::IWriteDataStream& stream, const int32_t& identifier) const override;
  bool ReadIdentifier(const Serialization::IReadDataStream& stream, int32_t& identifier) const override;
  bool CompletenessNeedsIdentifier() const override { return false; }
  Core::CCharString StateKey(const int32_t& identifier) const override;
  Plugin::IAudioPlugin* CreateAdapter(const char* path, const int32_t& identifier) const override;
  int32_t AdapterIdentifier(Plugin::IAudioPlugin& adapter, const int32_t& requested) const override;
  Serialization::ISerializable* NewStateData(const Serialization::ISerializable* copyOf) const override;

 private:
  using TPathSetting = DataModel::TIConstCaptureObject<const char*, DataModel::Objects::IConstStringInfo>;
  using TPathSettingItem = Core::IRefCountItem<TPathSetting*>;

  class CPreferencesLink : public Plugin::IPreferencesConnect {
   public:
    explicit CPreferencesLink(CVSTPluginPropertyValue& owner) : owner_(owner) {}
    void Connect(const Runtime::INamedObjectsFactory& preferences) override;
    void Disconnect() override;

   private:
    CVSTPluginPropertyValue& owner_;
  };

  void ReleasePreferences();

  // Shared by copies; the text may change on another thread.
  TPathSettingItem* preferencesItem_ = nullptr;
  mutable System::CCriticalSection lock_;
  CPreferencesLink preferences_{*this};
};

}  // namespace Vexlo::Audio::VSTHost
