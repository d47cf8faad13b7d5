#pragma once
// The per-control menu of one parameter's MIDI and automation setting,
// popped up by the skin action of the control: MIDI learn and unlearn, the
// automation switch of an output parameter, the control's setup and the
// settings of all controls.

#include <memory>

#include "Vexlo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"
#include "Vexlo/Audio/Plugin/GUI/GUIControlSetupDialog.h"
#include "Vexlo/Audio/Plugin/MIDICCMessage.h"
#include "Vexlo/Audio/Plugin/MIDICCSetting.h"
#include "Vexlo/Audio/Plugin/MIDIController.h"
#include "Vexlo/Core/Capture.h"
#include "Vexlo/Core/Value.h"
#include "Vexlo/DataModel/Objects/IParamInfo.h"

namespace Vexlo::Audio::Plugin {

class CAudioPluginSkinGUI::CMIDIAutomSetupCommand : public Core::ICommand {
 public:
  // The menu's entries, in order.
  enum EEntry { kLearn, kUnlearn, kAutomation, kControlSettings, kAllSettings };

  struct CSetup {
    GUI::IWidget* parent = nullptr;
    IMIDICCSetting* setting = nullptr;
    const IConstMIDICCMessage* source = nullptr;
    const DataModel::Objects::IConstParamInfo* info = nullptr;  // may be null
    Core::ICapture* capture = nullptr;
    Core::TIValue<bool>* usesDefaults = nullptr;  // may be null
    bool isOutput = false;
    // Attached to the setting's and the flag's changed events; not owned.
    Core::ICommand* changeListener = nullptr;
    // Opens the settings of all controls; not owned.
    Core::ICommand* allSettings = nullptr;
  };

  explicit CMIDIAutomSetupCommand(const CSetup& setup);
  CMIDIAutomSetupCommand(const CMIDIAutomSetupCommand&) = delete;
  CMIDIAutomSetupCommand& operator=(const CMIDIAutomSetupCommand&) = delete;
  ~CMIDIAutomSetupCommand() override;

  // Shows the menu at the mouse and acts on the choice, as one edit gesture.
  void Execute() override;
  void Choose(int entry, const Core::C2DPoint& mouse);
  bool IsLearning() const { return learner_ != nullptr; }
  bool IsOutput() const { return setup_.isOutput; }
  IMIDICCSetting& GetSetting() const { return *setup_.setting; }
  // Null until "Control Settings..." is first chosen; then kept, its window
  // opened and closed as the user does.
  CGUIControlSetupDialog* GetControlSetupDialog() const { return dialog_.get(); }

  // Any edit made for this control no longer follows the global defaults.
  void OnSettingsChanged();

 private:
  void ClearUsesDefaults();
  void ShowControlSettings(const Core::C2DPoint& mouse);

  CSetup setup_;
  std::unique_ptr<CMIDILearner> learner_;
  Core::TCommand<CMIDIAutomSetupCommand> settingsChangedCommand_{this, &CMIDIAutomSetupCommand::OnSettingsChanged};
  std::unique_ptr<CGUIControlSetupDialog> dialog_;
};

}  // namespace Vexlo::Audio::Plugin
