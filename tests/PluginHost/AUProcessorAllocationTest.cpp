// The per-block path of a hosted Audio Unit neither allocates, frees nor
// locks: long blocks in slices, MIDI both ways, bypass, strided channels and
// parameter changes with their events.

#include <gtest/gtest.h>

#include "AUTestSupport.h"
#include "TestSupport/AllocationCounter.h"
#include "VSTTestSupport.h"
#include "Vexlo/Audio/MIDI/MIDIEvent.h"

using namespace AUHostTesting;
using VSTHostTesting::Block;
using VSTHostTesting::MakeSetup;

namespace {

// Runs 100 blocks through a gain unit and a synth while a counter watches allocations, frees and
// locks. What needs memory is built first: the units, their Setup, the MIDI events and the
// streams. The loop then varies bypass, gain and stream layout from block to block.
TEST(AUProcessorAllocationTest, BlocksAllocateNothing)
{
    UnitConfig config = GainConfig();
    config.latencySeconds = 64.0 / 44100.0;
    ConfiguredUnit effect(config);
    TestRunLoop loop;
    auto gain = effect.Open(loop.Get());
    auto synth = Open(kSynthID, loop.Get());
    ASSERT_TRUE(gain && synth);
    // A block limit of 0 makes the unit render at most 1024 frames, so 2500 become slices of 1024,
    // 1024 and 452.
    gain->GetProcessor().Setup(MakeSetup(0), 44100.0);
    synth->GetProcessor().Setup(MakeSetup(0), 44100.0);

    Vexlo::Audio::MIDI::CBufferMIDITarget midiIn(64), midiOut(4096);
    for (int k = 0; k < 40; ++k) {
        Vexlo::Audio::MIDI::CMIDIEvent event;
        event.GetData()[0] = k % 2 ? 0x80 : 0x90;
        event.GetData()[1] = static_cast<uint8_t>(40 + k);
        event.GetData()[2] = 100;
        event.SetTime(k * 60.0);
        midiIn.AddEvent(event);
    }
    Block block(2, 2, 2500);
    std::vector<float> interleaved(2 * 2500, 0.25f);
    Vexlo::Audio::DSP::CAudioStream strided;
    strided.SetData(interleaved.data());
    strided.SetLength(2 * 2500);
    strided.SetStride(2);
    Vexlo::Audio::DSP::CAudioStreams mixed(&strided, 1);
    block.WithMidi(midiIn, &midiOut);

    AllocationCounter counter;
    counter.Begin();
    for (int b = 0; b < 100; ++b) {
        gain->GetProcessor().SetBypass(b % 10 == 9);
        gain->GetProcessor().SetParameterValue(0, -0.1 * b);
        // Periods of 3 and 4 give each pairing of layouts within 12 blocks; at b = 0 input and
        // output share one buffer.
        block.context.inputs = b % 3 == 0 ? &mixed : &block.in.Streams();
        block.context.outputs = b % 4 == 0 ? &mixed : &block.out.Streams();
        midiOut.Clear();
        gain->GetProcessor().Process(block.context);
        synth->GetProcessor().Process(block.context);
    }
    counter.End();
    EXPECT_EQ(counter.Allocations(), 0);
    EXPECT_EQ(counter.Deallocations(), 0);
    EXPECT_EQ(counter.Locks(), 0);
    // Shows that the synth really got the notes, so the zero counts are not those of an idle unit.
    EXPECT_GT(UnitOf(*synth).ReceivedEvents().size(), 0u);
    loop.Drain();
}

} // namespace
