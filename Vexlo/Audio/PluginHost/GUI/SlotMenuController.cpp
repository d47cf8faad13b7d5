/*
 * Links one showing of the slot menu to the slot's action. The constructor fetches the action's
 * objects and sets up the plug-in and routing commands over them; Show then builds the menu, which
 * asks the state queries for its labels and check marks. The picked entry arrives in
 * RunSlotCommand while Show is still running and goes to the plug-in commands, the routing
 * commands, the action or a method of this class.
 */
#include "Vexlo/Audio/PluginHost/GUI/SlotMenuController.h"

#include "Vexlo/AppEngine/SkinModelSharing.h"
#include "Vexlo/Audio/Plugin/AudioPluginModel.h"
#include "Vexlo/Audio/Plugin/IAudioProcessor.h"
#include "Vexlo/Audio/PluginHost/GUI/AudioPluginIOWindow.h"
#include "Vexlo/Audio/PluginHost/GUI/LoadAudioPluginAction.h"
#include "Vexlo/Audio/PluginHost/GUI/PluginEditorWindow.h"
#include "Vexlo/DataModel/Controls/StringViewer.h"
#include "Vexlo/DataModel/GUIWidgets/FineEditDialogs.h"
#include "Vexlo/GUI/Widget.h"

namespace Vexlo::Audio::PluginHost {

namespace {

// Gives null when the action has no plug-in model or that model has no underlying one; the slot
// objects then carry no named objects.
std::unique_ptr<Runtime::INamedObjectsFactory> NamedObjects(CLoadAudioPluginAction& action) {
  Plugin::IAudioPluginModel* model = action.GetPluginModel();
  if (model == nullptr || model->GetModel() == nullptr) return nullptr;
  return std::make_unique<AppEngine::CAppNamedObjectsMTProxyFactory>(model->GetModel(), nullptr);
}

}  // namespace

// Members are initialised in the order the class declares them, so objects_ must stay declared
// ahead of commands_ and routing_, which are built from it.
CSlotMenuController::CSlotMenuController(CLoadAudioPluginAction& action)
    : action_(action), named_(NamedObjects(action)), objects_(action.GetSlotObjects()), commands_(objects_, action),
      routing_(objects_) {
  // A plain pointer into named_, which is declared before objects_ and therefore destroyed after
  // it.
  objects_.namedObjects = named_.get();
  commands_.SetSkinGesture(action.GetSkinUI());
  routing_.SetSkinGesture(action.GetSkinUI());
}

CSlotMenuController::~CSlotMenuController() = default;

void CSlotMenuController::Show() { ShowSlotMenu(objects_, *this, &menuPosition_); }

bool CSlotMenuController::IsPluginLoaded() const { return action_.IsPluginLoaded(); }

bool CSlotMenuController::IsEditorShown() const {
  // The parameter, when there is one, decides over the window, and any value but 0 counts as
  // shown.
  if (objects_.showEditor != nullptr) return objects_.showEditor->GetValue() != 0.0;
  const CPluginEditorWindow* window = action_.GetEditorWindow();
  return window != nullptr && window->IsCreated();
}

bool CSlotMenuController::IsLearnMode() const { return action_.IsLearning(); }

bool CSlotMenuController::IsTrackUndo() const { return action_.IsTrackUndo(); }

// There is no default case, so a compiler that checks enum switches can point out a command
// without a case; at run time such a command would do nothing.
void CSlotMenuController::RunSlotCommand(const CSlotChoice& choice) {
  switch (choice.command) {
    case ESlotCommand::kToggleEditor: ToggleEditor(); break;
    case ESlotCommand::kCenterEditor: CenterEditor(); break;
    case ESlotCommand::kToggleBypass: ToggleBypass(); break;
    case ESlotCommand::kRelocateVSTPlugin: commands_.RelocateVSTPlugin(); break;
    case ESlotCommand::kRelocateVST3Plugin: commands_.RelocateVST3Plugin(); break;
    case ESlotCommand::kLoadVSTPlugin: commands_.LoadVSTPlugin(); break;
    case ESlotCommand::kLoadVST3Plugin: commands_.LoadVST3Plugin(); break;
    case ESlotCommand::kLoadAUPlugin: commands_.LoadAUPlugin(); break;
    case ESlotCommand::kCutPlugin: commands_.CutPlugin(); break;
    case ESlotCommand::kCopyPlugin: commands_.CopyPlugin(); break;
    case ESlotCommand::kPastePlugin: commands_.PastePlugin(); break;
    case ESlotCommand::kPastePluginWithMap: commands_.PastePluginWithMap(); break;
    case ESlotCommand::kClearPlugin: commands_.ClearPlugin(); break;
    case ESlotCommand::kRenamePlugin: RenamePlugin(); break;
    case ESlotCommand::kToggleTrackUndo: ToggleTrackUndo(); break;
    case ESlotCommand::kEditAudioIO: {
      CAudioPluginIOWindowEditor editor;
      routing_.EditAudioIO(editor);
      break;
    }
    case ESlotCommand::kMapAllParameters: action_.MapAllParameters(); break;
    case ESlotCommand::kToggleLearnMode: action_.ToggleLearnMode(); break;
    // An index of -1 is passed on unchanged and means every parameter.
    case ESlotCommand::kToggleParameterMapping: action_.ToggleParameterMapping(choice.index); break;
    case ESlotCommand::kRemoveMIDIInput: routing_.RemoveMIDIInput(choice.index, choice.channel); break;
    case ESlotCommand::kAddMIDIInput: routing_.AddMIDIInput(choice.index, choice.channel); break;
    case ESlotCommand::kRemoveMIDIOutput: routing_.RemoveMIDIOutput(choice.index); break;
    case ESlotCommand::kAddMIDIOutput: routing_.AddMIDIOutput(choice.index); break;
  }
}

// "More Info" of a missing plug-in runs this too: it opens nothing and
// tells why the plug-in did not load.
void CSlotMenuController::ToggleEditor() {
  // Asks the same sources in the same order as IsEditorShown, so the action fits the entry's
  // label: a parameter at 1.0 gives false and hides the editor. With neither parameter nor window,
  // the editor is to be shown.
  bool show = true;
  if (objects_.showEditor != nullptr)
    show = objects_.showEditor->GetValue() == 0.0;
  else if (const CPluginEditorWindow* window = action_.GetEditorWindow())
    show = !window->IsCreated();
  commands_.ShowEditorAndReportLoadError(show);
}

void CSlotMenuController::CenterEditor() {
  const CPluginEditorWindow* window = action_.GetEditorWindow();
  if (window == nullptr || !window->IsCreated()) action_.SetEditorVisible(true, true);
  // Fetched again, since the call above may have created the window; it can still be null if none
  // came up.
  if (CPluginEditorWindow* shown = action_.GetEditorWindow()) {
    shown->Center();
    shown->BringToFront();
  }
}

void CSlotMenuController::ToggleBypass() {
  Plugin::IAudioPlugin* plugin = action_.GetLoadedPlugin();
  if (plugin == nullptr) return;
  // The plug-in's own state is what gets flipped; the parameter, when present, is then set to
  // match it.
  const bool bypass = !plugin->GetProcessor().IsBypassed();
  plugin->GetProcessor().SetBypass(bypass);
  if (objects_.bypass != nullptr) objects_.bypass->SetValue(bypass ? 1.0 : 0.0);
}

void CSlotMenuController::RenamePlugin() {
  if (objects_.customName == nullptr || objects_.widget == nullptr) return;
  DataModel::Controls::CStringControl control(*objects_.customName);
  DataModel::GUIWidgets::CGUISysStringFineEditDialog dialog(control);
  dialog.SetEditWidth(120);
  // Stays hidden until it is created and moved to where the menu opened, so it does not appear
  // elsewhere first.
  dialog.Show(false);
  if (!dialog.Create(static_cast<GUI::IObject&>(*objects_.widget))) return;
  dialog.SetPosition(menuPosition_);
  dialog.BringToFront();
  dialog.Show(true);
  dialog.RunModal();
}

void CSlotMenuController::ToggleTrackUndo() {
  // The action takes the new state even without a parameter to store it. The early return comes
  // before BeginCapture, so each capture begun here is also ended.
  const bool on = !action_.IsTrackUndo();
  action_.SetTrackUndo(on);
  if (objects_.trackUndo == nullptr) return;
  objects_.trackUndo->BeginCapture();
  objects_.trackUndo->SetValue(on ? 1.0 : 0.0);
  objects_.trackUndo->EndCapture();
}

}  // namespace Vexlo::Audio::PluginHost
