#pragma once
// The processor of a hosted Audio Unit: sets the unit up for a sample rate,
// a slice size and one of its I/O configurations, and renders it block by
// block, in slices of at most the set-up's maximum (1024 frames when the
// set-up gives none), each slice with the MIDI that falls in it. It answers
// the unit's render, MIDI output and host callbacks, and bypasses the unit
// through the unit's own bypass property or, without one, by a delay of
// its latency.
//
// Buffer lists, scratch channels and the bypass delay line are sized by
// construction and Setup; Process allocates nothing, takes no lock it could
// wait on and leaves the outputs untouched while the unit is unusable (a
// failed initialization or a refused stream format, until the next Setup).

#include <atomic>
#include <memory>
#include <vector>

#include "Platform/AudioUnit/AudioComponent.h"
#include "Platform/AudioUnit/AudioUnitEvents.h"
#include "Vexlo/Audio/AUHost/AUHostParam.h"
#include "Vexlo/Audio/AUHost/AUIOConfigurations.h"
#include "Vexlo/Audio/AUHost/AUMIDIOutput.h"
#include "Vexlo/Audio/DSP/DelayLine.h"
#include "Vexlo/Audio/Plugin/IAudioProcessor.h"

namespace Vexlo::Audio::AUHost {

class CAUAudioProcessor : public Plugin::IAudioProcessor
{
public:
    // The slice a unit renders at most when the set-up gives no maximum.
    static constexpr int kDefaultSliceFrames = 1024;

    // Takes over the open (not initialized) unit; closes it at destruction.
    // Parameter events are delivered on loop.
    CAUAudioProcessor(AudioUnit unit, AURunLoopRef loop);
    CAUAudioProcessor(const CAUAudioProcessor&) = delete;
    CAUAudioProcessor& operator=(const CAUAudioProcessor&) = delete;
    ~CAUAudioProcessor() override;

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
    // Any thread: as the parameter's SetValue, its event queued for the
    // parameter's loop.
    void SetParameterValue(int32_t index, double value) override;

    AudioUnit GetUnit() const { return unit_; }
    CAUHostParamsAdapter& GetParamsAdapter() { return params_; }
    const AUElementCounts& GetElementCounts() const { return elements_; }
    // Every frame rendered since construction.
    double GetRenderSampleTime() const { return timeStamp_.mSampleTime; }
    bool IsUsable() const { return usable_; }

private:
    // A buffer list of fixed capacity, its buffers pointed anew each slice.
    class BufferList
    {
    public:
        explicit BufferList(uint32_t buffers = 0);
        Platform::AudioUnit::AudioBufferList* Get() { return reinterpret_cast<Platform::AudioUnit::AudioBufferList*>(storage_.get()); }
        const Platform::AudioUnit::AudioBufferList* Get() const { return reinterpret_cast<const Platform::AudioUnit::AudioBufferList*>(storage_.get()); }
        uint32_t GetCount() const { return Get()->mNumberBuffers; }
        Platform::AudioUnit::AudioBuffer& operator[](uint32_t i) { return Get()->mBuffers[i]; }
        const Platform::AudioUnit::AudioBuffer& operator[](uint32_t i) const { return Get()->mBuffers[i]; }

    private:
        std::unique_ptr<unsigned char[]> storage_;
    };

    struct Transport
    {
        double tempo = 0.0;
        double beat = 0.0;
        int32_t numerator = 0;
        int32_t denominator = 0;
        double barStart = 0.0;
        bool playing = false;
        bool lastReportedPlaying = false;
        double samplePosition = 0.0;
        bool cycling = false;
        double cycleStart = 0.0;
        double cycleEnd = 0.0;
    };

    void InstallCallbacks();
    void BuildBuffers();
    int SliceFrames() const;
    void ProcessThroughDelay(const DSP::CProcessContext& context);
    void RenderSlices(const DSP::CProcessContext& context);
    void SendMIDI(const DSP::CProcessContext& context, int& cursor, int start, int frames, bool lastSlice);
    void PrepareInputs(const DSP::CProcessContext& context, int start, int frames);
    void PrepareOutputs(const DSP::CProcessContext& context, int start, int frames);
    void CopyBackOutputs(const DSP::CProcessContext& context, int start, int frames);
    void TakeTransport(const DSP::ITransportInfo* transport);

    static Platform::AudioUnit::OSStatus RenderInput(void* refCon, Platform::AudioUnit::AudioUnitRenderActionFlags* flags,
                                                     const Platform::AudioUnit::AudioTimeStamp* timeStamp, uint32_t bus,
                                                     uint32_t frames, Platform::AudioUnit::AudioBufferList* data);
    static Platform::AudioUnit::OSStatus ReceiveMIDI(void* userData, const Platform::AudioUnit::AudioTimeStamp* timeStamp,
                                                     uint32_t output, const Platform::AudioUnit::MIDIPacketList* packets);
    static Platform::AudioUnit::OSStatus BeatAndTempo(void* user, double* beat, double* tempo);
    static Platform::AudioUnit::OSStatus MusicalTimeLocation(void* user, uint32_t* samplesToNextBeat, float* numerator,
                                                             uint32_t* denominator, double* downBeat);
    static Platform::AudioUnit::OSStatus TransportState(void* user, bool* playing, bool* changed, double* sample,
                                                        bool* cycling, double* cycleStart, double* cycleEnd);

    CAUHostParamsAdapter params_;
    AudioUnit unit_;
    DSP::CProcessInfo processInfo_;
    double sampleRate_ = 44100.0;
    DSP::CMultiChannelDelay bypassDelay_{1};
    BufferList inputList_;
    // One per output bus of the current configuration; empty for a bus
    // without channels.
    std::vector<BufferList> outputLists_;
    Platform::AudioUnit::AudioTimeStamp timeStamp_{};
    // The sample time the next block starts at, for MIDI the unit sends
    // from another thread.
    std::atomic<double> nextBlockStart_{0.0};
    // One slice per channel, for channels the unit cannot read or write in
    // place; silence_ answers input pulls past the host's channels.
    std::vector<std::vector<float>> inputScratch_;
    std::vector<std::vector<float>> outputScratch_;
    std::vector<float> silence_;
    int32_t maxFrames_ = -1;
    bool started_ = false;
    std::atomic<bool> bypassed_{false};
    Transport transport_;
    CAUMIDIOutput midiOutput_;
    bool ownBypass_ = false;
    AUElementCounts elements_;
    bool usable_ = false;
    int selected_ = -1;
};

} // namespace Vexlo::Audio::AUHost
