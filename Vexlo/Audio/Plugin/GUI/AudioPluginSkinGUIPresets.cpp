// The preset actions and the presets menu: loading, saving and stepping
// through preset files, the user default preset, the whole plug-in state
// copied and pasted as a preset, and the menu of factory and user presets
// numbered by MIDI bank and program.

#include <string>

#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/Audio/Plugin/AudioPluginDataPath.h"
#include "Vexlo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Vexlo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"
#include "Vexlo/Audio/Plugin/MIDIController.h"
#include "Vexlo/Audio/Plugin/PackageInfo.h"
#include "Vexlo/Audio/Plugin/PresetsManager.h"
#include "Vexlo/DataModel/Objects/Action.h"
#include "Vexlo/GUI/FileDialog.h"
#include "Vexlo/GUI/Menu.h"
#include "Vexlo/GUI/MessageBox.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/Serialization/HistoryManager.h"
#include "Vexlo/Serialization/ObjectClipboard.h"
#include "Vexlo/System/Clipboard.h"

namespace Vexlo::Audio::Plugin {

namespace {

// Carries out the preset commands of the skin GUI and builds the menu that offers them. Files,
// stepping and the user default go through the presets manager, while copy and paste move the
// whole plug-in state through the system clipboard under a type name made for the product. An
// action asks the connections for the service it needs and does nothing when that is missing.
// Loading or stepping clears the modified mark and then records the change. The menu code walks
// folder trees whose items are indexes into a preset list, and its entries call back into this
// object with the address of the chosen preset.
constexpr const char* kPresetFilter = "Presets Files (*.preset)";
constexpr const char* kPresetPattern = "*.preset";
constexpr const char* kSaveError = "Could not save preset file.";
// Programs a MIDI bank numbers; later presets of the bank carry no number.
constexpr int kLastProgram = 127;

// No separator is added between the two parts, so the folder has to bring its own: "presets/" and
// "Lead" give "presets/Lead".
Core::CCharString InFolder(const char* folder, const char* name) {
  Core::CCharString path(folder);
  path.AppendText(name);
  return path;
}

// The dialog's choice, or empty when cancelled.
Core::CCharString RunDialog(GUI::Dialogs::CFileDialog& dialog) {
  char* chosen = nullptr;
  Core::CCharString path;
  // The dialog hands out an array that this function must release. An accepted choice is taken
  // over by the string; otherwise the array is deleted here, which does nothing for a null
  // pointer.
  if (dialog.DoModal(nullptr, &chosen) && chosen != nullptr)
    path.Adopt(chosen);
  else
    delete[] chosen;
  return path;
}

Serialization::CObjectClipboard SystemObjectClipboard() {
  return Serialization::CObjectClipboard(&System::CClipboard::GetInstance());
}

// A call of an owner's member with an argument fixed when it is made.
template <class Owner, class A>
class TBoundCall : public Core::ICommand {
 public:
  using Method = void (Owner::*)(A);
  // The owner is kept as a plain pointer and the argument as an A. For a preset entry A is itself
  // a pointer, so both the GUI and the preset must outlive the menu entry.
  TBoundCall(Owner* owner, Method method, A argument) : owner_(owner), method_(method), argument_(argument) {}
  void Execute() override { (owner_->*method_)(argument_); }

 private:
  Owner* owner_;
  Method method_;
  A argument_;
};

}  // namespace

// Copy, paste and the paste check all call this, so they agree on the name. With vendor V, package
// P and folder F it is "Preset_V_P_F". Without package information, vendor V and short name S give
// "Preset_V_S_", the full name standing in for a null or empty short name. With neither source the
// bare prefix remains. Changing the format stops entries copied under the old name from being
// matched.
std::string CAudioPluginSkinGUI::GetPresetClipboardType() const {
  std::string type = "Preset_";
  if (const IPackageInfo* package = connections_.GetPackageInfo()) {
    type += std::string(package->GetVendorName()) + "_" + package->GetPackageName() + "_" +
            package->GetPluginFolderName();
  } else if (const DSP::IConstFilterProductInfo* product = connections_.GetProductInfo()) {
    const char* shortName = product->GetShortName();
    type += std::string(product->GetVendorName()) + "_" +
            (shortName != nullptr && shortName[0] != '\0' ? shortName : product->GetName()) + "_";
  }
  return type;
}

void CAudioPluginSkinGUI::LoadPresetFromFile() {
  IPresetsManager* presets = connections_.GetPresetsManager();
  if (presets == nullptr) return;
  GUI::Dialogs::CFileOpenDialog dialog;
  dialog.SetTitle("Load Preset");
  // Starts at the current preset's file, or at a placeholder name in the user folder when there is
  // none. The temporary path made by InFolder lives until the whole call ends, so its text can be
  // passed on directly.
  if (const IAudioPluginDataPath* paths = connections_.GetDataPath())
    dialog.SetInitialFile(presetFilePath_.GetLength() > 0
                              ? presetFilePath_.GetString()
                              : InFolder(paths->GetUserPresetsFolderPath(), "Preset File").GetString());
  dialog.SetFilter(kPresetFilter, kPresetPattern);
  const Core::CCharString path = RunDialog(dialog);
  // A cancelled dialog ends here, before the current preset is touched.
  if (path.GetLength() == 0) return;
  // A file that does not load changes nothing: the preset stays as modified
  // as it was, and there is no step to undo.
  if (!presets->LoadPresetFile(path.GetString())) {
    GUI::ShowCriticalMessageBox(GetNativeView(), "Could not load preset file. Invalid preset file.",
                                "Load Preset Error");
    return;
  }
  ClearModified();
  RecordPresetChange();
}

void CAudioPluginSkinGUI::SavePresetAs() {
  IPresetsManager* presets = connections_.GetPresetsManager();
  if (presets == nullptr) return;
  GUI::Dialogs::CFileSaveDialog dialog;
  dialog.SetTitle("Save Preset As");
  // Unlike the load dialog, this one suggests the current preset's name when the preset has no
  // file yet.
  if (const IAudioPluginDataPath* paths = connections_.GetDataPath())
    dialog.SetInitialFile(presetFilePath_.GetLength() > 0
                              ? presetFilePath_.GetString()
                              : InFolder(paths->GetUserPresetsFolderPath(), presetName_.GetString()).GetString());
  dialog.SetFilter(kPresetFilter, kPresetPattern);
  // Has to agree with kPresetPattern, or files saved with the default extension would not be
  // listed when loading.
  dialog.SetDefaultExtension("preset");
  const Core::CCharString path = RunDialog(dialog);
  if (path.GetLength() == 0) return;
  // Only a written file makes the preset unmodified.
  if (presets->SavePresetFile(path.GetString()))
    ClearModified();
  else
    GUI::ShowCriticalMessageBox(GetNativeView(), kSaveError, "Save Preset Error");
  RecordPresetChange();
}

// Writes over the current preset's file without asking. A preset that has no file does nothing
// here, and unlike Save As no preset change is recorded.
void CAudioPluginSkinGUI::SaveCurrentPreset() {
  IPresetsManager* presets = connections_.GetPresetsManager();
  if (presets == nullptr || presetFilePath_.GetLength() == 0) return;
  if (presets->SavePresetFile(presetFilePath_.GetString()))
    ClearModified();
  else
    GUI::ShowCriticalMessageBox(GetNativeView(), kSaveError, "Save Preset Error");
}

void CAudioPluginSkinGUI::SaveAsUserDefault() {
  IPresetsManager* presets = connections_.GetPresetsManager();
  if (presets == nullptr) return;
  // The modified mark goes only when the manager reports that the default was saved.
  if (presets->SaveAsUserDefault()) ClearModified();
  RecordPresetChange();
}

void CAudioPluginSkinGUI::ClearUserDefault() {
  if (IPresetsManager* presets = connections_.GetPresetsManager()) presets->ClearUserDefault();
}

void CAudioPluginSkinGUI::NextPreset() {
  IPresetsManager* presets = connections_.GetPresetsManager();
  if (presets == nullptr) return;
  // The manager chooses the preset to go to and its answer is not looked at, so the mark is
  // cleared and the change recorded on each call.
  presets->NextPreset();
  ClearModified();
  RecordPresetChange();
}

void CAudioPluginSkinGUI::PreviousPreset() {
  IPresetsManager* presets = connections_.GetPresetsManager();
  if (presets == nullptr) return;
  presets->PreviousPreset();
  ClearModified();
  RecordPresetChange();
}

void CAudioPluginSkinGUI::CopyPreset() {
  Serialization::ISerializable* state = connections_.GetPluginState();
  if (state == nullptr) return;
  Serialization::CObjectClipboard clipboard = SystemObjectClipboard();
  const std::string type = GetPresetClipboardType();
  // Copy is tried only after Open has succeeded, and a failure of either gives the same message.
  if (!clipboard.Open() || !clipboard.Copy(*state, type.c_str(), nullptr))
    GUI::ShowCriticalMessageBox(GetNativeView(), "Failed to copy preset to clipboard.", "Copy Preset Error");
}

// Reads the clipboard entry straight into the live plug-in state, asking for the type name that
// CopyPreset wrote it under.
void CAudioPluginSkinGUI::PastePreset() {
  Serialization::ISerializable* state = connections_.GetPluginState();
  if (state == nullptr) return;
  Serialization::CObjectClipboard clipboard = SystemObjectClipboard();
  const std::string type = GetPresetClipboardType();
  // The plug-in refuses an entry that holds no plug-in state, changing
  // nothing.
  if (!clipboard.Paste(*state, type.c_str(), nullptr))
    GUI::ShowCriticalMessageBox(GetNativeView(), "Could not paste preset from clipboard.", "Paste Preset Error");
  RecordPresetChange();
}

bool CAudioPluginSkinGUI::CanPastePreset() const {
  if (connections_.GetPluginState() == nullptr) return false;
  // The temporary clipboard and type name both last until CanPaste has returned.
  return SystemObjectClipboard().CanPaste(GetPresetClipboardType().c_str(), nullptr);
}

void CAudioPluginSkinGUI::ResetPresetMIDISettings() {
  IAudioPluginDefaultSettings* settings = connections_.GetDefaultSettings();
  IMIDIController* midi = connections_.GetMIDIController();
  Core::TIValue<bool>* inputDefaults = connections_.GetMIDIInputUsesDefaults();
  Core::TIValue<bool>* outputDefaults = connections_.GetMIDIOutputUsesDefaults();
  // All four parts are required before anything is written, so a reset is never left half done,
  // with new controller settings but old flags.
  if (settings == nullptr || midi == nullptr || inputDefaults == nullptr || outputDefaults == nullptr) return;
  settings->GetInputCCSettings(midi->GetInputSettings());
  settings->GetOutputCCSettings(midi->GetOutputSettings());
  inputDefaults->SetValue(true);
  outputDefaults->SetValue(true);
  Serialization::IHistoryManager* history = connections_.GetHistoryManager();
  // No state is saved while the history is restoring one, since that would add a step in the
  // middle of an undo or redo.
  if (history != nullptr && !history->IsRestoring()) history->SaveState();
}

void CAudioPluginSkinGUI::LoadPreset(IPreset* preset) {
  if (preset == nullptr) return;
  preset->Load();
  ClearModified();
  RecordPresetChange();
}

// Takes -1 for disabled, 0 for all channels and 1 to 16 for a single one, as the menu offers them.
// The choice belongs to the default settings, not to the preset, and is saved at once.
void CAudioPluginSkinGUI::ChooseProgramChangeChannel(int channel) {
  IAudioPluginDefaultSettings* settings = connections_.GetDefaultSettings();
  if (settings == nullptr) return;
  settings->SetProgramChangeChannel(channel);
  settings->Save();
}

int CAudioPluginSkinGUI::AddPresetFolderMenu(GUI::IMenu& menu, PresetFolder& folder, PresetList& list, int bank,
                                             int program) {
  Core::CCharString title;
  // A bank of -1 means that numbering is off. Otherwise bank 3 puts "003 - " before the folder
  // name.
  if (bank != -1) title.Format("%.3d - ", bank);
  title.AppendText(folder.GetName());
  auto* subMenu = new GUI::CMenu(title.GetString());
  // Menus and actions made with new are added with 1 and not deleted here; actions that are
  // members or locals are added with 0, since a menu must not free them.
  menu.AddSubMenu(subMenu, 1);
  if (folder.GetSubFolders().GetCount() > 0 || folder.GetItems().GetCount() > 0)
    return AddPresetItems(*subMenu, folder, list, bank, program, false);
  subMenu->SetItemEnabled(subMenu->AddTextItem("(None)", nullptr), false);
  return 0;
}

// Subfolders come before the folder's own presets, in the menu and in the numbering. Take user
// folders A and B beside loose presets, starting at bank 1: A is bank 1, B is bank 2, and the
// loose presets begin at "003/000". An empty user folder still takes up a bank.
int CAudioPluginSkinGUI::AddPresetItems(GUI::IMenu& menu, PresetFolder& folder, PresetList& list, int bank,
                                        int program, bool root) {
  Containers::IVector<PresetFolder>& subFolders = folder.GetSubFolders();
  for (int i = 0; i < static_cast<int>(subFolders.GetCount()); ++i) {
    const int listed = AddPresetFolderMenu(menu, subFolders.GetItem(i), list, bank, program);
    // Each user folder is a bank of its own; factory folders share theirs.
    if (root && bank != -1) {
      ++bank;
      program = 0;
    } else {
      program += listed;
    }
  }
  Containers::IVector<int>& items = folder.GetItems();
  int added = 0;
  for (int i = 0; i < static_cast<int>(items.GetCount()); ++i) {
    const int index = items.GetItem(i);
    // An index outside the list is skipped and uses up no program number.
    if (index < 0 || index >= static_cast<int>(list.GetCount())) continue;
    IPreset& preset = list.GetItem(index);
    Core::CCharString title;
    // The preset at program 127 is the last to get a number. The counter then stays at 128, so
    // later presets of this menu show their name alone.
    if (bank != -1 && program <= kLastProgram) {
      title.Format("%.3d/%.3d - ", bank, program);
      ++program;
    }
    title.AppendText(preset.GetName());
    // The entry holds the preset's address within the list, so the list must not be rebuilt while
    // the menu is in use.
    auto* action = new DataModel::Objects::CAction(
        new TBoundCall<CAudioPluginSkinGUI, IPreset*>(this, &CAudioPluginSkinGUI::LoadPreset, &preset), true);
    action->GetInfo().SetName(title.GetString());
    menu.AddActionItem(action, 1, nullptr);
    ++added;
  }
  return added;
}

void CAudioPluginSkinGUI::BuildPresetsMenu(GUI::IMenu& menu) {
  IPresetsManager* presets = connections_.GetPresetsManager();
  if (presets == nullptr) return;
  IAudioPluginDefaultSettings* settings = connections_.GetDefaultSettings();
  // Without default settings, or with channel -1, the menu shows no numbers. Channel 0 counts as
  // on, because it stands for all channels.
  const bool programChange = settings != nullptr && settings->GetProgramChangeChannel() >= 0;
  PresetList& factory = presets->GetFactoryPresets();
  if (factory.GetCount() == 0 && presets->GetUserPresets().GetCount() == 0)
    menu.SetItemEnabled(menu.AddTextItem("(None)", nullptr), false);
  if (factory.GetCount() > 0)
    AddPresetFolderMenu(menu, presets->GetFactoryPresetsFolder(), factory, programChange ? 0 : -1, 0);
  // The refresh has to come before the entries take the addresses of user presets; done later, it
  // could leave them pointing at presets that are gone. Factory presets use bank 0, so user banks
  // start at 1.
  presets->RefreshUserPresets();
  AddPresetItems(menu, presets->GetUserPresetsFolder(), presets->GetUserPresets(), programChange ? 1 : -1, 0, true);
  menu.AddSeparator();
  if (settings != nullptr) {
    auto* channels = new GUI::CMenu("MIDI Program Change");
    for (int channel = -1; channel <= 16; ++channel) {
      Core::CCharString title;
      if (channel == -1)
        title = "Disabled";
      else if (channel == 0)
        title = "All Channels";
      else
        title.Format("Channel %d", channel);
      auto* action = new DataModel::Objects::CAction(
          new TBoundCall<CAudioPluginSkinGUI, int>(this, &CAudioPluginSkinGUI::ChooseProgramChangeChannel, channel),
          true);
      action->GetInfo().SetName(title.GetString());
      channels->AddActionItem(action, 1, nullptr);
    }
    // The entries run from channel -1 upwards, so a channel sits at its number plus one: disabled
    // at 0, all channels at 1, channel 3 at 4. The loop and this offset must change together.
    channels->SetItemChecked(settings->GetProgramChangeChannel() + 1, true);
    menu.AddSubMenu(channels, 1);
    menu.AddSeparator();
  }
  // These actions appear only when there is a plug-in state to work on.
  if (connections_.GetPluginState() != nullptr) {
    for (DataModel::Objects::IConstAction* action : {static_cast<DataModel::Objects::IConstAction*>(&loadPreset_),
                                                     static_cast<DataModel::Objects::IConstAction*>(&save_),
                                                     static_cast<DataModel::Objects::IConstAction*>(&saveAs_)})
      menu.AddActionItem(action, 0, nullptr);
    menu.AddSeparator();
    menu.AddActionItem(&copy_, 0, nullptr);
    menu.AddActionItem(&paste_, 0, nullptr);
    menu.AddSeparator();
    menu.AddActionItem(&saveAsUserDefault_, 0, nullptr);
    menu.AddActionItem(&clearUserDefault_, 0, nullptr);
  }
}

// Builds the menu anew for each opening, so the numbers, the ticked channel and the user folders
// are current.
void CAudioPluginSkinGUI::ShowPresetsMenu() {
  GUI::CPopupMenu menu;
  BuildPresetsMenu(menu);
  menu.PopupAt(skin_, GUI::GetMouseScreenPosition());
}

}  // namespace Vexlo::Audio::Plugin
