// Parameter events and unit MIDI crossing threads: the audio thread sets
// values and processes while the loop's thread drains and another thread
// sends MIDI out of the unit.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "AUTestSupport.h"
#include "TestSupport/FunctionCommand.h"
#include "VSTTestSupport.h"

using namespace AUHostTesting;
using VSTHostTesting::Block;
using VSTHostTesting::Listener;
using VSTHostTesting::MakeSetup;

namespace {

// Three threads work at once: one sets parameter 0 and processes blocks, one sends MIDI out of the
// unit, and the test's own thread drains the loop until the blocks are done.
TEST(AUEventThreadsTest, EventsAndMIDICrossThreadsWhileBlocksRun)
{
    // Declared before the adapter opened on it, so the loop is destroyed after the adapter.
    TestRunLoop loop;
    auto synth = Open(kSynthID, loop.Get());
    auto& processor = synth->GetProcessor();
    processor.Setup(MakeSetup(128), 44100.0);
    auto& volume = processor.GetParameters().GetItem(0);
    std::atomic<int> notified{0};
    TestSupport::CFunctionCommand count([&] { ++notified; });
    volume.GetValueChangedEvent().AddListener(count);

    std::atomic<bool> audioDone{false};
    std::thread audio([&] {
        Block block(0, 2, 128);
        block.context.inputs = nullptr;
        Vexlo::Audio::MIDI::CBufferMIDITarget midiOut(4096);
        block.context.midiOutput = &midiOut;
        for (int b = 0; b < 300; ++b) {
            // The values run 0.0, 0.02 up to 0.98 and then wrap to 0.0, so two sets in a row never
            // carry an equal value, which would send no event.
            processor.SetParameterValue(0, (b % 50) / 50.0);
            // The buffer is reused for all 300 blocks, so it is emptied before each one to keep
            // earlier output from piling up in it.
            midiOut.Clear();
            processor.Process(block.context);
        }
        audioDone = true;
    });
    std::thread sender([&] {
        // A MIDI control change on the first channel: controller 1, value 2.
        const uint8_t bytes[3] = {0xB0, 1, 2};
        for (int i = 0; i < 200; ++i)
            UnitOf(*synth).SendMIDI(bytes, 3, -1.0);
    });
    // Ends with the audio thread only; the sender may still be running here.
    while (!audioDone)
        loop.Drain();
    audio.join();
    sender.join();
    // Takes what was queued after the last pass of the loop above, now that nobody adds more.
    loop.Drain();
    // Only a lower bound holds, since changes made between two drains can arrive as one
    // notification.
    EXPECT_GT(notified.load(), 0);
    // The command is a local that dies before the adapter, so the event must let go of it first.
    volume.GetValueChangedEvent().RemoveListenerAll(&count);
}

TEST(AUEventThreadsTest, LoopsComeAndGoWhileOthersNotify)
{
    TestRunLoop loop;
    auto gain = Open(kGainID, loop.Get());
    auto& param = gain->GetProcessor().GetParameters().GetItem(0);
    std::atomic<bool> stop{false};
    std::atomic<int> sets{0};
    std::thread notifier([&] {
        for (int i = 0; !stop; ++i) {
            // Alternates between -2.0 and -1.0, so each set is a real change and not an equal
            // value that stays silent.
            param.SetValue(i % 2 ? -1.0 : -2.0);
            ++sets;
        }
    });
    // Loops come and go while the notifier is at work, however late its
    // thread starts.
    while (sets.load() == 0)
        std::this_thread::yield();
    // These loops are not the one the gain was opened on; creating, running and disposing them
    // must not disturb the notifications going on beside them.
    for (int i = 0; i < 200; ++i) {
        AURunLoopRef other = AURunLoopCreate(64);
        AURunLoopRunOnce(other);
        AURunLoopDispose(other);
    }
    stop = true;
    notifier.join();
    // Attached only after the notifier has ended, so the count comes from events still waiting in
    // the loop, which the drain below delivers.
    Listener changed(param.GetValueChangedEvent());
    loop.Drain();
    EXPECT_GE(changed.Count(), 1);
}

} // namespace
