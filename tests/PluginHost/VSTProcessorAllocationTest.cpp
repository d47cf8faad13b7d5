// The per-block path of a hosted VST 2 plug-in neither allocates, frees nor
// locks: MIDI both ways, long blocks in several calls, bypass, transport.

#include <gtest/gtest.h>

#include "TestSupport/AllocationCounter.h"
#include "VSTTestSupport.h"
#include "Vexlo/Audio/MIDI/MIDIEvent.h"

using namespace VSTHostTesting;

namespace {

TEST(VSTProcessorAllocationTest, BlocksAllocateNothing)
{
    TestPluginConfig config;
    config.latency = 64;
    config.receiveTimeInfo = true;
    config.asksTimeEveryCall = true;
    auto adapter = LoadTestPlugin(config);
    ASSERT_TRUE(adapter);
    auto& processor = adapter->GetProcessor();
    processor.Setup(MakeSetup(0), 44100.0);

    Vexlo::Audio::MIDI::CBufferMIDITarget midiIn(64), midiOut(4096);
    for (int k = 0; k < 40; ++k) {
        Vexlo::Audio::MIDI::CMIDIEvent event;
        event.GetData()[0] = 0x90;
        event.GetData()[1] = static_cast<uint8_t>(40 + k);
        event.SetTime(k * 60.0);
        midiIn.AddEvent(event);
    }
    // A contiguous pair and a strided view, so that both the in-place and the
    // scratch paths run.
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
    for (int b = 0; b < 200; ++b) {
        processor.SetBypass(b % 10 == 9);
        block.context.inputs = b % 3 == 0 ? &mixed : &block.in.Streams();
        midiOut.Clear();
        processor.Process(block.context);
    }
    counter.End();
    EXPECT_EQ(counter.Allocations(), 0);
    EXPECT_EQ(counter.Deallocations(), 0);
    EXPECT_EQ(counter.Locks(), 0);
    EXPECT_GT(ControlOf(*adapter).eventCount, 0);
}

} // namespace
