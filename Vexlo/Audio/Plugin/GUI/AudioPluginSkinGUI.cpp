// The interface's life: construction, connections, opening and closing in
// the host's window, following the skin's size, the model's suspension
// around state loads, and the preset's name and modified flag.

#include "Vexlo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"

#include "Vexlo/AppEngine/CustomAction.h"
#include "Vexlo/AppEngine/SkinModelFactory.h"
#include "Vexlo/Audio/Plugin/AudioPluginDataPath.h"
#include "Vexlo/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Vexlo/Audio/Plugin/AudioPluginModel.h"
#include "Vexlo/Audio/Plugin/MIDICCMessage.h"
#include "Vexlo/Audio/Plugin/MIDIController.h"
#include "Vexlo/Audio/Plugin/PresetsManager.h"
#include "Vexlo/Audio/PluginHost/GUI/LoadAudioPluginAction.h"
#include "Vexlo/Core/AutoLock.h"
#include "Vexlo/Core/StringFunctions.h"
#include "Vexlo/System/FilePath.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"
#include "Vexlo/Serialization/HistoryManager.h"
#include "Vexlo/Serialization/IncrementalHistoryManager.h"

namespace Vexlo::Audio::Plugin {

namespace {

// The editor's size before a skin gives one, and when none loads.
constexpr int kEmptyWidth = 20;
constexpr int kEmptyHeight = 20;
// Interval of the timer that runs the connections' idle command; AttachConnections starts it and
// DetachConnections removes it.
constexpr int kIdlePeriodMs = 100;

// Takes over a character array that the caller would otherwise have to free, so getters that
// return a new buffer can be used in one expression. Null gives an empty string.
Core::CCharString Adopted(char* text) {
  Core::CCharString string;
  if (text != nullptr) string.Adopt(text);
  return string;
}

}  // namespace

// The invoker and the timers both bind to the run loop current here, so the object has to be
// constructed on the GUI thread. presetRefresh_ takes the address of timers_, which works because
// timers_ is declared before it.
CAudioPluginSkinGUI::CAudioPluginSkinGUI()
    : CWidgetPluginGUI(Core::C2DSize(kEmptyWidth, kEmptyHeight)),
      invoker_(GUI::CX11RunLoop::GetCurrent()),
      timers_(GUI::CX11RunLoop::GetCurrent()),
      presetRefresh_(&timers_, new Core::TCommand<CAudioPluginSkinGUI>(this, &CAudioPluginSkinGUI::RefreshPresetInfo),
                     true) {
  dataFolder_ = Adopted(GetPluginDataFolderPath());
  // The listeners are members declared before skin_, so they outlive it. The size listener is
  // added only in OnRootCreated, when there is an editor to resize.
  skin_.GetStateChangedEvent().AddListener(&skinModelCommand_);
  skin_.GetStateEditedEvent().AddListener(&skinEditCommand_);
  skin_.SetDefaultRightClickAction(&skinMenu_);
}

// Listeners and posts go first, so that nothing calls back into a half-destroyed object.
// SetConnections(nullptr) then takes the preset listener and the idle timer off the plug-in's
// objects and destroys the skin; the last call finds none created and only clears empty lists.
CAudioPluginSkinGUI::~CAudioPluginSkinGUI() {
  skin_.GetStateChangedEvent().RemoveListenerAll(&skinModelCommand_);
  skin_.GetStateEditedEvent().RemoveListenerAll(&skinEditCommand_);
  skin_.GetSizeChangedEvent().RemoveListenerAll(&skinSizeCommand_);
  invoker_.CancelAll();
  SetConnections(nullptr);
  DestroySkin();
}

bool CAudioPluginSkinGUI::IsOnGUIThread() { return invoker_.IsInvokerThread(); }

std::unique_ptr<GUI::CWidget> CAudioPluginSkinGUI::CreateRootWidget() {
  return std::make_unique<GUI::CIsolationWidget>();
}

void CAudioPluginSkinGUI::DestroySkin() {
  // The skin goes before the actions because its model was given plain pointers to them.
  if (skin_.IsCreated()) skin_.Destroy();
  ClearControlSetupActions();
}

void CAudioPluginSkinGUI::ClearControlSetupActions() {
  // These are plain pointers to commands owned by the actions, so they are dropped before the
  // actions free them.
  controlSetupCommands_.clear();
  controlSetupActions_.clear();
}

// The result stays valid only until the skin is next destroyed, which clears the list. A null id
// matches nothing.
CAudioPluginSkinGUI::CMIDIAutomSetupCommand* CAudioPluginSkinGUI::FindControlSetupCommand(const char* id) const {
  for (const auto& [name, command] : controlSetupCommands_)
    if (id != nullptr && name == id) return command;
  return nullptr;
}

// Connections.

void CAudioPluginSkinGUI::DetachConnections() {
  // This must run while connections_ still holds the old set: the listener and the idle timer are
  // removed from the very objects they were added to.
  if (IPresetsManager* presets = connections_.GetPresetsManager())
    presets->GetPresetChangedEvent().RemoveListenerAll(&presetRefresh_);
  // What the skin published refers to the old set.
  DestroySkin();
  // Reset only after the skin is gone, since its model may point to the undo and redo actions and
  // its setup commands to the MIDI message proxy.
  undo_.reset();
  redo_.reset();
  midiMessage_.reset();
  if (Core::ICommand* idle = connections_.GetGUIIdleCommand()) timers_.RemoveTimer(idle, false);
}

void CAudioPluginSkinGUI::AttachConnections() {
  // Without a history both actions stay null, FindAction returns null for them and the skin is not
  // given them.
  if (Serialization::IHistoryManager* history = connections_.GetHistoryManager()) {
    using History = Serialization::IHistoryManager;
    undo_ = std::make_unique<HistoryAction>(history, &History::Undo, "Undo", &invoker_, &History::CanUndo,
                                            &history->GetUndoChangedEvent());
    redo_ = std::make_unique<HistoryAction>(history, &History::Redo, "Redo", &invoker_, &History::CanRedo,
                                            &history->GetRedoChangedEvent());
  }
  if (IMIDIController* midi = connections_.GetMIDIController())
    midiMessage_ = std::make_unique<CConstMIDICCMessageTimerProxy>(midi->GetLastMessage(), timers_);
  if (IPresetsManager* presets = connections_.GetPresetsManager()) {
    presets->GetPresetChangedEvent().AddListener(&presetRefresh_);
    // No event announces a preset that was already current when the listener was added, so its
    // name and path are read once here.
    RefreshPresetInfo();
  }
  const bool saveState = connections_.GetOptions().saveState;
  saveAs_.Enable(saveState);
  saveAsUserDefault_.Enable(saveState);
  // RefreshPresetInfo sets this too, but only with a presets manager; this line also covers
  // connections without one.
  save_.Enable(saveState && presetFilePath_.GetLength() > 0);
  if (Core::ICommand* idle = connections_.GetGUIIdleCommand()) timers_.AddTimer(kIdlePeriodMs, idle);
}

// The order matters: detach from the old set, copy the new one, then attach to it. The skin is
// destroyed on the way and not reloaded here; the next Open finds no skin and loads one.
void CAudioPluginSkinGUI::SetConnections(const IPluginGUIConnections* connections) {
  Core::CAutoLock lock(lock_);
  DetachConnections();
  connections_.CopyFrom(connections);
  CWidgetPluginGUI::SetConnections(connections);
  // The skin works with an incremental history only; another kind, or no history, gives null here.
  skin_.SetUndoHistory(dynamic_cast<Serialization::CIncrementalHistoryManager*>(connections_.GetHistoryManager()));
  if (connections == nullptr) return;
  AttachConnections();
  RegisterSlotActions();
  if (connections_.GetDefaultSettings() != nullptr) skinFile_ = GetGlobalSkinFile();
}

// The skin's grid slots: one slot action per ACTION of this type, made for
// the connections just given.
void CAudioPluginSkinGUI::RegisterSlotActions() {
  AppEngine::CSkinModelFactory& factory = skin_.GetFactory().GetElementsHandler().GetModelFactory();
  // The factory registered earlier holds the previous plug-in model, and a name already taken is
  // refused, so the old entry has to go before the new one is added.
  factory.UnregisterCustomActionFactory(kSlotActionType);
  factory.RegisterCustomActionFactory(
      kSlotActionType,
      new PluginHost::CLoadAudioPluginActionFactory(&skin_.GetSkinUI(), &skinChangedCommand_,
                                                    connections_.GetPluginModel()),
      true);
}

// Opening and closing.

bool CAudioPluginSkinGUI::Open(NativeView parent) {
  Core::CAutoLock lock(lock_);
  // Records whether the base Open created the root and so already tried to load a skin. Without
  // it, a skin that had just failed would be tried again below, with all its message boxes.
  rootCreated_ = false;
  if (!CWidgetPluginGUI::Open(parent)) return false;
  // Reopened over a skin that went (a failed load, new connections, a state
  // read while closed that names another skin).
  if (!rootCreated_ && !HasSkinView()) OnRootCreated(*GetRootWidget());
  // Set directly rather than through the posted resize, so the editor has the skin's size when
  // Open returns.
  SetGUISize(skin_.GetSize());
  // The command's body is empty; what counts is the post itself.
  if (HasSkinView()) invoker_.Post(&wakeUpCommand_, false);
  return true;
}

void CAudioPluginSkinGUI::OnRootCreated(GUI::CWidget&) {
  rootCreated_ = true;
  // Open also calls this method for a root that already exists, so the listener is removed first
  // to keep it from being registered twice.
  skin_.GetSizeChangedEvent().RemoveListenerAll(&skinSizeCommand_);
  skin_.GetSizeChangedEvent().AddListener(&skinSizeCommand_);
  LoadSkin();
  SetGUISize(skin_.GetSize());
  if (Serialization::IHistoryManager* history = connections_.GetHistoryManager()) history->UpdateCurrentState();
}

void CAudioPluginSkinGUI::Close() {
  Core::CAutoLock lock(lock_);
  CWidgetPluginGUI::Close();
  invoker_.CancelAll();
  // The cancelled post would have cleared this flag. Left set, it would make OnSkinSizeChanged
  // ignore every change after the editor is opened again.
  resizePending_ = false;
  // A state read while the skin was shown must not wait for a post that
  // was just dropped.
  if (pendingState_ != nullptr) ApplyPendingState();
}

// Following the skin's size: any number of changes before the GUI thread
// runs again make one resize of the editor and one notification.

void CAudioPluginSkinGUI::OnSkinSizeChanged() {
  // If the skin goes to 400x300 and then to 500x300 before the GUI thread runs, the first change
  // posts, the second returns here, and ResizeToSkin reads 500x300.
  if (!HasSkinView() || resizePending_) return;
  resizePending_ = true;
  // A refused post will never clear the flag, so it is taken back here and the next change can try
  // again.
  if (!invoker_.Post(&resizeCommand_, false)) resizePending_ = false;
}

void CAudioPluginSkinGUI::ResizeToSkin() {
  // Cleared before resizing, so that a size change caused by the resize itself can post again.
  resizePending_ = false;
  SetGUISize(skin_.GetSize());
}

// Suspension around state loads.

void CAudioPluginSkinGUI::SuspendModel() {
  Core::CAutoLock lock(lock_);
  // The direct call takes lock_ a second time on the same thread, so the lock has to be reentrant.
  if (!HasSkinView() || IsOnGUIThread()) {
    DoSuspendModel();
    return;
  }
  // The GUI thread may take a while to reach the post, so proxy updates stop at once; the model
  // itself is disabled only there.
  skin_.GetSkinUI().GetSkinModel().EnableProxyUpdates(false);
  // The command is made for this one post and handed over with true; member commands are posted
  // with false because they must survive it.
  invoker_.Post(new Core::TCommand<CAudioPluginSkinGUI>(this, &CAudioPluginSkinGUI::DoSuspendModel), true);
}

void CAudioPluginSkinGUI::ResumeModel() {
  Core::CAutoLock lock(lock_);
  if (!HasSkinView() || IsOnGUIThread()) {
    DoResumeModel();
    return;
  }
  // This has to run after a suspension posted earlier, or the model would end up disabled; both go
  // through the same invoker.
  invoker_.Post(new Core::TCommand<CAudioPluginSkinGUI>(this, &CAudioPluginSkinGUI::DoResumeModel), true);
}

void CAudioPluginSkinGUI::DoSuspendModel() {
  Core::CAutoLock lock(lock_);
  AppEngine::CSkinModel& model = skin_.GetSkinUI().GetSkinModel();
  model.Enable(false);
  // Proxy updates come back only once the model is disabled, which ends the early stop made by
  // SuspendModel on another thread.
  model.EnableProxyUpdates(true);
}

void CAudioPluginSkinGUI::DoResumeModel() {
  Core::CAutoLock lock(lock_);
  skin_.GetSkinUI().GetSkinModel().Enable(true);
}

// The skin's changes and the preset.

void CAudioPluginSkinGUI::OnSkinModelChanged() {
  // Only a change made while the skin UI is captured counts as an edit of the preset. Other
  // changes still notify the state listeners but leave the modified flag alone.
  if (skin_.GetSkinUI().IsCaptured()) MarkModified();
  stateChanged_.Notify();
}

void CAudioPluginSkinGUI::OnSkinEditEnded() { MarkModified(); }

// Something of the plug-in's state changed that the skin does not publish
// (a hosted plug-in's parameter, a MIDI setting): inside an edit gesture of
// the skin, the gesture becomes an undo step.
void CAudioPluginSkinGUI::NotifySkinChanged() {
  stateChanged_.Notify();
  skin_.GetMarkStateChangedCommand().Execute();
}

void CAudioPluginSkinGUI::MarkModified() {
  // Listeners, among them the skin's "current_preset.modified" object, hear only real transitions,
  // so calling this for each edit is cheap.
  if (modified_) return;
  modified_ = true;
  modifiedChanged_.Notify();
}

void CAudioPluginSkinGUI::ClearModified() {
  if (!modified_) return;
  modified_ = false;
  modifiedChanged_.Notify();
}

namespace {

// Posted after a preset change: the undo step is taken once the preset's
// values have settled, and not while the history restores a state.
class CSaveHistoryState : public Core::ICommand {
 public:
  // Keeps a reference, so the history has to exist until the posted command has run.
  explicit CSaveHistoryState(Serialization::IHistoryManager& history) : history_(history) {}
  void Execute() override {
    // RecordPresetChange made the same test when posting, but a restore may have begun since then.
    if (!history_.IsRestoring()) history_.SaveState();
  }

 private:
  Serialization::IHistoryManager& history_;
};

}  // namespace

void CAudioPluginSkinGUI::RecordPresetChange() {
  Core::CAutoLock lock(lock_);
  Serialization::IHistoryManager* history = connections_.GetHistoryManager();
  if (!HasSkinView() || history == nullptr || history->IsRestoring()) return;
  invoker_.Post(new CSaveHistoryState(*history), true);
}

void CAudioPluginSkinGUI::RefreshPresetInfo() {
  IPresetsManager* presets = connections_.GetPresetsManager();
  if (presets == nullptr) return;
  // Stays empty for a preset without a file and for a factory preset, and an empty path keeps Save
  // disabled, so factory files are not overwritten.
  presetFilePath_ = "";
  const Core::CCharString path = Adopted(presets->GetCurrentPresetFilePath());
  const IAudioPluginDataPath* paths = connections_.GetDataPath();
  const char* factory = paths != nullptr ? paths->GetFactoryPresetsFolderPath() : "";
  // A preset is a factory one when its path begins with the factory folder: with "/opt/p/Presets",
  // "/opt/p/Presets/Bass" is found at position 0 and counts, while "/home/u/Bass" does not. The
  // first test keeps an empty folder from matching.
  const bool factoryPreset = factory[0] != '\0' && path.Find(factory) == 0;
  if (path.GetLength() > 0 && !factoryPreset) presetFilePath_ = path;
  save_.Enable(connections_.GetOptions().saveState && presetFilePath_.GetLength() > 0);
  const Core::CCharString name = Adopted(presets->GetCurrentPresetName());
  if (name.IsDifferentFrom(presetName_)) {
    presetName_ = name;
    presetNameChanged_.Notify();
  }
}

void CAudioPluginSkinGUI::SetInputMIDIDefaultOff() {
  // Reached through inputDefaultOff_, which ApplySkin hands to PublishPluginObjects.
  if (Core::TIValue<bool>* flag = connections_.GetMIDIInputUsesDefaults()) flag->SetValue(false);
}

void CAudioPluginSkinGUI::SetOutputMIDIDefaultOff() {
  if (Core::TIValue<bool>* flag = connections_.GetMIDIOutputUsesDefaults()) flag->SetValue(false);
}

// Shares its registry with RegisterSlotActions, so a factory registered under the slot action type
// is replaced at the next SetConnections with a non-null set.
bool CAudioPluginSkinGUI::RegisterCustomAction(const char* typeName, AppEngine::ICustomActionFactory* factory,
                                               bool owned) {
  return skin_.GetFactory().GetElementsHandler().GetModelFactory().RegisterCustomActionFactory(typeName, factory,
                                                                                               owned);
}

bool CAudioPluginSkinGUI::AddCustomWidgetFactory(const char* name, AppEngine::ICustomWidgetFactory* factory,
                                                 bool owned) {
  return skin_.GetFactory().AddCustomWidgetFactory(name, factory, owned);
}

void CAudioPluginSkinGUI::SetSkinDefine(const char* name, const char* value) {
  // Takes effect at the next ApplySkin and leaves the shown skin as it is. A null value is stored
  // as empty text; a null or empty name is ignored.
  if (name != nullptr && name[0] != '\0') skinDefines_.SetValue(name, value != nullptr ? value : "");
}

void CAudioPluginSkinGUI::SetSkinFile(const char* path) {
  System::CFilePath normalized(path != nullptr ? path : "");
  normalized.Normalize();
  // Compared after normalising, so another spelling of the same path neither marks the preset
  // modified nor adds an undo step.
  if (skinFile_.IsEqualToText(normalized.GetPath())) return;
  skinFile_ = normalized.GetPath();
  useDefault_ = false;
  // The kept state describes a skin that this choice replaces; left in place, it could be written
  // back instead of the new path.
  unapplied_.reset();
  MarkModified();
  if (Serialization::IHistoryManager* history = connections_.GetHistoryManager()) history->SaveState();
}

Core::CCharString CAudioPluginSkinGUI::GetGlobalSkinFile() const {
  const IAudioPluginDefaultSettings* settings = connections_.GetDefaultSettings();
  // Without settings the current path is returned, so assigning the result to skinFile_ changes
  // nothing.
  return settings != nullptr ? Adopted(settings->GetSkinFile()) : skinFile_;
}

Core::CCharString CAudioPluginSkinGUI::GetFactoryDefaultSkinFile() const {
  const IAudioPluginDefaultSettings* settings = connections_.GetDefaultSettings();
  return settings != nullptr ? Adopted(settings->GetDefaultSkinFile()) : skinFile_;
}

// "SavePreset" is the Save As action and "SaveCurrentPreset" the plain Save. ApplySkin publishes
// from its own list of identifiers, so an action added here must be added there too before a skin
// can use it.
DataModel::Objects::IConstActionWrapper* CAudioPluginSkinGUI::FindAction(const char* id) {
  // Built on each call because the undo and redo actions and the presets manager change with the
  // connections. A null entry is a known action that is unavailable now, and callers can't tell it
  // from an unknown identifier.
  const struct {
    const char* id;
    DataModel::Objects::IConstActionWrapper* action;
  } table[] = {
      {"OpenMenu", &skinMenu_},
      {"OpenPresetsMenu", &presetsMenu_},
      {"DisplayAbout", &about_},
      {"OpenManual", &manual_},
      {"OpenWebsite", &webPage_},
      {"Undo", undo_.get()},
      {"Redo", redo_.get()},
      {"LoadPreset", connections_.GetPresetsManager() ? &loadPreset_ : nullptr},
      {"SavePreset", connections_.GetPresetsManager() ? &saveAs_ : nullptr},
      {"SaveCurrentPreset", connections_.GetPresetsManager() ? &save_ : nullptr},
      {"SaveAsDefaultPreset", connections_.GetPresetsManager() ? &saveAsUserDefault_ : nullptr},
      {"NextPreset", connections_.GetPresetsManager() ? &nextPreset_ : nullptr},
      {"PreviousPreset", connections_.GetPresetsManager() ? &previousPreset_ : nullptr},
      {"ResetPresetMIDISettings", &resetMIDI_},
  };
  if (id == nullptr) return nullptr;
  for (const auto& entry : table)
    if (Core::StrEqual(entry.id, id)) return entry.action;
  return nullptr;
}

}  // namespace Vexlo::Audio::Plugin
