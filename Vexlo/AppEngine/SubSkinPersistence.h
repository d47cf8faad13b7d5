#pragma once
// What a persistent sub-skin keeps in its parent skin's state: which source
// it shows (a file or inline text), that source, and the persistent values
// of its own model. The parent's model holds it as a persistent custom
// property named after the element's "id" and ".persistent_data", so it
// travels in the parent's state, presets and undo like any other.

#include "Vexlo/AppEngine/ModelState.h"
#include "Vexlo/AppEngine/SkinModelKinds.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Disconnect.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/Objects/CustomPropertyInfo.h"

namespace Vexlo::AppEngine {

class CGUISubSkinLightWidget;

// The value: "srcType" ("file" or "string"), "src" and "state".
class CSubSkinPersistentData : public virtual DataModel::Objects::IDynamicPropertyValue {
 public:
  static constexpr const char* kClassId = "{C01F507E-1AD7-494C-819F-CD269B04257B}";

  CSubSkinPersistentData() = default;
  CSubSkinPersistentData(const CSubSkinPersistentData& other) = default;
  CSubSkinPersistentData& operator=(const CSubSkinPersistentData& other);
  ~CSubSkinPersistentData() override = default;

  void* GetMember(const char* key) override;
  const void* GetMember(const char* key) const override;
  IDynamicPropertyValue* Clone() const override { return new CSubSkinPersistentData(*this); }
  bool IsEqual(const IDynamicPropertyValue& other) const override;
  const char* GetTypeId() const override { return kClassId; }
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;

  // 0 file, 1 inline text.
  int kind = 0;
  Core::CCharString source;
  CModelState state;
};

// The property: reading it gives the sub-skin's current source and values;
// writing it switches the sub-skin to the value's source with its values.
class CSubSkinPersistentWrapper : public virtual CustomPropertyKind::W, public virtual Core::IDisconnect {
 public:
  // The widget is borrowed and outlives the property (the parent's model
  // is cleared before its skin data deletes the widget).
  explicit CSubSkinPersistentWrapper(CGUISubSkinLightWidget& widget);
  ~CSubSkinPersistentWrapper() override;
  CSubSkinPersistentWrapper(const CSubSkinPersistentWrapper&) = delete;
  CSubSkinPersistentWrapper& operator=(const CSubSkinPersistentWrapper&) = delete;

  const DataModel::Objects::IDynamicPropertyValue& GetValue() const override;
  void SetValue(const DataModel::Objects::IDynamicPropertyValue& value) override;
  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  Core::IEventProvider& GetCaptureBeginEvent() const override { return m_captureBegin; }
  Core::IEventProvider& GetCaptureEndEvent() const override { return m_captureEnd; }
  bool IsCaptured() const override { return m_captured; }
  void BeginCapture() override;
  void EndCapture() override;
  const DataModel::Objects::IConstCustomPropertyInfo& GetInfo() const override { return m_info; }
  const DataModel::IConstObjectInfo& GetObjectInfo() const override { return m_info; }

  // Stops following the sub-skin; the value read last stays.
  void Disconnect() override;

 private:
  void OnSourceChanged();
  void OnPersistentChanged();
  void OnLoadedChanged();

  DataModel::Objects::CCustomPropertyInfo m_info;
  mutable Core::CEventProvider m_valueChanged;
  mutable Core::CEventProvider m_captureBegin;
  mutable Core::CEventProvider m_captureEnd;
  CGUISubSkinLightWidget* m_widget;
  Core::TCommand<CSubSkinPersistentWrapper> m_sourceListener{this, &CSubSkinPersistentWrapper::OnSourceChanged};
  Core::TCommand<CSubSkinPersistentWrapper> m_inlineListener{this, &CSubSkinPersistentWrapper::OnSourceChanged};
  Core::TCommand<CSubSkinPersistentWrapper> m_persistentListener{this,
                                                                  &CSubSkinPersistentWrapper::OnPersistentChanged};
  Core::TCommand<CSubSkinPersistentWrapper> m_loadedListener{this, &CSubSkinPersistentWrapper::OnLoadedChanged};
  mutable CSubSkinPersistentData m_data;
  mutable bool m_stateDirty = true;
  bool m_setting = false;
  bool m_captured = false;
};

// Reads the registration flag of the value's factory (keeps its unit
// linked in).
bool AreSubSkinPersistenceFactoriesRegistered();

}  // namespace Vexlo::AppEngine
