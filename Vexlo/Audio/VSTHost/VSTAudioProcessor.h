#pragma once
// The processor of a hosted VST 2 plug-in: negotiates sample rate, block
// size and channels, turns our streams, MIDI and transport into the
// plug-in's buffers, events and time information, and implements bypass
// with latency compensation.
//
// Everything a block needs (channel pointer arrays, scratch channels, the
// event list, the MIDI output buffer, the bypass delay line) is sized by
// construction and Setup; Process allocates nothing. Channel counts the
// plug-in grows later take effect at the next Setup; until then its blocks
// are silent. A latency that grows while blocks run is met by the bypass
// delay's hand-over: a timer on the process-wide message loop prepares the
// longer line off the audio thread.

#include <atomic>
#include <memory>
#include <vector>

#include "Platform/VST2/VSTEffect.h"
#include "Platform/VST2/VSTRecords.h"
#include "Vexlo/Audio/DSP/DelayLine.h"
#include "Vexlo/Audio/Plugin/IAudioProcessor.h"
#include "Vexlo/Audio/VSTHost/VSTEventList.h"
#include "Vexlo/Audio/VSTHost/VSTHostParam.h"
#include "Vexlo/Audio/VSTHost/VSTMIDIOutput.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/System/CriticalSection.h"
#include "Vexlo/System/MessageLoopThread.h"

namespace Vexlo::Audio::VSTHost {

class CVSTAudioProcessor : public Plugin::IAudioProcessor
{
public:
    // The block size a plug-in is told when the set-up gives no maximum; a
    // longer block reaches it in calls of at most this many samples.
    static constexpr int kDefaultBlockSize = 1024;
    // How often the bypass delay's growth is looked after.
    static constexpr int kGrowthPeriodMs = 100;

    CVSTAudioProcessor(AEffect* effect, HostCallbackFunction host);
    CVSTAudioProcessor(const CVSTAudioProcessor&) = delete;
    CVSTAudioProcessor& operator=(const CVSTAudioProcessor&) = delete;
    ~CVSTAudioProcessor() override;

    const DSP::CProcessInfo& GetProcessInfo() const override { return processInfo_; }
    const DSP::CIOConfiguration& GetIOConfiguration() const override { return ioConfiguration_; }
    // The tail asked at set-up, or again after a block saw the latency move
    // (AskTailSizeIfStale): never asked on the audio thread.
    int32_t GetTailSize() const override;
    // Main thread: asks the plug-in its tail again when a block saw its
    // latency move since; true when it asked. AskStaleTailSizes does it for
    // every processor of the process.
    bool AskTailSizeIfStale();
    int32_t GetLatency() const override;
    void Setup(const DSP::CProcessSetup& setup, double sampleRate) override;
    void Start() override;
    void Process(const DSP::CProcessContext& context) override;
    void Reserved() override {}
    void Stop() override;
    void SetBypass(bool bypassed) override;
    bool IsBypassed() const override { return bypassed_; }
    const Plugin::HostedParameters& GetParameters() const override { return params_; }
    Plugin::HostedParameters& GetParameters() override { return params_; }
    void SetParameterValue(int32_t index, double value) override;

    // For the host callback.
    CVSTHostParamsAdapter& GetParamsAdapter() { return params_; }
    double GetSampleRate() const { return sampleRate_; }
    int32_t GetBlockSize() const { return blockSize_; }
    // Marks the plug-in as reading the time information from now on.
    Platform::VST2::VstTimeInfo* RequestTimeInfo();
    bool SendMIDIOutput(const Platform::VST2::VstEvents* events) { return midiOutput_.Send(events); }

private:
    void BuildProcessInfo();
    void NegotiateSpeakers(const DSP::CProcessSetup& setup);
    // Pointer arrays, scratch channels and the bypass delay line for the
    // plug-in's present channel counts and latency.
    void Resize();
    bool ChannelsFit() const;
    void ProcessThroughDelay(const DSP::CProcessContext& context);
    void ProcessCalls(const DSP::CProcessContext& context);
    void PrepareInputs(const DSP::CProcessContext& context, int start, int frames);
    void PrepareOutputs(const DSP::CProcessContext& context, int start, int frames);
    void CopyBackOutputs(const DSP::CProcessContext& context, int start, int frames);
    void OnGrowthTimer();
    void ResumeGrowthTimer();
    // effGetTailSize, on the main thread: at construction and set-up.
    void AskTailSize();

    CVSTHostParamsAdapter params_;
    AEffect* effect_;
    DSP::CProcessInfo processInfo_;
    DSP::CIOConfiguration ioConfiguration_;
    double sampleRate_ = 44100.0;
    DSP::CMultiChannelDelay bypassDelay_{1};
    // The delay last set on every channel of the line; -1: none since it
    // was sized.
    int32_t bypassLatency_ = -1;
    // The configuration's outputs, read when it changes (in a set-up).
    int configuredOutputs_ = 0;
    std::vector<float*> inputPointers_;
    std::vector<float*> outputPointers_;
    int allocatedInputs_ = 0;
    int allocatedOutputs_ = 0;
    // One call's samples per channel, for channels that cannot be handed to
    // the plug-in in place.
    std::vector<std::vector<float>> inputScratch_;
    std::vector<std::vector<float>> outputScratch_;
    int32_t declaredMaxBlockSize_ = -1;
    int32_t blockSize_ = kDefaultBlockSize;
    CVSTEventList eventList_;
    bool started_ = false;
    std::atomic<bool> bypassed_{false};
    CVSTMIDIOutput midiOutput_;
    bool ownBypass_ = false;
    std::atomic<bool> wantsTimeInfo_{false};
    Platform::VST2::VstTimeInfo timeInfo_{};
    // The answer of the last effGetTailSize (our convention: -1 none, 0
    // infinite), the latency it was asked at, and whether a block saw the
    // latency move since.
    std::atomic<int32_t> tailSize_{-1};
    int32_t tailLatency_ = 0;
    std::atomic<bool> tailStale_{false};

    System::CMessageLoopThreadInstance loop_;
    System::CMessageLoopThread* growthLoop_ = nullptr;
    std::unique_ptr<Core::TCommand<CVSTAudioProcessor>> growthCommand_;
    // The growth timer pauses after a tick that saw no block since the one
    // before and left nothing waiting, so that the process-wide loop sleeps
    // while the host processes nothing; the next block resumes it.
    std::atomic<bool> ranBlock_{false};
    std::atomic<bool> growthPaused_{false};
    // Sizing the delay line (Setup) and growing it (the timer) are both the
    // set-up side: one at a time.
    System::CCriticalSection growthLock_;
};

// Main thread: every live VST 2 processor of the process whose plug-in's
// latency moved asks its tail again. The owner of the hosted plug-ins calls
// it from its main-thread idle.
void AskStaleTailSizes();
void RegisterForTailQueries(CVSTAudioProcessor* processor);
void UnregisterFromTailQueries(CVSTAudioProcessor* processor);

} // namespace Vexlo::Audio::VSTHost
