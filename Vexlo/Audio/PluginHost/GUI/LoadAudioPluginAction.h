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
#include "Vexlo/Core/Capture.h"
#include "Vexlo/Core/Command.h"

namespace Vexlo::GUI {
class IWidget;
}

namespace Vexlo::Audio::Plugin {
class IAudioPluginModel;
}

namespace Vexlo::Audio::PluginHost {

class CParamsMappingTable;

class CLoadAudioPluginAction : public AppEngine::ICustomAction {
 public:
  using ParamR = AppEngine::ParamKind::R;
  using ParamW = AppEngine::ParamKind::W;
  using StringW = AppEngine::StringKind::W;
  using PropertyW = AppEngine::CustomPropertyKind::W;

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
  void Execute() override {}

  // The number after "dsp.input_property" in the plug-in property's
  // identifier; -1 without one.
  int GetSlotIndex() const { return slotIndex_; }
  static int ParseSlotIndex(const std::string& propertyId);
  // The slot's plug-in when it is loaded, else null.
  Plugin::IAudioPlugin* GetLoadedPlugin() const;
  // Re-reads the slot's state after a change of its plug-in property.
  void OnPluginPropertyChanged();
  void UpdateStatusText();

 private:
  class CGUIRelay;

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
  Core::TCommand<CLoadAudioPluginAction> customNameCommand_{this, &CLoadAudioPluginAction::UpdateStatusText};
  Core::TCommand<CLoadAudioPluginAction> trackUndoCommand_{this, &CLoadAudioPluginAction::OnTrackUndoChanged};
  Core::TCommand<CLoadAudioPluginAction> bypassCommand_{this, &CLoadAudioPluginAction::OnBypassChanged};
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
