#pragma once
// One slot of the grid in the skin ("load_plugin_action"): follows the
// slot's plug-in property, shows the slot's state through the skin's
// strings and parameters (name, error, loaded, bypass), and turns edit
// gestures made on the hosted plug-in's own parameters into change
// notifications and undo steps of the skin.
//
// Threads: everything runs on the skin's GUI thread except the three
// handlers of the hosted parameters' events, which run on whatever thread
// the plug-in reports from (its audio thread included). Those only touch
// atomics and post one pre-made command to the GUI thread; the command's
// relay is withdrawn when the plug-in is released, so that a post still
// queued then reaches nobody.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "Vexlo/AppEngine/CustomAction.h"
#include "Vexlo/AppEngine/SkinModelKinds.h"
#include "Vexlo/Audio/Plugin/IAudioPlugin.h"
#include "Vexlo/Audio/PluginHost/AudioPluginPropertyValue.h"
#include "Vexlo/Audio/PluginHost/GUI/SlotObjects.h"
// X11's X.h defines IsUnmapped as a window state; the mapping table's row
// has a member of that name.
#ifdef IsUnmapped
#undef IsUnmapped
#endif
#include "Vexlo/Audio/PluginHost/ParamsMappingTable.h"
#include "Vexlo/Core/Capture.h"
#include "Vexlo/Core/Command.h"

namespace Vexlo::GUI {
class IWidget;
}

namespace Vexlo::Audio::Plugin {
class CAudioPluginSkinGUI;
class CPluginEditor;
class IAudioPluginModel;
class IPluginEditor;
}

namespace Vexlo::Audio::PluginHost {

class CPluginEditorWindow;

class CLoadAudioPluginAction : public AppEngine::ICustomAction, public ISlotActionHooks {
 public:
  using ParamR = AppEngine::ParamKind::R;
  using ParamW = AppEngine::ParamKind::W;
  using StringW = AppEngine::StringKind::W;
  using PropertyW = AppEngine::CustomPropertyKind::W;
  // In a position parameter: no place stored.
  static constexpr double kNoPosition = 9999999.0;

  // The attributes of the ACTION element, as written.
  struct CAttributes {
    std::string pluginPropertyId;
    std::string sampleRateParamId = "dsp.sample_rate";
    std::string maxBlockSizeParamId = "dsp.max_block_size";
    std::string nameStringId;
    std::string customNameStringId;
    std::string errorParamId;
    std::string loadedParamId;
    std::string bypassParamId;
    std::string showEditorParamId;
    std::string editorHPositionParamId;
    std::string editorVPositionParamId;
    std::string trackUndoParamId;
    std::string pluginFolderStringId;
    std::string messageStringId;
    std::string mappingPropertyId;
    std::string routingPropertyId;
    std::vector<std::string> controlIds;
    std::vector<std::string> controlNameIds;
    std::vector<std::string> controlEnabledIds;
    std::string genericEditorSkinPath;
    std::string displayPrefix;
    std::vector<std::string> midiInputPorts;
    std::vector<std::string> midiOutputPorts;
  };

  // None is owned: the skin's user interface (one edit gesture of the whole
  // skin between BeginCapture and EndCapture), the command that tells the
  // controller the skin changed, and the plug-in model handed on to new
  // hosted plug-ins. Any may be null.
  CLoadAudioPluginAction(Core::ICapture* skinUI, Core::ICommand* skinChanged, Plugin::IAudioPluginModel* pluginModel);
  ~CLoadAudioPluginAction() override;
  CLoadAudioPluginAction(const CLoadAudioPluginAction&) = delete;
  CLoadAudioPluginAction& operator=(const CLoadAudioPluginAction&) = delete;

  CAttributes& GetAttributes() { return attributes_; }
  const CAttributes& GetAttributes() const { return attributes_; }

  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override;
  // True when the plug-in property, the sample rate parameter and "alive"
  // were found; what was found stays attached either way.
  bool Attach(AppEngine::IAppModelConnect& connect) override;
  void Detach() override;
  // The slot menu.
  void Execute() override;
  // The slot's model objects, as the slot commands and the menu use them.
  CSlotObjects GetSlotObjects() const;
  Plugin::IAudioPluginModel* GetPluginModel() const { return pluginModel_; }
  Core::ICapture* GetSkinUI() const { return skinUI_; }
  bool IsTrackUndo() const { return trackUndo_; }
  void SetTrackUndo(bool on) { trackUndo_ = on; }

  // The number after "dsp.input_property" in the plug-in property's
  // identifier; -1 without one.
  int GetSlotIndex() const { return slotIndex_; }
  static int ParseSlotIndex(const std::string& propertyId);
  // The slot's plug-in when it is loaded, else null.
  Plugin::IAudioPlugin* GetLoadedPlugin() const;
  // Re-reads the slot's state after a change of its plug-in property.
  void OnPluginPropertyChanged();
  void UpdateStatusText();

  // The editor window (the slot menu and the slot commands use these).
  // Opens or closes the editor; with updateParameter the show-editor
  // parameter follows.
  void SetEditorVisible(bool show, bool updateParameter) override;
  // Shows the slot's editor in its window, above the owner's window.
  void OpenEditor(GUI::IWidget* owner);
  // Places the window after the two position parameters (9999999 in
  // either: centred).
  void PositionEditor();
  // The plug-in's own editor, else the generic skinned one (made once per
  // plug-in), else null.
  Plugin::IPluginEditor* GetGenericEditor(Plugin::IAudioPlugin& plugin);
  CPluginEditorWindow* GetEditorWindow() const { return editorWindow_.get(); }

  // Mapping hosted parameters onto the controls ("mapping_parameters_ids",
  // row r of the mapping table driving control r).
  // On a copy of the table, for this slot: -1 frees every row of the slot;
  // an assigned parameter is unassigned; else it takes the first free row,
  // the table growing only up to the number of controls (false when full).
  bool AssignParameter(CParamsMappingTable& table, int param) override;
  // One edit of the mapping property around AssignParameter.
  bool ChangeParameterAssignment(int param);
  // The menu's item of one parameter (-1: reset all): an error box when
  // no row is left.
  void ToggleParameterMapping(int param);
  // Frees the slot's rows, then assigns parameters 0, 1, ... until the
  // rows run out.
  void MapAllParameters();
  void ToggleLearnMode();
  bool IsLearning() const { return learnMode_; }
  void StartLearning();
  void StopLearning();
  // After every change of the mapping table or of the plug-in.
  void RebuildMappedParameters();
  void ReleaseMappedParameters();
  int GetControlCount() const;

  // What the slot's commands ask of the action.
  bool IsPluginLoaded() const override { return GetLoadedPlugin() != nullptr; }
  bool IsEditorWindowOpen() const override;
  void RemoveAllAssignments() override;
  GUI::IWidget* GetWidget() const { return widget_; }

 private:
  class CGUIRelay;
  class CParameterListener;
  class CParamLearner;
  class CMappedParameter;

  const CParamsMappingTable* GetMappingTable() const;
  // Disconnects it at once; deleted once the posts queued for it have run.
  void DeleteListener(CParameterListener* listener);

  template <class I>
  I* Find(AppEngine::IAppModelConnect& connect, const std::string& id, const char* kind);
  GUI::IWidget* FindWidget(AppEngine::IAppModelConnect& connect);
  const IAudioPluginPropertyValue* GetPluginValue() const;
  void Listen();
  void StopListening();
  void ReleasePlugin();
  void HookHostedParameters(bool hook);
  void RenewRelay();
  void RetireRelay();
  void DeleteEditorWindow();
  void ReleaseGenericEditor();
  // Written by the action itself: no reaction of its own, one gesture,
  // optionally inside one gesture of the whole skin.
  void WriteShowEditor(double value, bool skinGesture);
  bool IsAlive() const;
  // The window title's first part: the display prefix, and the custom name
  // with its separator when one is set.
  std::string WindowNamePrefix() const;

  // Editor handlers (GUI thread).
  void OnShowEditorChanged();
  void OnAliveChanged();
  void OnEditorWindowMoved();
  void OnEditorWindowClosed();
  void OnWidgetMovedToWindow();

  // Handlers of the model objects (GUI thread).
  void OnTrackUndoChanged();
  void OnBypassChanged();
  // Handlers of the hosted parameters (any thread).
  void OnParamCaptureBegin();
  void OnParamValueChanged();
  void OnParamCaptureEnd();
  // What those hand to the GUI thread.
  void NotifyParamChange();
  void EndParamGesture();

  CAttributes attributes_;
  Core::IMessageLog* log_ = nullptr;
  Core::ICapture* skinUI_;
  Core::ICommand* skinChanged_;
  Plugin::IAudioPluginModel* pluginModel_;

  System::IThreadInvoker* invoker_ = nullptr;
  PropertyW* pluginProperty_ = nullptr;
  const ParamR* sampleRate_ = nullptr;
  const ParamR* maxBlockSize_ = nullptr;
  const ParamR* connectedInputs_ = nullptr;
  const ParamR* connectedOutputs_ = nullptr;
  const ParamR* inputBusses_ = nullptr;
  const ParamR* outputBusses_ = nullptr;
  const ParamR* alive_ = nullptr;
  GUI::IWidget* widget_ = nullptr;
  StringW* nameString_ = nullptr;
  StringW* customNameString_ = nullptr;
  ParamW* errorParam_ = nullptr;
  ParamW* loadedParam_ = nullptr;
  ParamW* bypassParam_ = nullptr;
  ParamW* showEditorParam_ = nullptr;
  ParamW* hPositionParam_ = nullptr;
  ParamW* vPositionParam_ = nullptr;
  ParamW* trackUndoParam_ = nullptr;
  StringW* pluginFolderString_ = nullptr;
  StringW* messageString_ = nullptr;
  PropertyW* mappingProperty_ = nullptr;
  PropertyW* routingProperty_ = nullptr;
  std::vector<ParamW*> controls_;
  std::vector<StringW*> controlNames_;
  std::vector<ParamW*> controlEnabled_;
  int slotIndex_ = -1;

  // One counted reference to the slot's plug-in holder while it is held.
  TPluginItem* plugin_ = nullptr;

  std::unique_ptr<CPluginEditorWindow> editorWindow_;
  std::unique_ptr<Plugin::CAudioPluginSkinGUI> genericGUI_;
  std::unique_ptr<Plugin::CPluginEditor> genericEditor_;
  bool reactToShowEditor_ = true;
  bool learnMode_ = false;
  std::vector<CParamLearner*> learners_;
  std::vector<CMappedParameter*> mapped_;
  // Set while the action writes the window's own place into the position
  // parameters.
  bool followPositions_ = true;

  std::atomic<bool> trackUndo_{true};
  // Hosted gestures under way.
  std::atomic<int> gestureCount_{0};
  // A hosted parameter changed since the last gesture end took it.
  std::atomic<bool> changed_{false};
  // The change notification is queued and has not run yet.
  std::atomic<bool> notifyQueued_{false};
  // The current tracked gesture has notified already.
  std::atomic<bool> notifiedInGesture_{false};
  std::atomic<bool> endQueued_{false};
  // The posts' target; replaced when the plug-in is released.
  std::atomic<CGUIRelay*> relay_{nullptr};

  Core::TCommand<CLoadAudioPluginAction> propertyCommand_{this, &CLoadAudioPluginAction::OnPluginPropertyChanged};
  Core::TCommand<CLoadAudioPluginAction> mappingCommand_{this, &CLoadAudioPluginAction::RebuildMappedParameters};
  Core::TCommand<CLoadAudioPluginAction> customNameCommand_{this, &CLoadAudioPluginAction::UpdateStatusText};
  Core::TCommand<CLoadAudioPluginAction> trackUndoCommand_{this, &CLoadAudioPluginAction::OnTrackUndoChanged};
  Core::TCommand<CLoadAudioPluginAction> bypassCommand_{this, &CLoadAudioPluginAction::OnBypassChanged};
  Core::TCommand<CLoadAudioPluginAction> showEditorCommand_{this, &CLoadAudioPluginAction::OnShowEditorChanged};
  Core::TCommand<CLoadAudioPluginAction> aliveCommand_{this, &CLoadAudioPluginAction::OnAliveChanged};
  Core::TCommand<CLoadAudioPluginAction> positionCommand_{this, &CLoadAudioPluginAction::PositionEditor};
  Core::TCommand<CLoadAudioPluginAction> windowMovedCommand_{this, &CLoadAudioPluginAction::OnEditorWindowMoved};
  Core::TCommand<CLoadAudioPluginAction> windowClosedCommand_{this, &CLoadAudioPluginAction::OnEditorWindowClosed};
  Core::TCommand<CLoadAudioPluginAction> widgetMovedCommand_{this, &CLoadAudioPluginAction::OnWidgetMovedToWindow};
  Core::TCommand<CLoadAudioPluginAction> paramBeginCommand_{this, &CLoadAudioPluginAction::OnParamCaptureBegin};
  Core::TCommand<CLoadAudioPluginAction> paramChangeCommand_{this, &CLoadAudioPluginAction::OnParamValueChanged};
  Core::TCommand<CLoadAudioPluginAction> paramEndCommand_{this, &CLoadAudioPluginAction::OnParamCaptureEnd};
};

class CLoadAudioPluginActionFactory : public AppEngine::ICustomActionFactory {
 public:
  CLoadAudioPluginActionFactory(Core::ICapture* skinUI, Core::ICommand* skinChanged,
                                Plugin::IAudioPluginModel* pluginModel)
      : skinUI_(skinUI), skinChanged_(skinChanged), pluginModel_(pluginModel) {}
  Core::IMessageLog* SetMessageLog(Core::IMessageLog*) override { return nullptr; }
  AppEngine::ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) const override;

 private:
  Core::ICapture* skinUI_;
  Core::ICommand* skinChanged_;
  Plugin::IAudioPluginModel* pluginModel_;
};

}  // namespace Vexlo::Audio::PluginHost
