/*
 * Assembles a plug-in instance around a filter and an optional GUI, connects them and takes them
 * apart again. The constructor sets up the parameter list, settings, presets and timers; Connect
 * then fills one table of pointers that the model and the GUI share. While the instance runs,
 * timers and a main-thread command free replaced input values and apply program changes, with the
 * options deciding which of them does what. Shutdown undoes this in a fixed order: timers,
 * listeners, GUI and model connections, the filter, then the values left in the factories. The
 * input collections share one lock, the output collections another.
 */
#include "Vexlo/Audio/Plugin/AudioPluginInternalsBase.h"

#include <cmath>
#include <limits>

#include "Vexlo/Audio/DSP/FilterHousekeeping.h"
#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/Audio/DSP/LegacyPreset.h"
#include "Vexlo/Audio/DSP/ProcessInfo.h"
#include "Vexlo/Audio/Plugin/AudioPluginValueViews.h"
#include "Vexlo/Audio/Plugin/DefaultIOChannelCounts.h"
#include "Vexlo/Audio/Plugin/PluginGUI.h"
#include "Vexlo/Audio/Plugin/PluginServices.h"
#include "Vexlo/Core/AutoLock.h"
#include "Vexlo/DataModel/Objects/EnumToText.h"
#include "Vexlo/DataModel/Objects/IDynamicPropertyValue.h"

namespace Vexlo::Audio::Plugin {

namespace {

using DataModel::Objects::CParamInfo;

// NaN marks "nothing pending" because no usable rate equals it. It compares unequal even to
// itself, so it has to be tested with std::isnan, not ==.
constexpr double kNoPendingRate = std::numeric_limits<double>::quiet_NaN();

CParamInfo MakeBypassInfo() {
  return CParamInfo(0, "Bypass", "", "", new DataModel::Objects::CEnumToText("Off;On", 0), 0.0,
                    1.0, 0.0);
}

// The fallback for GetProductInfo when there is neither an override nor a filter. A function-level
// static is built once, on first use, so the reference returned stays valid after an instance has
// shut down.
const DSP::IConstFilterProductInfo& EmptyProductInfo() {
  static const DSP::CFilterProductInfo empty(nullptr, nullptr, nullptr, nullptr, nullptr,
                                             DSP::kFilterCategoryFramework);
  return empty;
}

template <class Factories>
void RemoveListener(Factories& factories, Core::ICommand* command) {
  for (int i = 0; i < factories.GetCount(); ++i)
    factories.GetFactory(i).GetValueChangedEvent().RemoveListenerAll(command);
}

template <class Factories>
void AddListener(Factories& factories, Core::ICommand* command) {
  for (int i = 0; i < factories.GetCount(); ++i)
    factories.GetFactory(i).GetValueChangedEvent().AddListener(command);
}

template <class Factories>
void ResetFactoriesToDefaults(Factories& factories) {
  for (int i = 0; i < factories.GetCount(); ++i) {
    auto& factory = factories.GetFactory(i);
    factory.SetValue(factory.GetInfo().GetDefaultValue());
  }
}

template <class Factories>
void Purge(Factories& factories) {
  for (int i = 0; i < factories.GetCount(); ++i) factories.GetFactory(i).Purge();
}

// Binding comes first so that the purge runs on the thread the factory now belongs to. In the
// other order, a factory bound to another thread would free nothing here.
template <class Factories>
void BindAndPurge(Factories& factories) {
  for (int i = 0; i < factories.GetCount(); ++i) {
    factories.GetFactory(i).BindPurgeThread();
    factories.GetFactory(i).Purge();
  }
}

}  // namespace

CAudioPluginInternalsBase::PrivateOutputParams::PrivateOutputParams(int count) {
  // A negative count must not reach the cast: -1 would turn into a huge size_t and reserve would
  // throw. With the clamp it reserves 0, the loop does not run and the list stays empty.
  items_.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i)
    items_.push_back(std::make_unique<DataModel::Objects::CMTCaptureParam>());
}

// Takes ownership of the filter and the GUI: Shutdown deletes the first, the destructor the
// second. The filter must not be null, since the member initialisers already read its
// descriptions; the GUI may be. Bypass takes index 0 of the parameter list, so a filter with three
// parameters gives the MIDI controller four inputs.
CAudioPluginInternalsBase::CAudioPluginInternalsBase(const CPluginDescription& description,
                                                     IStaticSettings& config)
    : filter_(description.filter),
      gui_(description.gui),
      bypassInfos_(),
      parameterList_(&bypassInfos_, &filter_->GetInputParamInfos()),
      outputParamInfos_(&filter_->GetOutputParamInfos()),
      model_(CreateAudioPluginModel()),
      midiController_(filter_->GetInputParamInfos().GetCount() + 1,
                      filter_->GetOutputParamInfos().GetCount()),
      lastOutputCC_(filter_->GetOutputParamInfos().GetCount()),
      history_(this),
      config_(config),
      defaultSettings_(config.GetDefaultSettings()),
      inputCurves_(filter_->GetInputCurveInfos(), &inputsLock_),
      inputStrings_(filter_->GetInputStringInfos(), &inputsLock_),
      inputSurfaces_(filter_->GetInputSurfaceInfos(), &inputsLock_),
      inputCustomProperties_(filter_->GetInputCustomPropertyInfos(), &inputsLock_),
      privateOutputs_(std::make_unique<PrivateOutputParams>(
          filter_->GetPrivateOutputParamInfos().GetCount())),
      outputCurves_(filter_->GetOutputCurveInfos(),
                    TValueVectorView(filter_->GetOutputCurveValues()), &outputsLock_),
      outputStrings_(filter_->GetOutputStringInfos(),
                     TValueVectorView(filter_->GetOutputStringValues()), &outputsLock_),
      outputSurfaces_(filter_->GetOutputSurfaceInfos(),
                      TValueVectorView(filter_->GetOutputSurfaceValues()), &outputsLock_),
      outputCustomProperties_(filter_->GetOutputCustomPropertyInfos(),
                              TValueVectorView(filter_->GetOutputCustomPropertyValues()),
                              &outputsLock_),
      inputDefaultsListener_(this, &CAudioPluginInternalsBase::OnInputCCDefaultsChanged),
      outputDefaultsListener_(this, &CAudioPluginInternalsBase::OnOutputCCDefaultsChanged),
      refreshRateListener_(this, &CAudioPluginInternalsBase::OnRefreshRateChanged),
      pendingRefreshRate_(kNoPendingRate),
      options_(description.options),
      releaseTimer_(this, &CAudioPluginInternalsBase::OnReleaseTimer),
      idleTimer_(this, &CAudioPluginInternalsBase::OnIdleTimer),
      programChangeTimer_(this, &CAudioPluginInternalsBase::OnProgramChangeTimer),
      mainThreadService_(this, &CAudioPluginInternalsBase::OnMainThreadService) {
  // The parameter list already holds the address of this collection, which was empty until now.
  // Its single entry has to be filled in before the list is passed to config_.Initialize below.
  bypassInfos_.GetVector().SetSize(1);
  bypassInfos_.GetVector()[0].SetFrom(MakeBypassInfo());
  for (int i = 0; i < lastOutputCC_.GetSize(); ++i) lastOutputCC_[i] = -1;

  if (description.packageInfo != nullptr) {
    // The connections point at the member copy and not at the caller's structure, so the pointer
    // does not depend on how long the description lives.
    packageInfo_.CopyFrom(*description.packageInfo);
    connections_.packageInfo = &packageInfo_;
  }
  BuildPrivateOutputs();
  ListenToDefaultSettings();
  if (description.productInfo != nullptr) {
    productInfoOverride_ = std::make_unique<DSP::CFilterProductInfo>();
    productInfoOverride_->CopyFrom(*description.productInfo);
  }

  variations_.Initialize(*filter_, 2);
  variations_.ResetFromFilter(*filter_, 2);
  inputComparisonValid_ = false;
  history_.SetMaxStates(options_.historySize);
  history_.SetIncremental(true);

  // The description's rate goes in as the default before the rate is read back below, so that it
  // can already count for the two data syncs set up here.
  defaultSettings_.SetDefaultOutputRefreshRate(description.outputRefreshRate);
  config_.Initialize(parameterList_, *outputParamInfos_);
  defaultSettings_.GetInputCCSettings(midiController_.GetInputSettings());
  defaultSettings_.GetOutputCCSettings(midiController_.GetOutputSettings());
  const double rate = defaultSettings_.GetOutputRefreshRate();
  ownOutputDataSync_.SetRefreshRate(rate);
  // A filter may have no data sync of its own and return null; ownOutputDataSync_ gets the rate in
  // either case.
  if (DSP::IOutputDataSync* own = filter_->GetOutputDataSync()) own->SetRefreshRate(rate);

  BuildFactoryPresets();
  RefreshUserPresets();
  processingLockInUse_ = filter_->GetInternalState() != nullptr;
  StartTimers();
  connectedInputs_.SetValue(filter_->GetProcessInfo().GetInputs().GetCount());
  connectedOutputs_.SetValue(filter_->GetProcessInfo().GetOutputs().GetCount());
}

CAudioPluginInternalsBase::~CAudioPluginInternalsBase() {
  // Shutdown still calls into the GUI to clear its connections, so the GUI may be deleted only
  // afterwards. If Shutdown has run before, this call returns at once and only the GUI and the
  // settings listeners are left to handle.
  Shutdown();
  delete gui_;
  gui_ = nullptr;
  defaultSettings_.GetInputCCSettingsChangedEvent().RemoveListenerAll(&inputDefaultsListener_);
  defaultSettings_.GetOutputCCSettingsChangedEvent().RemoveListenerAll(&outputDefaultsListener_);
  defaultSettings_.GetOutputRefreshRateChangedEvent().RemoveListenerAll(&refreshRateListener_);
}

// Relies on privateOutputs_ having been sized from this same list of descriptions, so that each
// index is valid in both. Every output starts at the default from its description.
void CAudioPluginInternalsBase::BuildPrivateOutputs() {
  const ParamInfos& infos = filter_->GetPrivateOutputParamInfos();
  for (int i = 0; i < privateOutputs_->GetCount(); ++i) {
    DataModel::Objects::CMTCaptureParam& param = privateOutputs_->At(i);
    param.GetInfo().SetFrom(infos.GetItem(i));
    param.SetValue(infos.GetItem(i).GetDefaultValue());
  }
}

void CAudioPluginInternalsBase::ListenToDefaultSettings() {
  defaultSettings_.GetInputCCSettingsChangedEvent().AddListener(inputDefaultsListener_);
  defaultSettings_.GetOutputCCSettingsChangedEvent().AddListener(outputDefaultsListener_);
  defaultSettings_.GetOutputRefreshRateChangedEvent().AddListener(refreshRateListener_);
}

// Adds just the timers this instance needs. The release timer is for inputs whose values are
// replaced as whole objects, and the program change timer is left out when OnMainThreadService
// does that work. The flags record what was added, so that Shutdown removes exactly those.
void CAudioPluginInternalsBase::StartTimers() {
  messageLoop_.Start();
  if (HasObjectInputs()) {
    // Hosted plug-ins must be destroyed on the thread that made them.
    if (options_.releaseCustomPropertiesOnGUIThread) BindAndPurge(inputCustomProperties_);
    messageLoop_.AddTimer(kReleaseTimerPeriod, &releaseTimer_);
    releaseTimerAdded_ = true;
  }
  messageLoop_.AddTimer(kIdleTimerPeriod, &idleTimer_);
  idleTimerAdded_ = true;
  if (!options_.programChangesOnGUIThread) {
    messageLoop_.AddTimer(kProgramChangeTimerPeriod, &programChangeTimer_);
    programChangeTimerAdded_ = true;
  }
}

bool CAudioPluginInternalsBase::HasObjectInputs() const {
  return inputStrings_.GetCount() > 0 || inputCurves_.GetCount() > 0 ||
         inputSurfaces_.GetCount() > 0 || inputCustomProperties_.GetCount() > 0;
}

bool CAudioPluginInternalsBase::HasObjectOutputs() const {
  return outputStrings_.GetCount() > 0 || outputCurves_.GetCount() > 0 ||
         outputSurfaces_.GetCount() > 0 || outputCustomProperties_.GetCount() > 0;
}

// An override from the description wins over the filter's own information. Shutdown sets filter_
// to null, so without an override a later call gets the empty information instead of reading a
// deleted filter.
const DSP::IConstFilterProductInfo& CAudioPluginInternalsBase::GetProductInfo() const {
  if (productInfoOverride_) return *productInfoOverride_;
  if (filter_ != nullptr) return filter_->GetProductInfo();
  return EmptyProductInfo();
}

// Fills the whole table before the model and the GUI receive its address, so neither sees it half
// set. The table holds pointers to members of this object, which is why Shutdown disconnects both
// before it takes anything down.
void CAudioPluginInternalsBase::Connect(Params* inputParams, Params* outputParams,
                                        Core::ICommand* changeCommand,
                                        Core::ICommand* updateCommand) {
  inputParams_ = inputParams;
  outputParams_ = outputParams;
  CGUIConnections& c = connections_;
  c.productInfo = &GetProductInfo();
  c.processInfo = filter_ != nullptr ? &filter_->GetProcessInfo() : nullptr;
  c.connectedInputsCount = &connectedInputs_;
  c.connectedOutputsCount = &connectedOutputs_;
  c.inputBussesCount = &inputBuses_;
  c.outputBussesCount = &outputBuses_;
  c.inputParams = inputParams;
  c.inputStrings = &inputStrings_;
  c.inputCurves = &inputCurves_;
  c.inputSurfaces = &inputSurfaces_;
  c.inputCustomProperties = &inputCustomProperties_;
  c.outputParams = outputParams;
  c.privateOutputParams = privateOutputs_.get();
  c.outputStrings = &outputStrings_;
  c.outputCurves = &outputCurves_;
  c.outputSurfaces = &outputSurfaces_;
  c.outputCustomProperties = &outputCustomProperties_;
  c.pluginModel = model_.get();
  c.pluginState = this;
  c.historyManager = &history_;
  c.midiController = &midiController_;
  c.defaultSettings = &defaultSettings_;
  c.midiInputUsesDefaults = &midiInputDefault_;
  c.midiOutputUsesDefaults = &midiOutputDefault_;
  c.presetsManager = this;
  c.dataPath = &config_.GetFilePaths();
  c.sampleRate = &sampleRate_;
  c.maxBlockSize = &maxBlockSize_;
  c.options = options_;
  const bool mainThreadWork =
      options_.releaseCustomPropertiesOnGUIThread || options_.programChangesOnGUIThread;
  // Set as soon as either kind of work belongs to the GUI thread. If only the release of custom
  // properties does, OnMainThreadService purges them but leaves program changes to their timer.
  c.guiIdleCommand = mainThreadWork ? &mainThreadService_ : nullptr;

  model_->Connect(&connections_);
  if (gui_ != nullptr) gui_->SetConnections(&connections_);

  // Kept so that DisconnectInputs can remove the same command from the same four collections.
  // Without a command there is nothing to listen with, and the factories are left alone.
  changeCommand_ = changeCommand;
  if (changeCommand_ != nullptr) {
    AddListener(inputStrings_, changeCommand_);
    AddListener(inputCurves_, changeCommand_);
    AddListener(inputSurfaces_, changeCommand_);
    AddListener(inputCustomProperties_, changeCommand_);
  }
  // Stored atomically and last, so that another thread which picks up the command finds the
  // connections already filled in.
  updateCommand_.store(updateCommand);
}

// Needs the model and the filter alive: the services dropped here lead to the model's objects, and
// the output values are read from the filter. Shutdown therefore calls it before it touches
// either.
void CAudioPluginInternalsBase::DisconnectInputs() {
  if (changeCommand_ != nullptr) {
    RemoveListener(inputStrings_, changeCommand_);
    RemoveListener(inputCurves_, changeCommand_);
    RemoveListener(inputSurfaces_, changeCommand_);
    RemoveListener(inputCustomProperties_, changeCommand_);
  }
  // The values are held read-only; dropping their services is the one change
  // the internals make to them. Replaced values not freed yet are included:
  // they are freed after the model goes, and the proxies of the model's
  // objects that they hold must not outlive it.
  const auto dropServices = [](const DataModel::Objects::IDynamicPropertyValue& held) {
    auto& value = const_cast<DataModel::Objects::IDynamicPropertyValue&>(held);
    if (auto* preferences = FindService<IPreferencesConnect>(value)) preferences->Disconnect();
    if (auto* metadata = FindService<IMetadataConnect>(value)) metadata->Disconnect();
  };
  for (int i = 0; i < inputCustomProperties_.GetCount(); ++i) {
    auto& factory = inputCustomProperties_.GetFactory(i);
    {
      // The lock keeps another thread from replacing the current item while its services are
      // dropped. It is released before the retired items are walked.
      Core::CAutoLock lock(inputsLock_);
      if (auto* item = factory.GetCurrentItem()) dropServices(item->Get());
    }
    factory.ForEachRetiredItem([&](auto& item) { dropServices(item.Get()); });
  }
  if (filter_ == nullptr) return;
  const auto& outputs = filter_->GetOutputCustomPropertyValues();
  for (int i = 0; i < outputs.GetCount(); ++i) {
    auto& value = const_cast<DataModel::Objects::IDynamicPropertyValue&>(outputs.GetValue(i));
    if (auto* preferences = FindService<IPreferencesConnect>(value)) preferences->Disconnect();
  }
}

// The steps depend on each other, so keep their order. The flag is set at the very end, and a
// later call, such as the one from the destructor, then returns at once.
void CAudioPluginInternalsBase::Shutdown() {
  if (shutDown_.load()) return;
  // Timers go first because their callbacks work on the factories, variations and program state
  // that the following steps take down.
  if (releaseTimerAdded_) messageLoop_.RemoveTimer(&releaseTimer_, false);
  if (idleTimerAdded_) messageLoop_.RemoveTimer(&idleTimer_, false);
  if (programChangeTimerAdded_) messageLoop_.RemoveTimer(&programChangeTimer_, false);
  releaseTimerAdded_ = idleTimerAdded_ = programChangeTimerAdded_ = false;
  messageLoop_.Stop();

  DisconnectInputs();
  updateCommand_.store(nullptr);
  if (gui_ != nullptr) gui_->SetConnections(nullptr);
  // The models' proxies tick on the process-wide loop, which goes on
  // running: they leave the instance's objects before those go.
  model_->Connect(nullptr);

  delete filter_;
  // GetProductInfo, GetChannelCounts and DisconnectInputs test for this null and then do without
  // the filter.
  filter_ = nullptr;
  variations_.GetEndValues().ClearDirtyFlags();
  // Nothing but the factories holds the retired values now: free them here,
  // on the shutting-down thread, custom properties included.
  variations_.ReleaseValues();
  Purge(inputStrings_);
  Purge(inputCurves_);
  Purge(inputSurfaces_);
  // Binds again because the collection may belong to the GUI thread until now, and a plain purge
  // from here would then free nothing.
  BindAndPurge(inputCustomProperties_);

  shutDown_.store(true);
}

// Host parameters are there only after Connect; before that, only the object inputs are reset.
// Parameters are set one by one, without a gesture around them.
void CAudioPluginInternalsBase::ResetToDefaultSettings() {
  if (inputParams_ != nullptr) {
    for (int i = 0; i < inputParams_->GetCount(); ++i) {
      Connections::CaptureParam& param = inputParams_->GetItem(i);
      param.SetValue(param.GetInfo().GetDefaultValue());
    }
  }
  ResetInputObjectsToDefaults();
}

void CAudioPluginInternalsBase::ResetInputObjectsToDefaults() {
  ResetFactoriesToDefaults(inputStrings_);
  ResetFactoriesToDefaults(inputCurves_);
  ResetFactoriesToDefaults(inputSurfaces_);
  ResetFactoriesToDefaults(inputCustomProperties_);
}

// With false, the custom properties are left for OnMainThreadService, which frees them on the
// thread that calls it.
void CAudioPluginInternalsBase::ReleaseRetiredValues(bool customProperties) {
  Purge(inputStrings_);
  Purge(inputCurves_);
  Purge(inputSurfaces_);
  if (customProperties) Purge(inputCustomProperties_);
}

void CAudioPluginInternalsBase::OnReleaseTimer() {
  // Read before the work, not after it. A resume that arrives during the purge then makes this
  // number out of date, so it cannot be mistaken for one already dealt with.
  const uint32_t seen = messageLoop_.ResumeCount();
  // A bound factory frees only on its own thread, whoever calls. What the
  // block values let go of may hold custom-property values too, so it goes
  // where those go.
  const bool here = !options_.releaseCustomPropertiesOnGUIThread;
  ReleaseRetiredValues(here);
  if (here) variations_.ReleaseRetiredValues();
  // Values retire only in hand-overs, which a quiet instance makes none of.
  PauseTimerWhenQuiet(&releaseTimer_, seen);
}

void CAudioPluginInternalsBase::OnProgramChangeTimer() {
  const uint32_t seen = messageLoop_.ResumeCount();
  ApplyPendingProgramChange();
  // Program changes are asked for by blocks and host calls, which resume.
  PauseTimerWhenQuiet(&programChangeTimer_, seen);
}

// Pauses a timer only if nothing has resumed the loop since the instance went quiet. With
// quietAtResume_ at 7, a callback that read 7 asks for the pause; one that read 8 was preceded by
// a resume and keeps its timer. The count is passed on with the request, so that the loop knows
// which state it refers to.
void CAudioPluginInternalsBase::PauseTimerWhenQuiet(Core::ICommand* timer, uint32_t resumeCount) {
  // Quiet since the idle timer paused at this count: a resume after it
  // keeps the timer running.
  if (quiet_.load() && quietAtResume_.load() == resumeCount)
    messageLoop_.PauseTimer(timer, resumeCount);
}

// Reached through guiIdleCommand, so the thread that runs that command does the work. The cast
// gives null for a filter without housekeeping, and also for a null filter_, so both cases skip
// the housekeeping calls.
void CAudioPluginInternalsBase::OnMainThreadService() {
  auto* housekeeping = dynamic_cast<DSP::IFilterHousekeeping*>(filter_);
  if (options_.releaseCustomPropertiesOnGUIThread) {
    // Binds on every call, so the factories belong to whichever thread runs the service, even if
    // the constructor bound them to another one.
    BindAndPurge(inputCustomProperties_);
    variations_.ReleaseRetiredValues();
    // What the blocks let go of: the last references of replaced hosted
    // plug-ins, closed here.
    if (housekeeping != nullptr) housekeeping->ReleaseRetired();
  }
  if (housekeeping != nullptr) housekeeping->DoMainThreadWork();
  // The counterpart of the program change timer, which StartTimers adds only when this option is
  // off.
  if (options_.programChangesOnGUIThread) ApplyPendingProgramChange();
}

void CAudioPluginInternalsBase::OnInputCCDefaultsChanged() {
  // An instance with its own controller mapping keeps it; changed defaults are copied in only
  // while it follows them.
  if (midiInputDefault_.GetValue())
    defaultSettings_.GetInputCCSettings(midiController_.GetInputSettings());
}

void CAudioPluginInternalsBase::OnOutputCCDefaultsChanged() {
  if (midiOutputDefault_.GetValue())
    defaultSettings_.GetOutputCCSettings(midiController_.GetOutputSettings());
}

// Only notes the new rate and wakes the timers; ApplyPendingRefreshRate hands it to the data sync
// later. Two changes before that, say 30 and then 60, leave just the 60.
void CAudioPluginInternalsBase::OnRefreshRateChanged() {
  pendingRefreshRate_.store(defaultSettings_.GetOutputRefreshRate());
  // Any instance's settings change the rate of all of them.
  messageLoop_.ResumeTimers();
}

void CAudioPluginInternalsBase::ApplyPendingRefreshRate() {
  // Taking the value and clearing it is one atomic step. A rate stored just afterwards stays
  // pending for the next call, where a separate load and store could wipe it out unseen.
  const double rate = pendingRefreshRate_.exchange(kNoPendingRate);
  if (std::isnan(rate)) return;
  GetOutputDataSync().SetRefreshRate(rate);
}

// Returns a copy that is made while the lock is still held, as SetCurrentPreset may replace the
// string from another thread. A reference would be read without that protection.
Core::CCharString CAudioPluginInternalsBase::CurrentPresetName() const {
  Core::CAutoLock lock(presetLock_);
  return presetName_;
}

Core::CCharString CAudioPluginInternalsBase::CurrentPresetFilePath() const {
  Core::CAutoLock lock(presetLock_);
  return presetFilePath_;
}

int32_t CAudioPluginInternalsBase::CurrentPresetIndex() const {
  Core::CAutoLock lock(presetLock_);
  return presetIndex_;
}

// Name and path change under one lock, so no reader can catch either of them half written.
void CAudioPluginInternalsBase::SetCurrentPreset(const char* name, const char* filePath) {
  {
    Core::CAutoLock lock(presetLock_);
    presetName_ = name;
    presetFilePath_ = filePath;
  }
  // Notified after the lock is released, because a listener is likely to ask for
  // CurrentPresetName, which takes the same lock.
  programNameEvent_.Notify();
}

DSP::CAudioInitSettings CAudioPluginInternalsBase::MakeAudioInitSettings() const {
  DSP::CAudioInitSettings settings;
  settings.sampleRate = sampleRate_.GetValue();
  // The block size is held as a floating-point number. Rounding turns 511.9999 into 512, where a
  // plain cast would cut it to 511 and announce blocks that are too small.
  settings.maxBlockSize = static_cast<int32_t>(std::lround(maxBlockSize_.GetValue()));
  settings.inputs = connectedInputs_.GetValue();
  settings.outputs = connectedOutputs_.GetValue();
  settings.inputBuses = inputBuses_.GetValue();
  settings.outputBuses = outputBuses_.GetValue();
  return settings;
}

// MIDI controller values run from 0 to 127, so -1 equals none of them and stands for "nothing sent
// yet". The constructor starts from the same state.
void CAudioPluginInternalsBase::ResetLastOutputCCValues() {
  for (int i = 0; i < lastOutputCC_.GetSize(); ++i) lastOutputCC_[i] = -1;
}

// With a filter, the counts are worked out from its process information. Without one, as after
// Shutdown, both start at 0 and the default rule fills them in, so the outputs are set on either
// path.
void CAudioPluginInternalsBase::GetChannelCounts(int& inputs, int& outputs) const {
  if (filter_ == nullptr) {
    inputs = outputs = 0;
    ApplyDefaultIOChannelCounts(inputs, outputs);
    return;
  }
  GetDefaultIOChannelCounts(filter_->GetProcessInfo(), inputs, outputs);
}

}  // namespace Vexlo::Audio::Plugin
