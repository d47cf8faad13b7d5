/*
 * Runs the menu of one control: Execute shows it and brackets the outcome in a capture, and Choose
 * carries out the entry. The learner and the settings window are members made on demand, so both
 * outlast the menu that started them. Edits in that window come back through its changed event and
 * clear the "uses defaults" flag. The setup's objects are held by bare pointers and must outlive
 * the command.
 */
#include "Vexlo/Audio/Plugin/GUI/MIDIAutomSetupCommand.h"

#include "Vexlo/GUI/Menu.h"
#include "Vexlo/GUI/ViewFunctions.h"

namespace Vexlo::Audio::Plugin {

// A setup with a listener must have a setting too; the flag may be missing.
CAudioPluginSkinGUI::CMIDIAutomSetupCommand::CMIDIAutomSetupCommand(const CSetup& setup) : setup_(setup) {
  if (setup_.changeListener == nullptr) return;
  setup_.setting->GetChangedEvent().AddListener(setup_.changeListener);
  if (setup_.usesDefaults != nullptr) setup_.usesDefaults->GetValueChangedEvent().AddListener(setup_.changeListener);
}

CAudioPluginSkinGUI::CMIDIAutomSetupCommand::~CMIDIAutomSetupCommand() {
  // Learning stops with the command, and the dialog's window closes.
  if (dialog_ != nullptr) dialog_->GetChangedEvent().RemoveListenerAll(&settingsChangedCommand_);
  learner_.reset();
  dialog_.reset();
  if (setup_.changeListener == nullptr) return;
  Core::ICommand* listener = setup_.changeListener;
  setup_.setting->GetChangedEvent().RemoveListener(listener, false);
  listener = setup_.changeListener;
  if (setup_.usesDefaults != nullptr) setup_.usesDefaults->GetValueChangedEvent().RemoveListener(listener, false);
}

// The entries are added in the order of EEntry, because the index the menu returns is used as the
// enum: the third text, "Enable Automation", is index 2, kAutomation.
void CAudioPluginSkinGUI::CMIDIAutomSetupCommand::Execute() {
  Core::ICapture& capture = *setup_.capture;
  capture.BeginCapture();
  // Read before the menu opens, since the pointer moves on while the user chooses.
  const Core::C2DPoint mouse = GUI::GetMouseScreenPosition();
  GUI::CPopupMenu menu;
  menu.SetItemChecked(menu.AddTextItem("MIDI Learn", nullptr), learner_ != nullptr);
  menu.AddTextItem("MIDI Unlearn", nullptr);
  const int automation = menu.AddTextItem("Enable Automation", nullptr);
  menu.SetItemChecked(automation, setup_.setting->IsAutomationEnabled());
  // Host automation of an input parameter is not the user's to switch here.
  menu.SetItemEnabled(automation, setup_.isOutput);
  menu.AddTextItem("Control Settings...", nullptr);
  menu.AddTextItem("All Controls Settings...", nullptr);
  // Without a parent no menu shows, and -1 reaches the default case, which does nothing.
  const int chosen = setup_.parent != nullptr ? menu.PopupAt(*setup_.parent, mouse) : -1;
  if (chosen != kAutomation || setup_.isOutput) Choose(chosen, mouse);
  capture.EndCapture();
}

void CAudioPluginSkinGUI::CMIDIAutomSetupCommand::Choose(int entry, const Core::C2DPoint& mouse) {
  IMIDICCSetting& setting = *setup_.setting;
  switch (entry) {
    case kLearn:
      // Learning again stops; the setting keeps what it learnt.
      if (learner_ != nullptr) {
        learner_.reset();
        break;
      }
      learner_ = std::make_unique<CMIDILearner>(*setup_.source, setting, false);
      learner_->Enable(true);
      ClearUsesDefaults();
      setting.SetMIDIEnabled(true);
      break;
    // Resetting an empty learner has no effect, so this works whether or not learning runs.
    case kUnlearn:
      learner_.reset();
      setting.SetMIDIEnabled(false);
      break;
    case kAutomation:
      ClearUsesDefaults();
      setting.SetAutomationEnabled(!setting.IsAutomationEnabled());
      break;
    case kControlSettings:
      ShowControlSettings(mouse);
      break;
    case kAllSettings:
      if (setup_.allSettings != nullptr) setup_.allSettings->Execute();
      break;
    default:
      break;
  }
}

// The edit comes from the dialog and not from Execute, so it opens a capture of its own.
void CAudioPluginSkinGUI::CMIDIAutomSetupCommand::OnSettingsChanged() {
  if (setup_.usesDefaults == nullptr) return;
  setup_.capture->BeginCapture();
  setup_.usesDefaults->SetValue(false);
  setup_.capture->EndCapture();
}

void CAudioPluginSkinGUI::CMIDIAutomSetupCommand::ClearUsesDefaults() {
  if (setup_.usesDefaults != nullptr) setup_.usesDefaults->SetValue(false);
}

// One dialog per control: choosing the entry again brings the open window
// to the mouse instead of opening a second one.
void CAudioPluginSkinGUI::CMIDIAutomSetupCommand::ShowControlSettings(const Core::C2DPoint& mouse) {
  if (dialog_ == nullptr) {
    dialog_ = std::make_unique<CGUIControlSetupDialog>(*setup_.setting, *setup_.source, setup_.info,
                                                       *setup_.capture, setup_.isOutput);
    dialog_->GetChangedEvent().AddListener(&settingsChangedCommand_);
  }
  if (!dialog_->IsCreated()) {
    // Hidden until it is placed, so that it does not flash up elsewhere first.
    dialog_->Show(false);
    const bool created = setup_.parent != nullptr ? dialog_->Create(static_cast<GUI::IObject&>(*setup_.parent))
                                                  : dialog_->Create();
    // The dialog object stays, so the next choice tries to create the window again.
    if (!created) return;
  }
  dialog_->BringToFront();
  dialog_->SetPosition(mouse);
  dialog_->Show(true);
}

}  // namespace Vexlo::Audio::Plugin
