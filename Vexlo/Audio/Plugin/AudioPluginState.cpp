// The plug-in state document, one set of named values written to the host's
// state chunk, to preset files and to undo snapshots:
//
//   "version" 4, "progName", "currentPresetFilePath" (undo snapshots only),
//   "MIDIInputDefault", "MIDIInputSettings" (when not the defaults),
//   "MIDIOutputDefault", "MIDIOutputSettings", "inputParams" (when
//   connected), "inputStrings", "inputCurves", "inputSurfaces",
//   "inputCustomProperties" (each only when there are any),
//   "internalDSPState", "model", "GUI" (when there is one).
//
// Documents of version 2 or older get default input objects; version 3 or
// older leave the DSP object's internal state alone. Undo snapshots carry
// only what changed and are read whatever their version.

#include <cstring>

#include "Vexlo/AppEngine/SkinModelSharing.h"
#include "Vexlo/Audio/DSP/IFilter.h"
#include "Vexlo/Audio/Plugin/AudioPluginInputSerializers.h"
#include "Vexlo/Audio/Plugin/AudioPluginInternalsBase.h"
#include "Vexlo/Audio/Plugin/PluginGUI.h"
#include "Vexlo/Audio/Plugin/PluginServices.h"
#include "Vexlo/Containers/NamedAttributes.h"
#include "Vexlo/DataModel/Objects/ICustomPropertyInfo.h"
#include "Vexlo/DataModel/Objects/IDynamicPropertyValue.h"
#include "Vexlo/Math/IBinaryFunction.h"
#include "Vexlo/Math/IFunction.h"
#include "Vexlo/Serialization/MemoryDataObject.h"

namespace Vexlo::Audio::Plugin {

namespace {

using DataModel::Objects::IConstCustomPropertyInfo;
using DataModel::Objects::IDynamicPropertyValue;

// DeSerialize compares this number with fixed limits: input objects are read from 3 on, the DSP
// object's internal state from 4 on. A change of layout needs a higher number and a limit of its
// own there.
constexpr int32_t kStateVersion = 4;
// Writer and reader of the MIDI records share this item name; with different names the records
// would not be found again.
constexpr const char* kSettingItem = "setting";

// No context, or one without the value, counts as an ordinary document. The comparison is
// case-sensitive.
bool IsUndoSnapshot(const Containers::IConstNamedAttributes* context) {
  if (context == nullptr) return false;
  const char* value = context->GetValue("ApplicativeContext");
  return value != nullptr && std::strcmp(value, "Undo") == 0;
}

// A full document lacking a part resets it: the part reads an empty object.
void ReadOrReset(const Serialization::IReadDataStream& stream, const char* name,
                 Serialization::IDeSerialize& part) {
  // The read comes first and does the work when it succeeds. An incremental document lacking the
  // part leaves it as it is, since absence there means unchanged.
  if (stream.ReadObject(name, part) || stream.IsIncremental()) return;
  const Serialization::CMemDataObject empty;
  part.DeSerialize(empty);
}

// Connects every custom-property value the state creates to the plug-in's
// services before it is used.
class CCustomPropertyValuePostCreateCallback
    : public TIPostCreateCallback<IDynamicPropertyValue, IConstCustomPropertyInfo> {
 public:
  // model: the plug-in model's skin model, or null without one.
  CCustomPropertyValuePostCreateCallback(const DSP::CAudioInitSettings& settings,
                                         AppEngine::ISkinModel* model)
      : settings_(settings), model_(model) {}

  // Keeps only the address, so info must still exist when Execute runs. Until a Connect, Execute
  // does nothing.
  void Connect(const IConstCustomPropertyInfo& info) override { info_ = &info; }

  void Execute(IDynamicPropertyValue* value) override {
    if (value == nullptr || info_ == nullptr) return;
    // Without a skin model there are no named objects to offer; the value still gets its other
    // services and the audio settings.
    if (model_ == nullptr) {
      RegisterPluginServices(*value, *info_, nullptr, &settings_);
      return;
    }
    // The application's named objects ("vst_plugins_path") live on the
    // model's loop: the value gets proxies of them that it may read from
    // here, and the factory itself lasts for this call only.
    const AppEngine::CAppNamedObjectsMTProxyFactory objects(model_, nullptr);
    RegisterPluginServices(*value, *info_, &objects, &settings_);
  }

 private:
  // A copy, so the callback does not depend on how long the constructor's argument lives.
  const DSP::CAudioInitSettings settings_;
  AppEngine::ISkinModel* model_;
  const IConstCustomPropertyInfo* info_ = nullptr;
};

}  // namespace

// Each write stands to the left of "&& written", so a failed part does not keep the later ones
// from being written; the result is false if one of them failed. With the operands swapped, the
// first failure would cut the document short.
bool CAudioPluginInternalsBase::Serialize(Serialization::IWriteDataStream& stream) const {
  bool written = stream.WriteInt("version", kStateVersion);
  {
    // Name and path are read under one lock, the one ReadPresetFields holds while it replaces
    // them, so a snapshot cannot pair an old name with a new path.
    Core::CAutoLock lock(presetLock_);
    written = stream.WriteString("progName", presetName_.GetString()) && written;
    // Only an undo step restores the file the preset came from.
    if (IsUndoSnapshot(stream.GetContext()))
      stream.WriteString("currentPresetFilePath", presetFilePath_.GetString());
  }
  // Read once, so that the flag in the document and the choice to write the records agree even if
  // the value changes meanwhile.
  const bool inputDefault = midiInputDefault_.GetValue();
  written = stream.WriteBool("MIDIInputDefault", inputDefault) && written;
  if (!inputDefault)
    written = stream.WriteObject("MIDIInputSettings",
                                 Serialization::TVectorSerializer(
                                     midiController_.GetInputRecords().GetVector(), kSettingItem)) &&
              written;
  const bool outputDefault = midiOutputDefault_.GetValue();
  written = stream.WriteBool("MIDIOutputDefault", outputDefault) && written;
  if (!outputDefault)
    written = stream.WriteObject("MIDIOutputSettings",
                                 Serialization::TVectorSerializer(
                                     midiController_.GetOutputRecords().GetVector(), kSettingItem)) &&
              written;

  if (inputParams_ != nullptr)
    written = stream.WriteObject("inputParams", CInputParamsSerializer(*inputParams_)) && written;
  if (inputStrings_.GetCount() > 0)
    written = stream.WriteObject("inputStrings",
                                 TInputCollectionSerializer(inputStrings_, "s", inputsLock_)) &&
              written;
  if (inputCurves_.GetCount() > 0)
    written = stream.WriteObject("inputCurves",
                                 TInputCollectionSerializer(inputCurves_, "obj", inputsLock_)) &&
              written;
  if (inputSurfaces_.GetCount() > 0)
    written = stream.WriteObject("inputSurfaces",
                                 TInputCollectionSerializer(inputSurfaces_, "obj", inputsLock_)) &&
              written;
  if (inputCustomProperties_.GetCount() > 0)
    written = stream.WriteObject("inputCustomProperties",
                                 TInputCollectionSerializer(inputCustomProperties_, "obj",
                                                            inputsLock_)) &&
              written;

  // Without the processing lock in use, LockProcessing does nothing and the state could change
  // while it is written, so it is left out. ReadInternalState has the same condition.
  if (filter_ != nullptr && processingLockInUse_) {
    if (Serialization::ISerializable* state = filter_->GetInternalState()) {
      // Keeps out the sections between LockProcessing and UnlockProcessing until the state is
      // written.
      Core::CAutoLock lock(processingLock_);
      written = stream.WriteObject("internalDSPState", *state) && written;
    }
  }
  written = stream.WriteObject("model", *model_) && written;
  if (gui_ != nullptr) written = stream.WriteObject("GUI", *gui_) && written;
  return written;
}

// With saving switched off nothing is written and the call still reports success.
bool CAudioPluginInternalsBase::SerializeState(Serialization::IWriteDataStream& stream) const {
  return options_.saveState ? Serialize(stream) : true;
}

bool CAudioPluginInternalsBase::DeSerializeState(const Serialization::IReadDataStream& stream) {
  return DeSerialize(stream);
}

// A foreign file or chunk (whatever its root) holds none of the values that
// every state document has.
bool CAudioPluginInternalsBase::HoldsState(const Serialization::IReadDataStream& stream) const {
  // Any one value is enough, and the version's number does not matter here.
  int32_t version = 0;
  if (stream.ReadInt("version", version)) return true;
  char* name = nullptr;
  if (stream.ReadString("progName", name)) {
    // ReadString hands over an array that the caller owns; only its presence was asked for.
    delete[] name;
    return true;
  }
  Serialization::CTypeDeSerializerTester presence;
  return stream.ReadObject("inputParams", presence);
}

// A full document that holds no state is refused before anything is touched. After that the result
// is true even when parts were missing, because those are reset or kept one by one.
bool CAudioPluginInternalsBase::DeSerialize(const Serialization::IReadDataStream& stream) {
  const bool incremental = stream.IsIncremental();
  if (!incremental && !HoldsState(stream)) return false;
  // While this is set, OnIdleTimer returns before it hands inputs to the DSP object, so it does
  // not pass on a half-read state. The refusal above returns earlier and has nothing to clear.
  loadingState_.store(true);
  ResetLastOutputCCValues();
  // The GUI is suspended before the model is disabled and resumed after it is enabled again, so it
  // does not run on a disabled model.
  if (gui_ != nullptr) gui_->SuspendModel();
  model_->Enable(false);

  // Stays 0 when the document has no version, so a full one is then treated like the oldest:
  // default input objects, internal state untouched.
  int32_t version = 0;
  stream.ReadInt("version", version);
  ReadPresetFields(stream);
  // ReadPresetFields has released presetLock_ by now, so listeners do not run under it.
  programNameEvent_.Notify();
  ReadMIDISettings(stream);
  if (inputParams_ != nullptr) {
    CInputParamsSerializer params(*inputParams_);
    ReadOrReset(stream, "inputParams", params);
  }
  if (version > 2 || incremental) ReadInputObjects(stream);
  else ResetInputObjectsToDefaults();
  const bool internalStateRead = ReadInternalState(stream, version);
  ReadModelAndGUI(stream);

  model_->Enable(true);
  if (gui_ != nullptr) gui_->ResumeModel();
  // Waits until model and GUI are running again, and runs only if the internal state was really
  // read; a version 3 document does not trigger it.
  if (internalStateRead && changeCommand_ != nullptr) changeCommand_->Execute();
  loadingState_.store(false);
  return true;
}

// A missing name becomes "Default" in a full document and stays as it was in an incremental one.
void CAudioPluginInternalsBase::ReadPresetFields(const Serialization::IReadDataStream& stream) {
  const bool incremental = stream.IsIncremental();
  Core::CAutoLock lock(presetLock_);
  char* name = nullptr;
  if (stream.ReadString("progName", name)) presetName_.Adopt(name);
  else if (!incremental) presetName_ = "Default";
  // Outside undo the path is cleared even if the document carries one, so a loaded state does not
  // claim a file.
  if (!IsUndoSnapshot(stream.GetContext())) {
    presetFilePath_ = "";
    return;
  }
  char* path = nullptr;
  if (stream.ReadString("currentPresetFilePath", path)) presetFilePath_.Adopt(path);
  else if (!incremental) presetFilePath_ = "";
}

// Both flags start from their current values, so a document without them keeps the present choice.
void CAudioPluginInternalsBase::ReadMIDISettings(const Serialization::IReadDataStream& stream) {
  bool inputDefault = midiInputDefault_.GetValue();
  stream.ReadBool("MIDIInputDefault", inputDefault);
  midiInputDefault_.SetValue(inputDefault);
  if (inputDefault) {
    defaultSettings_.GetInputCCSettings(midiController_.GetInputSettings());
  } else {
    Serialization::TVectorDeSerializer records(midiController_.GetInputRecords().GetVector(),
                                               kSettingItem);
    // Serialize writes the records whenever it writes the flag as false, so its own full documents
    // have them.
    stream.ReadObject("MIDIInputSettings", records);
  }
  bool outputDefault = midiOutputDefault_.GetValue();
  stream.ReadBool("MIDIOutputDefault", outputDefault);
  midiOutputDefault_.SetValue(outputDefault);
  if (outputDefault) {
    defaultSettings_.GetOutputCCSettings(midiController_.GetOutputSettings());
  } else {
    Serialization::TVectorDeSerializer records(midiController_.GetOutputRecords().GetVector(),
                                               kSettingItem);
    stream.ReadObject("MIDIOutputSettings", records);
  }
}

void CAudioPluginInternalsBase::ReadInputObjects(const Serialization::IReadDataStream& stream) {
  TInputStringsDeSerializer strings(inputStrings_);
  ReadOrReset(stream, "inputStrings", strings);
  TInputObjectsDeSerializer curves(inputCurves_, nullptr, false);
  ReadOrReset(stream, "inputCurves", curves);
  TInputObjectsDeSerializer surfaces(inputSurfaces_, nullptr, false);
  ReadOrReset(stream, "inputSurfaces", surfaces);
  // The deserializer gets the address of this callback, which therefore has to be declared before
  // it and outlive the read.
  CCustomPropertyValuePostCreateCallback connect(MakeAudioInitSettings(), model_->GetModel());
  TInputObjectsDeSerializer properties(inputCustomProperties_, &connect, true);
  ReadOrReset(stream, "inputCustomProperties", properties);
}

bool CAudioPluginInternalsBase::ReadInternalState(const Serialization::IReadDataStream& stream,
                                                  int32_t version) {
  if (filter_ == nullptr || !processingLockInUse_) return false;
  // A full document of version 3 stops here, while an undo snapshot goes on whatever its number.
  if (version <= 3 && !stream.IsIncremental()) return false;
  Serialization::ISerializable* state = filter_->GetInternalState();
  if (state == nullptr) return false;
  // Taken only for the read itself, so processing does not meet a partly replaced state.
  Core::CAutoLock lock(processingLock_);
  return stream.ReadObject("internalDSPState", *state);
}

// Runs while the model is disabled and the GUI suspended. Without a GUI, that part of the document
// is ignored.
void CAudioPluginInternalsBase::ReadModelAndGUI(const Serialization::IReadDataStream& stream) {
  ReadOrReset(stream, "model", *model_);
  if (gui_ != nullptr) ReadOrReset(stream, "GUI", *gui_);
}

}  // namespace Vexlo::Audio::Plugin
