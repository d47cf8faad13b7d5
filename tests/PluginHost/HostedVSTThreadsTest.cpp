// Which thread calls a hosted VST 2 plug-in what: on the audio thread only
// processing, events and parameters; its tail is asked at set-up and, once
// its latency moved, by the processor's timer.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "VSTTestSupport.h"
#include "Vexlo/Audio/MIDI/MIDIEvent.h"

namespace HostedVSTThreadsTesting {
namespace {

using namespace VSTHostTesting;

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
    control.ClearCalls();
    std::thread::id audioThread;
    std::thread audio([&] {
        audioThread = std::this_thread::get_id();
        for (int b = 0; b < 50; ++b) {
            if (b == 10)
                control.latency = 32;
            processor.SetParameterValue(b % 2, 0.1 * (b % 10));
            midiOut.Clear();
            processor.Process(block.context);
            EXPECT_GE(processor.GetTailSize(), 100);
        }
    });
    audio.join();

    // The timer asks again once the latency moved.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (processor.GetTailSize() != 132 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(processor.GetTailSize(), 132);
    int onAudio = 0;
    for (int i = 0; i < control.Recorded(); ++i) {
        const TestPlugin::TestCall& call = control.calls[i];
        if (call.thread != audioThread)
            continue;
        ++onAudio;
        const bool blockCall = call.kind != TestPlugin::CallKind::Dispatch || call.opcode == Platform::VST2::effProcessEvents;
        EXPECT_TRUE(blockCall) << "opcode " << call.opcode << " on the audio thread";
    }
    EXPECT_GE(onAudio, 100);
    ASSERT_NE(control.LastDispatch(Platform::VST2::effGetTailSize), nullptr);
    EXPECT_NE(control.LastDispatch(Platform::VST2::effGetTailSize)->thread, audioThread);
}

} // namespace
} // namespace HostedVSTThreadsTesting
