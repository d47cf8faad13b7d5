// Loading a skin: the fallbacks when it fails, the skin dialog, and what
// every loaded skin receives (the interface's actions, one setup action per
// control, the preset's name and modified flag, the plug-in's objects and
// constants, the defines, the plug-in model's objects).

#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "Vexlo/AppEngine/SkinModelKinds.h"
#include "Vexlo/AppEngine/SkinModelLoading.h"
#include "Vexlo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Vexlo/Audio/Plugin/AudioPluginModel.h"
#include "Vexlo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"
#include "Vexlo/Audio/Plugin/GUI/MIDIAutomSetupCommand.h"
#include "Vexlo/Audio/Plugin/MIDIController.h"
#include "Vexlo/Audio/Plugin/PluginModelObjects.h"
#include "Vexlo/DataModel/CaptureValueWrapperInstances.h"
#include "Vexlo/DataModel/Objects/Action.h"
#include "Vexlo/GUI/FileDialog.h"
#include "Vexlo/GUI/MessageBox.h"

namespace Vexlo::Audio::Plugin {

namespace {

constexpr const char* kSkinError = "Could not load skin. Please choose a valid skin file or cancel.";
constexpr unsigned kBooleanType = 0;

// Follows symbolic links, so a link to a regular file passes; a folder, a missing file and a null
// or empty path do not.
bool IsFile(const char* path) {
  struct stat info {};
  return path != nullptr && path[0] != '\0' && stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

using ActionPairs = std::vector<std::pair<std::string, DataModel::Objects::IConstAction*>>;

}  // namespace

// Tries in turn the current choice, a file the user picks, the global skin and the factory
// default, stopping at the first that loads. useDefault_ tells whether skinFile_ stands for the
// global skin or for the preset's own.
bool CAudioPluginSkinGUI::LoadSkin() {
  IAudioPluginDefaultSettings* settings = connections_.GetDefaultSettings();
  // A preset without a path of its own falls back to the global skin. Without settings skinFile_
  // stays as it is, even when empty.
  if (skinFile_.GetLength() == 0 || useDefault_) {
    if (settings != nullptr) skinFile_ = GetGlobalSkinFile();
    useDefault_ = true;
  }
  if (ApplySkin()) {
    unapplied_.reset();
    return true;
  }
  void* owner = GetNativeView();
  GUI::ShowCriticalMessageBox(owner, kSkinError, "Error");
  bool loaded = ChooseSkinFile();
  // A skin the user picked is a choice: the state read before no longer
  // stands for what is shown.
  if (loaded) unapplied_.reset();
  // Reached when the preset's own skin failed and the user cancelled. With useDefault_ already
  // set, the global skin is the one that just failed, so it is not tried again. unapplied_ is kept
  // on this path, so the preset's own state is not lost by showing another skin.
  if (!loaded && !useDefault_) {
    useDefault_ = true;
    GUI::ShowInformationMessageBox(owner, "Loading global skin.", "Information");
    if (settings != nullptr) skinFile_ = GetGlobalSkinFile();
    loaded = ApplySkin();
    if (!loaded)
      GUI::ShowCriticalMessageBox(owner, "Could not load global skin. Loading factory default skin instead.", "Error");
  }
  // useDefault_ is true whenever this point is reached without a skin, so a factory skin that
  // loads here is also stored as the global one below.
  if (!loaded) {
    skinFile_ = GetFactoryDefaultSkinFile();
    loaded = ApplySkin();
    if (!loaded)
      GUI::ShowCriticalMessageBox(owner, "Could not load factory default skin. Please reinstall the software.",
                                  "Error");
  }
  // Stores a replacement for a global skin that failed: if "a.xml" fails and the user picks
  // "b.xml", the settings still name "a.xml", so "b.xml" is saved. A preset's own skin is never
  // stored, because useDefault_ is false for it.
  if (loaded && useDefault_ && settings != nullptr && skinFile_.IsDifferentFrom(GetGlobalSkinFile())) {
    settings->SetSkinFile(skinFile_.GetString());
    settings->Save();
  }
  return loaded;
}

bool CAudioPluginSkinGUI::ChooseSkinFile() {
  // The path on entry is where each dialog starts, even after picks that failed to load have
  // overwritten skinFile_.
  const Core::CCharString kept = skinFile_;
  for (;;) {
    GUI::Dialogs::CFileOpenDialog dialog;
    dialog.SetTitle(useDefault_ ? "Choose global skin" : "Choose skin for current preset");
    dialog.SetFilter("Skin Files (*.xml)", "*.xml");
    if (IsFile(kept.GetString())) dialog.SetInitialFile(kept.GetString());
    char* chosen = nullptr;
    if (!dialog.DoModal(nullptr, &chosen) || chosen == nullptr) {
      // The dialog's buffer belongs to the caller: it is freed here on cancel, and adopted by
      // skinFile_ otherwise.
      delete[] chosen;
      return false;
    }
    // Has to be set before the load, since ApplySkin takes its path from skinFile_.
    skinFile_.Adopt(chosen);
    if (ApplySkin()) return true;
    GUI::ShowCriticalMessageBox(GetNativeView(), kSkinError, "Error");
  }
}

void CAudioPluginSkinGUI::DefineSkinConstants() {
  // The model factory's define set is applied to the parser before each pass,
  // so the constants hold in the pre-parse and the main pass alike.
  Containers::INamedAttributes& defines = skin_.GetFactory().GetElementsHandler().GetModelFactory().GetDefines();
  // The plug-in's constants go in first, so a define from SetSkinDefine with the same name
  // replaces the plug-in's value.
  DefinePluginConstants(connections_, defines);
  Containers::IConstValueIterator<const char*>* names = skinDefines_.CreateNamesIterator();
  for (names->First(); !names->IsDone(); names->Next())
    defines.SetValue(names->GetValue(), skinDefines_.GetValue(names->GetValue()));
  delete names;
}

void CAudioPluginSkinGUI::PublishControlSetupActions(const AppEngine::ISkinModelExposure& refers,
                                                     AppEngine::ISkinModel& model, ActionPairs& pairs) {
  IMIDIController* midi = connections_.GetMIDIController();
  if (midi == nullptr || midiMessage_ == nullptr) return;
  const struct {
    Containers::IVector<IMIDICCSetting>& settings;
    Connections::Params* params;
    Core::TIValue<bool>* usesDefaults;
    Core::ICommand* allSettings;
    const char* prefix;
    bool output;
  } directions[] = {
      {midi->GetInputSettings(), connections_.GetInputParams(), connections_.GetMIDIInputUsesDefaults(),
       &inputSettingsCommand_, "Show_dsp.input", false},
      {midi->GetOutputSettings(), connections_.GetOutputParams(), connections_.GetMIDIOutputUsesDefaults(),
       &outputSettingsCommand_, "Show_dsp.output", true},
  };
  for (const auto& direction : directions) {
    const int count = static_cast<int>(direction.settings.GetCount());
    for (int k = 0; k < count; ++k) {
      // The identifier joins prefix, index and suffix: output 3 becomes
      // "Show_dsp.output3_ControlSetup". Skins refer to controls by this exact text, so changing
      // it would disconnect them.
      const std::string id = direction.prefix + std::to_string(k) + "_ControlSetup";
      // Commands are made only for controls the skin refers to, however many settings the
      // controller has.
      if (!refers.IsExposed(id.c_str())) continue;
      CMIDIAutomSetupCommand::CSetup setup;
      setup.parent = &skin_;
      setup.setting = &direction.settings.GetItem(k);
      setup.source = midiMessage_.get();
      // There may be fewer parameters than MIDI settings; a setting beyond the last parameter gets
      // no info.
      if (direction.params != nullptr && k < static_cast<int>(direction.params->GetCount()))
        setup.info = &direction.params->GetItem(k).GetInfo();
      setup.capture = &skin_.GetSkinUI();
      setup.usesDefaults = direction.usesDefaults;
      setup.isOutput = direction.output;
      setup.changeListener = &skinChangedCommand_;
      setup.allSettings = direction.allSettings;
      auto* command = new CMIDIAutomSetupCommand(setup);
      // The action owns the command and controlSetupActions_ owns the action. The pairs and
      // controlSetupCommands_ hold plain pointers, which stay valid when the unique_ptr is moved,
      // as the action itself does not move.
      auto action = std::make_unique<DataModel::Objects::CAction>(command, true);
      pairs.emplace_back(id, action.get());
      controlSetupCommands_.emplace_back(id, command);
      controlSetupActions_.push_back(std::move(action));
    }
  }
  if (refers.IsExposed("current_preset.name")) {
    auto* name = new DataModel::TConstStringWrapper<CAudioPluginSkinGUI>(this, &CAudioPluginSkinGUI::GetPresetName,
                                                                         &presetNameChanged_);
    name->GetInfo().SetName("Preset Name");
    name->GetInfo().SetDefaultValue("No Name");
    // Wrappers created for the model are passed with 1, while the actions this class keeps are
    // passed with 0 in ApplySkin.
    model.AddObject("current_preset.name", static_cast<AppEngine::StringKind::RWrapper*>(name), &refers, 1);
  }
  if (refers.IsExposed("current_preset.modified")) {
    auto* modified = new DataModel::TConstParamWrapper<CAudioPluginSkinGUI, bool>(
        this, &CAudioPluginSkinGUI::IsPresetModified, &modifiedChanged_);
    modified->GetInfo().SetName("Preset Modified");
    modified->GetInfo().SetType(kBooleanType);
    modified->GetInfo().SetMinValue(0.0);
    modified->GetInfo().SetMaxValue(1.0);
    modified->GetInfo().SetDefaultValue(0.0);
    model.AddObject("current_preset.modified", static_cast<AppEngine::ParamKind::RWrapper*>(modified), &refers, 1);
  }
}

// Loads skinFile_ in two passes: a pre-parse finds the names the skin refers to, the model is
// filled with just those objects, and then the skin is built.
bool CAudioPluginSkinGUI::ApplySkin() {
  // The old skin goes before anything is checked, so a false result leaves no skin shown.
  DestroySkin();
  GUI::CWidget* root = GetRootWidget();
  // Without a created root there is nothing to put the skin in, so loading has to wait until the
  // editor is open.
  if (root == nullptr || !root->IsCreated()) return false;
  // Has to come before the pre-parse, which already reads the defines.
  DefineSkinConstants();
  const AppEngine::ISkinModelExposure* refers = skin_.PreParseSkin(skinFile_.GetString());
  if (refers == nullptr) return false;
  AppEngine::CSkinModel& model = skin_.GetSkinUI().GetSkinModel();

  ActionPairs pairs;
  static const char* const kActionIds[] = {"OpenMenu",          "OpenPresetsMenu",     "DisplayAbout",
                                           "OpenManual",        "OpenWebsite",         "Undo",
                                           "Redo",              "LoadPreset",          "SavePreset",
                                           "SaveCurrentPreset", "SaveAsDefaultPreset", "NextPreset",
                                           "PreviousPreset",    "ResetPresetMIDISettings"};
  for (const char* id : kActionIds) {
    // Actions the skin does not mention are skipped, as are those FindAction finds unavailable,
    // such as "Undo" without a history.
    if (!refers->IsExposed(id)) continue;
    if (DataModel::Objects::IConstActionWrapper* action = FindAction(id)) pairs.emplace_back(id, action);
  }
  PublishControlSetupActions(*refers, model, pairs);
  // A change of the plug-in's values inside an edit gesture of the skin
  // makes that gesture an undo step.
  PublishPluginObjects(connections_, model, refers, nullptr, &skin_.GetMarkStateChangedCommand(), &inputDefaultOff_,
                       &outputDefaultOff_, pollingMode_);
  // Publishing waits until both sources, the fixed actions and the control setup actions, have
  // added their pairs.
  for (const auto& [id, action] : pairs) model.AddObject(id.c_str(), action, refers, 0);
  if (IAudioPluginModel* pluginModel = connections_.GetPluginModel()) {
    for (AppEngine::ISkinModel* objects :
         {pluginModel->GetModel(), pluginModel->GetSharedModel(), pluginModel->GetGlobalModel()})
      if (objects != nullptr) AppEngine::ImportModelObjects(model, *objects, refers);
  }
  // Comes last because the skin's elements look up their objects in the model, which has to be
  // complete by then.
  return skin_.SetSkinFilePath(*root, skinFile_.GetString(), true);
}

}  // namespace Vexlo::Audio::Plugin
