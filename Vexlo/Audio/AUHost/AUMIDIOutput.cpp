/*
 * Carries a unit's MIDI packets into the block's target or, outside the block or its thread, into
 * a locked buffer. BeginBlock publishes the target and drains the buffer, Send picks the route,
 * and EndBlock withdraws the target, so each BeginBlock needs its EndBlock.
 */
#include "Vexlo/Audio/AUHost/AUMIDIOutput.h"

#include <algorithm>
#include <cstring>

#include "Vexlo/Audio/MIDI/MIDIEvent.h"

namespace Vexlo::Audio::AUHost {

using namespace Platform::AudioUnit;

void CAUMIDIOutput::BeginBlock(MIDI::IMIDITarget* target, double blockStart)
{
    // Written before the release store of the target, so a thread that sees the target through its
    // acquire load also sees these.
    blockStart_ = blockStart;
    processingThread_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    target_.store(target, std::memory_order_release);
    // Without a target the buffer is left alone, and its events wait for a block that has one.
    if (!target || !lock_.TryLock())
        return;
    if (buffer_.events.GetSize() > 0) {
        target->AddEvents(buffer_.GetEvents());
        buffer_.Clear();
    }
    lock_.Unlock();
}

void CAUMIDIOutput::EndBlock()
{
    target_.store(nullptr, std::memory_order_release);
    processingThread_.store(std::thread::id(), std::memory_order_relaxed);
}

void CAUMIDIOutput::Send(const AudioTimeStamp* timeStamp, const MIDIPacketList* packets, double nextBlockStart)
{
    if (!packets || packets->numPackets == 0)
        return;
    MIDI::IMIDITarget* target = target_.load(std::memory_order_acquire);
    const bool inBlock = target && processingThread_.load(std::memory_order_relaxed) == std::this_thread::get_id();
    const double origin = inBlock ? blockStart_ : nextBlockStart;
    MIDI::IMIDITarget& destination = inBlock ? *target : buffer_;
    // A render sample time places every packet from the start of the block
    // it reaches (the slice's place in the block included); without one,
    // each packet's own stamp is its offset. Never before the block.
    const bool stamped = timeStamp && (timeStamp->mFlags & kAudioTimeStampSampleTimeValid);
    // With origin 1024, a sample time of 1100 gives offset 76 and one of 1000 gives 0.
    const double listTime = stamped ? std::max(0.0, timeStamp->mSampleTime - origin) : 0.0;
    if (!inBlock)
        lock_.Lock();
    const auto* bytes = reinterpret_cast<const uint8_t*>(&packets->packet[0]);
    for (uint32_t i = 0; i < packets->numPackets; ++i) {
        uint16_t length = 0;
        // Copied bytewise, since packets in a list need not be aligned.
        std::memcpy(&length, bytes + offsetof(MIDIPacket, length), sizeof(length));
        uint64_t packetTime = 0;
        std::memcpy(&packetTime, bytes + offsetof(MIDIPacket, timeStamp), sizeof(packetTime));
        if (length > 0) {
            MIDI::CMIDIEvent event;
            const int kept = std::min<int>(length, 4);
            std::memcpy(event.GetData(), bytes + offsetof(MIDIPacket, data), kept);
            event.SetLength(kept);
            event.SetTime(stamped ? listTime : static_cast<double>(packetTime));
            destination.AddEvent(event);
        }
        // Steps by the packet's full length, not the kept one, and also past empty packets.
        bytes += offsetof(MIDIPacket, data) + length;
    }
    if (!inBlock)
        lock_.Unlock();
}

} // namespace Vexlo::Audio::AUHost
