#pragma once
// The MIDI a hosted Audio Unit sends through its MIDI output callback.
//
// While a block runs, packets sent on the processing thread go straight to
// the block's MIDI target, timed from the block's start. From any other
// thread, or between blocks, they wait in a buffer of fixed capacity that
// the next block hands on at its start. The audio thread never waits for
// the buffer's lock: when another thread holds it, the buffered events wait
// one more block.

#include <atomic>
#include <thread>

#include "Platform/AudioUnit/AudioUnitTypes.h"
#include "Vexlo/Audio/MIDI/BufferMIDITarget.h"
#include "Vexlo/System/CriticalSection.h"

namespace Vexlo::Audio::AUHost {

class CAUMIDIOutput
{
public:
    static constexpr int kBufferCapacity = 2048;

    CAUMIDIOutput() = default;
    CAUMIDIOutput(const CAUMIDIOutput&) = delete;
    CAUMIDIOutput& operator=(const CAUMIDIOutput&) = delete;

    // Audio thread: the block's target (may be null) takes what was
    // buffered since the last block; blockStart is the render sample time
    // of the block's first sample.
    void BeginBlock(MIDI::IMIDITarget* target, double blockStart);
    void EndBlock();

    // Any thread. nextBlockStart: the render sample time that the next
    // block will start at, for events sent between blocks.
    void Send(const Platform::AudioUnit::AudioTimeStamp* timeStamp,
              const Platform::AudioUnit::MIDIPacketList* packets, double nextBlockStart);

private:
    std::atomic<MIDI::IMIDITarget*> target_{nullptr};
    std::atomic<std::thread::id> processingThread_{};
    double blockStart_ = 0.0;
    System::CCriticalSection lock_;
    MIDI::CBufferMIDITarget buffer_{kBufferCapacity};
};

} // namespace Vexlo::Audio::AUHost
