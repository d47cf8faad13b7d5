#include "VexloExt/VSTPlugin/VSTPlug.h"

#include <algorithm>
#include <cstring>

#include "Vexlo/Audio/DSP/BypassManager.h"
#include "Vexlo/Audio/DSP/IFilter.h"
#include "Vexlo/Audio/DSP/ProcessInfo.h"
#include "Vexlo/Audio/DSP/ProcessSetup.h"
#include "Vexlo/Audio/Plugin/CustomPluginGUI.h"
#include "VexloExt/VSTPlugin/VSTHostQueries.h"
#include "VexloExt/VSTPlugin/VSTPlugEditor.h"
#include "VexloExt/VSTPlugin/VSTText.h"

namespace VexloExt::VSTPlugin {

namespace {

int32_t HostParamCount(const CPluginDescription& description) {
  const Vexlo::Audio::DSP::IFilter& filter = *description.filter;
  return 1 + filter.GetInputParamInfos().GetCount() + filter.GetOutputParamInfos().GetCount();
}

}  // namespace

CVSTPlug::CVSTPlug(VST2::HostCallbackFunction host, const CPluginDescription& description)
    : CVSTEffectBase(host, 1, HostParamCount(description)),
      internals_(description),
      processingChanged_(this, &CVSTPlug::OnProcessingChanged),
      timer_(this, &CVSTPlug::OnTimer),
      creatingThread_(std::this_thread::get_id()) {
  Vexlo::Audio::Plugin::CMIDIController& midi = internals_.GetMIDIController();
  inputAdapters_ = std::make_unique<CVSTParamsAdapter>(
      *this, 0, internals_.GetInputParamInfos(), midi.GetInputSettings());
  outputAdapters_ = std::make_unique<CConstVSTParamsAdapter>(
      *this, InputParamCount(), internals_.GetOutputParamInfos(), midi.GetOutputSettings());

  programsAreChunks(true);
  internals_.GetChannelCounts(inputCount_, outputCount_);
  setNumInputs(inputCount_);
  setNumOutputs(outputCount_);
  canProcessReplacing(true);
  isSynth(internals_.GetProductInfo().GetCategory() == Vexlo::Audio::DSP::kFilterCategoryInstrument);
  AllocateStreams();

  internals_.Connect(inputAdapters_.get(), outputAdapters_.get(), nullptr, &processingChanged_);
  internals_.SetInputParamChangeCount(&inputAdapters_->GetChangeCount());
  SetUpProcessing(true, -1, -1, -1);
  setInitialDelay(CurrentLatency());
  tail_.store(internals_.GetFilter()->GetTailSize());
  setNumPrograms(1);
  setProgram(0);
  internals_.GetMessageLoop().AddTimer(kTimerPeriodMs, &timer_);
  // Only a product's own interface gets an editor; any other stays headless.
  auto* gui = dynamic_cast<Vexlo::Audio::Plugin::ICustomPluginGUI*>(internals_.GetGUI());
  if (gui != nullptr) {
    editor_ = std::make_unique<VSTPlugEditor>(this, gui);
    hasEditor(true);
  }
}

CVSTPlug::~CVSTPlug() {
  internals_.GetMessageLoop().RemoveTimer(&timer_, false);
  // The editor lets go of the user interface before the internals destroy
  // it; they stop their threads and destroy the DSP object here, while the
  // adapters still live.
  editor_.reset();
  internals_.Shutdown();
}

void CVSTPlug::AllocateStreams() {
  const Vexlo::Audio::DSP::IProcessInfo& info = internals_.GetFilter()->GetProcessInfo();
  const int processInputs = info.GetInputs().GetCount();
  const int processOutputs = info.GetOutputs().GetCount();
  inputStreams_ = std::vector<Vexlo::Audio::DSP::CAudioStream>(static_cast<size_t>(processInputs));
  outputStreams_ =
      std::vector<Vexlo::Audio::DSP::CAudioStream>(static_cast<size_t>(processOutputs));
  // Every output of any configuration has its scratch buffer, whatever the
  // host negotiates.
  const int scratch = std::max(processOutputs, getAeffect()->numOutputs);
  scratchStreams_.resize(static_cast<size_t>(scratch));
  scratchPointers_.assign(static_cast<size_t>(scratch), nullptr);
  accumulateStreams_ = std::vector<Vexlo::Audio::DSP::CAudioStream>(static_cast<size_t>(scratch));
  partInputs_.assign(static_cast<size_t>(std::max(processInputs, getAeffect()->numInputs)),
                     nullptr);
  partOutputs_.assign(static_cast<size_t>(scratch), nullptr);
}

void CVSTPlug::SetUpProcessing(bool resetToDefaults, int32_t maxBlockSize, int inputs,
                               int outputs) {
  Vexlo::Audio::DSP::CProcessSetup setup;
  setup.resetToDefaults = resetToDefaults;
  setup.maxBlockSize = maxBlockSize;
  setup.variationSets = 1;
  setup.ioConfigurationIndex = SelectIOConfiguration();
  setup.inputCount = inputs;
  setup.outputCount = outputs;
  internals_.SetupProcessing(getSampleRate(), setup);
  preparedBlockSize_ = internals_.GetBypassManager().GetMaxBlockSize();
  PrepareScratch();
}

void CVSTPlug::PrepareScratch() {
  const int32_t samples = std::max<int32_t>(preparedBlockSize_, 1);
  for (size_t i = 0; i < scratchStreams_.size(); ++i) {
    scratchStreams_[i].SetSampleCount(samples);
    scratchPointers_[i] = scratchStreams_[i].BeginWrite();
  }
}

int32_t CVSTPlug::CurrentLatency() const {
  auto& internals = const_cast<Vexlo::Audio::Plugin::CAudioPluginInternals&>(internals_);
  const Vexlo::Audio::DSP::IFilter* filter = internals.GetFilter();
  return (filter != nullptr ? filter->GetLatency() : 0) + GetExtraLatency();
}

void CVSTPlug::ReportLatency(int32_t latency) {
  if (latency == getInitialDelay()) return;
  setInitialDelay(latency);
  ioChanged_.exchange(1);
}

void CVSTPlug::BeforeDispatch(int32_t) {
  // Retired hosted plug-ins are freed and program changes applied on the
  // thread that made the instance, also without a user interface.
  if (inMainThreadService_ || std::this_thread::get_id() != creatingThread_) return;
  Vexlo::Core::ICommand* service = internals_.GetGUIConnections().GetGUIIdleCommand();
  if (service == nullptr) return;
  inMainThreadService_ = true;
  service->Execute();
  inMainThreadService_ = false;
}

void CVSTPlug::open() { hostSendsTime_ = canHostDo("sendVstTimeInfo") == 1; }

void CVSTPlug::resume() {
  chunk_.Clear(true);
  SetUpProcessing(false, getBlockSize(), inputCount_, outputCount_);
  setInitialDelay(CurrentLatency());
  internals_.BeginAudioProcessing();
  UpdateOutputs();
  internals_.EndAudioProcessing();
  CVSTEffectBase::resume();
}

void CVSTPlug::suspend() {
  for (int i = 0; i < outputAdapters_->GetCount(); ++i) outputAdapters_->At(i).EndCapture();
  internals_.Suspend();
}

void CVSTPlug::OnProcessingChanged() {
  Vexlo::Audio::DSP::IFilter* filter = internals_.GetFilter();
  if (filter == nullptr) return;
  tail_.store(filter->GetTailSize());
  ReportLatency(internals_.GetBypassManager().GetLatency() + GetExtraLatency());
  const auto& values = filter->GetOutputParamValues();
  const int count = std::min(values.GetCount(), outputAdapters_->GetCount());
  // Inside the idle update's audio section: the listeners hear of it from
  // the timer, outside it.
  for (int i = 0; i < count; ++i) outputAdapters_->At(i).SetValueDeferred(values.GetValue(i), false);
}

void CVSTPlug::OnTimer() {
  const uint32_t seen = internals_.TimerResumeCount();
  // What the host set since the last tick (setParameter resumes the timer),
  // and what the blocks and idle updates gave the outputs.
  for (int i = 0; i < inputAdapters_->GetCount(); ++i) inputAdapters_->At(i).NotifyIfChanged();
  for (int i = 0; i < outputAdapters_->GetCount(); ++i) outputAdapters_->At(i).NotifyIfChanged();
  int32_t expected = 1;
  // The host learns of a new delay here, never from the audio thread.
  if (ioChanged_.compare_exchange_strong(expected, 0)) ioChanged();
  // A delay changes only in blocks and host calls, which resume the timer.
  else internals_.PauseTimerWhenQuiet(&timer_, seen);
}

void CVSTPlug::AfterHostCall() {
  // Whatever the call changed, the instance's timers see to it.
  internals_.ResumeTimers();
}

intptr_t CVSTPlug::editGetRect(VST2::ERect** rect) {
  if (editor_ == nullptr) return CVSTEffectBase::editGetRect(rect);
  return editor_->getRect(rect) ? 1 : 0;
}

intptr_t CVSTPlug::editOpen(void* window) {
  const bool open = editor_ != nullptr && editor_->open(window);
  if (open) internals_.SetEditorOpen(true);
  return open ? 1 : 0;
}

void CVSTPlug::editClose() {
  if (editor_ != nullptr) editor_->close();
  internals_.SetEditorOpen(false);
}

void CVSTPlug::editIdle() {
  if (editor_ != nullptr) editor_->idle();
}

int32_t CVSTPlug::getGetTailSize() { return TranslateTailSize(tail_.load()); }

bool CVSTPlug::getEffectName(char* name) {
  const auto& info = internals_.GetProductInfo();
  const char* shortName = info.GetShortName();
  CopyVSTText(name, shortName != nullptr && *shortName != '\0' ? shortName : info.GetName(),
              kEffectNameBytes);
  return true;
}

bool CVSTPlug::getVendorString(char* text) {
  CopyVSTText(text, internals_.GetProductInfo().GetVendorName(), kLongTextBytes);
  return true;
}

bool CVSTPlug::getProductString(char* text) {
  CopyVSTText(text, internals_.GetProductInfo().GetName(), kLongTextBytes);
  return true;
}

int32_t CVSTPlug::getVendorVersion() {
  // Once per process, from the first instance's version text.
  static const int32_t version = ComputeVendorVersion(internals_.GetProductInfo().GetVersion());
  return version;
}

intptr_t CVSTPlug::canDo(const char* text) {
  // The headless effect has no editor to offer as a configuration view.
  return AnswerCanDo(text, (getAeffect()->flags & VST2::effFlagsHasEditor) != 0);
}

int32_t CVSTPlug::getPlugCategory() {
  return MapPlugCategory(internals_.GetProductInfo().GetCategory());
}

}  // namespace VexloExt::VSTPlugin
