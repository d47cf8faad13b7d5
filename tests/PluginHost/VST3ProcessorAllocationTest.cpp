// The per-block path of a hosted VST 3 plug-in neither allocates nor frees,
// and takes no lock but its processing lock: MIDI both ways, parameter
// points, long blocks in several calls, bypass, transport.

#include <gtest/gtest.h>

#include "TestSupport/AllocationCounter.h"
#include "VST3TestSupport.h"
#include "Vexlo/Audio/DSP/IFilter.h"
#include "Vexlo/Audio/MIDI/MIDIEvent.h"

using namespace VST3HostTesting;
using namespace VSTHostTesting;

namespace {

class PlayingTransport : public Vexlo::Audio::DSP::ITransportInfo
{
public:
    double GetTempo() const override { return 120.0; }
    int32_t GetTimeSigNumerator() const override { return 3; }
    int32_t GetTimeSigDenominator() const override { return 4; }
    bool IsPlaying() const override { return true; }
    bool IsCycleActive() const override { return true; }
    bool IsRecording() const override { return false; }
    int64_t GetSamplePosition() const override { return 44100; }
    double GetTimeInSeconds() const override { return 1.0; }
    double GetPpqPosition() const override { return 2.0; }
    double GetBarStartPosition() const override { return 0.0; }
    double GetCycleStart() const override { return 0.0; }
    double GetCycleEnd() const override { return 8.0; }
    int32_t GetSmpteFrameRate() const override { return 0; }
    double GetSmpteOffset() const override { return 0.0; }
};

TEST(VST3ProcessorAllocationTest, BlocksAllocateNothing)
{
    VST3TestConfig config;
    config.latency = 64;
    config.pitchBendParameter = 1;
    config.programParameter = 2;
    config.stepCounts[2] = 7;
    // This call number falls in the second block, so the plug-in's own note-off is sent while the
    // counter runs.
    config.noteOffCall = 5;
    auto adapter = CreateSplit(config);
    ASSERT_TRUE(adapter);
    auto& processor = adapter->GetProcessor();
    // Zero states no maximum block size. The processor then promises 1024 samples, so each block
    // of 2500 needs at least three calls.
    processor.Setup(MakeSetup(0), 44100.0);

    Vexlo::Audio::MIDI::CBufferMIDITarget midiIn(64), midiOut(4096);
    // The last event is at 39 * 60 = 2340, inside the 2500 samples, so events land in different
    // calls. The program numbers stay within 0 to 7, which matches a step count of 7.
    for (int k = 0; k < 40; ++k) {
        Vexlo::Audio::MIDI::CMIDIEvent event;
        const uint8_t statuses[] = {0x90, 0x80, 0xE0, 0xC0, 0xB0};
        event.GetData()[0] = statuses[k % 5];
        event.GetData()[1] = static_cast<uint8_t>(k % 8);
        event.GetData()[2] = 64;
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
    PlayingTransport transport;
    block.context.transportInfo = &transport;
    // One block runs before counting starts, so work done once for a first block is not held
    // against the steady state.
    processor.Process(block.context);

    constexpr int kBlocks = 200;
    AllocationCounter counter;
    counter.Begin();
    for (int b = 0; b < kBlocks; ++b) {
        // Blocks 9, 19 and so on are bypassed and the following block switches back, so both
        // transitions are measured as well.
        processor.SetBypass(b % 10 == 9);
        processor.SetParameterValue(b % 4, 100.0 + b);
        block.context.inputs = b % 3 == 0 ? &mixed : &block.in.Streams();
        // Without this the plug-in's events would pile up over 200 blocks and could outgrow the
        // buffer.
        midiOut.Clear();
        processor.Process(block.context);
    }
    // Counting ends before the expectations, whose own allocations would otherwise be included.
    counter.End();
    EXPECT_EQ(counter.Allocations(), 0);
    EXPECT_EQ(counter.Deallocations(), 0);
    // The processing lock is only tried: while blocks come, nothing else
    // holds it.
    EXPECT_EQ(counter.Locks(), 0);
    // Guards against an empty success: the counts above mean something only if events and points
    // really reached the plug-in.
    EXPECT_GT(Record().events, 0);
    EXPECT_GT(Record().points, 0);
}

} // namespace
