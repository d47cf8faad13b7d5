// The VST 2 processor: set-up, calls into processReplacing, MIDI both ways,
// channels, bypass and time information, checked against what the test
// plug-in recorded.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "TestSupport/AllocationCounter.h"
#include "VSTTestSupport.h"
#include "Vexlo/Audio/DSP/IFilter.h"
#include "Vexlo/Audio/MIDI/BufferMIDITarget.h"
#include "Vexlo/Audio/MIDI/MIDIEvent.h"
#include "Vexlo/Audio/VSTHost/VSTTimeInfo.h"

using namespace VSTHostTesting;
using namespace Platform::VST2;
using Vexlo::Audio::DSP::CProcessContext;
using Vexlo::Audio::MIDI::CBufferMIDITarget;
using Vexlo::Audio::MIDI::CMIDIEvent;

namespace {

// A note-on for the first MIDI channel with velocity 100. The time is in samples from the start of
// the block and may have a fraction.
CMIDIEvent Note(double time, uint8_t note)
{
    CMIDIEvent event;
    event.GetData()[0] = 0x90;
    event.GetData()[1] = note;
    event.GetData()[2] = 100;
    event.SetTime(time);
    return event;
}

// The lengths of the processReplacing calls recorded since the last ClearCalls, in order. Tests
// use the size of the result as the number of calls.
std::vector<int> CallFrames(const TestPluginControl& plugin)
{
    std::vector<int> frames;
    for (int i = 0; i < plugin.Recorded(); ++i)
        if (plugin.calls[i].kind == TestPlugin::CallKind::ProcessReplacing)
            frames.push_back(plugin.calls[i].frames);
    return frames;
}

TEST(VSTProcessorTest, LongBlocksRunInCallsOfTheBlockSizeWithTheirOwnMidi)
{
    auto adapter = LoadTestPlugin();
    ASSERT_TRUE(adapter);
    TestPluginControl& plugin = ControlOf(*adapter);
    auto& processor = adapter->GetProcessor();
    processor.Setup(MakeSetup(0), 44100.0);
    // A set-up with 0 declares no maximum block size, and the processor then settles on 1024.
    EXPECT_EQ(plugin.LastDispatch(effSetBlockSize)->value, 1024);
    plugin.ClearCalls();

    CBufferMIDITarget midiIn(16), midiOut(16);
    midiIn.AddEvent(Note(10.0, 60));
    midiIn.AddEvent(Note(1500.0, 62));
    midiIn.AddEvent(Note(2499.9, 64));
    Block block(2, 2, 2500);
    block.WithMidi(midiIn, &midiOut);
    processor.Process(block.context);
    // 1024 + 1024 + 452 = 2500: the last call takes only what is left, it is not padded.
    EXPECT_EQ(CallFrames(plugin), (std::vector<int>{1024, 1024, 452}));
    ASSERT_EQ(plugin.eventCount, 3);
    // Offsets count from the start of the call that holds the event: 1500 - 1024 = 476 and 2499 -
    // 2048 = 451. The fraction of 2499.9 is dropped, not rounded; rounding would give 452, one
    // past the last frame of the third call.
    const int expectedCalls[] = {0, 1, 2}, expectedOffsets[] = {10, 476, 451};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(plugin.events[i].call, expectedCalls[i]);
        EXPECT_EQ(plugin.events[i].deltaFrames, expectedOffsets[i]);
    }
    // Echoed during each call: back at the block's own times.
    ASSERT_EQ(midiOut.events.GetSize(), 3);
    // The start of the call is added back to each offset: 0 + 10, 1024 + 476 and 2048 + 451. The
    // last event returns as 2499.0 because its fraction was lost on the way in.
    EXPECT_EQ(midiOut.events[0].GetTime(), 10.0);
    EXPECT_EQ(midiOut.events[1].GetTime(), 1500.0);
    EXPECT_EQ(midiOut.events[1].GetData()[1], 62);
    EXPECT_EQ(midiOut.events[2].GetTime(), 2499.0);

    // A declared maximum takes the block in one call.
    processor.Setup(MakeSetup(4096), 44100.0);
    plugin.ClearCalls();
    Block again(2, 2, 2500);
    processor.Process(again.context);
    EXPECT_EQ(CallFrames(plugin), (std::vector<int>{2500}));
}

TEST(VSTProcessorTest, MidiSentBetweenBlocksArrivesWithTheNextBlock)
{
    auto adapter = LoadTestPlugin();
    ASSERT_TRUE(adapter);
    TestPluginControl& plugin = ControlOf(*adapter);
    auto& processor = adapter->GetProcessor();
    processor.Setup(MakeSetup(512), 44100.0);
    // From another thread, as an editor would.
    intptr_t answer = 0;
    std::thread editor([&] { answer = plugin.SendMidi(0xB0, 7, 99, 3); });
    // The join comes before answer is read, so the two threads never touch it at the same time,
    // and the event is queued before the block below starts.
    editor.join();
    EXPECT_EQ(answer, 1);
    CBufferMIDITarget none(1), midiOut(16);
    Block block(2, 2, 128);
    block.WithMidi(none, &midiOut);
    processor.Process(block.context);
    ASSERT_EQ(midiOut.events.GetSize(), 1);
    EXPECT_EQ(midiOut.events[0].GetData()[0], 0xB0);
    // The offset the plug-in gave, 3, is kept as the time within the block that picks the event
    // up.
    EXPECT_EQ(midiOut.events[0].GetTime(), 3.0);
    EXPECT_EQ(midiOut.events[0].GetLength(), 3);
    // Handed over once.
    midiOut.Clear();
    processor.Process(block.context);
    EXPECT_EQ(midiOut.events.GetSize(), 0);
    // An empty list is refused.
    Platform::VST2::VstEvents empty{};
    EXPECT_EQ(plugin.CallHost(audioMasterProcessEvents, 0, 0, &empty), 0);
    // A call without any list gets the same 0, where an accepted event was answered with 1.
    EXPECT_EQ(plugin.CallHost(audioMasterProcessEvents), 0);
}

TEST(VSTProcessorTest, ProcessesOnTheCallingThreadAndStartsOnce)
{
    auto adapter = LoadTestPlugin();
    ASSERT_TRUE(adapter);
    TestPluginControl& plugin = ControlOf(*adapter);
    auto& processor = adapter->GetProcessor();
    processor.Start();
    processor.Start();
    EXPECT_EQ(plugin.CountDispatch(effMainsChanged), 1);
    processor.Stop();
    processor.Stop();
    // Two in total: one switch on and one switch off. The repeated Start and Stop send nothing.
    EXPECT_EQ(plugin.CountDispatch(effMainsChanged), 2);
    EXPECT_EQ(plugin.LastDispatch(effMainsChanged)->value, 0);
    processor.Setup(MakeSetup(256), 44100.0);
    // Setup leaves the plug-in switched on even after a Stop, which is why the other tests process
    // right after Setup without calling Start.
    EXPECT_EQ(plugin.LastDispatch(effMainsChanged)->value, 1);

    Block block(2, 2, 256);
    std::thread::id audioThread;
    std::thread audio([&] {
        audioThread = std::this_thread::get_id();
        processor.Process(block.context);
    });
    audio.join();
    // The plug-in notes the thread of each call it records. If the processor handed the work to a
    // helper thread, the IDs below would differ.
    const TestPlugin::TestCall* last = &plugin.calls[plugin.Recorded() - 1];
    EXPECT_EQ(last->kind, TestPlugin::CallKind::ProcessReplacing);
    EXPECT_EQ(last->thread, audioThread);
}

TEST(VSTProcessorTest, SpeakerArrangementsFollowTheChannelCounts)
{
    TestPluginConfig config;
    // Eight channels each way leave room for the case of six, and for cutting a request of twelve.
    config.inputs = 8;
    config.outputs = 8;
    auto adapter = LoadTestPlugin(config);
    ASSERT_TRUE(adapter);
    TestPluginControl& plugin = ControlOf(*adapter);
    auto& processor = adapter->GetProcessor();
    EXPECT_EQ(processor.GetProcessInfo().GetConfigurations().GetCount(), 1);
    // Channel names count from 1 while items count from 0.
    EXPECT_STREQ(processor.GetProcessInfo().GetInputs().GetItem(1).GetName(), "In 2");
    // Zero, one and two channels have arrangements of their own; six is passed on as user-defined
    // with its count.
    const struct
    {
        int channels;
        int type;
    } cases[] = {{0, kSpeakerArrEmpty}, {1, kSpeakerArrMono}, {2, kSpeakerArrStereo}, {6, kSpeakerArrUserDefined}};
    for (const auto& c : cases) {
        // Set up again and again on the same adapter, so each case must fully replace the
        // arrangement of the one before.
        processor.Setup(MakeSetup(256, c.channels, c.channels), 44100.0);
        EXPECT_EQ(plugin.speakerInputs, c.channels);
        EXPECT_EQ(plugin.speakerInputType, c.type);
        EXPECT_EQ(plugin.speakerOutputType, c.type);
        EXPECT_EQ(processor.GetIOConfiguration().GetInputs().GetCount(), c.channels);
        EXPECT_EQ(processor.GetIOConfiguration().GetOutputs().GetCount(), c.channels);
    }
    // More than the plug-in has are cut to its count; -1 asks for all.
    processor.Setup(MakeSetup(256, 12, -1), 44100.0);
    // 12 is cut to 8, and -1 becomes 8.
    EXPECT_EQ(plugin.speakerInputs, 8);
    EXPECT_EQ(plugin.speakerOutputs, 8);

    config.acceptsSpeakers = false;
    auto refusing = LoadTestPlugin(config);
    ASSERT_TRUE(refusing);
    refusing->GetProcessor().Setup(MakeSetup(256, 2, 2), 44100.0);
    // The plug-in refused the arrangement for two channels, so the configuration has to report the
    // eight it really works with, not the two that were asked for.
    EXPECT_EQ(refusing->GetProcessor().GetIOConfiguration().GetInputs().GetCount(), 8);
}

TEST(VSTProcessorTest, FewerChannelsThanThePluginHas)
{
    auto adapter = LoadTestPlugin();
    ASSERT_TRUE(adapter);
    auto& processor = adapter->GetProcessor();
    processor.Setup(MakeSetup(64), 44100.0);
    // A mono source feeds both inputs; the plug-in passes each through.
    Block mono(1, 2, 64);
    SetSamples(mono.in[0], Ramp(64));
    processor.Process(mono.context);
    EXPECT_EQ(mono.out[0], Ramp(64));
    EXPECT_EQ(mono.out[1], Ramp(64));
    // No inputs and one output: the plug-in hears silence, and its second
    // output is rendered aside and dropped.
    Block none(0, 1, 64);
    none.context.inputs = nullptr;
    // Filled with 9 beforehand, so the zeros expected below prove that the output was written and
    // not merely left alone.
    SetSamples(none.out[0], std::vector<float>(64, 9.0f));
    processor.Process(none.context);
    EXPECT_EQ(none.out[0], std::vector<float>(64, 0.0f));
}

TEST(VSTProcessorTest, StridedStreamsGoThroughScratchChannels)
{
    auto adapter = LoadTestPlugin();
    ASSERT_TRUE(adapter);
    auto& processor = adapter->GetProcessor();
    processor.Setup(MakeSetup(0), 44100.0);
    // Two channels interleaved in one buffer, over several calls.
    const int n = 1500;
    // 1500 frames exceed the 1024 of one call, so the views are walked in two steps, 1024 and 476
    // frames. The second step must start 2048 floats further on, not 1024, because of the stride.
    std::vector<float> interleaved(2 * n), result(2 * n, 0.0f);
    for (int k = 0; k < n; ++k) {
        // Opposite signs keep the channels apart: swapped or doubled channels would show in the
        // comparison.
        interleaved[2 * k] = static_cast<float>(k);
        interleaved[2 * k + 1] = -static_cast<float>(k);
    }
    Vexlo::Audio::DSP::CAudioStream inViews[2], outViews[2];
    for (int c = 0; c < 2; ++c) {
        inViews[c].SetData(interleaved.data() + c);
        // Length counts the floats the view spans in the buffer, not its frames. The second
        // channel starts one float later and so spans 2999 instead of 3000.
        inViews[c].SetLength(2 * n - c);
        inViews[c].SetStride(2);
        outViews[c].SetData(result.data() + c);
        outViews[c].SetLength(2 * n - c);
        outViews[c].SetStride(2);
    }
    Vexlo::Audio::DSP::CAudioStreams ins(inViews, 2), outs(outViews, 2);
    CProcessContext context;
    context.inputs = &ins;
    context.outputs = &outs;
    context.sampleCount = n;
    processor.Process(context);
    EXPECT_EQ(result, interleaved);
}

// The test plug-in delaying by 64 samples, set up for blocks of 256.
std::unique_ptr<CVSTPluginAdapter> LoadWithLatency64()
{
    TestPluginConfig config;
    config.latency = 64;
    auto adapter = LoadTestPlugin(config);
    // After a failed load the null pointer goes back to the caller, whose own assertion ends the
    // test.
    if (adapter)
        adapter->GetProcessor().Setup(MakeSetup(256), 44100.0);
    return adapter;
}

TEST(VSTProcessorTest, BypassDelaysTheInputByTheReportedLatency)
{
    auto adapter = LoadWithLatency64();
    ASSERT_TRUE(adapter);
    TestPluginControl& plugin = ControlOf(*adapter);
    auto& processor = adapter->GetProcessor();
    EXPECT_EQ(processor.GetLatency(), 64);

    // The plug-in delays by 64 too, and the delay line hears every block it
    // processes, so going into bypass continues the ramp without a seam.
    // Coming out, the plug-in's own delay has missed the bypassed blocks.
    const bool bypassed[] = {false, false, true, true, false, true};
    const int blocks = 6, n = 256;
    // One ramp runs through all six blocks, so a repeated, lost or shifted sample at a block
    // border shows up as a wrong value.
    const std::vector<float> signal = Ramp(blocks * n);
    std::vector<float> heard;
    for (int b = 0; b < blocks; ++b) {
        processor.SetBypass(bypassed[b]);
        Block block(2, 2, n);
        for (int c = 0; c < 2; ++c)
            SetSamples(block.in[c], signal.begin() + b * n);
        processor.Process(block.context);
        EXPECT_EQ(block.out[0], block.out[1]);
        heard.insert(heard.end(), block.out[0].begin(), block.out[0].end());
    }
    // Frames 1024 to 1087 are left out. Block 4 is the first processed after bypass, and its first
    // 64 samples come from the plug-in's own delay, which last heard block 1.
    for (int k = 0; k < blocks * n; ++k) {
        if (k >= 4 * n && k < 4 * n + 64)
            continue;
        // The first 64 samples are the empty delay. After that each sample equals the input 64
        // earlier: frame 512, the first one bypassed, must be signal[448] from the block before.
        ASSERT_EQ(heard[k], k < 64 ? 0.0f : signal[k - 64]) << k;
    }
    // The plug-in saw only the blocks it processed, and no bypass call.
    EXPECT_EQ(CallFrames(plugin).size(), 3u);
    // This plug-in has no bypass of its own, so the processor does the bypassing and sends it
    // nothing. The last entry of the table leaves bypass on.
    EXPECT_EQ(plugin.CountDispatch(effSetBypass), 0);
    EXPECT_TRUE(processor.IsBypassed());
}

// The plug-in's latency grows from 64 to 2000 while bypassed blocks run:
// the audio thread allocates nothing, and the bypassed output is the input
// delayed by the new latency soon after; also when the blocks come after a
// spell without any, in which the growth timer pauses.
TEST(VSTProcessorTest, BypassFollowsALatencyThatGrowsWhileBlocksRun)
{
    // Both rounds load a fresh adapter, so the second does not profit from a delay line that the
    // first has already grown.
    for (const bool quietFirst : {false, true}) {
    SCOPED_TRACE(quietFirst ? "after a quiet spell" : "at once");
    auto adapter = LoadWithLatency64();
    ASSERT_TRUE(adapter);
    TestPluginControl& plugin = ControlOf(*adapter);
    auto& processor = adapter->GetProcessor();
    // The new latency spans almost eight blocks, far more than the 64 samples the processor was
    // set up with.
    constexpr int n = 256, kGrown = 2000;
    Block block(2, 2, n);
    int64_t written = 0;
    auto run = [&] {
        // The ramp starts at 1, so a 0 in the output can only mean silence. The values stay small
        // enough to be exact as floats.
        for (int k = 0; k < n; ++k)
            block.in[0][k] = block.in[1][k] = static_cast<float>(written + k + 1);
        // The counter covers the Process call alone; filling the block and the checks may
        // allocate.
        AllocationCounter audio;
        audio.Begin();
        processor.Process(block.context);
        audio.End();
        written += n;
        EXPECT_EQ(audio.Allocations() + audio.Deallocations(), 0);
    };
    run();
    if (quietFirst)
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    plugin.latency = kGrown;
    run();  // the plug-in reports its new latency from this block on
    ASSERT_EQ(processor.GetLatency(), kGrown);
    processor.SetBypass(true);
    // Tells whether the last block is the input delayed by exactly 2000 samples. Frame k of that
    // block was fed written - n + k + 1; with 2560 samples written, frame 0 was fed 2305 and must
    // now play 305. Where the source is not yet positive, silence is expected.
    auto aligned = [&] {
        for (int k = 0; k < n; ++k) {
            const int64_t source = written - n + k + 1 - kGrown;
            if (block.out[0][k] != (source > 0 ? static_cast<float>(source) : 0.0f) || block.out[1][k] != block.out[0][k])
                return false;
        }
        return true;
    };
    // The delay line has to grow away from the audio thread, so there is no fixed block at which
    // it is ready. The test asks for one aligned block within three seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    bool isAligned = false;
    while (!isAligned && std::chrono::steady_clock::now() < deadline) {
        run();
        isAligned = aligned();
        // The pause lets the other thread get on with growing the line while blocks keep coming.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(isAligned);
    }
}

TEST(VSTProcessorTest, APluginThatBypassesItselfIsToldAndKeepsProcessing)
{
    TestPluginConfig config;
    config.ownBypass = true;
    auto adapter = LoadTestPlugin(config);
    ASSERT_TRUE(adapter);
    TestPluginControl& plugin = ControlOf(*adapter);
    auto& processor = adapter->GetProcessor();
    processor.Setup(MakeSetup(64), 44100.0);
    processor.SetBypass(true);
    EXPECT_EQ(plugin.LastDispatch(effSetBypass)->value, 1);
    // The bypass state survives a set-up.
    processor.Setup(MakeSetup(64), 44100.0);
    EXPECT_TRUE(processor.IsBypassed());
    Block block(2, 2, 64);
    processor.Process(block.context);
    // Unlike a plug-in without its own bypass, this one is still called for the block, because it
    // has to produce the bypassed sound itself.
    EXPECT_EQ(CallFrames(plugin).size(), 1u);
    processor.SetBypass(false);
    EXPECT_EQ(plugin.LastDispatch(effSetBypass)->value, 0);
}

TEST(VSTProcessorTest, ChannelsGrownAfterSetupWaitForTheNextSetup)
{
    TestPluginConfig config;
    config.inputs = 1;
    config.outputs = 1;
    auto adapter = LoadTestPlugin(config);
    ASSERT_TRUE(adapter);
    TestPluginControl& plugin = ControlOf(*adapter);
    auto& processor = adapter->GetProcessor();
    processor.Setup(MakeSetup(64), 44100.0);
    // Written straight into the effect, as a plug-in does when it changes its channels without
    // waiting for the host. The processor is still set up for one channel each way.
    adapter->GetEffect()->numInputs = 2;
    adapter->GetEffect()->numOutputs = 2;
    plugin.ClearCalls();
    Block block(2, 2, 64);
    SetSamples(block.in[0], Ramp(64));
    SetSamples(block.out[0], std::vector<float>(64, 5.0f));
    processor.Process(block.context);
    // Calling now would let the plug-in use two channels where one was prepared. The block is
    // skipped and its output cleared, which the 5s filled in before make visible.
    EXPECT_EQ(CallFrames(plugin).size(), 0u);
    EXPECT_EQ(block.out[0], std::vector<float>(64, 0.0f));
    processor.Setup(MakeSetup(64), 44100.0);
    processor.Process(block.context);
    EXPECT_EQ(CallFrames(plugin).size(), 1u);
    // The same block is used again: its input still holds the ramp, which the plug-in now passes
    // through.
    EXPECT_EQ(block.out[0], Ramp(64));
}

TEST(VSTProcessorTest, InstancesInOneProcessKeepTheirOwnState)
{
    // Four instances of one module, each with its own latency and MIDI,
    // processed in turn as slots of one grid are.
    std::unique_ptr<CVSTPluginAdapter> adapters[4];
    CBufferMIDITarget outputs[4] = {CBufferMIDITarget(8), CBufferMIDITarget(8), CBufferMIDITarget(8),
                                    CBufferMIDITarget(8)};
    // Latencies of 10, 20, 30 and 40 samples and notes 60 to 63: state shared between instances
    // would show up as the wrong delay or the wrong note.
    for (int i = 0; i < 4; ++i) {
        TestPluginConfig config;
        config.latency = 10 * (i + 1);
        adapters[i] = LoadTestPlugin(config);
        ASSERT_TRUE(adapters[i]);
        adapters[i]->GetProcessor().Setup(MakeSetup(128), 44100.0);
    }
    const std::vector<float> signal = Ramp(2 * 128);
    std::vector<float> heard[4];
    for (int b = 0; b < 2; ++b)
        for (int i = 0; i < 4; ++i) {
            // The input is new for each block, while the output targets live outside the loops and
            // collect the echoes of both blocks.
            CBufferMIDITarget input(1);
            input.AddEvent(Note(5.0, static_cast<uint8_t>(60 + i)));
            Block block(2, 2, 128);
            block.WithMidi(input, &outputs[i]);
            for (int c = 0; c < 2; ++c)
                SetSamples(block.in[c], signal.begin() + b * 128);
            // All four instances run block 0 before any runs block 1, so each must keep its
            // delayed samples while the others process.
            adapters[i]->GetProcessor().Process(block.context);
            heard[i].insert(heard[i].end(), block.out[0].begin(), block.out[0].end());
        }
    for (int i = 0; i < 4; ++i) {
        const int latency = 10 * (i + 1);
        for (int k = 0; k < 256; ++k)
            ASSERT_EQ(heard[i][k], k < latency ? 0.0f : signal[k - latency]) << i << ":" << k;
        ASSERT_EQ(outputs[i].events.GetSize(), 2);
        // The echo of the second block, which must still carry the instance's own note.
        EXPECT_EQ(outputs[i].events[1].GetData()[1], 60 + i);
        EXPECT_EQ(ControlOf(*adapters[i]).processCalls, 2);
    }
}

TEST(VSTProcessorTest, TailSizeTable)
{
    // In VST 2 a reported 0 means that the plug-in does not say, given here as -1, and 1 means no
    // tail, given as 0. From 2 on the number is taken as it is.
    const struct
    {
        int reported;
        int tail;
    } cases[] = {{0, -1}, {1, 0}, {2, 2}, {44100, 44100}};
    for (const auto& c : cases) {
        TestPluginConfig config;
        config.tailSize = c.reported;
        auto adapter = LoadTestPlugin(config);
        ASSERT_TRUE(adapter);
        EXPECT_EQ(adapter->GetProcessor().GetTailSize(), c.tail) << c.reported;
    }
}

TEST(VSTProcessorTest, SetParameterValueSkipsListenersAndBadIndices)
{
    auto adapter = LoadTestPlugin();
    ASSERT_TRUE(adapter);
    TestPluginControl& plugin = ControlOf(*adapter);
    auto& processor = adapter->GetProcessor();
    // The plug-in has four parameters, so 4 is the first index past the end. None of these may
    // reach it.
    for (int index : {-1, 4, 1000})
        processor.SetParameterValue(index, 0.5);
    EXPECT_EQ(plugin.CountCalls(TestPlugin::CallKind::SetParameter), 0);
    processor.SetParameterValue(3, 0.75);
    EXPECT_EQ(plugin.params[3], 0.75f);
    // The value reaches the plug-in through its parameter call, not as an event.
    EXPECT_EQ(plugin.CountDispatch(effProcessEvents), 0);
}

} // namespace
