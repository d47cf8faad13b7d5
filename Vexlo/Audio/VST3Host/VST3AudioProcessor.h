#pragma once
// The processor of a hosted VST 3 plug-in.
//
// At construction it builds the hosted parameters and discovers the bus
// layouts the plug-in accepts (its I/O configurations). Setup stops the
// plug-in, gives it sample rate and block size, sets a bus arrangement,
// activates buses and starts it again. Process maps our streams onto the
// plug-in's bus buffers, turns MIDI into events and parameter points,
// passes changed parameter values, fills the transport and returns the
// plug-in's MIDI. Bypass uses the plug-in's own bypass parameter, or else a
// delay line of the plug-in's latency.
//
// Everything a block needs (bus buffers, channel pointer arrays, scratch
// channels, event lists, parameter changes, the delay line) is sized by
// construction and Setup: Process allocates nothing. A block longer than the
// set-up's maximum (1024 samples when the set-up gives none) reaches the
// plug-in in calls of at most that many samples, the size it was promised.
//
// Three threads: the main thread (construction, Setup, Start, Stop,
// bypass, Shutdown), the audio thread (Process) and the process-wide
// message loop, whose 150 ms timer keeps parameter edits flowing into the
// plug-in while the host calls no Process. The processing lock serialises
// Setup, Process and the timer's calls; the timer only tries it, and takes
// it only after 1500 ms without Process.

#include <atomic>
#include <memory>
#include <vector>

#include "Platform/VST3/VST3Controller.h"
#include "Platform/VST3/VST3Utilities.h"
#include "Vexlo/Audio/DSP/DelayLine.h"
#include "Vexlo/Audio/Plugin/IAudioProcessor.h"
#include "Vexlo/Audio/VST3Host/VST3FUnknown.h"
#include "Vexlo/Audio/VST3Host/VST3HostParam.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/System/CriticalSection.h"
#include "Vexlo/System/MessageLoopThread.h"

namespace Vexlo::Audio::VST3Host {

class CVST3AudioProcessor : public Plugin::IAudioProcessor
{
public:
    // The block size a plug-in is told when the set-up gives no maximum.
    static constexpr int kDefaultBlockSize = 1024;
    static constexpr int kMaxEvents = 2048;
    static constexpr int kTimerPeriodMs = 150;
    // Timer ticks without Process before the timer passes edits itself.
    static constexpr int kIdleTicks = 10;

    // Any of the three may be null (then nothing is processed).
    CVST3AudioProcessor(Platform::VST3::IAudioProcessor* processor, Platform::VST3::IComponent* component,
                        Platform::VST3::IEditController* controller);
    CVST3AudioProcessor(const CVST3AudioProcessor&) = delete;
    CVST3AudioProcessor& operator=(const CVST3AudioProcessor&) = delete;
    ~CVST3AudioProcessor() override;

    const DSP::CProcessInfo& GetProcessInfo() const override { return processInfo_; }
    const DSP::CIOConfiguration& GetIOConfiguration() const override;
    int32_t GetTailSize() const override;
    int32_t GetLatency() const override;
    void Setup(const DSP::CProcessSetup& setup, double sampleRate) override;
    void Start() override;
    void Process(const DSP::CProcessContext& context) override;
    void Reserved() override {}
    void Stop() override;
    void SetBypass(bool bypassed) override;
    bool IsBypassed() const override;
    const Plugin::HostedParameters& GetParameters() const override { return params_; }
    Plugin::HostedParameters& GetParameters() override { return params_; }
    void SetParameterValue(int32_t index, double value) override;

    // After a state was loaded into the plug-in: our values follow the
    // controller's, and what the component holds already is not sent again.
    void ReloadParameterValues();
    // GUI thread: tells the edit controller the values the audio thread set
    // (SetParameterValue), as VST 3 wants the controller called there only;
    // false when none waited. DeliverPostedControllerValues does it for
    // every processor of the process.
    bool DeliverPostedValues();

    // Before the plug-in is terminated: ends the timer and drops every
    // reference to the plug-in. Process then does nothing.
    void Shutdown();

    CVST3HostParamsAdapter& GetParamsAdapter() { return params_; }
    int32_t GetBypassParameterIndex() const { return bypassParameter_; }
    int32_t GetProgramChangeParameterIndex() const { return programParameter_; }
    bool IsStarted() const { return started_; }

private:
    struct CBusEntry
    {
        bool active = true;
        Platform::VST3::SpeakerArrangement arrangement = 0;
    };
    using CArrangementRecord = std::vector<CBusEntry>;

    // Discovery (construction).
    void DiscoverConfigurations();
    void AddDefaultConfiguration();
    void TryArrangements(int choices);
    void RecordAccepted(int usedInputs, int usedOutputs, const std::vector<Platform::VST3::SpeakerArrangement>& ins,
                        const std::vector<Platform::VST3::SpeakerArrangement>& outs);
    DSP::CIOConfiguration DescribeConfiguration(int inputBuses, int outputBuses, const char* name) const;
    bool IsKnownConfiguration(const DSP::CIOConfiguration& configuration) const;
    void FindSpecialParameters();

    // Setup.
    const CArrangementRecord& ChooseRecord(const DSP::CProcessSetup& setup);
    void ArrangeBuses(const CArrangementRecord& record, const DSP::CProcessSetup& setup);
    void SizeBuffers();

    // Blocks (audio thread and timer).
    bool PassParameterValues();
    void ProcessThroughDelay(const DSP::CProcessContext& context, bool pointsAdded);
    void ProcessCalls(const DSP::CProcessContext& context, bool pointsAdded);
    void MapInputs(const DSP::CProcessContext& context, int start, int frames);
    void MapOutputs(const DSP::CProcessContext& context, int start, int frames);
    void CopyBackOutputs(const DSP::CProcessContext& context, int start, int frames);
    void FillRemainingOutputs(const DSP::CProcessContext& context);
    bool DeliverMIDI(const DSP::CProcessContext& context, int start, int frames);
    void DeliverMIDIOutput(const DSP::CProcessContext& context, int start);
    void FillProcessContext(const DSP::CProcessContext& context);
    void AdvanceProcessContext(int frames);
    void CallWithoutAudio(bool withChanges);
    void OnTimer();

    CVST3HostParamsAdapter params_;
    DSP::CProcessInfo processInfo_;
    int currentConfiguration_ = -1;
    TVST3Ptr<Platform::VST3::IAudioProcessor> processor_;
    TVST3Ptr<Platform::VST3::IComponent> component_;
    TVST3Ptr<Platform::VST3::IEditController> controller_;
    TVST3Ptr<Platform::VST3::IMidiMapping> midiMapping_;
    Platform::VST3::EventList inputEvents_{kMaxEvents};
    Platform::VST3::EventList outputEvents_{kMaxEvents};
    Platform::VST3::ParameterChanges inputChanges_;
    Platform::VST3::ParameterChanges outputChanges_;
    std::vector<Platform::VST3::AudioBusBuffers> inputBuses_;
    std::vector<Platform::VST3::AudioBusBuffers> outputBuses_;
    std::vector<Platform::VST3::AudioBusBuffers> silentInputBuses_;
    std::vector<Platform::VST3::AudioBusBuffers> silentOutputBuses_;
    // Channel pointers of every bus, one run per direction.
    std::vector<float*> inputPointers_;
    std::vector<float*> outputPointers_;
    std::vector<float*> nullPointers_;
    int32_t inputBusCount_ = 0;
    int32_t outputBusCount_ = 0;
    int32_t inputChannels_ = 0;
    int32_t outputChannels_ = 0;
    int32_t eventInputBusCount_ = 0;
    int32_t eventOutputBusCount_ = 0;
    std::vector<CArrangementRecord> records_;
    int32_t bypassParameter_ = -1;
    int32_t programParameter_ = -1;
    Platform::VST3::ParamID programParameterId_ = 0;
    int32_t programStepCount_ = 0;
    double sampleRate_ = 44100.0;
    DSP::CMultiChannelDelay bypassDelay_;
    // One call's samples per hosted channel, for channels that cannot be
    // handed over in place.
    std::vector<std::vector<float>> inputScratch_;
    std::vector<std::vector<float>> outputScratch_;
    std::vector<float> silence_;
    int32_t declaredMaxBlockSize_ = -1;
    int32_t blockSize_ = kDefaultBlockSize;
    std::atomic<bool> started_{false};
    mutable std::atomic<bool> bypassed_{false};
    std::vector<double> previousValues_;
    // The values a state load left in the component, taken over as sent by
    // the next delivery.
    std::unique_ptr<std::atomic<double>[]> reloadedValues_;
    std::atomic<bool> valuesReloaded_{false};
    Platform::VST3::ProcessContext processContext_{};
    Platform::VST3::ProcessData processData_{};

    System::CMessageLoopThreadInstance loop_;
    std::unique_ptr<Core::TCommand<CVST3AudioProcessor>> timerCommand_;
    System::CCriticalSection processingLock_;
    // Sizing the delay line (Setup) and growing it (the timer) are both the
    // set-up side: one at a time.
    System::CCriticalSection growthLock_;
    // Whether the audio thread passes parameter values itself: set under
    // the lock by Setup and Process, cleared under it by the timer.
    std::atomic<bool> processingActive_{true};
    std::atomic<bool> alive_{false};
    std::atomic<int> idleTicks_{0};
    std::atomic<bool> timerEnabled_{false};
};

// GUI thread: every live VST 3 processor of the process tells its edit
// controller what the audio thread set (CVST3AudioProcessor::
// DeliverPostedValues). The owner of the hosted plug-ins calls it from its
// main-thread idle.
void DeliverPostedControllerValues();
void RegisterForControllerDelivery(CVST3AudioProcessor* processor);
void UnregisterFromControllerDelivery(CVST3AudioProcessor* processor);

// The speaker arrangement told for a number of channels (0 to 31).
Platform::VST3::SpeakerArrangement ArrangementForChannels(int channels);
int ChannelsOfArrangement(Platform::VST3::SpeakerArrangement arrangement);
// The monotonic clock in nanoseconds: the system time plug-ins are told.
int64_t HostClockNanoseconds();

} // namespace Vexlo::Audio::VST3Host
