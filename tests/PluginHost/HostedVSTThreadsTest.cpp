// Which thread calls a hosted VST 2 plug-in what: on the audio thread only
// processing, events and parameters; its tail is asked at set-up and, once
// its latency moved, again on the main thread.

#include <gtest/gtest.h>

#include <thread>

#include "VSTTestSupport.h"
#include "Vexlo/Audio/MIDI/MIDIEvent.h"
#include "Vexlo/Audio/VSTHost/VSTAudioProcessor.h"

namespace HostedVSTThreadsTesting {
namespace {

using namespace VSTHostTesting;

// The test plug-in records its calls with their thread, so the test can sort them afterwards. A
// changed latency makes the kept tail stale, and the plug-in is asked for the new one in
// AskStaleTailSizes, which runs here on the main thread.
TEST(HostedVSTThreadsTest, TheAudioThreadMakesOnlyBlockCallsAndTheTailFollowsTheLatencyOffIt)
{
    TestPluginConfig config;
    config.tailSize = 100;
    config.tailFollowsLatency = true;
    auto adapter = LoadTestPlugin(config);
    ASSERT_TRUE(adapter);
    auto& processor = adapter->GetProcessor();
    TestPluginControl& control = ControlOf(*adapter);
    processor.Setup(MakeSetup(256), 44100.0);
    EXPECT_EQ(processor.GetTailSize(), 100);

    Vexlo::Audio::MIDI::CBufferMIDITarget midiIn(8), midiOut(64);
    Vexlo::Audio::MIDI::CMIDIEvent note;
    note.GetData()[0] = 0x90;
    note.GetData()[1] = 60;
    midiIn.AddEvent(note);
    Block block(2, 2, 256);
    block.WithMidi(midiIn, &midiOut);
    // Drops the calls made during set-up, so the tail question asked there does not count below.
    control.ClearCalls();
    std::thread::id audioThread;
    std::thread audio([&] {
        audioThread = std::this_thread::get_id();
        for (int b = 0; b < 50; ++b) {
            // Ten blocks run with the old latency and forty with the new one.
            if (b == 10)
                control.latency = 32;
            processor.SetParameterValue(b % 2, 0.1 * (b % 10));
            midiOut.Clear();
            processor.Process(block.context);
            EXPECT_GE(processor.GetTailSize(), 100);
        }
    });
    // After the join, audioThread and the call record can be read without a race.
    audio.join();

    // The main thread asks again once the latency moved, and only then.
    EXPECT_EQ(processor.GetTailSize(), 100);
    const int asked = control.CountDispatch(Platform::VST2::effGetTailSize);
    Vexlo::Audio::VSTHost::AskStaleTailSizes();
    // The tail of 100 plus the new latency of 32. The second request finds nothing stale, hence
    // asked + 1 and not asked + 2.
    EXPECT_EQ(processor.GetTailSize(), 132);
    Vexlo::Audio::VSTHost::AskStaleTailSizes();
    EXPECT_EQ(control.CountDispatch(Platform::VST2::effGetTailSize), asked + 1);
    int onAudio = 0;
    for (int i = 0; i < control.Recorded(); ++i) {
        const TestPlugin::TestCall& call = control.calls[i];
        if (call.thread != audioThread)
            continue;
        ++onAudio;
        const bool blockCall = call.kind != TestPlugin::CallKind::Dispatch || call.opcode == Platform::VST2::effProcessEvents;
        EXPECT_TRUE(blockCall) << "opcode " << call.opcode << " on the audio thread";
    }
    // Fifty blocks, each with one parameter change and one process call, give at least 100 calls;
    // without this bound an empty record would pass the loop.
    EXPECT_GE(onAudio, 100);
    ASSERT_NE(control.LastDispatch(Platform::VST2::effGetTailSize), nullptr);
    EXPECT_EQ(control.LastDispatch(Platform::VST2::effGetTailSize)->thread, std::this_thread::get_id());
}

} // namespace
} // namespace HostedVSTThreadsTesting
