#pragma once
// The MIDI a hosted VST 2 plug-in sends through its host callback.
//
// During one of its processing calls, on the processing thread, the events
// go straight to the block's MIDI target, their offsets moved by the call's
// place in the block. From any other thread, or between blocks, they wait in
// a buffer of fixed capacity that the next block hands on. The audio thread
// never waits for the buffer's lock: when another thread holds it, the
// buffered events wait one more block.

#include <atomic>
#include <thread>

#include "Platform/VST2/VSTRecords.h"
#include "Vexlo/Audio/MIDI/BufferMIDITarget.h"
#include "Vexlo/System/CriticalSection.h"

namespace Vexlo::Audio::VSTHost {

class CVSTMIDIOutput
{
public:
    static constexpr int kBufferCapacity = 2048;

    CVSTMIDIOutput() = default;
    CVSTMIDIOutput(const CVSTMIDIOutput&) = delete;
    CVSTMIDIOutput& operator=(const CVSTMIDIOutput&) = delete;

    // Audio thread: the block's target (may be null) takes what was
    // buffered since the last block.
    void BeginBlock(MIDI::IMIDITarget* target);
    // Audio thread: the place of the next processing call in the block.
    void SetCallOffset(int offset) { callOffset_ = offset; }
    void EndBlock();

    // Any thread. True when every MIDI event was taken; false for a null or
    // empty list.
    bool Send(const Platform::VST2::VstEvents* events);

private:
    std::atomic<MIDI::IMIDITarget*> target_{nullptr};
    std::atomic<std::thread::id> processingThread_{};
    int callOffset_ = 0;
    System::CCriticalSection lock_;
    MIDI::CBufferMIDITarget buffer_{kBufferCapacity};
};

} // namespace Vexlo::Audio::VSTHost
