// The host's threads at once: blocks on an audio thread while the main
// thread changes parameters, reads state and idles, and the instance's
// timer reports latency changes.

#include <atomic>
#include <chrono>
#include <thread>

#include "VSTPlugin/VSTPluginTestSupport.h"

namespace VSTPluginTesting {
namespace {

using namespace std::chrono_literals;

class VSTPluginThreadsTest : public VSTPluginTest {};

TEST_F(VSTPluginThreadsTest, MainAndAudioThreadsMeet) {
  VST2::AEffect* effect = CreateStarted(128);
  ASSERT_NE(effect, nullptr);
  // Reported by the first block, told to the host by the timer.
  LastFilter()->SetLatency(48);
  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  std::thread audio([&] {
    // Every third block is longer than announced and runs in parts.
    CHostBuffers buffers(effect, 300);
    CHostEvents events(4);
    while (!stop.load()) {
      buffers.in[0][0] = 0.25f;
      Dispatch(effect, VST2::effProcessEvents, 0, 0, events.List());
      buffers.Process(effect, blocks.load() % 3 == 0 ? 300 : 128);
      blocks.fetch_add(1);
    }
  });
  for (int i = 0; i < 40; ++i) {
    effect->setParameter(effect, 1 + i % 2, 0.025f * i);
    effect->getParameter(effect, 2);
    void* chunk = nullptr;
    Dispatch(effect, VST2::effGetChunk, 0, 0, &chunk);
    Dispatch(effect, VST2::effEditIdle);
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_TRUE(host.WaitFor(VST2::audioMasterIOChanged, 1, 2000ms));
  stop.store(true);
  audio.join();
  EXPECT_GT(blocks.load(), 0);
  EXPECT_EQ(effect->initialDelay, 48);
}

}  // namespace
}  // namespace VSTPluginTesting
