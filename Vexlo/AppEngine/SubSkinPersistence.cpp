/*
 * Saves and restores what a sub-skin widget shows: the kind of its source, the source itself and
 * the state of its model. The data class compares these values and moves them to and from streams.
 * The wrapper ties one such value to a live widget: change events mark the state stale, GetValue
 * refreshes it on demand, and SetValue pushes a value into the widget. m_setting keeps the changes
 * that SetValue itself causes from marking the state stale.
 */
#include "Vexlo/AppEngine/SubSkinPersistence.h"

#include <cstring>
#include <memory>

#include "Vexlo/AppEngine/GUISubSkinLightWidget.h"
#include "Vexlo/Runtime/StaticFactory.h"
#include "Vexlo/Serialization/SerializableNamedValue.h"
#include "Vexlo/Serialization/XMLDataObject.h"

// Registration runs as the initialiser of this static member, so it happens when the module's
// statics are initialised, with no explicit call.
template <>
bool Vexlo::Runtime::TStaticFactory<Vexlo::AppEngine::CSubSkinPersistentData,
                                    Vexlo::DataModel::Objects::IDynamicPropertyValue>::registered =
    Vexlo::Runtime::TStaticFactory<Vexlo::AppEngine::CSubSkinPersistentData,
                                   Vexlo::DataModel::Objects::IDynamicPropertyValue>::Register();

namespace Vexlo::AppEngine {

namespace {

// The stored names of kind 0 and kind 1.
constexpr const char* kFileType = "file";
constexpr const char* kStringType = "string";

bool IsOwnClassId(const char* key) { return key && std::strcmp(key, CSubSkinPersistentData::kClassId) == 0; }

// The state as compact XML text, to compare two states by content.
std::string PrintedState(const CModelState& state) {
  Serialization::CXmlDataObject document("state");
  state.Serialize(document);
  char* text = nullptr;
  std::string printed;
  if (document.Print(text) && text)
    printed = text;
  // Print hands over an array that is released here, after its text has been copied; deleting null
  // is harmless.
  delete[] text;
  return printed;
}

}  // namespace

// Copies the three values only and leaves the base class part alone.
CSubSkinPersistentData& CSubSkinPersistentData::operator=(const CSubSkinPersistentData& other) {
  kind = other.kind;
  source = other.source;
  state = other.state;
  return *this;
}

// Callers cast the returned void pointer straight back to CSubSkinPersistentData, so it must be
// exactly this object's address as that type. A foreign or null key gives null, which is how a
// value of another class is recognised.
void* CSubSkinPersistentData::GetMember(const char* key) { return IsOwnClassId(key) ? this : nullptr; }

const void* CSubSkinPersistentData::GetMember(const char* key) const { return IsOwnClassId(key) ? this : nullptr; }

bool CSubSkinPersistentData::IsEqual(const IDynamicPropertyValue& other) const {
  const auto* data = static_cast<const CSubSkinPersistentData*>(other.GetMember(kClassId));
  if (!data)
    return false;
  if (data == this)
    return true;
  // The state comes last because comparing it means printing both states to XML.
  return data->kind == kind && std::strcmp(data->source.GetString(), source.GetString()) == 0 &&
         PrintedState(data->state) == PrintedState(state);
}

bool CSubSkinPersistentData::Serialize(Serialization::IWriteDataStream& stream) const {
  bool written = true;
  // Another kind is written without srcType, and reading then leaves the kind as it was. Later
  // parts are still written after one fails, but the result stays false.
  if (kind == 0 || kind == 1)
    written = stream.WriteString("srcType", kind == 0 ? kFileType : kStringType);
  written = stream.WriteString("src", source.GetString()) && written;
  written = stream.WriteObject("state", state) && written;
  return written;
}

// Parts that are missing keep their present value, as does the kind when srcType is unknown. An
// incremental stream may leave out parts and still succeeds; a full one must supply both src and
// state, and its state is cleared first so that no old entries survive.
bool CSubSkinPersistentData::DeSerialize(const Serialization::IReadDataStream& stream) {
  Core::CCharString type;
  if (Serialization::NamedValueText::Read(stream, "srcType", type)) {
    if (std::strcmp(type.GetString(), kFileType) == 0)
      kind = 0;
    else if (std::strcmp(type.GetString(), kStringType) == 0)
      kind = 1;
  }
  Core::CCharString text;
  const bool sourceRead = Serialization::NamedValueText::Read(stream, "src", text);
  if (sourceRead)
    source = text;
  if (!stream.IsIncremental())
    state.Clear();
  const bool stateRead = stream.ReadObject("state", state);
  return (sourceRead && stateRead) || stream.IsIncremental();
}

CSubSkinPersistentWrapper::CSubSkinPersistentWrapper(CGUISubSkinLightWidget& widget) : m_widget(&widget) {
  widget.GetSourceChangedEvent().AddListener(&m_sourceListener);
  widget.GetInlineChangedEvent().AddListener(&m_inlineListener);
  widget.GetSkinData().GetSkinModel().GetPersistentChangedEvent().AddListener(&m_persistentListener);
  widget.GetLoadedChangedEvent().AddListener(&m_loadedListener);
}

CSubSkinPersistentWrapper::~CSubSkinPersistentWrapper() { Disconnect(); }

void CSubSkinPersistentWrapper::Disconnect() {
  if (!m_widget)
    return;
  // Called for its side effect: it brings m_data up to date while the widget is still there.
  // Afterwards GetValue answers from m_data alone.
  GetValue();
  m_widget->GetSourceChangedEvent().RemoveListenerAll(&m_sourceListener);
  m_widget->GetInlineChangedEvent().RemoveListenerAll(&m_inlineListener);
  m_widget->GetSkinData().GetSkinModel().GetPersistentChangedEvent().RemoveListenerAll(&m_persistentListener);
  m_widget->GetLoadedChangedEvent().RemoveListenerAll(&m_loadedListener);
  m_widget = nullptr;
}

// Saves the model state only when something changed since the last save; the kind and source are
// fetched on every call. If the state cannot be saved yet, it stays marked stale and the next call
// tries again. The reference is to m_data, so later calls change what it shows.
const DataModel::Objects::IDynamicPropertyValue& CSubSkinPersistentWrapper::GetValue() const {
  if (!m_widget)
    return m_data;
  // A sub-skin that shows nothing (its load failed, or it is not loaded
  // yet) keeps the values it was given.
  if (m_stateDirty && (m_widget->IsLoaded() || m_widget->IsPending())) {
    m_widget->GetSkinData().GetSkinModel().SaveState(m_data.state);
    m_stateDirty = false;
  }
  m_data.kind = m_widget->GetSourceKind();
  m_data.source = m_widget->GetCurrentSource();
  return m_data;
}

void CSubSkinPersistentWrapper::SetValue(const DataModel::Objects::IDynamicPropertyValue& value) {
  if (!m_widget)
    return;
  m_setting = true;
  if (const auto* data = static_cast<const CSubSkinPersistentData*>(value.GetMember(CSubSkinPersistentData::kClassId))) {
    // A value obtained from GetValue is m_data itself and needs no copying.
    if (data != &m_data)
      m_data = *data;
  } else {
    // A value of another class resets the sub-skin to its initial file with an empty state.
    m_data.kind = 0;
    m_data.source = m_widget->GetInitialFileSource();
    m_data.state.Clear();
  }
  // What the sub-skin shows from now on is the value given.
  m_stateDirty = false;
  // ChangeSource gets its own copy of the state, so a write to m_data.state during the call does
  // not alter what it reads.
  const CModelState state(m_data.state);
  m_widget->ChangeSource(m_data.source.GetString(), m_data.kind, &state);
  m_setting = false;
}

// A flag, not a count: repeated begins notify once, and the first EndCapture ends the capture
// however many begins came before.
void CSubSkinPersistentWrapper::BeginCapture() {
  if (m_captured)
    return;
  m_captured = true;
  m_captureBegin.Notify();
}

void CSubSkinPersistentWrapper::EndCapture() {
  if (!m_captured)
    return;
  m_captured = false;
  m_captureEnd.Notify();
}

// Listeners are told even while SetValue is running; only the stale mark is held back.
void CSubSkinPersistentWrapper::OnSourceChanged() {
  if (!m_setting)
    m_stateDirty = true;
  m_valueChanged.Notify();
}

void CSubSkinPersistentWrapper::OnPersistentChanged() {
  // Applying a value does not make the given state stale.
  if (!m_setting)
    m_stateDirty = true;
  m_valueChanged.Notify();
}

// Loading makes the state worth saving again, but sends no value change.
void CSubSkinPersistentWrapper::OnLoadedChanged() {
  if (!m_setting)
    m_stateDirty = true;
}

// Reports the outcome of the registration at the top, without registering anything itself.
bool AreSubSkinPersistenceFactoriesRegistered() {
  return Runtime::TStaticFactory<CSubSkinPersistentData, DataModel::Objects::IDynamicPropertyValue>::registered;
}

}  // namespace Vexlo::AppEngine
