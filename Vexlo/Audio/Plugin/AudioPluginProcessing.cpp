// Processing set-up and the per-block protocol of the plug-in internals.
//
// The wrapper's block, on the audio thread:
//   BeginAudioProcessing; the bypass state from host parameter 0;
//   variations = BeginParameterVariations(n); LockProcessing; the bypass
//   manager runs the DSP object; UnlockProcessing; AdvanceOutputDataSync(n);
//   variations->Apply() when there were any; when GetOutputDataSync() says a
//   refresh is due: acknowledge, UpdateOutputParams under the processing
//   lock, push the outputs to the host and PublishOrRetryOutputObjects(true),
//   else PublishOrRetryOutputObjects(false); EndAudioProcessing.
//
// When the host stops calling, the idle timer takes over after 1.5 s: every
// 50 ms it hands input changes to the DSP object and refreshes its outputs,
// until the next audio section. The listeners of private and object
// outputs hear of what blocks changed from that timer. Once such an update
// found the instance as it was (with the editor closed), the instance's
// timers pause until the wrapper's next host call resumes them.

#include <algorithm>
#include <cmath>

#include "Vexlo/Audio/DSP/FilterHousekeeping.h"
#include "Vexlo/Audio/DSP/IOConfiguration.h"
#include "Vexlo/Audio/DSP/ProcessInfo.h"
#include "Vexlo/Audio/Plugin/AudioPluginInternalsBase.h"
#include "Vexlo/Audio/Plugin/PluginServices.h"
#include "Vexlo/Core/AutoLock.h"
#include "Vexlo/DataModel/Objects/IDynamicPropertyValue.h"
#include "Vexlo/Runtime/TypeInfo.h"

namespace Vexlo::Audio::Plugin {

namespace {

using DataModel::Objects::IDynamicPropertyValue;

// Takes over the changed values of one kind of input factories as counted
// references; the caller holds the inputs lock.
template <class Factories, class Values>
bool TakeChangedValues(Factories& factories, Values& values,
                       Containers::IVector<Core::IDirty>& flags) {
  bool changed = false;
  const int count = std::min({factories.GetCount(), values.GetCount(), flags.GetCount()});
  for (int i = 0; i < count; ++i) {
    auto& factory = factories.GetFactory(i);
    if (!factory.IsChanged()) continue;
    values.SetSlot(i, factory.GetCurrentItem());
    flags.GetItem(i).SetDirty();
    factory.ResetChangedHeld();
    changed = true;
  }
  return changed;
}

// Points the output factories at the DSP object's values that it marked;
// the caller holds the outputs lock.
template <class Factories, class Values>
void ReferChangedOutputs(Factories& factories, const Values& values,
                         Containers::IVector<Core::IDirty>& dirty) {
  const int count = std::min({factories.GetCount(), values.GetCount(), dirty.GetCount()});
  for (int i = 0; i < count; ++i) {
    Core::IDirty& flag = dirty.GetItem(i);
    if (!flag.IsDirty()) continue;
    flag.ClearDirty();
    factories.GetFactory(i).SetValueReference(values.GetValue(i));
  }
}

// Outside the outputs lock, so that listeners that read the value can take
// it; on the message loop only. A value re-pointed after the flag was
// lowered raises it again for the next tick.
template <class Factories>
void NotifyUpdatedOutputs(Factories& factories) {
  for (int i = 0; i < factories.GetCount(); ++i) {
    auto& factory = factories.GetFactory(i);
    if (!factory.IsChanged()) continue;
    factory.ResetChanged();
    factory.NotifyValueChanged();
  }
}

void MarkEverything(DSP::CFilterProperties& properties) {
  for (int32_t kind = 0; kind < DSP::kInputKindCount; ++kind) {
    auto& flags = properties.GetDirtyFlags(kind);
    for (int i = 0; i < flags.GetCount(); ++i) flags.GetItem(i).SetDirty();
  }
}

}  // namespace

void CAudioPluginInternalsBase::LockProcessing() {
  if (processingLockInUse_) processingLock_.Lock();
}

void CAudioPluginInternalsBase::UnlockProcessing() {
  if (processingLockInUse_) processingLock_.Unlock();
}

void CAudioPluginInternalsBase::BeginAudioProcessing() {
  audioActivity_.store(true);
  audioSection_.Lock();
  processingActive_.store(true);
}

void CAudioPluginInternalsBase::EndAudioProcessing() {
  audioSection_.Unlock();
  audioActivity_.store(true);
  // What the section left for the timers (retired values, a grown delay, a
  // program change) is theirs again; lock-free, and a call to the kernel
  // only for the first section after the instance was quiet.
  messageLoop_.ResumeTimers();
}

void CAudioPluginInternalsBase::SetupProcessing(double sampleRate,
                                                const DSP::CProcessSetup& setup) {
  BeginAudioProcessing();
  sampleRate_.SetValue(sampleRate);
  maxBlockSize_.SetValue(setup.maxBlockSize > 0 ? static_cast<double>(setup.maxBlockSize) : 0.0);
  if (filter_ == nullptr) {
    EndAudioProcessing();
    return;
  }
  variations_.Initialize(*filter_, setup.variationSets);
  inputComparisonValid_ = false;
  ownOutputDataSync_.SetSampleRate(sampleRate);
  ApplyPendingRefreshRate();
  // The user's default preset when there is one.
  if (setup.resetToDefaults) ResetToDefaults();

  DSP::CProcessSetup filterSetup = setup;
  filterSetup.resetToDefaults = false;
  LockProcessing();
  filter_->Initialize(filterSetup, sampleRate);
  UnlockProcessing();
  const DSP::IIOConfiguration& configuration = filter_->GetCurrentIOConfiguration();
  connectedInputs_.SetValue(setup.inputCount == -1 ? configuration.GetInputs().GetCount()
                                                   : setup.inputCount);
  connectedOutputs_.SetValue(setup.outputCount == -1 ? configuration.GetOutputs().GetCount()
                                                     : setup.outputCount);
  inputBuses_.SetValue(DSP::GetInputBusesCount(configuration));
  outputBuses_.SetValue(DSP::GetOutputBusesCount(configuration));

  {
    Core::CAutoLock growth(growthLock_);
    bypassManager_.Initialize(*filter_, setup.maxBlockSize, sampleRate);
    bypassManager_.UpdateFadeStep(10.0);
  }
  fullRefreshDone_.store(false);
  InitCustomPropertyValues();

  HandOverInputChanges(true);
  PublishOutputObjects(true);
  // The defaults the first hand-over replaced go now, on the set-up thread.
  variations_.ReleaseRetiredValues();
  ResetLastOutputCCValues();
  processingSetUp_.store(true);
  EndAudioProcessing();
}

// A value that wants the audio configuration gets it on a clone, which then
// replaces it: values are never changed in place once handed over.
void CAudioPluginInternalsBase::InitCustomPropertyValues() {
  const DSP::CAudioInitSettings settings = MakeAudioInitSettings();
  for (int i = 0; i < inputCustomProperties_.GetCount(); ++i) {
    CustomPropertyFactories::Factory& factory = inputCustomProperties_.GetFactory(i);
    CustomPropertyFactories::Factory::Item* item = nullptr;
    {
      Core::CAutoLock lock(inputsLock_);
      item = factory.GetCurrentItem();
      if (item != nullptr) item->AddRef();
    }
    if (item == nullptr) continue;
    const IDynamicPropertyValue& current = item->Get();
    const bool wantsRate =
        current.GetMember(Runtime::TTypeInfo<ISampleRate>::kTypeId) != nullptr;
    const bool wantsInit =
        current.GetMember(Runtime::TTypeInfo<DSP::IAudioInit>::kTypeId) != nullptr;
    IDynamicPropertyValue* clone = wantsRate || wantsInit ? current.Clone() : nullptr;
    item->Release();
    if (clone == nullptr) continue;
    bool changed = false;
    if (auto* rate = FindService<ISampleRate>(*clone)) {
      if (rate->GetSampleRate() != settings.sampleRate) {
        rate->SetSampleRate(settings.sampleRate);
        changed = true;
      }
    }
    if (auto* init = FindService<DSP::IAudioInit>(*clone)) {
      init->Init(settings);
      changed = true;
    }
    if (changed) factory.AdoptValue(*clone);
    else delete clone;
  }
}

// Outside a block: the changed inputs go to the DSP object at once, become
// its current values, and the DSP object computes its output parameters.
void CAudioPluginInternalsBase::HandOverInputChanges(bool waitForInputs) {
  if (const DSP::IConstFilterProperties* inputs = CollectInputChanges(waitForInputs)) {
    fullRefreshDone_.store(true);
    LockProcessing();
    filter_->SetInputs(*inputs);
    UnlockProcessing();
  }
  variations_.Apply();
  LockProcessing();
  filter_->UpdateOutputParams();
  UnlockProcessing();
}

const DSP::IConstFilterProperties* CAudioPluginInternalsBase::HasInputChanges() {
  return CollectInputChanges(false);
}

const DSP::IConstFilterProperties* CAudioPluginInternalsBase::CollectInputChanges(
    bool waitForInputs) {
  if (filter_ == nullptr) return nullptr;
  DSP::CFilterProperties& pending = variations_.GetEndValues();
  bool changed = false;
  // Until every input has been handed over once, all of them must be.
  const bool full = !fullRefreshDone_.load();
  // Read before the values: a value stored after this comparison raises the
  // count past what it finds.
  const uint32_t changes =
      inputParamChanges_ != nullptr ? inputParamChanges_->load(std::memory_order_acquire) : 0;
  const bool compare = inputParamChanges_ == nullptr || !inputComparisonValid_ || full ||
                       changes != comparedInputChanges_;
  if (inputParams_ != nullptr && compare) {
    comparedInputChanges_ = changes;
    inputComparisonValid_ = inputParamChanges_ != nullptr;
    // Host parameter 0, "Bypass", is not a DSP input.
    auto& values = pending.GetParamsValues();
    auto& flags = pending.GetDirtyFlags(DSP::kInputParams);
    const int count =
        std::min({values.GetCount(), flags.GetCount(), inputParams_->GetCount() - 1});
    for (int i = 0; i < count; ++i) {
      const double value = inputParams_->GetItem(i + 1).GetValue();
      if (value == values.GetValue(i)) continue;
      values.SetValue(i, value);
      flags.GetItem(i).SetDirty();
      changed = true;
    }
  }
  if (HasObjectInputs()) changed = CollectObjectChanges(pending, waitForInputs || full) || changed;
  if (full) {
    MarkEverything(pending);
    return &pending;
  }
  return changed ? &pending : nullptr;
}

uint32_t CAudioPluginInternalsBase::ObjectInputChangeCount() const {
  return inputStrings_.GetChangeCount() + inputCurves_.GetChangeCount() + inputSurfaces_.GetChangeCount() +
         inputCustomProperties_.GetChangeCount();
}

bool CAudioPluginInternalsBase::CollectObjectChanges(DSP::CFilterProperties& pending,
                                                     bool waitForInputs) {
  // Blocks in which no flag was raised since the last scan skip it: a raise
  // the count does not show yet is found by the next block's.
  if (!waitForInputs && ObjectInputChangeCount() == scannedObjectChanges_) return false;
  // A writer holds the lock only to swap a pointer; the audio thread does
  // not wait for it and finds the changed flags still raised next time.
  if (waitForInputs) inputsLock_.Lock();
  else if (!inputsLock_.TryLock()) return false;
  // Writers raise flags and counts under the lock: the scan sees every
  // raise this count shows.
  scannedObjectChanges_ = ObjectInputChangeCount();
  bool changed = TakeChangedValues(inputStrings_, pending.GetStringValues(),
                                   pending.GetDirtyFlags(DSP::kInputStrings));
  changed = TakeChangedValues(inputCurves_, pending.GetCurveValues(),
                              pending.GetDirtyFlags(DSP::kInputCurves)) ||
            changed;
  changed = TakeChangedValues(inputSurfaces_, pending.GetSurfaceValues(),
                              pending.GetDirtyFlags(DSP::kInputSurfaces)) ||
            changed;
  changed = TakeChangedValues(inputCustomProperties_, pending.GetCustomPropertyValues(),
                              pending.GetDirtyFlags(DSP::kInputCustomProperties)) ||
            changed;
  inputsLock_.Unlock();
  return changed;
}

DSP::CFilterPropertiesVariations* CAudioPluginInternalsBase::BeginParameterVariations(
    int32_t sampleCount) {
  if (HasInputChanges() == nullptr) return nullptr;
  variations_.BeginBlock(sampleCount);
  return &variations_;
}

DSP::IOutputDataSync& CAudioPluginInternalsBase::GetOutputDataSync() {
  if (filter_ != nullptr) {
    if (DSP::IOutputDataSync* own = filter_->GetOutputDataSync()) return *own;
  }
  return ownOutputDataSync_;
}

void CAudioPluginInternalsBase::AdvanceOutputDataSync(int32_t sampleCount) {
  ApplyPendingRefreshRate();
  if (filter_ != nullptr && filter_->GetOutputDataSync() == nullptr)
    ownOutputDataSync_.AddSamples(sampleCount);
}

bool CAudioPluginInternalsBase::PublishOutputObjects(bool wait) {
  if (filter_ == nullptr) return true;
  const auto& privateValues = filter_->GetPrivateOutputParamValues();
  const int privateCount = std::min(privateOutputs_->GetCount(), privateValues.GetCount());
  // Their listeners hear of it from the idle timer: notifying takes each
  // output's lock, which the audio thread may not wait for.
  for (int i = 0; i < privateCount; ++i)
    privateOutputs_->At(i).SetValueDeferred(privateValues.GetValue(i));
  if (!HasObjectOutputs()) return true;

  if (wait) outputsLock_.Lock();
  else if (!outputsLock_.TryLock()) return false;
  LockProcessing();
  filter_->UpdateOutputObjects();
  UnlockProcessing();
  ReferChangedOutputs(outputStrings_, filter_->GetOutputStringValues(),
                      filter_->GetOutputStringsDirty());
  ReferChangedOutputs(outputCurves_, filter_->GetOutputCurveValues(),
                      filter_->GetOutputCurvesDirty());
  ReferChangedOutputs(outputSurfaces_, filter_->GetOutputSurfaceValues(),
                      filter_->GetOutputSurfacesDirty());
  ReferChangedOutputs(outputCustomProperties_, filter_->GetOutputCustomPropertyValues(),
                      filter_->GetOutputCustomPropertiesDirty());
  outputsLock_.Unlock();
  return true;
}

void CAudioPluginInternalsBase::Suspend() {
  BeginAudioProcessing();
  if (filter_ != nullptr) {
    LockProcessing();
    filter_->Uninitialize();
    UnlockProcessing();
  }
  EndAudioProcessing();
}

void CAudioPluginInternalsBase::NotifyPrivateOutputs() {
  for (int i = 0; i < privateOutputs_->GetCount(); ++i) privateOutputs_->At(i).NotifyIfChanged();
}

void CAudioPluginInternalsBase::NotifyOutputObjects() {
  if (!HasObjectOutputs()) return;
  NotifyUpdatedOutputs(outputStrings_);
  NotifyUpdatedOutputs(outputCurves_);
  NotifyUpdatedOutputs(outputSurfaces_);
  NotifyUpdatedOutputs(outputCustomProperties_);
}

void CAudioPluginInternalsBase::OnIdleTimer() {
  // Read before anything is looked at: a resume after this keeps the timer
  // running (see ResumeTimers).
  const uint32_t seen = messageLoop_.ResumeCount();
  quiet_.store(false);
  NotifyPrivateOutputs();
  NotifyOutputObjects();
  {
    // A latency that grew while blocks run gets its bypass delay here,
    // off the audio thread.
    Core::CAutoLock growth(growthLock_);
    if (filter_ != nullptr) bypassManager_.PrepareGrowth();
    // The filter's own share of that work (a grid's alignment delays, the
    // hosted plug-ins its blocks let go of).
    if (auto* housekeeping = dynamic_cast<DSP::IFilterHousekeeping*>(filter_)) {
      housekeeping->DoHousekeeping();
      // Else on the main thread (OnMainThreadService).
      if (!options_.releaseCustomPropertiesOnGUIThread) housekeeping->ReleaseRetired();
    }
  }
  if (updateCommand_.load() == nullptr || loadingState_.load()) return;
  if (!processingSetUp_.load()) {
    // Nothing is handed over before a set-up, and the set-up hands over
    // everything.
    PauseIdleTimer(seen);
    return;
  }
  if (audioActivity_.exchange(false)) {
    idleTicks_ = 0;
  } else if (processingActive_.load()) {
    if (++idleTicks_ * kIdleTimerPeriod >= kIdleAfterMs && audioSection_.TryLock()) {
      idleTicks_ = 0;
      processingActive_.store(false);
      audioSection_.Unlock();
    }
  } else {
    idleTicks_ = 0;
  }
  if (processingActive_.load()) return;
  if (!audioSection_.TryLock()) return;
  bool idle = false;
  if (!processingActive_.load()) {
    idle = true;
    ApplyPendingRefreshRate();
    if (filter_ != nullptr && filter_->GetOutputDataSync() == nullptr)
      ownOutputDataSync_.AddSamples(static_cast<int32_t>(sampleRate_.GetValue() * 0.05));
    if (IdleUpdate()) {
      refreshedAtResume_ = seen;
      refreshedOnce_ = true;
    }
  }
  audioSection_.Unlock();
  // Outside the section: a block may start while listeners run.
  if (idle) NotifyOutputObjects();
  // Whatever changed before the last resume has been handed over by a
  // refresh since.
  if (idle && refreshedOnce_ && refreshedAtResume_ == seen) PauseIdleTimer(seen);
}

void CAudioPluginInternalsBase::PauseIdleTimer(uint32_t seen) {
  if (editorOpen_.load() || outputPublicationPending_.load() ||
      !std::isnan(pendingRefreshRate_.load()))
    return;
  if (!messageLoop_.PauseTimer(&idleTimer_, seen)) return;
  quietAtResume_.store(seen);
  quiet_.store(true);
}

bool CAudioPluginInternalsBase::IdleUpdate() {
  if (filter_ == nullptr) return false;
  DSP::IOutputDataSync& sync = GetOutputDataSync();
  if (sync.IsRefreshDue()) {
    sync.AcknowledgeRefresh();
    HandOverInputChanges(false);
    if (Core::ICommand* update = updateCommand_.load()) update->Execute();
    PublishOrRetryOutputObjects(true);
    return true;
  }
  PublishOrRetryOutputObjects(false);
  return false;
}

void CAudioPluginInternalsBase::PublishOrRetryOutputObjects(bool refreshed) {
  const bool pending = refreshed ? !PublishOutputObjects(false) : outputPublicationPending_.load();
  if (pending) outputPublicationPending_.store(!PublishOutputObjects(false));
}

}  // namespace Vexlo::Audio::Plugin
