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

// Listeners of host parameters and outputs are the user interface's: they
// hear of what the host automates and what the blocks compute from the
// instance's timer, never on the audio thread.
TEST_F(VSTPluginThreadsTest, ParameterListenersHearOfAudioThreadChangesOffIt) {
  VST2::AEffect* effect = CreateStarted(128);
  ASSERT_NE(effect, nullptr);
  struct CThreadRecorder : Vexlo::Core::ICommand {
    void Execute() override {
      if (std::this_thread::get_id() == audio.load()) onAudio.fetch_add(1);
      calls.fetch_add(1);
    }
    std::atomic<std::thread::id> audio{};
    std::atomic<int> onAudio{0};
    std::atomic<int> calls{0};
  } input, output, begun;
  const auto& connections = Plug(effect).GetInternals().GetGUIConnections();
  auto& inputParam = connections.GetInputParams()->GetItem(1);
  auto& outputParam = connections.GetOutputParams()->GetItem(0);
  inputParam.GetValueChangedEvent().AddListener(input);
  outputParam.GetValueChangedEvent().AddListener(output);
  outputParam.GetCaptureBeginEvent().AddListener(begun);
  std::thread audio([&] {
    input.audio = output.audio = begun.audio = std::this_thread::get_id();
    CHostBuffers buffers(effect, 128);
    for (int block = 0; block < 400; ++block) {
      effect->setParameter(effect, 1, 0.01f * static_cast<float>(block % 50));
      LastFilter()->SetOutputParam(0, 0.1 * (block % 10));
      buffers.Process(effect, 128);
    }
  });
  audio.join();
  const auto end = std::chrono::steady_clock::now() + 2000ms;
  while ((input.calls.load() == 0 || output.calls.load() == 0) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(5ms);
  EXPECT_GT(input.calls.load(), 0);
  EXPECT_GT(output.calls.load(), 0);
  EXPECT_EQ(input.onAudio.load() + output.onAudio.load() + begun.onAudio.load(), 0);
  inputParam.GetValueChangedEvent().RemoveListenerAll(&input);
  outputParam.GetValueChangedEvent().RemoveListenerAll(&output);
  outputParam.GetCaptureBeginEvent().RemoveListenerAll(&begun);
}

}  // namespace
}  // namespace VSTPluginTesting
