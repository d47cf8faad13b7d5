/*
 * Supplies the VST 2 side of a file-based plug-in value: loading an adapter, reading its ID,
 * storing that ID and creating state data. The plug-ins folder comes from a reference-counted
 * setting that CPreferencesLink connects and that copies of the value share. Each value holds its
 * own reference until ReleasePreferences gives it up, on disconnection or destruction.
 */
#include "Vexlo/Audio/VSTHost/VSTPluginPropertyValue.h"

#include "Vexlo/Audio/VSTHost/VSTPluginAdapter.h"
#include "Vexlo/Audio/VSTHost/VSTPluginLoader.h"
#include "Vexlo/Audio/VSTHost/VSTStateData.h"
#include "Vexlo/Core/AutoLock.h"
#include "Vexlo/Runtime/InterfaceIds.h"
#include "Vexlo/System/FilePath.h"

namespace Vexlo::Audio::VSTHost {

namespace {

using TPathSettingObject = DataModel::TICaptureObject<const char*, DataModel::Objects::IConstStringInfo>;
using TPathSetting = DataModel::TIConstCaptureObject<const char*, DataModel::Objects::IConstStringInfo>;
using TPathSettingHolder = Core::MTRefCountItem<TPathSetting*, Core::OwnedPtr<TPathSettingObject>>;

TPathSettingObject* CreatePathSetting(const Runtime::INamedObjectsFactory& preferences, const char* name) {
  return static_cast<TPathSettingObject*>(
      preferences.Create(name, Runtime::TTypeInfo<TPathSettingObject>::kTypeId));
}

}  // namespace

CVSTPluginPropertyValue::CVSTPluginPropertyValue() = default;

// The interfaces are virtual bases, which the most derived class has to initialise itself.
// preferences_ is left out of the list, so its default ties the link to the new object and not to
// the one copied.
CVSTPluginPropertyValue::CVSTPluginPropertyValue(const CVSTPluginPropertyValue& other)
    : IDynamicObject(), ISerialize(), IDeSerialize(), ISerializable(), ITypeSerializable(),
      IDynamicPropertyValue(), IAudioPluginPropertyValue(), TFilePluginPropertyValue(other),
      preferencesItem_(other.preferencesItem_) {
  // Matched by the Release in ReleasePreferences, so either value may be destroyed first.
  if (preferencesItem_ != nullptr) preferencesItem_->AddRef();
  CopySavedState(other);
}

CVSTPluginPropertyValue::~CVSTPluginPropertyValue() { ReleasePreferences(); }

bool CVSTPluginPropertyValue::Relocate(const char* path) {
  Plugin::IAudioPlugin* adapter = CreateAdapter(path, GetIdentifier());
  if (adapter == nullptr) return false;
  // The file may hold a different plug-in from the one asked for, so the reported ID decides. If
  // this value has ID 100 and the file yields 200, the adapter is deleted and the installed
  // plug-in stays.
  if (AdapterIdentifier(*adapter, GetIdentifier()) != GetIdentifier()) {
    delete adapter;
    return false;
  }
  InstallPlugin(adapter, path, GetIdentifier());
  return true;
}

Core::CCharString CVSTPluginPropertyValue::PluginsFolder() const {
  Core::CCharString folder(kDefaultVSTPluginsFolder);
  {
    // Held until the text has been taken into folder, so the setting cannot be released by
    // ReleasePreferences in between.
    Core::CAutoLock hold(lock_);
    if (preferencesItem_ != nullptr && preferencesItem_->Get() != nullptr) {
      const char* text = preferencesItem_->Get()->GetValue();
      // A connected setting without text gives an empty folder; the default applies only when no
      // setting is connected.
      folder = text != nullptr ? text : "";
    }
  }
  System::CFilePath path(folder.GetString());
  path.Normalize();
  return Core::CCharString(path.GetPath());
}

void CVSTPluginPropertyValue::WriteIdentifier(Serialization::IWriteDataStream& stream,
                                              const int32_t& identifier) const {
  stream.WriteInt("pluginID", identifier);
}

bool CVSTPluginPropertyValue::ReadIdentifier(const Serialization::IReadDataStream& stream,
                                             int32_t& identifier) const {
  return stream.ReadInt("pluginID", identifier);
}

Core::CCharString CVSTPluginPropertyValue::StateKey(const int32_t& identifier) const {
  // The cast makes a negative ID its unsigned 32-bit equivalent, so -1 is keyed as 4294967295.
  return PluginHost::PluginStateKey(static_cast<uint32_t>(identifier));
}

Plugin::IAudioPlugin* CVSTPluginPropertyValue::CreateAdapter(const char* path, const int32_t& identifier) const {
  return VSTHost::LoadPlugin(path, identifier);
}

int32_t CVSTPluginPropertyValue::AdapterIdentifier(Plugin::IAudioPlugin& adapter, const int32_t&) const {
  // The cast relies on the adapter having come from CreateAdapter, which makes no other type.
  return static_cast<CVSTPluginAdapter&>(adapter).GetUniqueID();
}

Serialization::ISerializable* CVSTPluginPropertyValue::NewStateData(
    const Serialization::ISerializable* copyOf) const {
  // copyOf has to be a CVSTStateData, as the cast does not check it; null asks for a blank state.
  if (copyOf != nullptr) return new CVSTStateData(static_cast<const CVSTStateData&>(*copyOf));
  return new CVSTStateData();
}

void CVSTPluginPropertyValue::ReleasePreferences() {
  TPathSettingItem* item = nullptr;
  {
    Core::CAutoLock hold(lock_);
    item = preferencesItem_;
    // Taking the pointer out under the lock makes a second call find null and release nothing.
    // Release itself runs after the lock is given up.
    preferencesItem_ = nullptr;
  }
  if (item != nullptr) item->Release();
}

void CVSTPluginPropertyValue::CPreferencesLink::Connect(const Runtime::INamedObjectsFactory& preferences) {
  // A value that already has its setting, perhaps shared from a copy, keeps it.
  if (owner_.preferencesItem_ != nullptr) return;
  TPathSettingObject* setting = CreatePathSetting(preferences, "vst_plugins_path");
  // The second name is tried only when the first yields no object. If both fail, PluginsFolder
  // goes on using the default.
  if (setting == nullptr) setting = CreatePathSetting(preferences, "vst_plugins_path_x64");
  if (setting == nullptr) return;
  auto* item = new TPathSettingHolder(setting);
  Core::CAutoLock hold(owner_.lock_);
  owner_.preferencesItem_ = item;
}

void CVSTPluginPropertyValue::CPreferencesLink::Disconnect() { owner_.ReleasePreferences(); }

}  // namespace Vexlo::Audio::VSTHost
