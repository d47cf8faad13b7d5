/*
 * Drives the set-up side of a hosted Audio Unit and answers the callbacks the unit makes to its
 * host. The constructor reads the unit's elements and configurations, then installs the callbacks
 * with this object as their context. Setup stops the unit, applies rate, slice size and stream
 * formats, starts it again and sizes the buffers for the chosen configuration. TakeTransport
 * copies the host's transport into transport_, from which the three host callbacks answer without
 * calling back into the host.
 */
#include "Vexlo/Audio/AUHost/AUAudioProcessor.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Vexlo/Audio/DSP/IFilter.h"

namespace Vexlo::Audio::AUHost {

using namespace Platform::AudioUnit;

namespace {

// Seconds as whole samples, rounded; whatever a unit answers stays a sane
// count.
int32_t ToSamples(double seconds, double sampleRate)
{
    // The added half makes the truncating cast round to nearest: 0.01 s at 44100 Hz gives 441.5,
    // so 441.
    const double samples = seconds * sampleRate + 0.5;
    // Written as a negation so that NaN, for which each comparison is false, also ends as 0.
    if (!(samples >= 0.0))
        return 0;
    // Converting a double beyond the int32_t range is undefined, so the limit is tested before the
    // cast.
    return samples >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(samples);
}

// A refused property or an answer of another size counts as 0 seconds, so the callers need no
// error path of their own.
double ReadSeconds(AudioUnit unit, AudioUnitPropertyID id)
{
    double seconds = 0.0;
    uint32_t size = sizeof(seconds);
    if (AudioUnitGetProperty(unit, id, kAudioUnitScope_Global, 0, &seconds, &size) != noErr || size != sizeof(seconds))
        return 0.0;
    return seconds;
}

AudioStreamBasicDescription FloatFormat(double sampleRate, int channels)
{
    AudioStreamBasicDescription format{};
    format.mSampleRate = sampleRate;
    format.mFormatID = kAudioFormatLinearPCM;
    // Non-interleaved means each channel has its own buffer. The byte counts below therefore
    // describe one channel's 4-byte float and stay the same for any channel count.
    format.mFormatFlags = kAudioFormatFlagIsFloat | kAudioFormatFlagIsPacked | kAudioFormatFlagIsNonInterleaved;
    format.mBytesPerPacket = 4;
    format.mFramesPerPacket = 1;
    format.mBytesPerFrame = 4;
    format.mChannelsPerFrame = static_cast<uint32_t>(channels);
    format.mBitsPerChannel = 32;
    return format;
}

} // namespace

// AudioBufferList ends in a variable number of buffers, so it lives in raw bytes of the computed
// size. The trailing parentheses zero them, which leaves each data pointer null until a slice sets
// it.
CAUAudioProcessor::BufferList::BufferList(uint32_t buffers)
    : storage_(new unsigned char[AudioBufferListSize(buffers)]())
{
    Get()->mNumberBuffers = buffers;
    for (uint32_t i = 0; i < buffers; ++i)
        Get()->mBuffers[i].mNumberChannels = 1;
}

// params_ is declared before unit_ and so is built first; it must take the parameter, not the
// member.
CAUAudioProcessor::CAUAudioProcessor(AudioUnit unit, AURunLoopRef loop) : params_(unit, loop), unit_(unit)
{
    timeStamp_.mHostTime = AudioGetCurrentHostTime();
    timeStamp_.mFlags = kAudioTimeStampSampleTimeValid | kAudioTimeStampHostTimeValid;
    elements_ = ReadElementCounts(unit_);
    DeriveIOConfigurations(unit_, elements_, processInfo_);
    uint32_t size = 0;
    ownBypass_ = unit_ &&
                 AudioUnitGetPropertyInfo(unit_, kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0, &size,
                                          nullptr) == noErr &&
                 size > 0;
    // No configuration is selected and no maximum set yet, so these buffers follow processInfo_
    // itself and the default slice of 1024 frames.
    BuildBuffers();
    if (unit_)
        InstallCallbacks();
}

CAUAudioProcessor::~CAUAudioProcessor()
{
    // The parameters are detached while the unit still exists; params_ itself is destroyed only
    // after this body has closed the unit.
    params_.DetachAll();
    if (unit_) {
        Stop();
        CloseComponent(unit_);
    }
}

void CAUAudioProcessor::InstallCallbacks()
{
    // The unit keeps this pointer, so the object must stay at its address for as long as the unit
    // is open.
    const AURenderCallbackStruct render{&CAUAudioProcessor::RenderInput, this};
    for (int32_t e = 0; e < elements_.inputs; ++e)
        AudioUnitSetProperty(unit_, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input,
                             static_cast<AudioUnitElement>(e), &render, sizeof(render));
    const AUMIDIOutputCallbackStruct midi{&CAUAudioProcessor::ReceiveMIDI, this};
    AudioUnitSetProperty(unit_, kAudioUnitProperty_MIDIOutputCallback, kAudioUnitScope_Global, 0, &midi, sizeof(midi));
    const HostCallbackInfo host{this, &CAUAudioProcessor::BeatAndTempo, &CAUAudioProcessor::MusicalTimeLocation,
                                &CAUAudioProcessor::TransportState};
    AudioUnitSetProperty(unit_, kAudioUnitProperty_HostCallbacks, kAudioUnitScope_Global, 0, &host, sizeof(host));
}

const DSP::CIOConfiguration& CAUAudioProcessor::GetIOConfiguration() const
{
    // The cast only reaches the collection for reading. With selected_ at -1, processInfo_ serves
    // as the configuration itself.
    if (selected_ >= 0)
        return const_cast<DSP::CProcessInfo&>(processInfo_).GetConfigurationsCollection().GetVector()[selected_];
    return processInfo_;
}

int32_t CAUAudioProcessor::GetTailSize() const
{
    const double seconds = ReadSeconds(unit_, kAudioUnitProperty_TailTime);
    // A negative tail is passed on as -1, since ToSamples would turn it into 0 and make it look
    // like no tail.
    return seconds < 0.0 ? -1 : ToSamples(seconds, sampleRate_);
}

int32_t CAUAudioProcessor::GetLatency() const
{
    return ToSamples(ReadSeconds(unit_, kAudioUnitProperty_Latency), sampleRate_);
}

int CAUAudioProcessor::SliceFrames() const
{
    return maxFrames_ > 0 ? maxFrames_ : kDefaultSliceFrames;
}

void CAUAudioProcessor::Setup(const DSP::CProcessSetup& setup, double sampleRate)
{
    // Maximum slice size and stream formats can only be changed reliably on an uninitialized unit,
    // so it is stopped first and started again below.
    Stop();
    // Cleared again below by a refused format or by a failed initialization in Start; this is the
    // only place that sets it back to true.
    usable_ = true;
    sampleRate_ = sampleRate;
    // An element already at the wanted rate is skipped, so the unit is not made to handle a change
    // that is none.
    const auto setRate = [&](AudioUnitScope scope, int32_t elements) {
        for (int32_t e = 0; e < elements; ++e) {
            double rate = 0.0;
            uint32_t size = sizeof(rate);
            if (AudioUnitGetProperty(unit_, kAudioUnitProperty_SampleRate, scope, static_cast<AudioUnitElement>(e),
                                     &rate, &size) == noErr &&
                rate == sampleRate)
                continue;
            AudioUnitSetProperty(unit_, kAudioUnitProperty_SampleRate, scope, static_cast<AudioUnitElement>(e),
                                 &sampleRate, sizeof(sampleRate));
        }
    };
    setRate(kAudioUnitScope_Input, elements_.inputs);
    setRate(kAudioUnitScope_Output, elements_.outputs);
    maxFrames_ = std::max(setup.maxBlockSize, 0);
    const uint32_t maximum = static_cast<uint32_t>(SliceFrames());
    AudioUnitSetProperty(unit_, kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0, &maximum,
                         sizeof(maximum));
    const int count = processInfo_.GetConfigurationsCollection().GetVector().GetSize();
    // Has to be settled before GetIOConfiguration is called. An index outside the collection falls
    // back to -1: with 3 configurations, 0 to 2 are accepted and 3 is not.
    selected_ = setup.ioConfigurationIndex >= 0 && setup.ioConfigurationIndex < count ? setup.ioConfigurationIndex : -1;
    const DSP::CIOConfiguration& configuration = GetIOConfiguration();
    const auto setFormats = [&](AudioUnitScope scope, const Containers::IConstVector<DSP::IBusInfo>& buses) {
        for (int b = 0; b < buses.GetCount(); ++b) {
            const AudioStreamBasicDescription format = FloatFormat(sampleRate, buses.GetItem(b).GetChannelCount());
            // Only an explicit "format not supported" makes the unit unusable; other errors are
            // tolerated.
            if (AudioUnitSetProperty(unit_, kAudioUnitProperty_StreamFormat, scope, static_cast<AudioUnitElement>(b),
                                     &format, sizeof(format)) == kAudioUnitErr_FormatNotSupported)
                usable_ = false;
        }
    };
    setFormats(kAudioUnitScope_Input, configuration.GetInputBuses());
    setFormats(kAudioUnitScope_Output, configuration.GetOutputBuses());
    Start();
    // Comes after Start because it reads the latency, which the unit may only know once
    // initialized at the new rate and formats.
    BuildBuffers();
}

void CAUAudioProcessor::BuildBuffers()
{
    const DSP::CIOConfiguration& configuration = GetIOConfiguration();
    const int inputs = configuration.GetInputs().GetCount();
    const int outputs = configuration.GetOutputs().GetCount();
    const int frames = SliceFrames();
    // Bytes of one mono buffer: 1024 frames give 4096.
    const uint32_t bytes = static_cast<uint32_t>(frames) * sizeof(float);
    // The list is reallocated only when the channel count changes; its entries are reset either
    // way.
    if (inputList_.GetCount() != static_cast<uint32_t>(inputs))
        inputList_ = BufferList(static_cast<uint32_t>(inputs));
    for (uint32_t i = 0; i < inputList_.GetCount(); ++i)
        inputList_[i] = {1, bytes, nullptr};
    // One list per bus, because a unit renders each output bus separately, whereas the input
    // channels of all buses share one list.
    outputLists_.clear();
    const auto& buses = configuration.GetOutputBuses();
    for (int b = 0; b < buses.GetCount(); ++b) {
        const int channels = std::max(buses.GetItem(b).GetChannelCount(), 0);
        outputLists_.emplace_back(static_cast<uint32_t>(channels));
        for (int c = 0; c < channels; ++c)
            outputLists_.back()[static_cast<uint32_t>(c)] = {1, bytes, nullptr};
    }
    inputScratch_.assign(inputs, std::vector<float>(frames, 0.0f));
    outputScratch_.assign(outputs, std::vector<float>(frames, 0.0f));
    silence_.assign(frames, 0.0f);
    // Bypass can only pass channels that exist on both sides, hence the smaller count: 1 input and
    // 2 outputs give 1 delayed channel.
    bypassDelay_.SetMaxDelay(GetLatency(), std::min(inputs, outputs));
}

void CAUAudioProcessor::Start()
{
    if (started_)
        return;
    // Set even if initialization then fails, so a repeated Start does not try again; only Setup,
    // through Stop, does.
    started_ = true;
    if (AudioUnitInitialize(unit_) != noErr)
        usable_ = false;
    AudioUnitReset(unit_, kAudioUnitScope_Global, 0);
    for (int32_t e = 0; e < elements_.inputs; ++e)
        AudioUnitReset(unit_, kAudioUnitScope_Input, static_cast<AudioUnitElement>(e));
    for (int32_t e = 0; e < elements_.outputs; ++e)
        AudioUnitReset(unit_, kAudioUnitScope_Output, static_cast<AudioUnitElement>(e));
}

// Does nothing on a unit that was not started, so Setup and the destructor can call it
// unconditionally.
void CAUAudioProcessor::Stop()
{
    if (!started_)
        return;
    started_ = false;
    AudioUnitUninitialize(unit_);
}

void CAUAudioProcessor::SetBypass(bool bypassed)
{
    if (ownBypass_) {
        const uint32_t value = bypassed ? 1 : 0;
        AudioUnitSetProperty(unit_, kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0, &value, sizeof(value));
    }
    // Kept even when the unit has its own bypass, as the answer of IsBypassed should reading the
    // property fail.
    bypassed_ = bypassed;
}

bool CAUAudioProcessor::IsBypassed() const
{
    // The unit is asked first, because it can change its bypass itself without SetBypass being
    // called.
    if (ownBypass_) {
        uint32_t value = 0;
        uint32_t size = sizeof(value);
        if (AudioUnitGetProperty(unit_, kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0, &value, &size) ==
                noErr &&
            size > 0)
            return value != 0;
    }
    return bypassed_;
}

void CAUAudioProcessor::SetParameterValue(int32_t index, double value)
{
    // An index out of range is dropped silently.
    if (index >= 0 && index < params_.GetCount())
        params_.GetParam(index).SetValue(value);
}

void CAUAudioProcessor::TakeTransport(const DSP::ITransportInfo* transport)
{
    // Without transport information the last known values stay in force.
    if (!transport)
        return;
    transport_.tempo = transport->GetTempo();
    transport_.beat = transport->GetPpqPosition();
    transport_.numerator = transport->GetTimeSigNumerator();
    transport_.denominator = transport->GetTimeSigDenominator();
    transport_.barStart = transport->GetBarStartPosition();
    transport_.playing = transport->IsPlaying();
    transport_.samplePosition = static_cast<double>(transport->GetSamplePosition());
    transport_.cycling = transport->IsCycleActive();
    transport_.cycleStart = transport->GetCycleStart();
    transport_.cycleEnd = transport->GetCycleEnd();
}

OSStatus CAUAudioProcessor::BeatAndTempo(void* user, double* beat, double* tempo)
{
    const Transport& transport = static_cast<CAUAudioProcessor*>(user)->transport_;
    if (beat)
        *beat = transport.beat;
    if (tempo)
        *tempo = transport.tempo;
    return noErr;
}

OSStatus CAUAudioProcessor::MusicalTimeLocation(void* user, uint32_t* samplesToNextBeat, float* numerator,
                                                uint32_t* denominator, double* downBeat)
{
    const auto* self = static_cast<CAUAudioProcessor*>(user);
    const Transport& transport = self->transport_;
    if (samplesToNextBeat) {
        double samples = 0.0;
        // Time left to the next whole beat: at beat 2.25, tempo 120 and 48000 Hz, 0.75 * 60 *
        // 48000 / 120 = 18000 samples. Exactly on a beat the result is 0, as it is without a
        // positive tempo.
        if (transport.tempo > 0.0)
            samples = (std::ceil(transport.beat) - transport.beat) * 60.0 * self->sampleRate_ / transport.tempo;
        *samplesToNextBeat = samples >= 0.0 && samples < 4294967295.0 ? static_cast<uint32_t>(samples) : 0;
    }
    if (numerator)
        *numerator = static_cast<float>(transport.numerator);
    // A negative denominator becomes 0 instead of wrapping to a huge unsigned number.
    if (denominator)
        *denominator = static_cast<uint32_t>(std::max(transport.denominator, 0));
    if (downBeat)
        *downBeat = transport.barStart;
    return noErr;
}

OSStatus CAUAudioProcessor::TransportState(void* user, bool* playing, bool* changed, double* sample, bool* cycling,
                                           double* cycleStart, double* cycleEnd)
{
    // Not const, unlike in the other two callbacks, because reporting a change updates
    // lastReportedPlaying.
    Transport& transport = static_cast<CAUAudioProcessor*>(user)->transport_;
    if (playing)
        *playing = transport.playing;
    if (changed) {
        *changed = transport.playing != transport.lastReportedPlaying;
        // A change is reported once, to the first call that asks for it: after playback starts,
        // that call gets true and the next false. A call with a null pointer here leaves the
        // change pending.
        transport.lastReportedPlaying = transport.playing;
    }
    if (sample)
        *sample = transport.samplePosition;
    if (cycling)
        *cycling = transport.cycling;
    if (cycleStart)
        *cycleStart = transport.cycleStart;
    if (cycleEnd)
        *cycleEnd = transport.cycleEnd;
    return noErr;
}

} // namespace Vexlo::Audio::AUHost
