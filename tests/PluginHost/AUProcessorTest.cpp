// Blocks through a hosted Audio Unit: slices, MIDI both ways, bypass,
// channel mapping, set-up failures and the host callbacks.

#include <gtest/gtest.h>

#include <cmath>

#include "AUTestSupport.h"
#include "VSTTestSupport.h"
#include "Vexlo/Audio/DSP/IFilter.h"
#include "Vexlo/Audio/MIDI/MIDIEvent.h"

using namespace AUHostTesting;
using VSTHostTesting::Block;
using VSTHostTesting::MakeSetup;
using VSTHostTesting::Ramp;
using VSTHostTesting::SetSamples;
using Vexlo::Audio::MIDI::CBufferMIDITarget;
using Vexlo::Audio::MIDI::CMIDIEvent;

namespace {

// Feeds blocks to hosted test units and compares output samples, event times and the records the
// units keep. A test typically opens an adapter on its own run loop, calls Setup to fix the rate
// and the largest slice, fills a Block and calls Process, then looks at the unit behind the
// adapter through UnitOf. Ramps make positions visible, because a sample's value tells which input
// frame it came from. Event builds short MIDI messages timed in frames from the block start, and
// Transport supplies the song position for the callback test.
CMIDIEvent Event(std::initializer_list<uint8_t> bytes, double time)
{
    CMIDIEvent event;
    int i = 0;
    for (uint8_t byte : bytes)
        event.GetData()[i++] = byte;
    event.SetLength(static_cast<int32_t>(bytes.size()));
    event.SetTime(time);
    return event;
}

// A transport with fixed answers, except for the three fields a test may change between blocks.
// The position 3.25 in 3/4 time lies a quarter of a beat into the bar that starts at 3.0.
struct Transport : Vexlo::Audio::DSP::ITransportInfo
{
    double tempo = 120.0;
    double ppq = 3.25;
    bool playing = true;
    double GetTempo() const override { return tempo; }
    int32_t GetTimeSigNumerator() const override { return 3; }
    int32_t GetTimeSigDenominator() const override { return 4; }
    bool IsPlaying() const override { return playing; }
    bool IsCycleActive() const override { return true; }
    bool IsRecording() const override { return false; }
    int64_t GetSamplePosition() const override { return 96000; }
    double GetTimeInSeconds() const override { return 2.0; }
    double GetPpqPosition() const override { return ppq; }
    double GetBarStartPosition() const override { return 3.0; }
    double GetCycleStart() const override { return 8.0; }
    double GetCycleEnd() const override { return 16.0; }
    int32_t GetSmpteFrameRate() const override { return 0; }
    double GetSmpteOffset() const override { return 0.0; }
};

TEST(AUProcessorTest, GainEffectProcessesStereoInPlaceAndThroughScratch)
{
    TestRunLoop loop;
    auto adapter = Open(kGainID, loop.Get());
    auto& processor = adapter->GetProcessor();
    processor.Setup(MakeSetup(512), 48000.0);
    processor.SetParameterValue(0, 20.0 * std::log10(0.5));  // -6 dB: half
    EXPECT_EQ(UnitOf(*adapter).SampleRate(), 48000.0);
    EXPECT_EQ(UnitOf(*adapter).MaxFrames(), 512u);
    EXPECT_EQ(processor.GetIOConfiguration().GetOutputs().GetCount(), 8) << "no configuration: the largest";

    // Configuration 1 is the 2 in / 2 out one.
    auto setup = MakeSetup(512);
    setup.ioConfigurationIndex = 1;
    processor.Setup(setup, 48000.0);
    EXPECT_EQ(UnitOf(*adapter).StreamFormatChannels(kAudioUnitScope_Input, 0), 2u);
    EXPECT_EQ(processor.GetIOConfiguration().GetOutputs().GetCount(), 2);

    Block block(2, 2, 300);
    SetSamples(block.in[0], Ramp(300));
    // Ramp counts up by one from 1 or from the given start, so the last input samples are 300 and
    // 1299 and come out as 150 and 649.5.
    SetSamples(block.in[1], Ramp(300, 1000.0f));
    // The second output is a strided view into an interleaved buffer.
    std::vector<float> interleaved(600, -1.0f);
    Vexlo::Audio::DSP::CAudioStream outs[2];
    outs[0].SetData(block.out[0].data());
    outs[0].SetLength(300);
    outs[1].SetData(interleaved.data());
    // The length counts buffer samples, not frames: frame i sits at 1 + 2 * i, so frame 299 takes
    // index 599, the last of 600.
    outs[1].SetLength(600);
    outs[1].SetOffset(1);
    outs[1].SetStride(2);
    Vexlo::Audio::DSP::CAudioStreams outputs(outs, 2);
    block.context.outputs = &outputs;
    processor.Process(block.context);
    EXPECT_FLOAT_EQ(block.out[0][0], 0.5f);
    EXPECT_FLOAT_EQ(block.out[0][299], 150.0f);
    EXPECT_NEAR(interleaved[1], 500.0f, 1e-3);
    EXPECT_NEAR(interleaved[599], 649.5f, 1e-3);
    EXPECT_EQ(interleaved[0], -1.0f) << "the other interleaved channel is untouched";
}

TEST(AUProcessorTest, LongBlocksRenderInSlicesAndTheSampleTimeCountsEveryFrame)
{
    TestRunLoop loop;
    struct Case
    {
        int maxBlock;
        std::vector<uint32_t> slices;
    };
    // 2500 frames split into full slices and a rest: 2 * 1024 + 452, or 4 * 512 + 452. A limit of
    // 4096 holds the block whole, and 0 stands for 1024.
    const Case cases[] = {{0, {1024, 1024, 452}}, {512, {512, 512, 512, 512, 452}}, {4096, {2500}}};
    for (const Case& c : cases) {
        auto adapter = Open(kGainID, loop.Get());
        auto& processor = adapter->GetAUProcessor();
        processor.Setup(MakeSetup(c.maxBlock), 44100.0);
        EXPECT_EQ(UnitOf(*adapter).MaxFrames(), static_cast<uint32_t>(c.maxBlock > 0 ? c.maxBlock : 1024));
        Block block(2, 2, 2500);
        SetSamples(block.in[0], Ramp(2500));
        processor.Process(block.context);
        EXPECT_EQ(UnitOf(*adapter).RenderedFrames(), c.slices) << c.maxBlock;
        EXPECT_EQ(processor.GetRenderSampleTime(), 2500.0);
        EXPECT_FLOAT_EQ(block.out[0][2499], 2500.0f) << "every slice reaches the output";
        EXPECT_FLOAT_EQ(block.out[0][1024], 1025.0f);
    }
}

TEST(AUProcessorTest, MIDIReachesTheSliceItFallsInAtItsOffsetThere)
{
    TestRunLoop loop;
    auto adapter = Open(kSynthID, loop.Get());
    auto& processor = adapter->GetAUProcessor();
    processor.Setup(MakeSetup(0), 44100.0);
    CBufferMIDITarget midiIn(16), midiOut(64);
    // The fraction is dropped, so 12.9 arrives at frame 12.
    midiIn.AddEvent(Event({0x90, 60, 100}, 12.9));
    midiIn.AddEvent(Event({0x80, 60, 0}, 1030.0));
    midiIn.AddEvent(Event({0xF0, 1, 2, 0xF7}, 2100.0));
    midiIn.AddEvent(Event({0x90, 64, 90}, 2600.0));  // beyond the block: the last slice
    Block block(0, 2, 2500);
    block.WithMidi(midiIn, &midiOut);
    block.context.inputs = nullptr;
    processor.Process(block.context);
    const auto received = UnitOf(*adapter).ReceivedEvents();
    // Three of the four: the system exclusive message is recorded apart, by its length, with the
    // 0xF0 and 0xF7 bytes counted.
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].offset, 12u);
    EXPECT_EQ(received[0].renderStart, 0.0);
    // The second slice starts at 1024, which leaves 1030 - 1024 = 6.
    EXPECT_EQ(received[1].offset, 6u);
    EXPECT_EQ(received[1].renderStart, 1024.0);
    EXPECT_EQ(received[2].status, 0x90u);
    // 2600 is past the end, so the event is held to the last frame of the last slice: 2500 - 2048
    // - 1 = 451.
    EXPECT_EQ(received[2].offset, 451u);
    EXPECT_EQ(received[2].renderStart, 2048.0);
    EXPECT_EQ(UnitOf(*adapter).SysExLengths(), std::vector<uint32_t>{4});
    // The synth echoes its notes; the echo is timed from the block start.
    ASSERT_EQ(midiOut.GetEvents().GetCount(), 2);
    EXPECT_EQ(midiOut.GetEvents().GetItem(0).GetTime(), 12.0);
    EXPECT_EQ(midiOut.GetEvents().GetItem(0).GetData()[1], 60);
    // The offset 451 plus the slice start gives 2499, the block's last frame. The note off has no
    // echo, which is why there are two events.
    EXPECT_EQ(midiOut.GetEvents().GetItem(1).GetTime(), 2048.0 + 451.0);
}

TEST(AUProcessorTest, MIDIFromTheUnitBetweenBlocksReachesTheNextBlock)
{
    TestRunLoop loop;
    auto adapter = Open(kSynthID, loop.Get());
    auto& processor = adapter->GetAUProcessor();
    processor.Setup(MakeSetup(256), 44100.0);
    Block block(0, 2, 256);
    block.context.inputs = nullptr;
    CBufferMIDITarget midiIn(4), midiOut(16);
    block.WithMidi(midiIn, &midiOut);
    processor.Process(block.context);
    EXPECT_EQ(midiOut.GetEvents().GetCount(), 0);

    // Six bytes in one packet keep the four an event holds; stamped at the
    // next block's tenth frame, from another thread.
    const uint8_t bytes[6] = {0xB0, 7, 100, 1, 2, 3};
    // Joining at once ends the send before the next Process, so the event is already waiting when
    // that block starts.
    std::thread([&] { UnitOf(*adapter).SendMIDI(bytes, 6, 256.0 + 10.0); }).join();
    EXPECT_EQ(midiOut.GetEvents().GetCount(), 0);
    processor.Process(block.context);
    ASSERT_EQ(midiOut.GetEvents().GetCount(), 1);
    const auto& event = midiOut.GetEvents().GetItem(0);
    EXPECT_EQ(event.GetLength(), 4);
    EXPECT_EQ(event.GetData()[3], 1);
    // The stamp 266 less 256, the sample time at which the second block starts.
    EXPECT_EQ(event.GetTime(), 10.0);
}

TEST(AUProcessorTest, SynthMakesSoundFromMIDIWithoutInputs)
{
    TestRunLoop loop;
    auto adapter = Open(kSynthID, loop.Get());
    auto& processor = adapter->GetProcessor();
    processor.Setup(MakeSetup(512), 44100.0);
    EXPECT_EQ(processor.GetIOConfiguration().GetInputs().GetCount(), 0);
    CBufferMIDITarget midiIn(4);
    midiIn.AddEvent(Event({0x90, 69, 127}, 0.0));
    Block block(2, 2, 512);
    block.WithMidi(midiIn, nullptr);
    processor.Process(block.context);
    float peak = 0.0f;
    // Note 69 is 440 Hz in standard tuning, so 512 frames at 44100 Hz span about five periods,
    // enough to meet the peak.
    for (float sample : block.out[1])
        peak = std::max(peak, std::fabs(sample));
    EXPECT_NEAR(peak, 0.5f, 0.01f);
}

TEST(AUProcessorTest, BypassWithoutOwnBypassDelaysTheInputByTheLatency)
{
    UnitConfig config = GainConfig();
    config.latencySeconds = 10.0 / 44100.0;
    ConfiguredUnit unit(config);
    TestRunLoop loop;
    auto adapter = unit.Open(loop.Get());
    auto& processor = adapter->GetAUProcessor();
    processor.Setup(MakeSetup(256), 44100.0);
    EXPECT_EQ(processor.GetLatency(), 10);
    // -60 dB scales by 0.001, so a sample that went through the unit cannot be taken for one that
    // was bypassed.
    processor.SetParameterValue(0, -60.0);
    Block block(2, 2, 256);
    SetSamples(block.in[0], Ramp(256));
    // The unit renders this block, yet its input must also enter the delay line, or the first ten
    // bypassed samples would have nothing to play.
    processor.Process(block.context);
    processor.SetBypass(true);
    EXPECT_TRUE(processor.IsBypassed());
    UnitOf(*adapter).ClearRecords();
    CBufferMIDITarget midiIn(4);
    midiIn.AddEvent(Event({0x90, 60, 100}, 0.0));
    block.WithMidi(midiIn, nullptr);
    processor.Process(block.context);
    EXPECT_TRUE(UnitOf(*adapter).RenderedFrames().empty()) << "the unit is not called";
    EXPECT_TRUE(UnitOf(*adapter).ReceivedEvents().empty());
    EXPECT_FLOAT_EQ(block.out[0][10], 1.0f) << "the input went through the line while the unit ran";
    // With a delay of 10, output frame 0 is input frame 246 of the block before, whose ramp value
    // is 247; frame 10 is this block's first sample.
    EXPECT_FLOAT_EQ(block.out[0][0], 247.0f);
}

TEST(AUProcessorTest, UnitWithOwnBypassIsRenderedWhileBypassed)
{
    UnitConfig config = GainConfig();
    config.ownBypass = true;
    config.latencySeconds = 10.0 / 44100.0;
    ConfiguredUnit unit(config);
    TestRunLoop loop;
    auto adapter = unit.Open(loop.Get());
    auto& processor = adapter->GetAUProcessor();
    processor.Setup(MakeSetup(256), 44100.0);
    processor.SetParameterValue(0, -60.0);
    processor.SetBypass(true);
    EXPECT_TRUE(UnitOf(*adapter).InternalBypass());
    EXPECT_TRUE(processor.IsBypassed());
    Block block(2, 2, 256);
    SetSamples(block.in[0], Ramp(256));
    processor.Process(block.context);
    EXPECT_EQ(UnitOf(*adapter).RenderedFrames().size(), 1u);
    // Full level at frame 0 rules out both the -60 dB gain and a host delay, which would put the
    // value 1 at frame 10.
    EXPECT_FLOAT_EQ(block.out[0][0], 1.0f) << "the unit bypasses itself";
}

TEST(AUProcessorTest, MonoInputFeedsEveryInputAndMissingInputsAreSilent)
{
    UnitConfig config;
    config.channelTable = {{3, 3}};
    config.kind = UnitKind::Plain;
    ConfiguredUnit unit(config);
    TestRunLoop loop;
    auto adapter = unit.Open(loop.Get());
    auto& processor = adapter->GetProcessor();
    processor.Setup(MakeSetup(64), 44100.0);
    Block mono(1, 3, 64);
    SetSamples(mono.in[0], Ramp(64));
    processor.Process(mono.context);
    // The one input channel feeds all three, so the third output carries it too: frame 5 of the
    // ramp is 6.
    EXPECT_FLOAT_EQ(mono.out[2][5], 6.0f);
    Block two(2, 3, 64);
    SetSamples(two.in[0], Ramp(64));
    SetSamples(two.in[1], Ramp(64));
    // A stale value in the third output makes the difference visible between rendered silence and
    // a channel nobody wrote.
    std::fill(two.out[2].begin(), two.out[2].end(), 9.0f);
    processor.Process(two.context);
    EXPECT_FLOAT_EQ(two.out[1][5], 6.0f);
    EXPECT_FLOAT_EQ(two.out[2][5], 0.0f);
}

TEST(AUProcessorTest, UnusableUnitsLeaveTheOutputsAloneUntilTheNextSetup)
{
    struct Case
    {
        const char* what;
        bool failInitialize;
        uint32_t maxChannels;
    };
    // The first unit takes the format and fails to initialize. The second accepts one channel
    // while its table offers just 2 in, 2 out, so the format is refused.
    for (const Case& c : {Case{"failed initialization", true, 16}, Case{"refused format", false, 1}}) {
        UnitConfig config = GainConfig();
        config.channelTable = {{2, 2}};
        config.failInitialize = c.failInitialize;
        config.maxChannelsAccepted = c.maxChannels;
        ConfiguredUnit unit(config);
        TestRunLoop loop;
        auto adapter = unit.Open(loop.Get());
        auto& processor = adapter->GetAUProcessor();
        processor.Setup(MakeSetup(64), 44100.0);
        EXPECT_FALSE(processor.IsUsable()) << c.what;
        Block block(2, 2, 64);
        // A marker value: clearing the output to silence would fail the check as surely as
        // rendering would.
        std::fill(block.out[0].begin(), block.out[0].end(), 3.0f);
        processor.Process(block.context);
        EXPECT_EQ(block.out[0][0], 3.0f) << c.what;
        EXPECT_TRUE(UnitOf(*adapter).RenderedFrames().empty()) << c.what;
    }
}

TEST(AUProcessorTest, SetupReinitializesTheUnitAndTailAndLatencyFollowTheRate)
{
    UnitConfig config = GainConfig();
    config.tailSeconds = 0.5;
    config.latencySeconds = 0.001;
    ConfiguredUnit unit(config);
    TestRunLoop loop;
    auto adapter = unit.Open(loop.Get());
    auto& processor = adapter->GetProcessor();
    EXPECT_FALSE(UnitOf(*adapter).Initialized()) << "not before processing starts";
    processor.Setup(MakeSetup(64), 48000.0);
    // The second Setup changes the rate of a unit that is already initialized, which has to be
    // initialized again; the count of 2 shows it.
    processor.Setup(MakeSetup(64), 96000.0);
    EXPECT_EQ(UnitOf(*adapter).InitializeCount(), 2);
    // 0.5 s and 0.001 s at the newer rate of 96000; the first Setup's rate would give 24000 and
    // 48.
    EXPECT_EQ(processor.GetTailSize(), 48000);
    EXPECT_EQ(processor.GetLatency(), 96);
    processor.Stop();
    EXPECT_FALSE(UnitOf(*adapter).Initialized());

    UnitConfig silent = GainConfig();
    silent.answersLatency = false;
    silent.tailSeconds = -1.0;
    // Both fixtures share one subtype and live at the same time, so the other type keeps their
    // identities apart.
    ConfiguredUnit other(silent, kAudioUnitType_MusicEffect);
    auto quiet = other.Open(loop.Get());
    EXPECT_EQ(quiet->GetProcessor().GetLatency(), 0);
    // A negative tail comes back as -1 and is not multiplied by the rate; a latency the unit does
    // not answer counts as 0.
    EXPECT_EQ(quiet->GetProcessor().GetTailSize(), -1);
}

TEST(AUProcessorTest, HostCallbacksAnswerTheBlocksTransport)
{
    TestRunLoop loop;
    auto adapter = Open(kGainID, loop.Get());
    auto& processor = adapter->GetProcessor();
    processor.Setup(MakeSetup(64), 48000.0);
    Transport transport;
    Block block(2, 2, 64);
    block.context.transportInfo = &transport;
    processor.Process(block.context);
    const HostCallbackInfo host = UnitOf(*adapter).GetHostCallbacks();
    ASSERT_TRUE(host.beatAndTempoProc && host.musicalTimeLocationProc && host.transportStateProc);
    double beat = 0.0;
    double tempo = 0.0;
    host.beatAndTempoProc(host.hostUserData, &beat, &tempo);
    EXPECT_EQ(beat, 3.25);
    EXPECT_EQ(tempo, 120.0);
    uint32_t toNextBeat = 0;
    float numerator = 0.0f;
    uint32_t denominator = 0;
    double downBeat = 0.0;
    host.musicalTimeLocationProc(host.hostUserData, &toNextBeat, &numerator, &denominator, &downBeat);
    // A beat at 120 bpm lasts 24000 samples at 48000 Hz, and 0.75 of a beat remains from 3.25 to
    // 4: 18000.
    EXPECT_EQ(toNextBeat, 18000u);
    EXPECT_EQ(numerator, 3.0f);
    EXPECT_EQ(denominator, 4u);
    EXPECT_EQ(downBeat, 3.0);
    host.musicalTimeLocationProc(host.hostUserData, nullptr, nullptr, nullptr, nullptr);

    bool playing = false;
    bool changed = false;
    double sample = 0.0;
    bool cycling = false;
    double start = 0.0;
    double end = 0.0;
    host.transportStateProc(host.hostUserData, &playing, &changed, &sample, &cycling, &start, &end);
    EXPECT_TRUE(playing);
    EXPECT_TRUE(changed);
    EXPECT_EQ(sample, 96000.0);
    EXPECT_TRUE(cycling);
    EXPECT_EQ(end, 16.0);
    // The first call consumed the change, so a second call without a new block reports none.
    // Results passed as null are skipped.
    host.transportStateProc(host.hostUserData, &playing, &changed, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(changed) << "a change is reported once";

    // At tempo 0 a beat has no length, so the distance must come out as 0 and not from a division
    // by zero.
    transport.tempo = 0.0;
    processor.Process(block.context);
    host.musicalTimeLocationProc(host.hostUserData, &toNextBeat, nullptr, nullptr, nullptr);
    EXPECT_EQ(toNextBeat, 0u);
}

} // namespace
