/*
 * A test sets values on the host parameter objects or on the internals' factories, calls Resume
 * and ProcessBlock, and then reads the filter's counters or the output parameters. The constructor
 * builds the internals around a test filter, makes the parameter objects from the descriptions
 * they report, connects both sides and runs a first set-up. Resume then supplies the block size
 * for which the streams were already allocated. ProcessBlock leads from bypass and input
 * variations through the filter to the output clock, and RefreshOutputs copies the filter's output
 * values to the host's side when that clock is due.
 */
#pragma once
// Plays the format wrapper around the plug-in internals: host parameters
// ("Bypass" first) and output parameters as thread-safe capture objects,
// the creation set-up, resume and suspend, and the per-block protocol of a
// host's audio thread, all with buffers sized before any block.

#include <atomic>
#include <memory>
#include <vector>

#include "Plugin/TestPluginFilter.h"
#include "Vexlo/Audio/DSP/AudioStream.h"
#include "Vexlo/Audio/Plugin/AudioPluginInternals.h"
#include "Vexlo/CoreUtilities/Collection.h"
#include "Vexlo/DataModel/Objects/MTCaptureParam.h"

namespace PluginTesting {

namespace Plugin = Vexlo::Audio::Plugin;
namespace Objects = Vexlo::DataModel::Objects;

// The wrapper's parameter objects, one per description.
class CHostParams : public Plugin::Connections::Params {
 public:
  // Item i belongs to description i and starts at its default. For inputs, item 0 is therefore the
  // bypass and the filter's input n sits at n + 1; outputs have no such shift.
  explicit CHostParams(const Plugin::CAudioPluginInternalsBase::ParamInfos& infos) {
    for (int i = 0; i < infos.GetCount(); ++i) {
      auto param = std::make_unique<Objects::CMTCaptureParam>();
      param->GetInfo().SetFrom(infos.GetItem(i));
      param->SetValue(infos.GetItem(i).GetDefaultValue());
      params_.push_back(std::move(param));
    }
  }
  int GetCount() const override { return static_cast<int>(params_.size()); }
  const Plugin::Connections::CaptureParam& GetItem(int index) const override {
    return *params_[index];
  }
  Plugin::Connections::CaptureParam& GetItem(int index) override { return *params_[index]; }

 private:
  // Held by pointer, so the objects keep their addresses while the vector grows.
  std::vector<std::unique_ptr<Objects::CMTCaptureParam>> params_;
};

// Counts its runs; safe to run on any thread.
struct CCountingCommand : Vexlo::Core::ICommand {
  // Atomic because a test may poll the count while a timer of the instance runs the command.
  void Execute() override { count.fetch_add(1); }
  std::atomic<int> count{0};
};

// The package info and the configuration stay the caller's. With connect false the parameter
// objects are still built, but the internals never receive them.
struct CHarnessOptions {
  CTestFilterLayout layout;
  Plugin::CPluginOptions options;
  Plugin::IPluginGUI* gui = nullptr;
  const Plugin::IPackageInfo* packageInfo = nullptr;
  bool connect = true;
  int maxBlockSize = 512;
  // The process-wide configuration when null; a test's own file locations
  // otherwise (it must outlive the harness).
  Plugin::IAudioPluginStaticSettings* config = nullptr;
};

class CPluginHarness {
 public:
  explicit CPluginHarness(const CHarnessOptions& options = {})
      : maxBlockSize_(options.maxBlockSize) {
    filter_ = new CTestPluginFilter(options.layout);
    Plugin::CPluginDescription description;
    description.filter = filter_;
    description.gui = options.gui;
    description.packageInfo = options.packageInfo;
    description.options = options.options;
    if (options.config != nullptr)
      internals_ = std::make_unique<Plugin::CAudioPluginInternalsBase>(description, *options.config);
    else
      internals_ = std::make_unique<Plugin::CAudioPluginInternals>(description);
    // Needs the internals to exist already, since they put the bypass in front of the filter's own
    // descriptions.
    inputParams_ = std::make_unique<CHostParams>(internals_->GetInputParamInfos());
    outputParams_ = std::make_unique<CHostParams>(internals_->GetOutputParamInfos());
    // Sized by the layout, not by the channel counts that Resume passes later; those change the
    // set-up but not these streams.
    SizeStreams(options.layout.inputs, inputs_);
    SizeStreams(options.layout.outputs, outputs_);
    if (options.connect)
      internals_->Connect(inputParams_.get(), outputParams_.get(), &changed, &updated);
    // At creation: reset to defaults, no block size yet, the current
    // configuration's channels.
    Vexlo::Audio::DSP::CProcessSetup setup;
    setup.resetToDefaults = true;
    // Until Resume the GUI connections report a maximum block size of 0.
    setup.maxBlockSize = -1;
    setup.variationSets = 1;
    internals_->SetupProcessing(44100.0, setup);
  }

  // Shuts down while the parameter objects and commands given to Connect still exist. Members are
  // destroyed in reverse order, so the parameters would otherwise go before the internals.
  ~CPluginHarness() { Shutdown(); }

  void Shutdown() {
    // A test may shut the internals down itself; the check then makes this call and the
    // destructor's do nothing.
    if (internals_ && !internals_->IsShutDown()) internals_->Shutdown();
  }

  // The host's resume: set-up with its block size, then one output refresh.
  void Resume(double sampleRate, int inputs = -1, int outputs = -1) {
    Vexlo::Audio::DSP::CProcessSetup setup;
    setup.maxBlockSize = maxBlockSize_;
    setup.variationSets = 1;
    // -1 leaves the count to the configuration: a layout of 2 inputs and 2 outputs connects 2 and
    // 2, while passing 1 and 2 connects a single input.
    setup.inputCount = inputs;
    setup.outputCount = outputs;
    internals_->SetupProcessing(sampleRate, setup);
    internals_->BeginAudioProcessing();
    RefreshOutputs();
    internals_->EndAudioProcessing();
  }

  // One block of the host's audio thread, at most the prepared size.
  void ProcessBlock(int samples) {
    Plugin::CAudioPluginInternalsBase& internals = *internals_;
    internals.BeginAudioProcessing();
    // Read afresh in each block and given to the bypass manager alone. The switch lies at 0.5, so
    // 0.0 is off and 1.0 is on.
    internals.GetBypassManager().SetBypass(inputParams_->GetItem(0).GetValue() >= 0.5);
    Vexlo::Audio::DSP::CFilterPropertiesVariations* variations =
        internals.BeginParameterVariations(samples);
    Vexlo::Audio::DSP::CProcessContext context;
    context.inputs = &inputs_;
    context.outputs = &outputs_;
    context.sampleCount = samples;
    context.variations = variations;
    internals.LockProcessing();
    internals.GetBypassManager().Process(context);
    internals.UnlockProcessing();
    // Advanced before RefreshOutputs, so the block that completes a refresh interval also delivers
    // that refresh.
    internals.AdvanceOutputDataSync(samples);
    if (variations != nullptr) variations->Apply();
    RefreshOutputs();
    internals.EndAudioProcessing();
  }

  void RefreshOutputs() {
    Plugin::CAudioPluginInternalsBase& internals = *internals_;
    Vexlo::Audio::DSP::IOutputDataSync& sync = internals.GetOutputDataSync();
    // Without a due refresh the host's output values stay as they are, but the publishing call is
    // still made, with false instead of true.
    if (!sync.IsRefreshDue()) {
      internals.PublishOrRetryOutputObjects(false);
      return;
    }
    sync.AcknowledgeRefresh();
    internals.LockProcessing();
    // Runs under the same lock as the filter's processing; the copy to the host's objects follows
    // after the unlock.
    filter_->UpdateOutputParams();
    internals.UnlockProcessing();
    const auto& values = filter_->GetOutputParamValues();
    for (int i = 0; i < outputParams_->GetCount(); ++i)
      outputParams_->GetItem(i).SetValue(values.GetValue(i));
    refreshes.fetch_add(1);
    internals.PublishOrRetryOutputObjects(true);
  }

  Plugin::CAudioPluginInternalsBase& Internals() { return *internals_; }
  // Owned by the internals until Shutdown.
  CTestPluginFilter& Filter() { return *filter_; }
  CHostParams& InputParams() { return *inputParams_; }
  Vexlo::Audio::DSP::CDynamicAudioStream& Input(int channel) { return inputs_.GetVector()[channel]; }
  Vexlo::Audio::DSP::CDynamicAudioStream& Output(int channel) { return outputs_.GetVector()[channel]; }
  CHostParams& OutputParams() { return *outputParams_; }

  CCountingCommand changed;
  CCountingCommand updated;
  std::atomic<int> refreshes{0};

 private:
  using Streams =
      Vexlo::CoreUtilities::TDynamicCollection<Vexlo::Audio::DSP::CDynamicAudioStream,
                                               Vexlo::Audio::DSP::IAudioStream>;

  // Relies on maxBlockSize_, which the initializer list sets before the constructor's body calls
  // this.
  void SizeStreams(int count, Streams& streams) {
    streams.GetVector().SetSize(count);
    for (int i = 0; i < count; ++i) streams.GetVector()[i].SetSampleCount(maxBlockSize_);
  }

  int maxBlockSize_;
  // Not cleared by Shutdown, which destroys the filter, so Filter() may be used only before it.
  CTestPluginFilter* filter_ = nullptr;
  std::unique_ptr<Plugin::CAudioPluginInternalsBase> internals_;
  std::unique_ptr<CHostParams> inputParams_;
  std::unique_ptr<CHostParams> outputParams_;
  Streams inputs_;
  Streams outputs_;
};

}  // namespace PluginTesting
