// The per-block path of the Audio Unit processor: audio thread, no
// allocation, no waiting.

#include "Vexlo/Audio/AUHost/AUAudioProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Vexlo/Audio/DSP/IFilter.h"
#include "Vexlo/Audio/DSP/StreamOperations.h"
#include "Vexlo/Audio/MIDI/IMIDIEvent.h"

namespace Vexlo::Audio::AUHost {

using namespace Platform::AudioUnit;

namespace {

// A missing stream list counts as zero streams, so the loops that use this count never dereference
// a null list.
int CountOf(const Containers::IVector<DSP::IAudioStream>* streams)
{
    return streams ? streams->GetCount() : 0;
}

// Samples [start, start + frames) of a stream into a contiguous buffer;
// zeros where the stream has no data or no more samples.
void CopyFromStream(const DSP::IAudioStream& stream, int start, int frames, float* to)
{
    const float* data = stream.GetData();
    const int stride = stream.GetStride();
    // Stride 0 means one sample stands for the whole stream, so the sample count sets no limit and
    // every read lands on data[0]. Otherwise a stream of 100 samples asked for 64 from position 64
    // gives 36, and the remaining 28 become zeros.
    const int available = stride == 0 ? frames : std::clamp(stream.GetSampleCount() - start, 0, frames);
    if (!data) {
        std::fill_n(to, frames, 0.0f);
        return;
    }
    for (int k = 0; k < available; ++k)
        to[k] = data[(start + k) * stride];
    std::fill(to + available, to + frames, 0.0f);
}

// Writes a rendered slice back with the stream's own stride; samples past the stream's end are
// dropped. Needs at least one frame, which RenderSlices guarantees.
void CopyToStream(const float* from, int start, int frames, DSP::IAudioStream& stream)
{
    float* data = stream.BeginWrite();
    if (!data)
        return;
    const int stride = stream.GetStride();
    // A stream with stride 0 has room for one value only. It takes the newest sample, so after the
    // last slice it holds the final one of the block.
    if (stride == 0) {
        *data = from[frames - 1];
        return;
    }
    const int available = std::clamp(stream.GetSampleCount() - start, 0, frames);
    for (int k = 0; k < available; ++k)
        data[(start + k) * stride] = from[k];
}

void SilenceOutputs(const DSP::CProcessContext& context, int from)
{
    for (int i = from; i < CountOf(context.outputs); ++i)
        DSP::SilenceStreamBlock(context.outputs->GetItem(i), context.sampleCount);
}

// Whether a stream can be handed to the unit in place for the slice.
bool Contiguous(const DSP::IAudioStream& stream, const float* data, int start, int frames)
{
    // The length test keeps the unit from running past the end of a short stream. The pointer is
    // passed in because inputs are obtained with GetData and outputs with BeginWrite.
    return data && stream.GetStride() == 1 && stream.GetSampleCount() >= start + frames;
}

} // namespace

// Runs one block either through the bypass delay or through the unit. The MIDI output is opened
// before any slice advances the sample time, so it gets the time at which the block starts.
void CAUAudioProcessor::Process(const DSP::CProcessContext& context)
{
    if (!usable_ || context.sampleCount <= 0)
        return;
    timeStamp_.mHostTime = AudioGetCurrentHostTime();
    TakeTransport(context.transportInfo);
    midiOutput_.BeginBlock(context.midiOutput, timeStamp_.mSampleTime);
    // Set again for each block so that the delay follows a change of the unit's latency.
    if (!ownBypass_)
        bypassDelay_.SetAllDelays(GetLatency());
    if (bypassed_ && !ownBypass_) {
        ProcessThroughDelay(context);
    } else {
        // The delay is fed while the unit renders too, so a later switch to bypass finds recent
        // input in it.
        if (!ownBypass_ && context.inputs && context.outputs)
            bypassDelay_.Write(context);
        RenderSlices(context);
    }
    midiOutput_.EndBlock();
    // Publishes the time reached after the block; ReceiveMIDI loads it with acquire, possibly on
    // another thread.
    nextBlockStart_.store(timeStamp_.mSampleTime, std::memory_order_release);
}

void CAUAudioProcessor::ProcessThroughDelay(const DSP::CProcessContext& context)
{
    bypassDelay_.Process(context);
    // The delay serves only its own channels; outputs above that count would otherwise keep old
    // data.
    SilenceOutputs(context, bypassDelay_.GetChannelCount());
}

// Cuts the block into pieces no longer than SliceFrames: with 1000 samples and a limit of 512,
// slices of 512 and 488. For each slice, MIDI and buffers must be ready before AudioUnitRender,
// because the unit pulls its input through RenderInput during that call.
void CAUAudioProcessor::RenderSlices(const DSP::CProcessContext& context)
{
    const int n = context.sampleCount;
    const int slice = SliceFrames();
    // Shared by all slices of the block, so each event is sent once.
    int cursor = 0;
    for (int start = 0; start < n; start += slice) {
        const int frames = std::min(slice, n - start);
        const bool lastSlice = start + frames >= n;
        SendMIDI(context, cursor, start, frames, lastSlice);
        PrepareInputs(context, start, frames);
        PrepareOutputs(context, start, frames);
        for (size_t bus = 0; bus < outputLists_.size(); ++bus) {
            // A bus without channels has nothing to render into.
            if (outputLists_[bus].GetCount() == 0)
                continue;
            AudioUnitRenderActionFlags flags = 0;
            AudioUnitRender(unit_, &flags, &timeStamp_, static_cast<uint32_t>(bus), static_cast<uint32_t>(frames),
                            outputLists_[bus].Get());
        }
        // Advanced only after all buses are rendered: they must see the same time stamp, by which
        // a unit knows that the calls belong to one render cycle.
        timeStamp_.mSampleTime += frames;
        CopyBackOutputs(context, start, frames);
    }
}

// The events of the slice, at their offsets within it; the last slice also
// takes whatever is stamped beyond the block.
void CAUAudioProcessor::SendMIDI(const DSP::CProcessContext& context, int& cursor, int start, int frames,
                                 bool lastSlice)
{
    if (!context.midiInput)
        return;
    const auto& events = *context.midiInput;
    for (; cursor < events.GetCount(); ++cursor) {
        const MIDI::IConstMIDIEvent& event = events.GetItem(cursor);
        const double time = event.GetTime();
        // Stops at the first event of a later slice and leaves the cursor on it, so the events
        // must be ordered by time.
        if (!lastSlice && time >= start + frames)
            return;
        const uint8_t* data = event.GetData();
        const int length = event.GetLength();
        if (!data || length <= 0)
            continue;
        if (length > 3) {
            // An event holds at most its four bytes, whatever length it
            // claims.
            MusicDeviceSysEx(unit_, data, static_cast<uint32_t>(std::min(length, 4)));
            continue;
        }
        // Offsets count from the slice start: time 600.7 in a slice starting at 512 gives 88. Late
        // events fall on the last frame, early ones on frame 0.
        const double offset = std::clamp(std::trunc(time) - start, 0.0, static_cast<double>(frames - 1));
        MusicDeviceMIDIEvent(unit_, data[0], data[1], data[2], static_cast<uint32_t>(offset));
    }
}

// Points each input channel at the stream itself where possible, else at scratch memory filled
// here. RenderInput reads this list, so it must stay valid until the slice is rendered.
void CAUAudioProcessor::PrepareInputs(const DSP::CProcessContext& context, int start, int frames)
{
    const int available = CountOf(context.inputs);
    const uint32_t bytes = static_cast<uint32_t>(frames) * sizeof(float);
    for (uint32_t i = 0; i < inputList_.GetCount(); ++i) {
        AudioBuffer& buffer = inputList_[i];
        buffer.mDataByteSize = bytes;
        float* scratch = inputScratch_[i].data();
        buffer.mData = scratch;
        if (static_cast<int>(i) < available) {
            const DSP::IAudioStream& stream = context.inputs->GetItem(static_cast<int>(i));
            const float* data = stream.GetData();
            if (Contiguous(stream, data, start, frames))
                // The unit only reads its input buffers.
                buffer.mData = const_cast<float*>(data) + start;
            else
                CopyFromStream(stream, start, frames, scratch);
        } else if (available == 1) {
            // A mono source feeds every input of the unit.
            CopyFromStream(context.inputs->GetItem(0), start, frames, scratch);
        } else {
            std::fill_n(scratch, frames, 0.0f);
        }
    }
}

// Channels are numbered through across the buses, so k runs on from one list to the next. With two
// stereo buses, the second bus starts at stream 2. Channels without a stream render into scratch
// and are discarded.
void CAUAudioProcessor::PrepareOutputs(const DSP::CProcessContext& context, int start, int frames)
{
    const int available = CountOf(context.outputs);
    const uint32_t bytes = static_cast<uint32_t>(frames) * sizeof(float);
    int k = 0;
    for (BufferList& list : outputLists_) {
        for (uint32_t c = 0; c < list.GetCount(); ++c, ++k) {
            AudioBuffer& buffer = list[c];
            // Set for every slice, since the last one may be shorter.
            buffer.mDataByteSize = bytes;
            buffer.mData = outputScratch_[k].data();
            if (k >= available)
                continue;
            DSP::IAudioStream& stream = context.outputs->GetItem(k);
            float* data = stream.BeginWrite();
            if (Contiguous(stream, data, start, frames))
                buffer.mData = data + start;
        }
    }
}

void CAUAudioProcessor::CopyBackOutputs(const DSP::CProcessContext& context, int start, int frames)
{
    const int count = std::min(CountOf(context.outputs), static_cast<int>(outputScratch_.size()));
    for (int k = 0; k < count; ++k) {
        DSP::IAudioStream& stream = context.outputs->GetItem(k);
        // Must decide as PrepareOutputs did for the same slice: a stream written in place is
        // finished, while for the others the result is still in scratch.
        if (!Contiguous(stream, stream.GetData(), start, frames))
            CopyToStream(outputScratch_[k].data(), start, frames, stream);
    }
}

// Called by the unit from within AudioUnitRender to fetch the input of one bus. Bus channels map
// to consecutive entries of inputList_: if bus 1 starts at channel 2, its second buffer reads
// entry 3.
OSStatus CAUAudioProcessor::RenderInput(void* refCon, AudioUnitRenderActionFlags* flags, const AudioTimeStamp*,
                                        uint32_t bus, uint32_t frames, AudioBufferList* data)
{
    auto* self = static_cast<CAUAudioProcessor*>(refCon);
    const uint32_t channels = self->inputList_.GetCount();
    if (channels == 0 || !data)
        return noErr;
    const auto& buses = self->GetIOConfiguration().GetInputBuses();
    // An unknown bus starts past the last channel, so all its buffers take the silent branch
    // below.
    const uint32_t first = bus < static_cast<uint32_t>(buses.GetCount())
                               ? static_cast<uint32_t>(std::max(buses.GetItem(static_cast<int>(bus)).GetFirstChannel(), 0))
                               : channels;
    const uint32_t wanted = frames * sizeof(float);
    for (uint32_t j = 0; j < data->mNumberBuffers; ++j) {
        AudioBuffer& out = data->mBuffers[j];
        const uint32_t channel = first + j;
        if (channel < channels) {
            const AudioBuffer& in = self->inputList_[channel];
            const uint32_t bytes = std::min(wanted, in.mDataByteSize);
            if (!out.mData) {
                // A unit without buffers of its own reads ours in place.
                out.mData = in.mData;
                out.mDataByteSize = bytes;
                continue;
            }
            const uint32_t room = std::min(wanted, out.mDataByteSize);
            // The regions may overlap when the unit works in place, hence memmove. If 512 frames
            // are wanted but the slice has 488, 1952 bytes are copied and the last 96 are zeroed.
            std::memmove(out.mData, in.mData, std::min(bytes, room));
            if (room > bytes)
                std::memset(static_cast<char*>(out.mData) + bytes, 0, room - bytes);
            continue;
        }
        if (!out.mData) {
            // The unit brought no buffer, so it reads shared zeros; the size is capped at what
            // that buffer holds.
            out.mData = self->silence_.data();
            out.mDataByteSize = std::min<uint32_t>(wanted, static_cast<uint32_t>(self->silence_.size() * sizeof(float)));
        } else {
            std::memset(out.mData, 0, std::min(wanted, out.mDataByteSize));
        }
        if (flags)
            *flags |= kAudioUnitRenderAction_OutputIsSilence;
    }
    return noErr;
}

// The unit's MIDI output callback. The packets are passed on with the start time of the next
// block, as last published by Process.
OSStatus CAUAudioProcessor::ReceiveMIDI(void* userData, const AudioTimeStamp* timeStamp, uint32_t,
                                        const MIDIPacketList* packets)
{
    auto* self = static_cast<CAUAudioProcessor*>(userData);
    self->midiOutput_.Send(timeStamp, packets, self->nextBlockStart_.load(std::memory_order_acquire));
    return noErr;
}

} // namespace Vexlo::Audio::AUHost
