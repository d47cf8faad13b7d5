#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "Plugin/PluginHarness.h"
#include "Plugin/TestPropertyValues.h"
#include "TestSupport/AllocationCounter.h"

namespace {

using namespace PluginTesting;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Polls until the condition holds or the time is up; answers the condition.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (!condition()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

int AliveValues() { return CValueTracker::created.load() - CValueTracker::destroyed.load(); }

TEST(PluginIdleTest, WithoutAudioTheIdleTimerWorksUntilTheNextSection) {
  CPluginHarness harness;
  // An open editor keeps the idle timer running.
  harness.Internals().SetEditorOpen(true);
  harness.Resume(44100.0);
  for (int i = 0; i < 4; ++i) harness.ProcessBlock(256);
  const auto stopped = Clock::now();
  const int before = harness.updated.count.load();
  ASSERT_TRUE(WaitFor([&] { return harness.updated.count.load() > before; }, 5000ms));
  EXPECT_GE(Clock::now() - stopped, 1400ms);
  EXPECT_FALSE(harness.Internals().IsProcessingActive());

  // Changes made meanwhile still reach the DSP object.
  harness.InputParams().GetItem(1).SetValue(8.0);
  EXPECT_TRUE(WaitFor([&] { return harness.Filter().lastParams[0].load() == 8.0; }, 2000ms));

  // Every 50 ms, at the output refresh rate of 50 Hz.
  const int mark = harness.updated.count.load();
  std::this_thread::sleep_for(500ms);
  const int runs = harness.updated.count.load() - mark;
  EXPECT_GE(runs, 5);
  EXPECT_LE(runs, 11);

  // The next audio section ends the idle work.
  harness.ProcessBlock(256);
  EXPECT_TRUE(harness.Internals().IsProcessingActive());
  const int resumed = harness.updated.count.load();
  std::this_thread::sleep_for(200ms);
  EXPECT_LE(harness.updated.count.load() - resumed, 1);
}

// Once an idle update found nothing to hand over, with the editor closed,
// the instance's timers pause and its loop thread sleeps. The resume a
// host call makes brings them back with what the call changed; so does a
// block, and the idle timer takes over again after it.
TEST(PluginIdleTest, AQuietInstanceSleepsUntilACallOrABlock) {
  CPluginHarness harness;
  harness.Resume(44100.0);
  for (int i = 0; i < 4; ++i) harness.ProcessBlock(256);
  ASSERT_TRUE(WaitFor([&] { return !harness.Internals().IsProcessingActive(); }, 5000ms));
  std::this_thread::sleep_for(200ms);
  const auto updatesIn = [&](std::chrono::milliseconds span) {
    const int mark = harness.updated.count.load();
    std::this_thread::sleep_for(span);
    return harness.updated.count.load() - mark;
  };
  EXPECT_EQ(updatesIn(400ms), 0);

  harness.InputParams().GetItem(1).SetValue(8.0);
  harness.Internals().ResumeTimers();
  EXPECT_TRUE(WaitFor([&] { return harness.Filter().lastParams[0].load() == 8.0; }, 2000ms));
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(updatesIn(400ms), 0);

  harness.InputParams().GetItem(1).SetValue(3.0);
  harness.ProcessBlock(256);
  EXPECT_EQ(harness.Filter().lastParams[0].load(), 3.0);
  const int afterBlock = harness.updated.count.load();
  EXPECT_TRUE(WaitFor([&] { return harness.updated.count.load() > afterBlock; }, 5000ms));
  EXPECT_FALSE(harness.Internals().IsProcessingActive());
}

// The host's audio thread runs blocks while the main thread replaces inputs.
class CAudioThread {
 public:
  explicit CAudioThread(CPluginHarness& harness)
      : thread_([this, &harness] {
          CValueTracker::onAudioThread = true;
          while (!stop_.load()) {
            harness.ProcessBlock(128);
            blocks_.fetch_add(1);
          }
        }) {}
  ~CAudioThread() { Stop(); }
  void Stop() {
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
  }
  int Blocks() const { return blocks_.load(); }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> blocks_{0};
  std::thread thread_;
};

void ReplaceWhileBlocksRun(CPluginHarness& harness, int replacements) {
  auto& internals = harness.Internals();
  CAudioThread audio(harness);
  ASSERT_TRUE(WaitFor([&] { return audio.Blocks() > 10; }, 5000ms));
  for (int i = 0; i < replacements; ++i) {
    internals.GetInputCustomProperties().GetFactory(0).SetValue(CTestPropertyValue(100 + i));
    internals.GetInputStrings().GetFactory(0).SetValue(i % 2 == 0 ? "even" : "odd");
    harness.InputParams().GetItem(1).SetValue(i % 10);
    if (i % 8 == 0) {
      const int seen = audio.Blocks();
      WaitFor([&] { return audio.Blocks() > seen + 1; }, 1000ms);
    }
  }
  const int seen = audio.Blocks();
  ASSERT_TRUE(WaitFor([&] { return audio.Blocks() > seen + 4; }, 5000ms));
  audio.Stop();
  EXPECT_EQ(harness.Filter().lastParams[0].load(), (replacements - 1) % 10);
}

TEST(PluginThreadsTest, ReplacedValuesAreNeverDestroyedOnTheAudioThread) {
  CHarnessOptions options;
  options.options.releaseCustomPropertiesOnGUIThread = false;
  CPluginHarness harness(options);
  harness.Resume(44100.0);
  const int alive = AliveValues();
  ReplaceWhileBlocksRun(harness, 64);
  // The release timer frees what only its factory still holds.
  EXPECT_TRUE(WaitFor([&] { return AliveValues() == alive + 1; }, 3000ms)) << AliveValues();
  EXPECT_EQ(CValueTracker::destroyedOnAudioThread.load(), 0);
  harness.Shutdown();
}

TEST(PluginThreadsTest, BoundValuesAreFreedByTheMainThreadCommand) {
  CHarnessOptions options;
  options.options.releaseCustomPropertiesOnGUIThread = true;
  CPluginHarness harness(options);
  harness.Resume(44100.0);
  Vexlo::Core::ICommand* service = harness.Internals().GetGUIConnections().GetGUIIdleCommand();
  ASSERT_NE(service, nullptr);
  const int alive = AliveValues();
  ReplaceWhileBlocksRun(harness, 32);
  service->Execute();
  EXPECT_EQ(AliveValues(), alive + 1);
  EXPECT_EQ(CValueTracker::destroyedOnAudioThread.load(), 0);
  harness.Shutdown();
}

// The audio thread's blocks, with parameter and object changes handed over
// while they run, allocate and free nothing.
TEST(PluginThreadsTest, TheBlockPathNeitherAllocatesNorFrees) {
  CPluginHarness harness;
  harness.Resume(44100.0);
  auto& internals = harness.Internals();
  std::atomic<int> blocks{0};
  std::atomic<int64_t> allocations{-1};
  std::atomic<int64_t> deallocations{-1};
  std::atomic<int> changesSeen{0};
  std::thread audio([&] {
    CValueTracker::onAudioThread = true;
    for (int i = 0; i < 4; ++i) harness.ProcessBlock(256);
    AllocationCounter counter;
    counter.Begin();
    for (int i = 0; i < 200; ++i) {
      harness.InputParams().GetItem(1 + i % 2).SetValue(i % 10);
      const int before = harness.Filter().blocksWithVariations.load();
      harness.ProcessBlock(256);
      changesSeen.fetch_add(harness.Filter().blocksWithVariations.load() - before);
      blocks.fetch_add(1);
    }
    counter.End();
    allocations.store(counter.Allocations());
    deallocations.store(counter.Deallocations());
  });
  for (int i = 0; i < 20; ++i) {
    WaitFor([&] { return blocks.load() >= i * 10; }, 2000ms);
    internals.GetInputCustomProperties().GetFactory(0).SetValue(CTestPropertyValue(i));
    internals.GetInputStrings().GetFactory(0).SetValue(i % 2 == 0 ? "even" : "odd");
  }
  audio.join();
  EXPECT_EQ(changesSeen.load(), 200);
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_EQ(deallocations.load(), 0);
  EXPECT_EQ(CValueTracker::destroyedOnAudioThread.load(), 0);
}

// The audio thread takes no lock but its audio section's: a private output
// it changes reaches the listeners from the instance's own thread.
TEST(PluginThreadsTest, OutputsReachTheirListenersOffTheAudioThread) {
  CPluginHarness harness;
  harness.Resume(44100.0);
  struct CThreadRecorder : Vexlo::Core::ICommand {
    void Execute() override {
      if (std::this_thread::get_id() == audioThread.load()) onAudioThread.fetch_add(1);
      calls.fetch_add(1);
    }
    std::atomic<std::thread::id> audioThread{};
    std::atomic<int> onAudioThread{0};
    std::atomic<int> calls{0};
  } privateHeard, stringHeard;
  const auto& output = harness.Internals().GetPrivateOutputParams().GetItem(0);
  auto& text = harness.Internals().GetOutputStrings().GetFactory(0);
  output.GetValueChangedEvent().AddListener(privateHeard);
  text.GetValueChangedEvent().AddListener(stringHeard);
  constexpr int kBlocks = 200;
  std::atomic<int64_t> locks{-1};
  std::thread audio([&] {
    privateHeard.audioThread.store(std::this_thread::get_id());
    stringHeard.audioThread.store(std::this_thread::get_id());
    harness.ProcessBlock(256);
    AllocationCounter counter;
    counter.Begin();
    // The outputs are refreshed every few blocks.
    for (int i = 0; i < kBlocks; ++i) {
      harness.Filter().SetPrivateOutput(0, 0.5 + (i % 2) * 0.25);
      harness.Filter().SetOutputString(0, i % 2 == 0 ? "even" : "odd");
      harness.ProcessBlock(256);
    }
    counter.End();
    locks.store(counter.Locks());
  });
  audio.join();
  EXPECT_EQ(locks.load(), kBlocks);
  EXPECT_TRUE(WaitFor([&] { return privateHeard.calls.load() > 0; }, 2000ms));
  EXPECT_TRUE(WaitFor([&] { return stringHeard.calls.load() > 0; }, 2000ms));
  EXPECT_GE(output.GetValue(), 0.5);
  EXPECT_EQ(privateHeard.onAudioThread.load(), 0);
  EXPECT_EQ(stringHeard.onAudioThread.load(), 0);
  output.GetValueChangedEvent().RemoveListenerAll(&privateHeard);
  text.GetValueChangedEvent().RemoveListenerAll(&stringHeard);
}

// A latency that grows while blocks run gets its bypass delay from the
// instance's own thread: the bypassed output lines up with the input again.
TEST(PluginThreadsTest, AGrownLatencyIsMetOffTheAudioThread) {
  CHarnessOptions options;
  options.layout.inputs = options.layout.outputs = 1;
  options.maxBlockSize = 256;
  CPluginHarness harness(options);
  harness.InputParams().GetItem(0).SetValue(1.0);
  harness.Filter().SetLatency(64);
  harness.Resume(44100.0);
  harness.Filter().SetLatency(2000);
  int64_t next = 0;
  auto block = [&] {
    float* input = harness.Input(0).BeginWrite();
    for (int i = 0; i < 256; ++i) input[i] = static_cast<float>(next + i);
    harness.ProcessBlock(256);
    const float* output = harness.Output(0).GetData();
    bool aligned = next >= 2000;
    for (int i = 0; aligned && i < 256; ++i)
      aligned = output[i] == static_cast<float>(next + i - 2000);
    next += 256;
    return aligned;
  };
  EXPECT_TRUE(WaitFor(block, 3000ms));
  // And stays so.
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(block());
}

}  // namespace
