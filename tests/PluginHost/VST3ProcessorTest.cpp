// The processor of a hosted VST 3 plug-in: set-up, bus layouts, blocks in
// calls of the promised size, MIDI both ways, parameter points, bypass.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "VST3TestSupport.h"
#include "Vexlo/Audio/MIDI/BufferMIDITarget.h"
#include "Vexlo/Audio/MIDI/MIDIEvent.h"

using namespace VST3HostTesting;
using namespace VSTHostTesting;
using namespace Platform::VST3;
using Vexlo::Audio::MIDI::CBufferMIDITarget;
using Vexlo::Audio::MIDI::CMIDIEvent;

namespace {

// Times are sample positions from the start of the block. Program changes have two bytes and pass
// a length of 2; their third byte is then just filler.
CMIDIEvent Message(uint8_t status, uint8_t data1, uint8_t data2, double time, int length = 3)
{
    CMIDIEvent event;
    event.GetData()[0] = status;
    event.GetData()[1] = data1;
    event.GetData()[2] = data2;
    event.SetLength(length);
    event.SetTime(time);
    return event;
}

TEST(VST3ProcessorTest, ALongBlockRunsInCallsOfThePromisedSize)
{
    VST3TestConfig config;
    // Calls are counted from one here: the third call starts at sample 2048, so offset 10 has to
    // come back to the host as time 2058.
    config.noteOffCall = 3;
    config.noteOffOffset = 10;
    auto adapter = CreateSplit(config);
    ASSERT_TRUE(adapter);
    auto& processor = adapter->GetProcessor();
    // A maximum of 0 means that the host states none, and the plug-in is then promised 1024
    // samples.
    processor.Setup(MakeSetup(0), 48000.0);
    EXPECT_EQ(Record().maxSamplesPerBlock, 1024);

    CBufferMIDITarget midiIn(16), midiOut(16);
    midiIn.AddEvent(Message(0x90, 60, 100, 1500.0));
    // Beyond the block: never delivered.
    midiIn.AddEvent(Message(0x90, 61, 100, 4096.0));
    Block block(2, 2, 4096);
    block.WithMidi(midiIn, &midiOut);
    processor.Process(block.context);

    // 4096 samples divide into exactly four calls of 1024, with no shorter remainder.
    ASSERT_EQ(Record().processCalls, 4);
    for (int call = 0; call < 4; ++call)
        EXPECT_EQ(Record().samples[call], 1024);
    ASSERT_EQ(Record().events, 1);
    const auto& noteOn = Record().event[0];
    // Sample 1500 lies in the second call, which covers 1024 to 2047, at offset 1500 - 1024 = 476.
    // The plug-in must see offsets relative to its call, not to the host's block.
    EXPECT_EQ(noteOn.call, 2);
    EXPECT_EQ(noteOn.type, Event::kNoteOnEvent);
    EXPECT_EQ(noteOn.offset, 476);
    EXPECT_EQ(noteOn.pitch, 60);
    // A MIDI velocity of 0 to 127 becomes a fraction, so 100 arrives as about 0.787.
    EXPECT_FLOAT_EQ(noteOn.value, 100.0f / 127.0f);

    ASSERT_EQ(midiOut.GetEvents().GetCount(), 1);
    const auto& noteOff = midiOut.GetEvents().GetItem(0);
    // The way back adds the start of the call again: 2048 + 10. An event left at its offset would
    // read 10 here.
    EXPECT_EQ(noteOff.GetTime(), 2058.0);
    // The status byte joins note-off, 0x80, with channel index 2.
    EXPECT_EQ(noteOff.GetData()[0], 0x82);
    EXPECT_EQ(noteOff.GetData()[1], 64);
    EXPECT_EQ(noteOff.GetData()[2], 64);

    // With a stated maximum, a block of that size is one call.
    processor.Setup(MakeSetup(4096), 48000.0);
    // The record goes on counting across Setup, so the expectation is relative to the calls made
    // so far.
    const int before = Record().processCalls;
    midiIn.Clear();
    processor.Process(block.context);
    EXPECT_EQ(Record().processCalls, before + 1);
}

TEST(VST3ProcessorTest, ControllersReachMappedParametersAndProgramsTheirParameter)
{
    VST3TestConfig config;
    config.pitchBendParameter = 1;
    config.programParameter = 2;
    // A step count of 7 gives eight values, so programs 0 to 7 exist and program n is passed as n
    // / 7.
    config.stepCounts[2] = 7;
    auto adapter = CreateSplit(config);
    ASSERT_TRUE(adapter);
    auto& processor = adapter->GetProcessor();
    processor.Setup(MakeSetup(512), 44100.0);
    CBufferMIDITarget midiIn(16);
    midiIn.AddEvent(Message(0xC0, 3, 0, 5.0, 2));
    // The two data bytes form a 14-bit value, low seven bits first: 0x40 * 128 + 0 = 8192, the
    // centre position, which must arrive as exactly 0.5. The message is on another channel than
    // the program changes and is mapped all the same.
    midiIn.AddEvent(Message(0xE1, 0x00, 0x40, 10.0));
    // Program 8 is one past the last of the eight programs. It must yield no point, neither
    // clamped to 1.0 nor passed on as 8 / 7, which is why two points are expected from three
    // messages.
    midiIn.AddEvent(Message(0xC0, 8, 0, 20.0, 2));
    Block block(2, 2, 512);
    block.WithMidi(midiIn, nullptr);
    processor.Process(block.context);

    // These messages turn into parameter points at their own offsets.
    ASSERT_EQ(Record().points, 2);
    EXPECT_EQ(Record().point[0].id, VST3TestModule::kFirstParamID + 2);
    EXPECT_EQ(Record().point[0].offset, 5);
    EXPECT_DOUBLE_EQ(Record().point[0].value, 3.0 / 7.0);
    EXPECT_EQ(Record().point[1].id, VST3TestModule::kFirstParamID + 1);
    EXPECT_EQ(Record().point[1].offset, 10);
    EXPECT_DOUBLE_EQ(Record().point[1].value, 0.5);
}

TEST(VST3ProcessorTest, ChangedValuesArePassedOnceAtTheBlockStart)
{
    auto adapter = CreateSplit();
    ASSERT_TRUE(adapter);
    auto& processor = adapter->GetProcessor();
    processor.Setup(MakeSetup(256), 44100.0);
    Block block(2, 2, 256);
    processor.Process(block.context);
    // Values that have not changed since creation are not sent, so a first block carries no
    // points.
    EXPECT_EQ(Record().points, 0);
    // Parameter 3 is changed through the parameter object and parameter 1 through the processor.
    // Both ways must end in the same set of pending changes.
    processor.GetParameters().GetItem(3).SetValue(5000.0);
    processor.SetParameterValue(1, 100.0);
    // No parameter has this index; the call must be harmless and leave no point behind.
    processor.SetParameterValue(99, 100.0);
    processor.Process(block.context);
    ASSERT_EQ(Record().points, 2);
    // Points come out in parameter order, not in the order of the edits: parameter 1 was set last
    // but is listed first.
    EXPECT_EQ(Record().point[0].id, VST3TestModule::kFirstParamID + 1);
    EXPECT_EQ(Record().point[0].offset, 0);
    EXPECT_EQ(Record().point[1].id, VST3TestModule::kFirstParamID + 3);
    processor.Process(block.context);
    // The record accumulates over blocks, so an unchanged count of 2 shows that the third block
    // sent nothing again.
    EXPECT_EQ(Record().points, 2);
}

TEST(VST3ProcessorTest, BypassWithoutAParameterDelaysByTheLatency)
{
    VST3TestConfig config;
    // The host's own bypass has to delay the dry signal by this amount, so that it stays aligned
    // with what the plug-in would have delivered.
    config.latency = 64;
    auto adapter = CreateSplit(config);
    ASSERT_TRUE(adapter);
    auto& processor = adapter->GetProcessor();
    processor.Setup(MakeSetup(256), 44100.0);
    processor.SetBypass(true);
    EXPECT_TRUE(processor.IsBypassed());
    Block block(2, 2, 256);
    SetSamples(block.in[0], Ramp(256));
    // The second ramp differs from the first, so swapped or shared channels would show.
    SetSamples(block.in[1], Ramp(256, 1000.0f));
    processor.Process(block.context);
    for (int k = 0; k < 256; ++k) {
        // The delay starts out empty: outputs 0 to 63 are silent, and output 64 is input sample 0.
        EXPECT_EQ(block.out[0][k], k < 64 ? 0.0f : block.in[0][k - 64]) << k;
        EXPECT_EQ(block.out[1][k], k < 64 ? 0.0f : block.in[1][k - 64]) << k;
    }
    // The delayed signal is made by the host; without pending changes the plug-in is not called at
    // all.
    EXPECT_EQ(Record().processCalls, 0);
    // Only a parameter change reaches the plug-in, in a call of 0 samples.
    processor.GetParameters().GetItem(0).SetValue(300.0);
    processor.Process(block.context);
    EXPECT_EQ(Record().processCalls, 1);
    EXPECT_EQ(Record().emptyCalls, 1);
    EXPECT_EQ(Record().points, 1);

    processor.SetBypass(false);
    processor.Process(block.context);
    EXPECT_EQ(Record().processCalls, 2);
    // Back on, the test plug-in's output is half its input. It reports a latency but does not
    // delay, so output 0 already matches input 0.
    EXPECT_EQ(block.out[0][0], block.in[0][0] * 0.5f);
}

TEST(VST3ProcessorTest, APluginWithABypassParameterBypassesItself)
{
    VST3TestConfig config;
    // With a bypass parameter of its own the plug-in does the bypassing, and the host neither
    // delays nor skips calls.
    config.bypassParameter = 0;
    auto adapter = CreateSplit(config);
    ASSERT_TRUE(adapter);
    auto& processor = adapter->GetProcessor();
    processor.Setup(MakeSetup(128), 44100.0);
    processor.SetBypass(true);
    // The request arrives at the controller as the normalized value 1.0.
    EXPECT_EQ(adapter->GetController()->getParamNormalized(VST3TestModule::kFirstParamID), 1.0);
    EXPECT_TRUE(processor.IsBypassed());
    Block block(2, 2, 128);
    processor.Process(block.context);
    // Unlike the host's bypass, the plug-in still gets the whole block, here 128 samples in one
    // call.
    EXPECT_EQ(Record().processCalls, 1);
    EXPECT_EQ(Record().samples[0], 128);
    // Read back from the plug-in.
    adapter->GetController()->setParamNormalized(VST3TestModule::kFirstParamID, 0.0);
    EXPECT_FALSE(processor.IsBypassed());
}

TEST(VST3ProcessorTest, AStereoPluginIsAsked64Layouts)
{
    auto adapter = CreateSingle();
    ASSERT_TRUE(adapter);
    EXPECT_EQ(Record().arrangementCalls, 64);
    // Its default and each distinct layout it takes: mono or stereo each way.
    const auto& configurations = adapter->GetProcessor().GetProcessInfo().GetConfigurations();
    ASSERT_EQ(configurations.GetCount(), 4);
    // Two choices for each direction give 2 * 2 = 4 layouts. The stereo default comes first and is
    // not listed again when the search meets it; mono to mono follows.
    EXPECT_EQ(configurations.GetItem(0).GetInputs().GetCount(), 2);
    EXPECT_EQ(configurations.GetItem(0).GetOutputs().GetCount(), 2);
    EXPECT_EQ(configurations.GetItem(1).GetInputs().GetCount(), 1);
    EXPECT_EQ(configurations.GetItem(1).GetOutputs().GetCount(), 1);
}

TEST(VST3ProcessorTest, TwoInputsActivateTheMainBusOnly)
{
    auto adapter = CreateSplit();
    ASSERT_TRUE(adapter);
    // Tried with its side chain used and empty: an accepted two-bus layout
    // is also recorded in its one-bus form.
    const auto& configurations = adapter->GetProcessor().GetProcessInfo().GetConfigurations();
    ASSERT_EQ(configurations.GetCount(), 2);
    EXPECT_EQ(configurations.GetItem(1).GetInputBuses().GetCount(), 2);
    // The flat input list joins both buses: two main channels and two for the side chain.
    EXPECT_EQ(configurations.GetItem(1).GetInputs().GetCount(), 4);

    // Creation may already have switched buses while trying layouts, so the test looks only at the
    // entries added from here on.
    const int before = Record().activations;
    adapter->GetProcessor().Setup(MakeSetup(256, 2, 2), 44100.0);
    // One entry for each bus, in order: main input, side chain, output. A setup with two inputs
    // leaves the side chain switched off, but it is still told so explicitly.
    ASSERT_EQ(Record().activations - before, 3);
    const auto* activation = Record().activation + before;
    EXPECT_EQ(activation[0].direction, kInput);
    EXPECT_TRUE(activation[0].active);
    EXPECT_EQ(activation[1].index, 1);
    EXPECT_FALSE(activation[1].active);
    EXPECT_EQ(activation[2].direction, kOutput);
    EXPECT_TRUE(activation[2].active);

    // Every hosted input channel is fed: the side chain from the host's
    // third and fourth streams.
    Block block(4, 2, 64);
    SetSamples(block.in[0], Ramp(64));
    adapter->GetProcessor().Process(block.context);
    EXPECT_EQ(block.out[0][10], block.in[0][10] * 0.5f);
}

TEST(VST3ProcessorTest, AMonoHostFeedsEveryInputAndExtraOutputsAreSilent)
{
    auto adapter = CreateSingle();
    ASSERT_TRUE(adapter);
    auto& processor = adapter->GetProcessor();
    processor.Setup(MakeSetup(64), 44100.0);
    // One host input and three outputs around a stereo plug-in: one input too few and one output
    // too many.
    Block block(1, 3, 64);
    SetSamples(block.in[0], Ramp(64));
    // A stale value that would remain visible if the third output were left untouched.
    std::fill(block.out[2].begin(), block.out[2].end(), 9.0f);
    processor.Process(block.context);
    for (int k = 0; k < 64; ++k) {
        EXPECT_EQ(block.out[0][k], block.in[0][k] * 0.5f);
        // Both plug-in inputs are fed from the single host channel, so the second output carries
        // the same halved signal, not silence.
        EXPECT_EQ(block.out[1][k], block.in[0][k] * 0.5f);
    }
    // Silenced: flagged so, or zeroed.
    EXPECT_TRUE(block.out.View(2).IsSilent() || block.out[2][0] == 0.0f);
    EXPECT_EQ(processor.GetTailSize(), 7);
}

TEST(VST3ProcessorTest, StartAndStopAreIdempotentAndAStoppedPluginIsNotCalled)
{
    auto adapter = CreateSingle();
    ASSERT_TRUE(adapter);
    auto& processor = adapter->GetProcessor();
    processor.Setup(MakeSetup(64), 44100.0);
    const int calls = Record().setProcessingCalls;
    processor.Start();
    // Setup leaves the plug-in processing, so a further Start must not reach it a second time.
    EXPECT_EQ(Record().setProcessingCalls, calls);
    processor.Stop();
    processor.Stop();
    // Two stops add a single call: only the change of state is passed on.
    EXPECT_EQ(Record().setProcessingCalls, calls + 1);
    Block block(2, 2, 64);
    std::fill(block.out[0].begin(), block.out[0].end(), 1.0f);
    processor.Process(block.context);
    // The record still counts zero blocks, since the one block given came after Stop.
    EXPECT_EQ(Record().processCalls, 0);
}

} // namespace
