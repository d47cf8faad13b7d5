// The built deliverables beside misbehaving hosted plug-ins: our test
// plug-in in slots 0, 9 and 63 (the input column, a middle branch and the
// last row of the output column, all eight rows active) telling a latency of
// ten million samples, or answering effGetChunk with no data or with a size
// of 2^31 - 1 over a 16-byte buffer.

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "PluginHost/fixtures/TestPluginControl.h"
#include "VSTPlugin/DeliverableChunk.h"
#include "tools/VSTRender/RenderChunk.h"

#include <gtest/gtest.h>

namespace VSTPluginTesting {
namespace {

using namespace std::chrono_literals;

constexpr int kBlock = 512;
constexpr int kSlots[] = {0, 9, 63};
constexpr int kRowsParam = 1;
constexpr int kMixParam = 2;
constexpr int32_t kHugeLatency = 10000000;
// What all alignment delays of one grid may hold together.
constexpr long kAlignmentMemoryLimit = 256L << 20;
// Closing waits for no more than a few MiB of growth: under the sanitizers
// it takes under 60 ms, also on a machine loaded with other builds (before,
// closing waited 0.6 to 2.3 s for the growth on an idle machine). A machine
// running several sanitizer test runs at once took up to 290 ms: the deadline
// leaves room for that and still tells a wait for the growth.
constexpr auto kCloseDeadline = 500ms;

// The test plug-in's module-wide settings, reached as the deliverables load
// the same module; everything is set back when the object goes.
class CTestPluginModule {
 public:
  CTestPluginModule() : handle_(dlopen(VEXLO_TEST_VST_PATH, RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) return;
    configure_ = reinterpret_cast<void (*)(const TestPlugin::TestPluginConfig*)>(
        dlsym(handle_, "VexloTestPluginConfigure"));
    faults_ = reinterpret_cast<void (*)(const TestPlugin::TestPluginFaults*)>(
        dlsym(handle_, "VexloTestPluginSetFaults"));
    if (configure_ == nullptr || faults_ == nullptr) return;
    TestPlugin::TestPluginConfig config;
    config.chunks = true;
    configure_(&config);
  }
  ~CTestPluginModule() {
    if (faults_ != nullptr) faults_(nullptr);
    if (configure_ != nullptr) configure_(nullptr);
  }
  bool IsLoaded() const { return faults_ != nullptr && configure_ != nullptr; }
  void SetLatency(int32_t latency) {
    TestPlugin::TestPluginFaults faults;
    faults.reportedLatency = latency;
    faults_(&faults);
  }
  void SetChunkFault(TestPlugin::ChunkFault fault) {
    TestPlugin::TestPluginFaults faults;
    faults.chunk = fault;
    faults_(&faults);
  }

 private:
  void* handle_;
  void (*configure_)(const TestPlugin::TestPluginConfig*) = nullptr;
  void (*faults_)(const TestPlugin::TestPluginFaults*) = nullptr;
};

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A fresh instance's chunk with the test plug-in in the three slots, all
// rows active, and the mix at mix percent.
std::string FaultyGrid(CDeliverableModule& module, double mix) {
  VST2::AEffect* fresh = module.Create();
  if (fresh == nullptr) return std::string();
  Start(fresh, 44100.0f, kBlock);
  std::vector<VSTRender::SlotPlugin> plugins;
  for (int slot : kSlots) plugins.push_back({slot, VEXLO_TEST_VST_PATH});
  std::string chunk = VSTRender::MakeChunk(fresh, plugins, {{kRowsParam, 8.0}, {kMixParam, mix}});
  module.CloseNow(fresh);
  return chunk;
}

// Blocks with an impulse at the start of input 0, until output 0 shows it
// or limit samples have passed: its position, or -1.
long DryImpulseAt(VST2::AEffect* effect, long limit) {
  CHostBuffers buffers(effect, kBlock);
  for (long start = 0; start < limit; start += kBlock) {
    buffers.in[0][0] = start == 0 ? 1.0f : 0.0f;
    buffers.Process(effect, kBlock);
    for (int k = 0; k < kBlock; ++k)
      if (buffers.out[0][static_cast<size_t>(k)] > 0.5f) return start + k;
  }
  return -1;
}

void Run(VST2::AEffect* effect, int blocks) {
  CHostBuffers buffers(effect, kBlock);
  for (int b = 0; b < blocks; ++b) buffers.Process(effect, kBlock);
}

std::chrono::milliseconds CloseTime(CDeliverableModule& module, VST2::AEffect* effect) {
  const auto start = std::chrono::steady_clock::now();
  module.CloseNow(effect);
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

// Loaded with the latency already told: the alignment memory stays within
// its limit, the limit is reported once, and the latency told to the host
// is the delay the dry signal really has.
void CheckLoadedWithHugeLatency(const char* path) {
  SCOPED_TRACE(path);
  CTestHost host;
  CTestPluginModule plugin;
  ASSERT_TRUE(plugin.IsLoaded());
  CDeliverableModule module(path);
  ASSERT_TRUE(module.IsLoaded()) << module.Error();
  const std::string chunk = FaultyGrid(module, 0.0);
  ASSERT_FALSE(chunk.empty());

  plugin.SetLatency(kHugeLatency);
  testing::internal::CaptureStderr();
  const long before = ResidentBytes();
  VST2::AEffect* effect = Opened(module, chunk, kBlock);
  ASSERT_NE(effect, nullptr);
  Run(effect, 20);
  std::this_thread::sleep_for(300ms);
  const int32_t reported = effect->initialDelay;
  // Also shows that every line has grown for its delay.
  const long impulse = DryImpulseAt(effect, static_cast<long>(reported) + 2 * kBlock);
  std::this_thread::sleep_for(300ms);
  Run(effect, 20);
  const long grown = ResidentBytes() - before;
  const auto closing = CloseTime(module, effect);
  const std::string messages = testing::internal::GetCapturedStderr();

  // Beside the grid's lines, each hosted plug-in's own bypass delay holds
  // up to 2^21 samples a channel.
  const long bypassLines = 3L * 2 * (4L << 21);
  EXPECT_LT(grown, kAlignmentMemoryLimit + bypassLines + (64L << 20)) << grown;
  EXPECT_GT(reported, 0);
  EXPECT_LT(reported, kHugeLatency);
  EXPECT_EQ(impulse, reported);
  EXPECT_EQ(Count(messages, "Slot grid:"), 1) << messages;
  EXPECT_LT(closing, kCloseDeadline);
}

// The latency grows while blocks run: the instance closes at once, whatever
// the growth has done by then.
void CheckClosingWhileDelaysGrow(const char* path) {
  SCOPED_TRACE(path);
  CTestHost host;
  CTestPluginModule plugin;
  ASSERT_TRUE(plugin.IsLoaded());
  CDeliverableModule module(path);
  ASSERT_TRUE(module.IsLoaded()) << module.Error();
  const std::string chunk = FaultyGrid(module, 50.0);
  ASSERT_FALSE(chunk.empty());
  testing::internal::CaptureStderr();
  for (const auto wait : {0ms, 30ms, 60ms, 120ms}) {
    SCOPED_TRACE(wait.count());
    // A wait for the growth shows in every attempt; a machine so loaded
    // that one close misses the deadline rarely stalls three in a row.
    std::chrono::milliseconds fastest = std::chrono::milliseconds::max();
    for (int attempt = 0; attempt < 3 && fastest >= kCloseDeadline; ++attempt) {
      plugin.SetLatency(0);
      VST2::AEffect* effect = Opened(module, chunk, kBlock);
      ASSERT_NE(effect, nullptr);
      Run(effect, 4);
      plugin.SetLatency(kHugeLatency);
      Run(effect, 4);
      std::this_thread::sleep_for(wait);
      fastest = std::min(fastest, CloseTime(module, effect));
    }
    EXPECT_LT(fastest, kCloseDeadline);
  }
  testing::internal::GetCapturedStderr();
}

TEST(DeliverableFaultsTest, InstrumentBoundsAlignmentForAHugeLatency) {
  CheckLoadedWithHugeLatency(VEXLO_SYNTH_MODULE);
}
TEST(DeliverableFaultsTest, EffectBoundsAlignmentForAHugeLatency) {
  CheckLoadedWithHugeLatency(VEXLO_EFFECT_MODULE);
}
TEST(DeliverableFaultsTest, InstrumentClosesWhileAlignmentGrows) { CheckClosingWhileDelaysGrow(VEXLO_SYNTH_MODULE); }
TEST(DeliverableFaultsTest, EffectClosesWhileAlignmentGrows) { CheckClosingWhileDelaysGrow(VEXLO_EFFECT_MODULE); }

// A plug-in that gives no chunk, or an impossible size, keeps the state the
// slot had: the one saved before, or the one the song was opened with.
void CheckChunkFaults(const char* path) {
  SCOPED_TRACE(path);
  CTestHost host;
  CTestPluginModule plugin;
  ASSERT_TRUE(plugin.IsLoaded());
  CDeliverableModule module(path);
  ASSERT_TRUE(module.IsLoaded()) << module.Error();
  const std::string chunk = FaultyGrid(module, 100.0);
  ASSERT_FALSE(chunk.empty());
  VST2::AEffect* effect = Opened(module, chunk, kBlock);
  ASSERT_NE(effect, nullptr);
  Run(effect, 2);
  const std::string good = SavedState(effect);
  ASSERT_FALSE(good.empty());
  for (const auto fault : {TestPlugin::ChunkFault::NullPointer, TestPlugin::ChunkFault::HugeSize}) {
    SCOPED_TRACE(static_cast<int>(fault));
    plugin.SetChunkFault(fault);
    testing::internal::CaptureStderr();
    const std::string afterSave = SavedState(effect);
    VST2::AEffect* reopened = Opened(module, good, kBlock);
    ASSERT_NE(reopened, nullptr);
    const std::string afterLoad = SavedState(reopened);
    module.CloseNow(reopened);
    const std::string messages = testing::internal::GetCapturedStderr();
    plugin.SetChunkFault(TestPlugin::ChunkFault::None);
    for (int slot : kSlots) {
      SCOPED_TRACE(slot);
      EXPECT_NE(PropertyText(good, slot).find("chunk"), std::string::npos) << PropertyText(good, slot);
      EXPECT_EQ(PropertyText(afterSave, slot), PropertyText(good, slot));
      EXPECT_EQ(PropertyText(afterLoad, slot), PropertyText(good, slot));
    }
    EXPECT_EQ(Count(messages, "\"Test Plug-in\" gave no state to save"), 6) << messages;
  }
}

TEST(DeliverableFaultsTest, InstrumentKeepsASlotsStateWhenItsPluginGivesNone) { CheckChunkFaults(VEXLO_SYNTH_MODULE); }
TEST(DeliverableFaultsTest, EffectKeepsASlotsStateWhenItsPluginGivesNone) { CheckChunkFaults(VEXLO_EFFECT_MODULE); }

}  // namespace
}  // namespace VSTPluginTesting
