#pragma once
// The core of one plug-in instance, between a format wrapper (which owns it)
// and the product's DSP object (which it owns): the built-in "Bypass"
// parameter, the thread-safe factories through which the DSP object's inputs
// and outputs cross between the host's threads, the user interface and the
// model, the MIDI CC controller, the undo history, the model, the
// instance's message loop with its timers, and the locks that keep
// processing, state and outputs apart.
//
// Host parameter 0 is "Bypass"; host parameter i + 1 is the DSP object's
// input parameter i. "Bypass" is never a DSP input: the wrapper hands it to
// the bypass manager.
//
// Threads: construction, Connect, set-up, state and Shutdown run on the
// host's main thread; the per-block calls on the audio thread; the release
// and idle timers on the instance's message loop. Lock order: the audio
// section before the processing lock, the outputs lock before the
// processing lock; the inputs lock is taken alone. The audio thread only
// tries the inputs and outputs locks. The preset lock is taken alone; it is
// recursive, because stepping through presets loads one while holding it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "Vexlo/Audio/DSP/AutomaticIOMapping.h"
#include "Vexlo/Audio/DSP/BaseCoreDSPFilter.h"
#include "Vexlo/Audio/DSP/BypassManager.h"
#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/Audio/DSP/FilterPropertiesVariations.h"
#include "Vexlo/Audio/DSP/OutputDataSync.h"
#include "Vexlo/Audio/Plugin/AudioPluginConfig.h"
#include "Vexlo/Audio/Plugin/AudioPluginModel.h"
#include "Vexlo/Audio/Plugin/MIDIController.h"
#include "Vexlo/Audio/Plugin/MTCaptureObjectFactories.h"
#include "Vexlo/Audio/Plugin/PackageInfo.h"
#include "Vexlo/Audio/Plugin/PluginDescription.h"
#include "Vexlo/Audio/Plugin/PluginGUIConnections.h"
#include "Vexlo/Audio/Plugin/PresetFiles.h"
#include "Vexlo/Audio/Plugin/PresetsManager.h"
#include "Vexlo/Audio/MIDI/IMIDIEvent.h"
#include "Vexlo/Containers/VectorMux.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/DynamicVector.h"
#include "Vexlo/DataModel/Objects/IDynamicPropertyValue.h"
#include "Vexlo/DataModel/Objects/MTCaptureParam.h"
#include "Vexlo/Math/IBinaryFunction.h"
#include "Vexlo/Math/IFunction.h"
#include "Vexlo/Serialization/IncrementalHistoryManager.h"
#include "Vexlo/System/LockableBool.h"
#include "Vexlo/System/MessageLoop.h"

namespace Vexlo::Audio::Plugin {

class IPluginGUI;

class CAudioPluginInternalsBase : public Serialization::ISerializable, public IPresetsManager {
 public:
  using IStaticSettings = IAudioPluginStaticSettings;
  using ParamInfos = Containers::IConstVector<DataModel::Objects::IConstParamInfo>;
  using Params = Connections::Params;

  using StringFactories =
      TMTRefCountCaptureObjectFactories<const char*, DataModel::Objects::IConstStringInfo,
                                        DataModel::Objects::CStringInfo>;
  using CurveFactories =
      TMTRefCountCaptureObjectFactories<const Math::IFunction&, DataModel::Objects::IConstCurveInfo,
                                        DataModel::Objects::CCurveInfo>;
  using SurfaceFactories =
      TMTRefCountCaptureObjectFactories<const Math::IBinaryFunction&,
                                        DataModel::Objects::IConstSurfaceInfo,
                                        DataModel::Objects::CSurfaceInfo>;
  using CustomPropertyFactories =
      TMTRefCountCaptureObjectFactories<const DataModel::Objects::IDynamicPropertyValue&,
                                        DataModel::Objects::IConstCustomPropertyInfo,
                                        DataModel::Objects::CCustomPropertyInfo>;
  using OutputStringFactories =
      TConstMTCaptureObjectFactories<const char*, DataModel::Objects::IConstStringInfo,
                                     DataModel::Objects::CStringInfo>;
  using OutputCurveFactories =
      TConstMTCaptureObjectFactories<const Math::IFunction&, DataModel::Objects::IConstCurveInfo,
                                     DataModel::Objects::CCurveInfo>;
  using OutputSurfaceFactories =
      TConstMTCaptureObjectFactories<const Math::IBinaryFunction&,
                                     DataModel::Objects::IConstSurfaceInfo,
                                     DataModel::Objects::CSurfaceInfo>;
  using OutputCustomPropertyFactories =
      TConstMTCaptureObjectFactories<const DataModel::Objects::IDynamicPropertyValue&,
                                     DataModel::Objects::IConstCustomPropertyInfo,
                                     DataModel::Objects::CCustomPropertyInfo>;
  // The DSP object's private outputs, published to the model and skins.
  class PrivateOutputParams : public Connections::ConstParams {
   public:
    explicit PrivateOutputParams(int count);
    int GetCount() const override { return static_cast<int>(items_.size()); }
    const Connections::ConstCaptureParam& GetItem(int index) const override {
      return *items_[index];
    }
    DataModel::Objects::CMTCaptureParam& At(int index) { return *items_[index]; }

   private:
    std::vector<std::unique_ptr<DataModel::Objects::CMTCaptureParam>> items_;
  };

  // The periods of the instance's own timers, in milliseconds.
  static constexpr int kReleaseTimerPeriod = 100;
  static constexpr int kIdleTimerPeriod = 50;
  static constexpr int kProgramChangeTimerPeriod = 50;
  // Without an audio section for this long the idle timer takes over.
  static constexpr int kIdleAfterMs = 1500;

  // Takes the description's filter and GUI over; the configuration is
  // shared by every instance of the process.
  CAudioPluginInternalsBase(const CPluginDescription& description, IStaticSettings& config);
  CAudioPluginInternalsBase(const CAudioPluginInternalsBase&) = delete;
  CAudioPluginInternalsBase& operator=(const CAudioPluginInternalsBase&) = delete;
  // Runs Shutdown, then destroys the GUI.
  ~CAudioPluginInternalsBase() override;

  // --- Connection and shutdown ---------------------------------------------

  // The wrapper's host parameters ("Bypass" first) and output parameters,
  // a command run when an input object changes (may be null) and the
  // command the idle update runs to push outputs to the host. All stay the
  // wrapper's and must outlive Shutdown.
  void Connect(Params* inputParams, Params* outputParams, Core::ICommand* changeCommand,
               Core::ICommand* updateCommand);
  // A count the input parameters raise after every value they store (may be
  // null): while it stays as it was, a block does not compare every input
  // parameter with the value it last took. Set with Connect, before blocks.
  void SetInputParamChangeCount(const std::atomic<uint32_t>* count) { inputParamChanges_ = count; }
  // Stops the timers and the message loop, disconnects everything and
  // destroys the DSP object; only the first call has an effect. The wrapper
  // has stopped calling the per-block operations before.
  void Shutdown();

  // Every host parameter ("Bypass" included), then every input object, to
  // its description's default.
  void ResetToDefaultSettings();
  void ResetInputObjectsToDefaults();

  // --- Processing -----------------------------------------------------------

  // Main thread. Hands the DSP object every input, marked changed.
  void SetupProcessing(double sampleRate, const DSP::CProcessSetup& setup);
  // Audio thread, around every block.
  void BeginAudioProcessing();
  void EndAudioProcessing();
  // Only while the DSP object has an internal state to save.
  void LockProcessing();
  void UnlockProcessing();
  // The inputs that changed since the last call, null when none did. The
  // audio thread never waits here: object inputs whose lock is busy are
  // picked up by the next block.
  const DSP::IConstFilterProperties* HasInputChanges();
  // The block's variations, or null; the wrapper commits them with Apply
  // after the block.
  DSP::CFilterPropertiesVariations* BeginParameterVariations(int32_t sampleCount);
  void AdvanceOutputDataSync(int32_t sampleCount);
  // False only when the outputs lock was busy and wait was false. The
  // listeners of what it re-points hear of it from the idle timer.
  bool PublishOutputObjects(bool wait);
  // The publication step of an output refresh, never waiting: after a
  // refresh (refreshed true) it publishes; a publication that found the
  // outputs lock busy is tried again at once and then by the next block or
  // idle tick, refresh or not.
  void PublishOrRetryOutputObjects(bool refreshed);
  void Suspend();
  // The DSP object's default channel counts, stereo when it has none.
  void GetChannelCounts(int& inputs, int& outputs) const;
  // The output refresh clock: the DSP object's own, else the instance's.
  DSP::IOutputDataSync& GetOutputDataSync();

  // --- State ----------------------------------------------------------------

  // The "Preset" document (see AudioPluginState.cpp).
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  // False, changing nothing, for a full document that holds no state.
  bool DeSerialize(const Serialization::IReadDataStream& stream) override;
  // For the state chunk: nothing is written when the product saves none.
  bool SerializeState(Serialization::IWriteDataStream& stream) const;
  bool DeSerializeState(const Serialization::IReadDataStream& stream);

  // --- What the wrapper, the model and the GUI reach -------------------------

  const DSP::IConstFilterProductInfo& GetProductInfo() const;
  System::ITimerProvider& GetMessageLoop() { return messageLoop_; }
  // An idle instance's timers pause, so that its loop thread sleeps: once
  // no block has run for a while, with the editor closed, after an idle
  // update has handed over whatever changed. The wrapper resumes them after
  // every call of its host, since any call may give them work again; the
  // call makes the work first, then resumes.
  void ResumeTimers() { messageLoop_.ResumeTimers(); }
  // An open editor changes values that only a running idle timer hands
  // over: its timers keep running.
  void SetEditorOpen(bool open) { editorOpen_.store(open); }
  // A timer of the loop whose run found nothing to do reads the count when
  // its run starts and pauses here at its end, when the instance has been
  // quiet since then.
  uint32_t TimerResumeCount() const { return messageLoop_.ResumeCount(); }
  void PauseTimerWhenQuiet(Core::ICommand* timer, uint32_t resumeCount);
  // Null after Shutdown.
  DSP::IFilter* GetFilter() { return filter_; }
  IPluginGUI* GetGUI() { return gui_; }
  DSP::CFilterBypassManager& GetBypassManager() { return bypassManager_; }
  // "Bypass", then the DSP object's input parameters.
  const ParamInfos& GetInputParamInfos() const { return parameterList_; }
  const ParamInfos& GetOutputParamInfos() const { return *outputParamInfos_; }
  CMIDIController& GetMIDIController() { return midiController_; }
  const IPluginGUIConnections& GetGUIConnections() const { return connections_; }
  Serialization::CIncrementalHistoryManager& GetHistoryManager() { return history_; }
  CAudioPluginDefaultSettings& GetDefaultSettings() { return defaultSettings_; }
  IOwnedAudioPluginModel& GetPluginModel() { return *model_; }
  Core::IEventProvider& GetProgramNameEvent() const { return programNameEvent_; }
  Core::TIValue<bool>& GetMIDIInputUsesDefaults() { return midiInputDefault_; }
  Core::TIValue<bool>& GetMIDIOutputUsesDefaults() { return midiOutputDefault_; }
  const CPluginOptions& GetOptions() const { return options_; }
  // The current preset's name and file path, copies taken under the preset
  // lock.
  Core::CCharString CurrentPresetName() const;
  Core::CCharString CurrentPresetFilePath() const;
  int32_t CurrentPresetIndex() const;
  void SetCurrentPreset(const char* name, const char* filePath);
  // The last CC value sent per output parameter, -1 for none yet.
  Core::TDynamicVector<int32_t>& GetLastOutputCCValues() { return lastOutputCC_; }

  // --- Presets (AudioPluginPresets.cpp) -------------------------------------

  PresetList& GetFactoryPresets() override { return *factoryPresets_; }
  PresetFolder& GetFactoryPresetsFolder() override { return factoryFolder_; }
  PresetList& GetUserPresets() override { return userPresets_; }
  PresetFolder& GetUserPresetsFolder() override { return userFolder_; }
  void RefreshUserPresets() override;
  char* GetCurrentPresetName() const override;
  char* GetCurrentPresetFilePath() const override;
  void PreviousPreset() override;
  void NextPreset() override;
  Core::IEventProvider& GetPresetChangedEvent() const override { return programNameEvent_; }
  bool SavePresetFile(const char* path) override;
  bool LoadPresetFile(const char* path) override;
  bool SaveAsUserDefault() override;
  bool ResetToDefaults() override;
  void ClearUserDefault() override;

  // Selects a preset by MIDI bank and program: bank 0 is the factory
  // presets, bank n the n-th section of the user presets folder (its n-th
  // sub-folder, or its loose files). Nothing for an index outside the bank.
  void SelectProgram(int32_t bank, int32_t program);
  // Makes the index current (name, and the bank program changes stay in)
  // and notifies the preset-changed event; loads nothing.
  void SelectPreset(int32_t index);
  // What a preset file entry does: the file is read first, and only a file
  // that holds a plug-in state selects the index and is applied.
  bool LoadPresetEntry(int32_t index, const char* path);
  // The starts of the user banks, for the preset menus and the tests.
  std::vector<int32_t> GetUserSectionStarts() const;
  // The preset ResetToDefaults loads, null for the built-in defaults.
  IPreset* GetDefaultPreset() const;

  // --- MIDI CC and program changes (AudioPluginMIDICC.cpp) -----------------

  // For every MIDI event the host delivers, in arrival order, on the thread
  // that delivers them: records program changes and bank selects on the
  // program change channel and drives the input parameters whose records
  // follow the controller. True for a control change while the input
  // parameters are connected; the message then holds it. Allocates nothing
  // and takes no lock.
  bool ProcessMIDIInputCC(const MIDI::IConstMIDIEvent& event, IMIDICCMessage& message);
  // True when output parameter i must send its controller value now; the
  // event then holds the control change, at the block start.
  bool GetMIDIOutputCC(int32_t index, MIDI::IMIDIEvent& event);
  // Selects the preset of a recorded program change, once.
  void ApplyPendingProgramChange();
  int32_t GetProgramChangeBank() const { return bank_.load(std::memory_order_relaxed); }
  int32_t GetProgramChangeProgram() const { return program_.load(std::memory_order_relaxed); }

  StringFactories& GetInputStrings() { return inputStrings_; }
  CurveFactories& GetInputCurves() { return inputCurves_; }
  SurfaceFactories& GetInputSurfaces() { return inputSurfaces_; }
  CustomPropertyFactories& GetInputCustomProperties() { return inputCustomProperties_; }
  OutputStringFactories& GetOutputStrings() { return outputStrings_; }
  OutputCurveFactories& GetOutputCurves() { return outputCurves_; }
  OutputSurfaceFactories& GetOutputSurfaces() { return outputSurfaces_; }
  OutputCustomPropertyFactories& GetOutputCustomProperties() { return outputCustomProperties_; }
  const PrivateOutputParams& GetPrivateOutputParams() const { return *privateOutputs_; }

  // The record custom-property values learn the audio configuration from.
  DSP::CAudioInitSettings MakeAudioInitSettings() const;
  bool IsShutDown() const { return shutDown_.load(); }
  bool IsProcessingActive() const { return processingActive_.load(); }

 private:

  // Construction steps.
  void BuildFactoryPresets();
  void BuildPrivateOutputs();
  void ListenToDefaultSettings();
  void StartTimers();

  // Timers and the main-thread service.
  void OnReleaseTimer();
  void ReleaseRetiredValues(bool customProperties);
  void OnIdleTimer();
  // What the blocks changed in the private outputs reaches their listeners
  // here, on the message loop.
  void NotifyPrivateOutputs();
  // Likewise for the object outputs a publication re-pointed: their events
  // lock, so the audio thread leaves them to the loop.
  void NotifyOutputObjects();
  // Whether outputs were refreshed and changed inputs handed over.
  bool IdleUpdate();
  void PauseIdleTimer(uint32_t resumeCount);
  void OnProgramChangeTimer();
  void OnMainThreadService();

  // Default settings listeners.
  void OnInputCCDefaultsChanged();
  void OnOutputCCDefaultsChanged();
  void OnRefreshRateChanged();
  // The clock's rate is changed only inside an audio section.
  void ApplyPendingRefreshRate();

  // Processing helpers.
  bool HasObjectInputs() const;
  bool HasObjectOutputs() const;
  const DSP::IConstFilterProperties* CollectInputChanges(bool waitForInputs);
  bool CollectObjectChanges(DSP::CFilterProperties& pending, bool waitForInputs);
  // The input factories' change counts, summed: moves with every raise of a
  // changed flag.
  uint32_t ObjectInputChangeCount() const;
  void HandOverInputChanges(bool waitForInputs);
  void InitCustomPropertyValues();
  void ResetLastOutputCCValues();

  // Shutdown helpers.
  void DisconnectInputs();

  // Preset helpers (AudioPluginPresets.cpp); the preset lock is held.
  void LoadPresetAtIndex(int32_t index);
  int32_t PresetCount() const;
  bool ApplyPresetDocument(const Serialization::IReadDataStream& document, const char* path);
  void ChooseDefaultPreset();

  // State helpers (AudioPluginState.cpp).
  bool HoldsState(const Serialization::IReadDataStream& stream) const;
  void ReadPresetFields(const Serialization::IReadDataStream& stream);
  void ReadMIDISettings(const Serialization::IReadDataStream& stream);
  void ReadInputObjects(const Serialization::IReadDataStream& stream);
  bool ReadInternalState(const Serialization::IReadDataStream& stream, int32_t version);
  void ReadModelAndGUI(const Serialization::IReadDataStream& stream);

  DSP::IFilter* filter_;
  IPluginGUI* gui_;
  DSP::CFilterBypassManager bypassManager_;
  DSP::CBaseCoreDSPFilter::ParamInfoCollection bypassInfos_;
  Containers::TConstVectorMux<DataModel::Objects::IConstParamInfo> parameterList_;
  const ParamInfos* outputParamInfos_;
  CGUIConnections connections_;
  std::unique_ptr<IOwnedAudioPluginModel> model_;
  std::unique_ptr<DSP::CFilterProductInfo> productInfoOverride_;
  CMIDIController midiController_;
  Core::TValue<bool, System::CMTEventProvider> midiInputDefault_{true};
  Core::TValue<bool, System::CMTEventProvider> midiOutputDefault_{true};
  Core::TValue<int, System::CMTEventProvider> connectedInputs_{0};
  Core::TValue<int, System::CMTEventProvider> connectedOutputs_{0};
  Core::TValue<int, System::CMTEventProvider> inputBuses_{0};
  Core::TValue<int, System::CMTEventProvider> outputBuses_{0};
  Core::TValue<double, System::CMTEventProvider> sampleRate_{0.0};
  Core::TValue<double, System::CMTEventProvider> maxBlockSize_{0.0};
  Core::TDynamicVector<int32_t> lastOutputCC_;
  Serialization::CIncrementalHistoryManager history_;
  IStaticSettings& config_;
  CAudioPluginDefaultSettings& defaultSettings_;
  DSP::CFilterPropertiesVariations variations_;
  CPackageInfo packageInfo_;
  Core::CCharString presetName_{"Default Settings"};
  Core::CCharString presetFilePath_;
  int32_t presetIndex_ = -1;
  mutable System::CCriticalSection inputsLock_;
  // Audio thread: ObjectInputChangeCount at the last scan of the flags.
  uint32_t scannedObjectChanges_ = ~uint32_t{0};
  mutable System::CCriticalSection processingLock_;
  bool processingLockInUse_ = false;
  mutable System::CCriticalSection outputsLock_;
  mutable System::CCriticalSection presetLock_;
  mutable System::CMTEventProvider programNameEvent_;
  CurveFactories inputCurves_;
  StringFactories inputStrings_;
  SurfaceFactories inputSurfaces_;
  CustomPropertyFactories inputCustomProperties_;
  std::unique_ptr<PrivateOutputParams> privateOutputs_;
  // The presets; guarded by the preset lock, except the factory list and
  // tree, which never change after construction.
  std::unique_ptr<PresetList> factoryPresets_;
  Containers::Folder<int> factoryFolder_{"Factory Presets"};
  CXMLPresetFiles userPresets_;
  Containers::Folder<int> userFolder_{"User Presets"};
  std::vector<int32_t> userSectionStarts_;
  IPreset* defaultPreset_ = nullptr;
  // The program change state: written by the thread that delivers MIDI,
  // applied on the message loop or the main thread. The pending flags hand
  // a request over exactly once.
  std::atomic<int32_t> bank_{0};
  std::atomic<int32_t> bankMSB_{-1};
  std::atomic<int32_t> bankLSB_{-1};
  std::atomic<int32_t> program_{-1};
  std::atomic<int32_t> programChangePending_{0};
  std::atomic<int32_t> bankSelectPending_{0};
  OutputCurveFactories outputCurves_;
  OutputStringFactories outputStrings_;
  OutputSurfaceFactories outputSurfaces_;
  OutputCustomPropertyFactories outputCustomProperties_;
  Core::TCommand<CAudioPluginInternalsBase> inputDefaultsListener_;
  Core::TCommand<CAudioPluginInternalsBase> outputDefaultsListener_;
  Core::TCommand<CAudioPluginInternalsBase> refreshRateListener_;
  Core::ICommand* changeCommand_ = nullptr;
  DSP::COutputDataSync ownOutputDataSync_;
  // NaN while no new rate waits for the next audio section.
  std::atomic<double> pendingRefreshRate_;
  CPluginOptions options_;
  System::CMessageLoop messageLoop_;
  Core::TCommand<CAudioPluginInternalsBase> releaseTimer_;
  Core::TCommand<CAudioPluginInternalsBase> idleTimer_;
  Core::TCommand<CAudioPluginInternalsBase> programChangeTimer_;
  bool releaseTimerAdded_ = false;
  bool idleTimerAdded_ = false;
  bool programChangeTimerAdded_ = false;
  Core::TCommand<CAudioPluginInternalsBase> mainThreadService_;
  // The audio section: blocks, set-up, suspension and idle updates exclude
  // each other. Its flags are read by the idle timer while the audio thread
  // sets them.
  System::CLockableBool audioSection_{false};
  // Keeps the bypass manager's set-up and its growth on the message loop
  // apart; the audio thread never takes it.
  System::CCriticalSection growthLock_;
  std::atomic<bool> audioActivity_{false};
  std::atomic<bool> processingActive_{true};
  std::atomic<bool> fullRefreshDone_{false};
  std::atomic<bool> outputPublicationPending_{false};
  Params* inputParams_ = nullptr;
  Params* outputParams_ = nullptr;
  const std::atomic<uint32_t>* inputParamChanges_ = nullptr;
  // The change count at the last comparison, valid until the pending values
  // are set up again.
  uint32_t comparedInputChanges_ = 0;
  bool inputComparisonValid_ = false;
  // Set on the main thread while the idle timer already runs.
  std::atomic<Core::ICommand*> updateCommand_{nullptr};
  int idleTicks_ = 0;
  std::atomic<bool> editorOpen_{false};
  // The resume count read by the last idle run that refreshed, on the loop
  // thread.
  uint32_t refreshedAtResume_ = 0;
  bool refreshedOnce_ = false;
  // Set while the idle timer is paused, with the resume count it paused at.
  std::atomic<bool> quiet_{false};
  std::atomic<uint32_t> quietAtResume_{0};
  std::atomic<bool> shutDown_{false};
  std::atomic<bool> loadingState_{false};
  std::atomic<bool> processingSetUp_{false};
};

}  // namespace Vexlo::Audio::Plugin
