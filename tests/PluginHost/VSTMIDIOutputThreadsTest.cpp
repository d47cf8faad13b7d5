// MIDI a hosted plug-in sends from its own threads while the audio thread
// processes: nothing is lost, nothing is taken twice. Also run under
// ThreadSanitizer (make tsan).

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "VSTTestSupport.h"

using namespace VSTHostTesting;

namespace {

TEST(VSTMIDIOutputThreadsTest, EventsFromAnotherThreadAllArriveOnce)
{
    auto adapter = LoadTestPlugin();
    ASSERT_TRUE(adapter);
    TestPluginControl& plugin = ControlOf(*adapter);
    auto& processor = adapter->GetProcessor();
    processor.Setup(MakeSetup(64), 44100.0);

    constexpr int kEvents = 1000;
    std::atomic<bool> sent{false};
    std::atomic<int> refused{0};
    std::thread editor([&] {
        for (int i = 0; i < kEvents; ++i)
            if (plugin.SendMidi(0xB0, static_cast<uint8_t>(i & 0x7f), static_cast<uint8_t>(i >> 7), 0) != 1)
                ++refused;
        sent = true;
    });

    Vexlo::Audio::MIDI::CBufferMIDITarget received(2 * kEvents);
    Block block(2, 2, 64);
    block.context.midiOutput = &received;
    const Vexlo::Audio::DSP::CProcessContext& context = block.context;
    // Until everything sent has been handed over, within a bound.
    for (int block = 0; block < 100000 && (!sent || received.events.GetSize() + refused < kEvents); ++block)
        processor.Process(context);
    editor.join();
    processor.Process(context);

    EXPECT_EQ(refused, 0);
    ASSERT_EQ(received.events.GetSize(), kEvents);
    std::vector<int> seen(kEvents, 0);
    for (int k = 0; k < received.events.GetSize(); ++k) {
        const uint8_t* data = received.events[k].GetData();
        ++seen[data[1] | (data[2] << 7)];
    }
    EXPECT_EQ(seen, std::vector<int>(kEvents, 1));
}

} // namespace
