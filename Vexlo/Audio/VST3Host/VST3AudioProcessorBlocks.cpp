// The per-block path of the VST 3 processor: audio thread (and the
// parameter timer's calls without audio). Nothing here allocates.

#include "Vexlo/Audio/VST3Host/VST3AudioProcessor.h"

#include <algorithm>
#include <cmath>

#include "Vexlo/Audio/DSP/IFilter.h"
#include "Vexlo/Audio/DSP/StreamOperations.h"
#include "Vexlo/Audio/MIDI/IMIDITarget.h"
#include "Vexlo/Audio/MIDI/MIDIEvent.h"
#include "Vexlo/Audio/MIDI/MIDIMessage.h"
#include "Vexlo/Core/AutoLock.h"

namespace Vexlo::Audio::VST3Host {

using namespace Platform::VST3;

namespace {

// NaN counts as equal to anything, so a parameter whose value is NaN produces no point for the
// plug-in, and a NaN left in the previous values does not trigger a send either.
bool SameValue(double a, double b)
{
    return a == b || std::isnan(a) || std::isnan(b);
}

// A missing stream list counts as zero channels, so the loops below need no null checks of their
// own before they index it.
int CountOf(const Containers::IVector<DSP::IAudioStream>* streams)
{
    return streams ? streams->GetCount() : 0;
}

// Samples [start, start + frames) of a stream into a contiguous buffer;
// zeros for a silent stream or one without data.
void CopyFromStream(const DSP::IAudioStream& stream, int start, int frames, float* to)
{
    const float* data = stream.GetData();
    if (!data || stream.IsSilent()) {
        std::fill_n(to, frames, 0.0f);
        return;
    }
    // The start is counted in samples, not floats: with stride 2 and start 10, the first sample is
    // read from index 20 and the next from 22.
    const int stride = stream.GetStride();
    for (int k = 0; k < frames; ++k)
        to[k] = data[(start + k) * stride];
}

void CopyToStream(const float* from, int start, int frames, DSP::IAudioStream& stream)
{
    // Without a buffer to write to, the samples are dropped and the stream is left as it is.
    float* data = stream.BeginWrite();
    if (!data)
        return;
    const int stride = stream.GetStride();
    for (int k = 0; k < frames; ++k)
        data[(start + k) * stride] = from[k];
}

// Whether the plug-in can read the stream's memory directly. It takes one plain float array per
// channel, so the samples must lie side by side. A silent stream is refused whatever its memory
// holds, and gets zeros through the scratch copy instead.
bool InPlace(const DSP::IAudioStream& stream)
{
    return stream.GetData() && stream.GetStride() == 1 && !stream.IsSilent();
}

// Rounds to the nearest step, so 0.5 becomes 64 (63.5 + 0.5). The clamp comes before the cast and
// keeps the result a valid data byte: 1.2 gives 127 and -0.1 gives 0.
int32_t ToMIDIByte(double value)
{
    return static_cast<int32_t>(std::clamp(std::floor(value * 127.0 + 0.5), 0.0, 127.0));
}

// Releases the processing lock at the end of the block.
struct CProcessingUnlock
{
    // Must already be held when the guard is created, because the guard only unlocks.
    System::CCriticalSection& lock;
    ~CProcessingUnlock() { lock.Unlock(); }
};

} // namespace

// Runs one block under the processing lock. Changed parameter values are collected first, then one
// of three paths fills the outputs: silence, the delay line, or calls to the plug-in.
void CVST3AudioProcessor::Process(const DSP::CProcessContext& context)
{
    alive_ = true;
    // Only the parameter timer shares this lock, and it holds it only after
    // 1500 ms without a block: the try nearly always succeeds, and waiting
    // happens only when the timer is passing edits right then.
    if (!processingLock_.TryLock())
        processingLock_.Lock();
    CProcessingUnlock unlock{processingLock_};
    processingActive_ = true;
    if (!processor_ || !started_) {
        // A plug-in that is not processing is never called.
        for (int i = 0; i < CountOf(context.outputs); ++i)
            DSP::SilenceStreamBlock(context.outputs->GetItem(i), context.sampleCount);
    } else {
        // Collected before the bypass decision, so edits made during a bypass still reach the
        // plug-in. Both paths below have to hand the collected points over, as the next block
        // starts by clearing them.
        const bool pointsAdded = PassParameterValues();
        const bool ownBypass = bypassParameter_ >= 0;
        // A plug-in with its own bypass parameter learns of the bypass through that parameter and
        // goes on being called. The delay line stands in just for plug-ins without one.
        if (bypassed_ && !ownBypass) {
            ProcessThroughDelay(context, pointsAdded);
        } else {
            if (!ownBypass) {
                // The dry input is recorded even while the plug-in is heard. When bypass is
                // switched on, the delay line then already holds the last latency's worth of
                // signal instead of starting with a gap.
                bypassDelay_.SetAllDelays(GetLatency());
                if (context.inputs && context.outputs)
                    bypassDelay_.Write(context);
            }
            ProcessCalls(context, pointsAdded);
        }
    }
    alive_ = true;
}

// Compares each parameter's current value with the one last handed over and queues a point at
// offset 0 for those that differ. Returns whether at least one point was queued, which decides if
// the plug-in is given the change list.
bool CVST3AudioProcessor::PassParameterValues()
{
    inputChanges_.Clear();
    // The exchange clears the flag, so one state load is taken over once. Acquire ordering keeps
    // the relaxed reads below from running ahead of the flag. Values still equal to the loaded
    // ones then count as sent, while an edit made since the load differs and is queued.
    if (valuesReloaded_.exchange(false, std::memory_order_acquire)) {
        for (int32_t i = 0; i < params_.GetParameterCount(); ++i)
            previousValues_[static_cast<size_t>(i)] = reloadedValues_[i].load(std::memory_order_relaxed);
    }
    bool added = false;
    for (int32_t i = 0; i < params_.GetParameterCount(); ++i) {
        const double value = params_.GetNormalizedValue(i);
        double& previous = previousValues_[static_cast<size_t>(i)];
        if (SameValue(value, previous))
            continue;
        previous = value;
        int32 index = 0;
        IParamValueQueue* queue = inputChanges_.addParameterData(params_.GetParameterId(i), index);
        int32 point = 0;
        if (queue && queue->addPoint(0, value, point) == kResultOk)
            added = true;
    }
    return added;
}

void CVST3AudioProcessor::ProcessThroughDelay(const DSP::CProcessContext& context, bool pointsAdded)
{
    // The latency is asked for again in every block, so the dry signal stays aligned if the
    // plug-in's latency changes.
    bypassDelay_.SetAllDelays(GetLatency());
    bypassDelay_.Process(context);
    // Outputs beyond the delay line's channels get nothing from it and must be silenced here, or
    // they would keep whatever was in their buffers.
    for (int i = bypassDelay_.GetChannelCount(); i < CountOf(context.outputs); ++i)
        DSP::SilenceStreamBlock(context.outputs->GetItem(i), context.sampleCount);
    // The audio bypasses the plug-in, but its parameters must not fall behind, so the points go
    // out in a call of zero samples. That call passes the process context, which therefore has to
    // be filled first.
    if (pointsAdded) {
        FillProcessContext(context);
        CallWithoutAudio(true);
    }
}

// Cuts the block into calls the plug-in can take and repeats the same sequence for each: deliver
// MIDI, map buffers, process, clear the lists, collect the results, advance the transport.
void CVST3AudioProcessor::ProcessCalls(const DSP::CProcessContext& context, bool pointsAdded)
{
    FillProcessContext(context);
    const int n = context.sampleCount;
    // A block without samples has no room for MIDI or audio; only waiting parameter points are
    // passed on.
    if (n <= 0) {
        if (pointsAdded)
            CallWithoutAudio(true);
        return;
    }
    bool changesPending = pointsAdded;
    // With a block size of 1024, a block of 2500 samples becomes calls of 1024, 1024 and 452. The
    // block size must be above zero, or the loop would not end.
    for (int start = 0; start < n; start += blockSize_) {
        const int frames = std::min(blockSize_, n - start);
        // Adds to the same change list that already holds the parameter points, so the first call
        // can carry both: the edits at offset 0 and the MIDI controllers at their own offsets.
        if (DeliverMIDI(context, start, frames))
            changesPending = true;
        MapInputs(context, start, frames);
        MapOutputs(context, start, frames);
        processData_ = ProcessData{};
        processData_.processMode = kRealtime;
        processData_.symbolicSampleSize = kSample32;
        processData_.numSamples = frames;
        processData_.numInputs = inputBusCount_;
        processData_.numOutputs = outputBusCount_;
        processData_.inputs = inputBuses_.data();
        processData_.outputs = outputBuses_.data();
        processData_.inputParameterChanges = changesPending ? &inputChanges_ : nullptr;
        processData_.outputParameterChanges = &outputChanges_;
        processData_.inputEvents = &inputEvents_;
        processData_.outputEvents = &outputEvents_;
        processData_.processContext = &processContext_;
        processor_->process(processData_);
        // Emptied right after the call, or the next part of the block would play the same notes
        // and apply the same points again.
        inputEvents_.Clear();
        inputChanges_.Clear();
        changesPending = false;
        DeliverMIDIOutput(context, start);
        outputEvents_.Clear();
        // Cleared unread: parameter points the plug-in reports are accepted but go no further.
        outputChanges_.Clear();
        CopyBackOutputs(context, start, frames);
        // Comes after the call, so that the plug-in saw the position of this part's first sample
        // and the next part starts where this one ended.
        AdvanceProcessContext(frames);
    }
    // Waits until the loop is done, because a mono result is copied from the first output over the
    // whole block.
    FillRemainingOutputs(context);
}

// Points each hosted input channel at this part's samples, either inside the host's stream or in
// scratch. Only the pointer run is rewritten, so the bus buffers given to the plug-in must refer
// to it.
void CVST3AudioProcessor::MapInputs(const DSP::CProcessContext& context, int start, int frames)
{
    const int available = CountOf(context.inputs);
    for (int n = 0; n < inputChannels_; ++n) {
        float* scratch = inputScratch_[static_cast<size_t>(n)].data();
        const DSP::IAudioStream* source = nullptr;
        // With two or more sources, hosted channels beyond them get silence: 2 streams into 4
        // inputs leave inputs 2 and 3 at zero.
        if (n < available)
            source = &context.inputs->GetItem(n);
        else if (available == 1)
            // A mono source feeds every input.
            source = &context.inputs->GetItem(0);
        if (source && InPlace(*source)) {
            // Plug-ins only read their inputs.
            inputPointers_[static_cast<size_t>(n)] = const_cast<float*>(source->GetData()) + start;
            continue;
        }
        if (source)
            CopyFromStream(*source, start, frames, scratch);
        else
            std::fill_n(scratch, frames, 0.0f);
        inputPointers_[static_cast<size_t>(n)] = scratch;
    }
}

void CVST3AudioProcessor::MapOutputs(const DSP::CProcessContext& context, int start, int frames)
{
    (void)frames;
    const int available = CountOf(context.outputs);
    for (int n = 0; n < outputChannels_; ++n) {
        // Scratch is the fallback, so the plug-in has a valid buffer to write even for channels
        // the host did not supply. It is replaced below when the stream's memory is contiguous.
        outputPointers_[static_cast<size_t>(n)] = outputScratch_[static_cast<size_t>(n)].data();
        if (n >= available)
            continue;
        DSP::IAudioStream& stream = context.outputs->GetItem(n);
        float* data = stream.BeginWrite();
        if (data && stream.GetStride() == 1)
            outputPointers_[static_cast<size_t>(n)] = data + start;
    }
}

void CVST3AudioProcessor::CopyBackOutputs(const DSP::CProcessContext& context, int start, int frames)
{
    const int count = std::min(CountOf(context.outputs), outputChannels_);
    for (int n = 0; n < count; ++n) {
        DSP::IAudioStream& stream = context.outputs->GetItem(n);
        // The counterpart of the choice made when mapping: contiguous streams were written
        // directly by the plug-in, and copying scratch over them would destroy the result.
        if (stream.GetStride() != 1 || !stream.GetData())
            CopyToStream(outputScratch_[static_cast<size_t>(n)].data(), start, frames, stream);
    }
}

void CVST3AudioProcessor::FillRemainingOutputs(const DSP::CProcessContext& context)
{
    // A mono plug-in is heard on every output. With 2 hosted channels and 4 streams, streams 2 and
    // 3 are silenced instead.
    for (int n = outputChannels_; n < CountOf(context.outputs); ++n) {
        DSP::IAudioStream& stream = context.outputs->GetItem(n);
        if (outputChannels_ == 1)
            DSP::CopyStream(context.outputs->GetItem(0), stream, context.sampleCount);
        else
            DSP::SilenceStreamBlock(stream, context.sampleCount);
    }
}

// Turns the messages that fall into this part of the block into events or parameter points.
// Returns true only when a parameter point was added; notes do not count, since the event list is
// passed to the plug-in in any case.
bool CVST3AudioProcessor::DeliverMIDI(const DSP::CProcessContext& context, int start, int frames)
{
    if (!context.midiInput)
        return false;
    bool added = false;
    auto addPoint = [&](ParamID id, int32 offset, double value) {
        int32 index = 0;
        IParamValueQueue* queue = inputChanges_.addParameterData(id, index);
        int32 point = 0;
        if (queue && queue->addPoint(offset, value, point) == kResultOk)
            added = true;
    };
    const int count = std::min(context.midiInput->GetCount(), kMaxEvents);
    for (int i = 0; i < count; ++i) {
        const MIDI::IConstMIDIEvent& message = context.midiInput->GetItem(i);
        const double time = message.GetTime();
        // Written as a negated comparison so that a NaN time is rejected too. The range includes
        // its start and excludes its end, so a message on the border between two parts is
        // delivered once, in the later one.
        if (!(time >= 0.0) || time >= context.sampleCount || time < start || time >= start + frames)
            continue;
        // Offsets are relative to the call, not the block: with parts of 1024 samples, a message
        // at 1500.7 goes out in the second call at offset 476.
        const int32 offset = static_cast<int32>(time) - start;
        // Our channels count from 1, those of VST 3 from 0; the lower bound keeps a message
        // without a channel from becoming -1.
        const int16 channel = static_cast<int16>(std::max(MIDI::GetChannel(message) - 1, 0));
        Event event{};
        event.busIndex = 0;
        event.sampleOffset = offset;
        // Stays -1 for messages that are not controllers, which skips the mapping after the
        // switch.
        CtrlNumber controller = -1;
        double value = 0.0;
        switch (MIDI::GetMessageType(message)) {
        case MIDI::kNoteOn:
            // A note on without velocity ends the note, as MIDI means it.
            if (MIDI::GetVelocity(message) > 0) {
                event.type = Event::kNoteOnEvent;
                event.noteOn.channel = channel;
                event.noteOn.pitch = static_cast<int16>(MIDI::GetNoteNumber(message));
                event.noteOn.velocity = static_cast<float>(MIDI::GetVelocity(message) / 127.0);
                inputEvents_.addEvent(event);
                break;
            }
            [[fallthrough]];
        case MIDI::kNoteOff:
            event.type = Event::kNoteOffEvent;
            event.noteOff.channel = channel;
            event.noteOff.pitch = static_cast<int16>(MIDI::GetNoteNumber(message));
            event.noteOff.velocity = static_cast<float>(std::max(MIDI::GetVelocity(message), 0) / 127.0);
            inputEvents_.addEvent(event);
            break;
        case MIDI::kPolyPressure:
            event.type = Event::kPolyPressureEvent;
            event.polyPressure.channel = channel;
            event.polyPressure.pitch = static_cast<int16>(MIDI::GetNoteNumber(message));
            event.polyPressure.pressure = static_cast<float>(std::max(MIDI::GetControllerValue(message), 0) / 127.0);
            inputEvents_.addEvent(event);
            break;
        case MIDI::kControlChange:
            controller = static_cast<CtrlNumber>(MIDI::GetControllerNumber(message));
            value = std::max(MIDI::GetControllerValue(message), 0) / 127.0;
            break;
        case MIDI::kChannelPressure:
            controller = kAfterTouch;
            value = std::max(MIDI::GetChannelPressure(message), 0) / 127.0;
            break;
        case MIDI::kPitchBend:
            controller = kPitchBend;
            // Maps -8192..8191 to 0..1: the centre gives exactly 0.5, and the highest bend
            // 16383/16384, just below 1.
            value = (MIDI::GetPitchBend(message) + 8192) / 16384.0;
            break;
        case MIDI::kProgramChange: {
            const int32_t program = MIDI::GetProgramNumber(message);
            // The program number becomes a normalized value by dividing by the step count: with
            // 127 steps, program 64 gives about 0.504. The checks rule out a division by zero and
            // values above 1.
            if (programParameter_ >= 0 && controller_ && programStepCount_ > 0 && program >= 0 &&
                program <= programStepCount_)
                addPoint(programParameterId_, offset, static_cast<double>(program) / programStepCount_);
            break;
        }
        default:
            break;
        }
        if (controller >= 0 && midiMapping_) {
            // Controllers reach a VST 3 plug-in as parameter changes, so it is asked which
            // parameter it assigned. Each event bus may answer with its own, and one message can
            // therefore set several parameters. Unassigned controllers are dropped.
            for (int32 bus = 0; bus < eventInputBusCount_; ++bus) {
                ParamID id = 0;
                if (midiMapping_->getMidiControllerAssignment(bus, channel, controller, id) == kResultOk)
                    addPoint(id, offset, value);
            }
        }
    }
    return added;
}

// Converts the notes and poly pressure the plug-in sent during one call into three-byte MIDI
// messages. Other event types are skipped.
void CVST3AudioProcessor::DeliverMIDIOutput(const DSP::CProcessContext& context, int start)
{
    if (!context.midiOutput)
        return;
    for (int i = 0; i < outputEvents_.getEventCount(); ++i) {
        const Event& event = outputEvents_.GetEvent(i);
        uint8_t status = 0;
        int16 channel = 0;
        int16 pitch = 0;
        double amount = 0.0;
        switch (event.type) {
        case Event::kNoteOnEvent:
            status = 0x90;
            channel = event.noteOn.channel;
            pitch = event.noteOn.pitch;
            amount = event.noteOn.velocity;
            break;
        case Event::kNoteOffEvent:
            status = 0x80;
            channel = event.noteOff.channel;
            pitch = event.noteOff.pitch;
            amount = event.noteOff.velocity;
            break;
        case Event::kPolyPressureEvent:
            status = 0xA0;
            channel = event.polyPressure.channel;
            pitch = event.polyPressure.pitch;
            amount = event.polyPressure.pressure;
            break;
        default:
            continue;
        }
        MIDI::CMIDIEvent message;
        uint8_t* bytes = message.GetData();
        // A channel outside 0..15 would spill into the upper four bits and change the message
        // type, so it falls back to 0. A note on for channel 2 gives 0x92.
        bytes[0] = static_cast<uint8_t>(status | (channel >= 0 && channel <= 15 ? channel : 0));
        bytes[1] = static_cast<uint8_t>(std::clamp<int>(pitch, 0, 127));
        bytes[2] = static_cast<uint8_t>(ToMIDIByte(amount));
        message.SetLength(3);
        // Back from call time to block time: offset 10 in the call that starts at 1024 becomes
        // 1034.
        message.SetTime(start + event.sampleOffset);
        context.midiOutput->AddEvent(message);
    }
}

void CVST3AudioProcessor::FillProcessContext(const DSP::CProcessContext& context)
{
    // Starts blank, so that no flag or position of the previous block survives when the transport
    // is now missing. Without a transport, only the sample rate and system time are given.
    processContext_ = ProcessContext{};
    processContext_.sampleRate = sampleRate_;
    if (const DSP::ITransportInfo* transport = context.transportInfo) {
        processContext_.state = ProcessContext::kProjectTimeMusicValid | ProcessContext::kTempoValid |
                                ProcessContext::kBarPositionValid | ProcessContext::kTimeSigValid;
        processContext_.projectTimeSamples = transport->GetSamplePosition();
        processContext_.tempo = transport->GetTempo();
        processContext_.timeSigNumerator = transport->GetTimeSigNumerator();
        processContext_.timeSigDenominator = transport->GetTimeSigDenominator();
        processContext_.projectTimeMusic = transport->GetPpqPosition();
        processContext_.barPositionMusic = transport->GetBarStartPosition();
        if (transport->IsPlaying())
            processContext_.state |= ProcessContext::kPlaying;
        if (transport->IsRecording())
            processContext_.state |= ProcessContext::kRecording;
        if (transport->IsCycleActive()) {
            processContext_.cycleStartMusic = transport->GetCycleStart();
            processContext_.cycleEndMusic = transport->GetCycleEnd();
            processContext_.state |= ProcessContext::kCycleActive | ProcessContext::kCycleValid;
        }
    }
    processContext_.systemTime = HostClockNanoseconds();
    processContext_.state |= ProcessContext::kSystemTimeValid;
}

// Moves the transport on by one call's samples, so the next call of the same block sees its own
// start position. A stopped transport keeps its position, while the system time still advances.
void CVST3AudioProcessor::AdvanceProcessContext(int frames)
{
    ProcessContext& pc = processContext_;
    if (pc.state & (ProcessContext::kPlaying | ProcessContext::kRecording)) {
        pc.projectTimeSamples += frames;
        if (sampleRate_ > 1.0) {
            const double seconds = frames / sampleRate_;
            const double denominator = pc.timeSigDenominator;
            pc.projectTimeMusic += denominator != 0 ? seconds * pc.tempo * 4.0 / (60.0 * denominator)
                                                    : seconds * pc.tempo / 60.0;
            const double barLength = denominator != 0 ? pc.timeSigNumerator * 4.0 / denominator
                                                      : static_cast<double>(pc.timeSigNumerator);
            // The finite checks keep an odd tempo or time signature from carrying infinity or NaN
            // into the bar position.
            if (barLength > 0.0 && std::isfinite(barLength) && std::isfinite(pc.projectTimeMusic)) {
                // Moves the bar start by whole bars. In 4/4 the bar is 4 quarters long: with the
                // bar start at 8 and the position at 12.5, one bar has passed and the start
                // becomes 12. A position still inside the bar gives 0 and changes nothing.
                const double bars = std::floor((pc.projectTimeMusic - pc.barPositionMusic) / barLength);
                if (bars >= 1.0)
                    pc.barPositionMusic += bars * barLength;
            }
        }
    }
    if (sampleRate_ > 1.0)
        pc.systemTime += static_cast<int64>(frames / sampleRate_ * 1e9);
}

// Hands the plug-in parameter points in a call of zero samples, with bus buffers kept apart from
// those used for audio. The caller must hold the processing lock, have a processor, and have
// filled the process context.
void CVST3AudioProcessor::CallWithoutAudio(bool withChanges)
{
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = 0;
    data.numInputs = inputBusCount_;
    data.numOutputs = outputBusCount_;
    data.inputs = silentInputBuses_.data();
    data.outputs = silentOutputBuses_.data();
    data.inputParameterChanges = withChanges ? &inputChanges_ : nullptr;
    data.outputParameterChanges = nullptr;
    data.inputEvents = &inputEvents_;
    data.outputEvents = nullptr;
    data.processContext = &processContext_;
    processor_->process(data);
    // The lists are shared with the audio path, so they must be left empty or its next call would
    // deliver the same content again.
    inputChanges_.Clear();
    inputEvents_.Clear();
}

} // namespace Vexlo::Audio::VST3Host
