/*
 * Sorts each outgoing list by comparing the calling thread's ID with the one BeginBlock stored. A
 * match while a target is set writes straight to that target without a lock; otherwise the list
 * goes into buffer_ under lock_, and a later BeginBlock drains it. SetCallOffset has to follow
 * BeginBlock, which resets the offset to zero.
 */
#include "Vexlo/Audio/VSTHost/VSTMIDIOutput.h"

#include <cstring>

#include "Vexlo/Audio/MIDI/MIDIEvent.h"
#include "Vexlo/Core/AutoLock.h"

namespace Vexlo::Audio::VSTHost {

using namespace Platform::VST2;

void CVSTMIDIOutput::BeginBlock(MIDI::IMIDITarget* target)
{
    callOffset_ = 0;
    processingThread_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    target_.store(target, std::memory_order_release);
    // Without a target the buffer is left alone, so its events stay for a later block that has
    // one.
    if (!target || !lock_.TryLock())
        return;
    if (buffer_.events.GetSize() > 0) {
        target->AddEvents(buffer_.GetEvents());
        buffer_.Clear();
    }
    lock_.Unlock();
}

void CVSTMIDIOutput::EndBlock()
{
    target_.store(nullptr, std::memory_order_release);
    processingThread_.store(std::thread::id(), std::memory_order_relaxed);
}

bool CVSTMIDIOutput::Send(const VstEvents* events)
{
    if (!events || events->numEvents <= 0)
        return false;
    MIDI::IMIDITarget* target = target_.load(std::memory_order_acquire);
    const bool inCall = target && processingThread_.load(std::memory_order_relaxed) == std::this_thread::get_id();
    // With a call offset of 256, a deltaFrames of 10 becomes time 266. Buffered events keep their
    // plain deltaFrames.
    const int offset = inCall ? callOffset_ : 0;
    MIDI::IMIDITarget& destination = inCall ? *target : buffer_;
    if (!inCall)
        lock_.Lock();
    bool all = true;
    for (int i = 0; i < events->numEvents; ++i) {
        const VstEvent* event = events->events[i];
        if (!event || event->type != kVstMidiType)
            continue;
        const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
        MIDI::CMIDIEvent converted;
        converted.SetLength(3);
        std::memcpy(converted.GetData(), midi->midiData, 4);
        converted.SetTime(static_cast<double>(midi->deltaFrames) + offset);
        // AddEvent stands before the && so that one refused event does not stop the later ones
        // from being offered.
        all = destination.AddEvent(converted) && all;
    }
    if (!inCall)
        lock_.Unlock();
    return all;
}

} // namespace Vexlo::Audio::VSTHost
