#pragma once
// The plug-in's skinned user interface: the skin shown in the host's editor
// window, with its fallbacks when it cannot be loaded (a skin the user
// picks, the global skin, the factory default skin), the plug-in's objects
// and the interface's own actions published to it, the preset's modified
// flag, and the interface's part of the plug-in state ("GUI").
//
// GUI thread (the host's main thread), except Serialize, DeSerialize,
// SuspendModel and ResumeModel, which the internals may call from any
// thread: they take the GUI lock and post what touches the skin to the GUI
// thread while the skin is shown.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Vexlo/AppEngine/GUISkinWidget.h"
#include "Vexlo/AppEngine/ModelState.h"
#include "Vexlo/Audio/Plugin/GUI/GUIAction.h"
#include "Vexlo/Audio/Plugin/GUI/SkinFolder.h"
#include "Vexlo/Audio/Plugin/GUI/StoredGUIState.h"
#include "Vexlo/Audio/Plugin/PresetsManager.h"
#include "Vexlo/Audio/Plugin/WidgetPluginGUI.h"
#include "Vexlo/Containers/NamedAttributes.h"
#include "Vexlo/Serialization/MemoryDataObject.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/GUI/X11/X11ThreadInvoker.h"
#include "Vexlo/GUI/X11/X11TimerProvider.h"
#include "Vexlo/System/CriticalSection.h"
#include "Vexlo/System/TimerCommandAdapter.h"

namespace Vexlo::Serialization {
class IHistoryManager;
}

namespace Vexlo::GUI {
class IMenu;
}

namespace Vexlo::AppEngine {
class ICustomActionFactory;
class ICustomWidgetFactory;
}  // namespace Vexlo::AppEngine

namespace Vexlo::Audio::Plugin {

class CConstMIDICCMessageTimerProxy;

class CAudioPluginSkinGUI : public CWidgetPluginGUI {
 public:
  using HistoryAction = TGUIAction<Serialization::IHistoryManager>;
  using Action = TGUIAction<CAudioPluginSkinGUI>;

  CAudioPluginSkinGUI();
  ~CAudioPluginSkinGUI() override;

  // The GUI state: "version", "useDefault", "skinFile" (own skin only),
  // "changedSincePresetLoaded" and the skin's own state "skin". A state
  // whose skin could not be shown here is written back as it was read.
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;

  void SetConnections(const IPluginGUIConnections* connections) override;
  bool Open(NativeView parent) override;
  void Close() override;
  Core::IEventProvider& GetStateChangedEvent() override { return stateChanged_; }
  double GetOpacity() const override { return skin_.GetWindowOpacity(); }
  Core::IEventProvider& GetOpacityChangedEvent() override { return skin_.GetWindowOpacityChangedEvent(); }
  void SuspendModel() override;
  void ResumeModel() override;

  // A custom action type of the skins' MODEL sections (an ACTION whose
  // "type" names it) and a custom widget type; false when the name is taken.
  bool RegisterCustomAction(const char* typeName, AppEngine::ICustomActionFactory* factory, bool owned);
  bool AddCustomWidgetFactory(const char* name, AppEngine::ICustomWidgetFactory* factory, bool owned);
  // Defined in every later skin load; a name given again takes the new text.
  void SetSkinDefine(const char* name, const char* value);
  // Chooses the preset's own skin without loading it (a generic editor).
  void SetSkinFile(const char* path);
  void SetPollingMode(bool polling) { pollingMode_ = polling; }

  // The skin with its fallbacks; true when one loaded.
  bool LoadSkin();
  // The skin dialog until a chosen skin loads (true) or the user cancels.
  bool ChooseSkinFile();
  // skinFile once, with everything published; true when it loaded.
  bool ApplySkin();

  bool UsesDefaultSkin() const { return useDefault_; }
  const char* GetSkinFilePath() const { return skinFile_.GetString(); }
  // Relative skin paths of a stored state lie inside it.
  const char* GetDataFolder() const { return dataFolder_.GetString(); }
  AppEngine::CGUISkinWidget& GetSkinWidget() { return skin_; }

  // The preset: its name, and whether it changed since it was loaded.
  const char* GetPresetName() const { return presetName_.GetString(); }
  const char* GetPresetFilePath() const { return presetFilePath_.GetString(); }
  bool IsPresetModified() const { return modified_; }
  void MarkModified();
  void ClearModified();
  Core::IEventProvider& GetModifiedChangedEvent() { return modifiedChanged_; }
  Core::IEventProvider& GetPresetNameChangedEvent() { return presetNameChanged_; }
  // After a preset load, save, step or paste: one undo step once the
  // preset's values have settled.
  void RecordPresetChange();

  // The actions by their published identifier ("OpenMenu", "Undo", ...);
  // null for an unknown one or an action that needs a missing connection.
  DataModel::Objects::IConstActionWrapper* FindAction(const char* id);
  Action& GetSaveAction() { return save_; }
  Action& GetSaveAsAction() { return saveAs_; }
  Action& GetSaveAsUserDefaultAction() { return saveAsUserDefault_; }
  // The control setup actions the shown skin refers to.
  size_t GetControlSetupActionCount() const { return controlSetupActions_.size(); }
  // The command behind one of them, by its identifier; null for another.
  class CMIDIAutomSetupCommand;
  CMIDIAutomSetupCommand* FindControlSetupCommand(const char* id) const;

  // The preset actions (each does nothing without a presets manager).
  void LoadPresetFromFile();
  void SavePresetAs();
  void SaveCurrentPreset();
  void SaveAsUserDefault();
  void ClearUserDefault();
  void NextPreset();
  void PreviousPreset();
  // The whole plug-in state as a preset on the clipboard, under a type
  // only the same package reads.
  void CopyPreset();
  void PastePreset();
  bool CanPastePreset() const;
  std::string GetPresetClipboardType() const;
  void ResetPresetMIDISettings();
  // The presets menu: the factory and user presets in their folders,
  // numbered by bank and program while program changes are on, the program
  // change channel, and the preset actions.
  void BuildPresetsMenu(GUI::IMenu& menu);
  void ShowPresetsMenu();

  // The skin menu, the about box and the documents.
  void ShowSkinMenu();
  // Adds an entry per skin of the tree (a sub-menu per sub-folder); the
  // number of entries added.
  int AddSkinFileItems(GUI::IMenu& menu, SkinFolder& tree);
  // The skin choices of the skin menu.
  void LoadSkinFile(const char* path);
  void ChoosePresetSkin();
  void UseGlobalSkin();
  void SaveAsGlobalSkin();
  void DisplayAbout();
  void OpenManual();
  void OpenWebPage();
  void OpenSkinsWebPage();
  void OpenLegalInformation();
  // The maker's web page and skins page; empty (the default) opens nothing.
  void SetWebPages(const char* makerPage, const char* skinsPage);
  // The settings dialogs; page -1 shows the page the preset dialog last
  // showed.
  void ShowPresetSettings(int page);
  void ShowGlobalSettings();

 protected:
  std::unique_ptr<GUI::CWidget> CreateRootWidget() override;
  void OnRootCreated(GUI::CWidget& root) override;

 private:
  // The custom action type of a skin's grid slots.
  static constexpr const char* kSlotActionType = "load_plugin_action";

  bool IsOnGUIThread();
  void RegisterSlotActions();
  bool HasSkinView() const { return skin_.IsCreated(); }
  void DestroySkin();
  void ClearControlSetupActions();
  void DetachConnections();
  void AttachConnections();
  void PublishControlSetupActions(const AppEngine::ISkinModelExposure& refers, AppEngine::ISkinModel& model,
                                  std::vector<std::pair<std::string, DataModel::Objects::IConstAction*>>& pairs);
  void DefineSkinConstants();
  Core::CCharString GetGlobalSkinFile() const;
  Core::CCharString GetFactoryDefaultSkinFile() const;
  bool CanChangeGlobalSkin() const { return !useDefault_; }
  void ShowLastPresetSettings() { ShowPresetSettings(-1); }
  void ShowInputSettings() { ShowPresetSettings(1); }
  void ShowOutputSettings() { ShowPresetSettings(2); }
  void RecordSkinChange();
  bool ShowSkinAbout();

  // The state.
  void SerializeSkinSettings(Serialization::IWriteDataStream& stream) const;
  bool DeSerializeSkinSettings(const CStoredGUIState& state, bool incremental);
  void ApplyRead(std::unique_ptr<CStoredGUIState> state, bool incremental);
  void ApplyPendingState();
  Core::CCharString ToPortablePath(const char* path) const;
  Core::CCharString FromPortablePath(const char* text) const;

  void OnSkinSizeChanged();
  void ResizeToSkin();
  void OnSkinModelChanged();
  void OnSkinEditEnded();
  void NotifySkinChanged();
  void RefreshPresetInfo();
  void DoSuspendModel();
  void DoResumeModel();
  void SetInputMIDIDefaultOff();
  void SetOutputMIDIDefaultOff();
  void WakeUp() {}
  void LoadPreset(IPreset* preset);
  void ChooseProgramChangeChannel(int channel);
  int AddPresetFolderMenu(GUI::IMenu& menu, PresetFolder& folder, PresetList& list, int bank, int program);
  int AddPresetItems(GUI::IMenu& menu, PresetFolder& folder, PresetList& list, int bank, int program, bool root);

  mutable System::CCriticalSection lock_;
  bool useDefault_ = true;
  Core::CCharString skinFile_;
  Core::CCharString dataFolder_;
  bool resizePending_ = false;
  // Set when the root's creation loaded the skin during this Open.
  bool rootCreated_ = false;
  bool pollingMode_ = false;
  bool modified_ = false;
  Core::CCharString presetName_;
  Core::CCharString presetFilePath_;
  Core::CCharString makerPage_;
  Core::CCharString skinsPage_;
  Containers::CNamedAttributes skinDefines_;
  // What the last read gave, kept while its skin is not the one shown.
  std::unique_ptr<CStoredGUIState> unapplied_;
  // A state read on another thread while the skin is shown, waiting for
  // the GUI thread.
  std::unique_ptr<CStoredGUIState> pendingState_;
  bool pendingIncremental_ = false;
  // The GUI thread's posts and timers; posts still pending when the editor
  // closes are dropped.
  GUI::CX11ThreadInvoker invoker_;
  GUI::CX11TimerProvider timers_;

  Core::CEventProvider stateChanged_;
  Core::CEventProvider modifiedChanged_;
  Core::CEventProvider presetNameChanged_;
  Core::TCommand<CAudioPluginSkinGUI> skinSizeCommand_{this, &CAudioPluginSkinGUI::OnSkinSizeChanged};
  Core::TCommand<CAudioPluginSkinGUI> resizeCommand_{this, &CAudioPluginSkinGUI::ResizeToSkin};
  Core::TCommand<CAudioPluginSkinGUI> skinModelCommand_{this, &CAudioPluginSkinGUI::OnSkinModelChanged};
  Core::TCommand<CAudioPluginSkinGUI> skinEditCommand_{this, &CAudioPluginSkinGUI::OnSkinEditEnded};
  Core::TCommand<CAudioPluginSkinGUI> skinChangedCommand_{this, &CAudioPluginSkinGUI::NotifySkinChanged};
  Core::TCommand<CAudioPluginSkinGUI> wakeUpCommand_{this, &CAudioPluginSkinGUI::WakeUp};
  Core::TCommand<CAudioPluginSkinGUI> inputDefaultOff_{this, &CAudioPluginSkinGUI::SetInputMIDIDefaultOff};
  Core::TCommand<CAudioPluginSkinGUI> outputDefaultOff_{this, &CAudioPluginSkinGUI::SetOutputMIDIDefaultOff};
  Core::TCommand<CAudioPluginSkinGUI> inputSettingsCommand_{this, &CAudioPluginSkinGUI::ShowInputSettings};
  Core::TCommand<CAudioPluginSkinGUI> outputSettingsCommand_{this, &CAudioPluginSkinGUI::ShowOutputSettings};

  AppEngine::CGUISkinWidget skin_;
  CGUIConnections connections_;

  Action skinMenu_{this, &CAudioPluginSkinGUI::ShowSkinMenu, nullptr, &invoker_};
  Action presetsMenu_{this, &CAudioPluginSkinGUI::ShowPresetsMenu, "Presets", &invoker_};
  Action loadPreset_{this, &CAudioPluginSkinGUI::LoadPresetFromFile, "Load...", &invoker_};
  Action nextPreset_{this, &CAudioPluginSkinGUI::NextPreset, "Next Preset", &invoker_};
  Action previousPreset_{this, &CAudioPluginSkinGUI::PreviousPreset, "Previous Preset", &invoker_};
  Action about_{this, &CAudioPluginSkinGUI::DisplayAbout, "About", &invoker_};
  Action save_{this, &CAudioPluginSkinGUI::SaveCurrentPreset, "Save"};
  Action saveAs_{this, &CAudioPluginSkinGUI::SavePresetAs, "Save As..."};
  Action saveAsUserDefault_{this, &CAudioPluginSkinGUI::SaveAsUserDefault, "Save As User Default"};
  Action clearUserDefault_{this, &CAudioPluginSkinGUI::ClearUserDefault, "Clear User Default"};
  Action manual_{this, &CAudioPluginSkinGUI::OpenManual, "User Manual"};
  Action webPage_{this, &CAudioPluginSkinGUI::OpenWebPage, "Check for Updates"};
  Action resetMIDI_{this, &CAudioPluginSkinGUI::ResetPresetMIDISettings, nullptr};
  Action legal_{this, &CAudioPluginSkinGUI::OpenLegalInformation, "Legal Information"};
  Action copy_{this, &CAudioPluginSkinGUI::CopyPreset, "Copy"};
  Action paste_{this, &CAudioPluginSkinGUI::PastePreset, "Paste", nullptr, &CAudioPluginSkinGUI::CanPastePreset};
  std::unique_ptr<HistoryAction> undo_;
  std::unique_ptr<HistoryAction> redo_;

  std::vector<std::unique_ptr<DataModel::Objects::IConstActionWrapper>> controlSetupActions_;
  std::vector<std::pair<std::string, CMIDIAutomSetupCommand*>> controlSetupCommands_;
  std::unique_ptr<CConstMIDICCMessageTimerProxy> midiMessage_;
  // The tab each settings dialog showed when it last closed.
  Serialization::CMemDataObject presetDialogState_;
  Serialization::CMemDataObject globalDialogState_;
  System::CTimerCommandAdapter presetRefresh_;
};

}  // namespace Vexlo::Audio::Plugin
