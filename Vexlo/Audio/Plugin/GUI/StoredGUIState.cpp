/*
 * Reads a GUI state into plain members and writes it back with the same values present. Each has
 * flag takes the answer of its read and later decides whether Write emits that value. The nested
 * skin object passes through two small adapters, which refer to the state and so live only for the
 * duration of the call.
 */
#include "Vexlo/Audio/Plugin/GUI/StoredGUIState.h"

#include "Vexlo/AppEngine/GUISkinWidget.h"
#include "Vexlo/Serialization/Serializable.h"

namespace Vexlo::Audio::Plugin {

namespace {

class CSkinStateReader : public Serialization::IDeSerialize {
 public:
  CSkinStateReader(CStoredGUIState& state, AppEngine::CGUISkinWidget& skin) : state_(state), skin_(skin) {}
  bool DeSerialize(const Serialization::IReadDataStream& stream) override {
    state_.hasSkinVersion = stream.ReadInt("version", state_.skinVersion);
    // The skin widget serves only as the parser here; the result lands in skinState.
    return skin_.ReadState(stream, state_.skinState);
  }

 private:
  CStoredGUIState& state_;
  AppEngine::CGUISkinWidget& skin_;
};

class CSkinStateWriter : public Serialization::ISerialize {
 public:
  explicit CSkinStateWriter(const CStoredGUIState& state) : state_(state) {}
  bool Serialize(Serialization::IWriteDataStream& stream) const override {
    if (state_.hasSkinVersion) stream.WriteInt("version", state_.skinVersion);
    return stream.WriteObject("state", state_.skinState);
  }

 private:
  const CStoredGUIState& state_;
};

}  // namespace

void CStoredGUIState::Read(const Serialization::IReadDataStream& stream, AppEngine::CGUISkinWidget& skin) {
  hasVersion = stream.ReadInt("version", version);
  hasUseDefault = stream.ReadBool("useDefault", useDefault);
  char* text = nullptr;
  hasSkinFile = stream.ReadString("skinFile", text);
  // ReadString hands over a buffer, which is passed on to skinFile; otherwise the name is cleared,
  // so that none is left from an earlier Read.
  if (hasSkinFile && text != nullptr)
    skinFile.Adopt(text);
  else
    skinFile = "";
  hasChanged = stream.ReadBool("changedSincePresetLoaded", changed);
  CSkinStateReader reader(*this, skin);
  hasSkin = stream.ReadObject("skin", reader);
}

void CStoredGUIState::Write(Serialization::IWriteDataStream& stream) const {
  // Absent values are left out, not written as defaults, so the next reader still finds them
  // missing.
  if (hasVersion) stream.WriteInt("version", version);
  if (hasUseDefault) stream.WriteBool("useDefault", useDefault);
  if (hasSkinFile) stream.WriteString("skinFile", skinFile.GetString());
  if (hasChanged) stream.WriteBool("changedSincePresetLoaded", changed);
  if (hasSkin) stream.WriteObject("skin", CSkinStateWriter(*this));
}

}  // namespace Vexlo::Audio::Plugin
