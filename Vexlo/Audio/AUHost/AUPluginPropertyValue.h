#pragma once
// A hosted Audio Unit as a custom-property value: its component identity,
// its name and its state. There is no file; the unit is found again by its
// identity.

#include <memory>

#include "Vexlo/Audio/AUHost/AUPluginLoader.h"
#include "Vexlo/Audio/PluginHost/AudioPluginPropertyValue.h"

namespace Vexlo::Audio::AUHost {

class CAUPluginPropertyValue : public PluginHost::CAudioPluginPropertyValue {
 public:
  static constexpr const char* kClassId = "{79935EFF-4C1D-46F0-8D57-A07A821A3345}";

  CAUPluginPropertyValue() = default;
  CAUPluginPropertyValue(const CAUPluginPropertyValue& other);
  CAUPluginPropertyValue& operator=(const CAUPluginPropertyValue&) = delete;
  ~CAUPluginPropertyValue() override = default;

  DataModel::Objects::IDynamicPropertyValue* Clone() const override { return new CAUPluginPropertyValue(*this); }
  // Also the same identity; names are not compared.
  bool IsEqual(const DataModel::Objects::IDynamicPropertyValue& other) const override;
  // The open unit's name, else the stored one (possibly empty).
  Core::CCharString GetPluginName() const override;
  const char* GetTypeId() const override { return kClassId; }
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;

  // Drops any held state; true when the unit opened. Without a unit the
  // value keeps an empty saved state, filled by a state read afterwards.
  bool LoadPlugin(AUPluginID identity, const char* name);

  const AUPluginID& GetIdentity() const { return identity_; }
  const Core::CCharString& GetStoredName() const { return name_; }
  bool HasSavedState() const { return savedState_ != nullptr; }

 protected:
  Plugin::IPreferencesConnect& PreferencesService() override { return preferences_; }

 private:
  class CNoPreferences : public Plugin::IPreferencesConnect {
   public:
    void Connect(const Runtime::INamedObjectsFactory&) override {}
    void Disconnect() override {}
  };

  Core::CCharString StateKey() const;

  AUPluginID identity_;
  Core::CCharString name_;
  std::unique_ptr<Serialization::ISerializable> savedState_;
  CNoPreferences preferences_;
};

}  // namespace Vexlo::Audio::AUHost
