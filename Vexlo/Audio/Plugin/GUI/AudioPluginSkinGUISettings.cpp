// The preset and global settings dialogs opened from the skin menu and the
// per-control setup. Each dialog edits copies; they are written back only
// when it ends with "Ok".

#include <string>

#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Vexlo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"
#include "Vexlo/Audio/Plugin/GUI/PluginSettingsDialog.h"
#include "Vexlo/Audio/Plugin/MIDIController.h"
#include "Vexlo/Serialization/HistoryManager.h"

namespace Vexlo::Audio::Plugin {

namespace {

// Runs the preset and global settings dialogs through the same steps: fill local copies, build a
// dialog over them, prepare it, run it, and write the copies back after acceptance. The preset
// dialog writes to the MIDI controller and this GUI's skin choice, the global one to the default
// settings, which it then saves. Each dialog has its own state object that carries its layout from
// one opening to the next. Either may reload the skin when the file to show has changed, putting
// the window back where it stood if the load succeeds.
template <class Records>
void CopyRecords(Records& copy, const Containers::IConstVector<IMIDICCSetting>& source) {
  // The copy gets the source's length first, so that each record has a place to go.
  copy.GetVector().SetSize(source.GetCount());
  CopyMIDICCSettings(source, copy);
}

// A missing parameter list counts as empty, which gives a table without records.
int ParamCount(const Connections::Params* params) { return params != nullptr ? params->GetCount() : 0; }

// Takes over a text buffer that the caller was handed; null gives an empty string.
Core::CCharString AdoptedText(char* text) {
  Core::CCharString string;
  if (text != nullptr) string.Adopt(text);
  return string;
}

// Name N and text "Global Settings" give "N Global Settings". Without a product name the text
// stands alone.
std::string DialogTitle(const DSP::IConstFilterProductInfo* product, const char* text) {
  const char* name = product != nullptr ? product->GetName() : nullptr;
  if (name == nullptr || name[0] == '\0') return text;
  return std::string(name) + " " + text;
}

// The dialog hidden, created over the skin, titled, centred and back on
// the tab it showed last; false when no window could be made.
bool Prepare(CPluginSettingsDialog& dialog, GUI::IObject& owner, const std::string& title,
             const Serialization::CMemDataObject& state) {
  // Hidden until Run shows it, so the user does not see it move to the centre or change tabs.
  dialog.Show(false);
  if (!dialog.Create(owner)) return false;
  dialog.SetTitle(title.c_str());
  dialog.Center();
  dialog.DeSerialize(state);
  return true;
}

bool Run(CPluginSettingsDialog& dialog, Serialization::CMemDataObject& state) {
  dialog.Show(true);
  dialog.BringToFront();
  const bool accepted = dialog.DoModal();
  // The old state is cleared so that the new one replaces it. This happens after a cancel too, so
  // the tab last shown is remembered either way.
  state.Clear();
  dialog.Serialize(state);
  return accepted;
}

}  // namespace

void CAudioPluginSkinGUI::ShowPresetSettings(int page) {
  IMIDIController* midi = connections_.GetMIDIController();
  if (midi == nullptr || midiMessage_ == nullptr) return;
  IAudioPluginDefaultSettings* defaults = connections_.GetDefaultSettings();

  CInputMIDICCSettings inputs;
  CopyRecords(inputs, midi->GetInputSettings());
  CMIDICCSettings outputs;
  CopyRecords(outputs, midi->GetOutputSettings());
  Core::TIValue<bool>* inputFlag = connections_.GetMIDIInputUsesDefaults();
  Core::TIValue<bool>* outputFlag = connections_.GetMIDIOutputUsesDefaults();
  // A missing flag reads as false here and is passed to the dialog as null.
  Core::TValue<bool> inputUsesGlobal(inputFlag != nullptr && inputFlag->GetValue());
  Core::TValue<bool> outputUsesGlobal(outputFlag != nullptr && outputFlag->GetValue());
  Core::TValue<bool> useGlobalSkin(useDefault_);
  DataModel::CCaptureText skinPath(skinFile_.GetString());

  bool accepted = false;
  {
    // The dialog works on the locals declared above, so they must outlive it. The inner block
    // destroys it before anything is written back.
    CPluginSettingsDialog dialog(*midiMessage_, skinPath, connections_.GetInputParams(), inputs,
                                 connections_.GetOutputParams(), outputs, nullptr, &useGlobalSkin,
                                 inputFlag != nullptr ? &inputUsesGlobal : nullptr,
                                 outputFlag != nullptr ? &outputUsesGlobal : nullptr);
    if (!Prepare(dialog, skin_, DialogTitle(connections_.GetProductInfo(), "Current Preset Settings"),
                 presetDialogState_))
      return;
    // Comes after Prepare, which restores the tab shown last; the page asked for has to win.
    dialog.SelectTab(page);
    accepted = Run(dialog, presetDialogState_);
  }
  if (!accepted) return;

  // A direction that follows the global settings takes them, whatever was
  // typed in its table.
  if (inputUsesGlobal.GetValue() && defaults != nullptr)
    defaults->GetInputCCSettings(midi->GetInputSettings());
  else
    CopyMIDICCSettings(inputs, midi->GetInputSettings());
  if (outputUsesGlobal.GetValue() && defaults != nullptr)
    defaults->GetOutputCCSettings(midi->GetOutputSettings());
  else
    CopyMIDICCSettings(outputs, midi->GetOutputSettings());
  // A direction without a flag kept false in its copy, so it has taken its own table above.
  if (inputFlag != nullptr) inputFlag->SetValue(inputUsesGlobal.GetValue());
  if (outputFlag != nullptr) outputFlag->SetValue(outputUsesGlobal.GetValue());

  useDefault_ = useGlobalSkin.GetValue();
  // Following the global skin without default settings gives an empty path.
  const Core::CCharString shown = useDefault_ ? (defaults != nullptr ? GetGlobalSkinFile() : Core::CCharString())
                                              : Core::CCharString(skinPath.GetValue());
  // An unchanged file is not loaded again. Without a skin view the new path is only remembered.
  if (shown.IsDifferentFrom(skinFile_)) {
    skinFile_ = shown;
    unapplied_.reset();
    if (HasSkinView()) {
      const Core::C2DPoint position = skin_.GetPosition();
      if (LoadSkin()) skin_.SetPosition(position);
    }
  }
  MarkModified();
  Serialization::IHistoryManager* history = connections_.GetHistoryManager();
  // Saved after the tables, flags and skin are in place, so that one undo step covers them all.
  if (history != nullptr && !history->IsRestoring()) history->SaveState();
  stateChanged_.Notify();
}

void CAudioPluginSkinGUI::ShowGlobalSettings() {
  IAudioPluginDefaultSettings* defaults = connections_.GetDefaultSettings();
  if (defaults == nullptr) return;

  // Here the tables are sized by the number of parameters and then filled from the defaults,
  // rather than copied from the controller.
  CInputMIDICCSettings inputs(ParamCount(connections_.GetInputParams()));
  defaults->GetInputCCSettings(inputs);
  CMIDICCSettings outputs(ParamCount(connections_.GetOutputParams()));
  defaults->GetOutputCCSettings(outputs);
  Core::TValue<double> refreshRate(defaults->GetOutputRefreshRate());
  DataModel::CCaptureText skinPath(AdoptedText(defaults->GetSkinFile()).GetString());
  // Without a MIDI controller nothing is ever received to learn from.
  CMIDICCMessage silence;
  // The cast gives both branches the same type, so the reference binds to the real message object
  // and not to a copy. The fallback is declared outside the block so that it outlives the dialog.
  const IConstMIDICCMessage& lastMessage =
      midiMessage_ != nullptr ? static_cast<const IConstMIDICCMessage&>(*midiMessage_) : silence;

  bool accepted = false;
  {
    // Only this dialog gets a refresh rate. The three nulls are the choices to follow the global
    // settings, which have no meaning here.
    CPluginSettingsDialog dialog(lastMessage, skinPath, connections_.GetInputParams(), inputs,
                                 connections_.GetOutputParams(), outputs, &refreshRate, nullptr, nullptr, nullptr);
    if (!Prepare(dialog, skin_, DialogTitle(connections_.GetProductInfo(), "Global Settings"), globalDialogState_))
      return;
    accepted = Run(dialog, globalDialogState_);
  }
  if (!accepted) return;

  // The internals follow these settings: the new rate applies at once, and
  // a preset that uses the global MIDI settings takes the new ones.
  defaults->SetInputCCSettings(inputs);
  defaults->SetOutputCCSettings(outputs);
  defaults->SetSkinFile(skinPath.GetValue());
  defaults->SetOutputRefreshRate(refreshRate.GetValue());
  // One save after all four setters writes them together.
  defaults->Save();

  const Core::CCharString global = GetGlobalSkinFile();
  // The settings are already saved at this point. What follows matters only to a preset that
  // follows the global skin, when that skin has changed and a view is showing it.
  if (!useDefault_ || !global.IsDifferentFrom(skinFile_) || !HasSkinView()) return;
  skinFile_ = global;
  const Core::C2DPoint position = skin_.GetPosition();
  if (LoadSkin()) skin_.SetPosition(position);
  MarkModified();
  Serialization::IHistoryManager* history = connections_.GetHistoryManager();
  if (history != nullptr && !history->IsRestoring()) history->SaveState();
}

}  // namespace Vexlo::Audio::Plugin
