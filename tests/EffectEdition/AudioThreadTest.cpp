// The built effect module in a host of our own that counts what its audio
// thread does: over a thousand 64-sample blocks a musician's session makes
// no allocation, no free and exactly one mutex lock per block, the audio
// section's, whatever the grid holds; and every hosted plug-in is called on
// the threads its format allows.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "AudioThreadHost.h"
#include "PluginsFilters/Braidmont.h"
#include "TestSupport/XvfbServer.h"
#include "VSTPlugin/TestHost.h"
#include "Vexlo/Audio/PluginHost/ParamsMappingTable.h"
#include "Vexlo/Audio/VST3Host/VST3Module.h"
#include "Vexlo/Audio/VST3Host/VST3PluginAdapter.h"
#include "Vexlo/Audio/VST3Host/VST3PluginPropertyValue.h"
#include "VexloExt/VSTPlugin/VSTPlug.h"
#include "VexloExt/VSTPlugin/VSTPluginEntry.h"
#include "fixtures/TestPluginControl.h"
#include "fixtures/VST3TestControl.h"
#include "tools/VSTRender/RenderChunk.h"

// Last: its macros (None, IsUnmapped) clash with names above.
#include <X11/Xlib.h>

// The suppressions of the caches that Xlib and fontconfig keep for the
// process's life come with the GUI test support linked in.

namespace EffectEditionTesting {
namespace {

constexpr int kBlocks = 1000;
constexpr const char* kFreeverb = "/usr/lib/vst/MaFreeverb-vst.so";
constexpr const char* kZamComp = "/usr/lib/vst3/ZamComp.vst3";
constexpr int kVST3Slot = 8;  // column 1, row 1: the first parallel branch

// The module opens its X connection once, at the first editor: the
// private server runs before any test of the suite.
class HostAudioThreadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NE(CXvfbServer::Shared(), nullptr); }
};

void ExpectOneLockPerBlock(const CAudioThreadHost::Counts& counts) {
  EXPECT_EQ(counts.allocations, 0);
  EXPECT_EQ(counts.deallocations, 0);
  EXPECT_EQ(counts.locks, kBlocks);
}

TEST_F(HostAudioThreadTest, EmptyGridAndAReverbInSlotZero) {
  CAudioThreadHost host(VEXLO_EFFECT_MODULE);
  ASSERT_NE(host.Effect(), nullptr) << host.Error();
  host.Start();
  ExpectOneLockPerBlock(host.RunCounted(kBlocks));

  const std::string chunk = VSTRender::MakeChunkWithPlugin(host.Effect(), kFreeverb);
  ASSERT_FALSE(chunk.empty());
  ASSERT_TRUE(host.SetChunk(chunk));
  ExpectOneLockPerBlock(host.RunCounted(kBlocks));
}

// A state chunk with a VST 3 plug-in in the branch slot and "Control 01"
// mapped onto its parameter, made by an instance of the edition compiled
// into this test.
std::string ChunkWithMappedVST3(const char* modulePath, int32_t* mappedParam) {
  VSTPluginTesting::CTestHost testHost;
  Platform::VST2::AEffect* source = VexloExt::VSTPlugin::VSTPluginEntry(&VSTPluginTesting::CTestHost::Callback);
  if (source == nullptr) return {};
  auto& plug = *static_cast<VexloExt::VSTPlugin::CVSTPlug*>(
      static_cast<VexloExt::VSTPlugin::CVSTEffectBase*>(source->object));
  auto& properties = plug.GetInternals().GetInputCustomProperties();
  std::string chunk;
  const auto classes = Vexlo::Audio::VST3Host::ListPluginsInModule(modulePath);
  Vexlo::Audio::VST3Host::CVST3PluginPropertyValue value;
  Vexlo::Audio::VST3Host::CVST3ClassID id;
  if (!classes.empty()) classes[0].classID.CopyTo(reinterpret_cast<Platform::VST3::int8*>(id.bytes));
  if (!classes.empty() && value.LoadPlugin(modulePath, id)) {
    // The first parameter a user edits (plug-ins may put read-only ones first).
    auto* adapter = dynamic_cast<Vexlo::Audio::VST3Host::CVST3PluginAdapter*>(value.GetPlugin());
    auto& params = adapter->GetVST3Processor().GetParamsAdapter();
    int32_t index = 0;
    constexpr int32_t kNotEditable =
        Platform::VST3::ParameterInfo::kIsReadOnly | Platform::VST3::ParameterInfo::kIsProgramChange;
    while (index < params.GetCount() &&
           (!(params.GetParam(index).GetParameterInfo().flags & Platform::VST3::ParameterInfo::kCanAutomate) ||
            (params.GetParam(index).GetParameterInfo().flags & kNotEditable)))
      ++index;
    *mappedParam = index;
    properties.GetFactory(kVST3Slot).SetValue(value);
    Vexlo::Audio::PluginHost::CParamsMappingTable table(40);
    table[0] = {kVST3Slot, index};
    properties.GetFactory(PluginsFilters::kMappingTableProperty).SetValue(table);
    void* data = nullptr;
    const intptr_t size = source->dispatcher(source, Platform::VST2::effGetChunk, 0, 0, &data, 0.0f);
    if (size > 0) chunk.assign(static_cast<const char*>(data), static_cast<size_t>(size));
  }
  VSTPluginTesting::Close(source);
  return chunk;
}

// The host's window on its own connection, for the plug-in's editor.
class CHostWindow {
 public:
  CHostWindow() {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1000, 800, 0, 0, 0);
    XMapWindow(display_, window_);
    XSync(display_, False);
  }
  ~CHostWindow() {
    if (display_ == nullptr) return;
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }
  CHostWindow(const CHostWindow&) = delete;
  CHostWindow& operator=(const CHostWindow&) = delete;
  void* Id() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(window_)); }
  bool IsOpen() const { return display_ != nullptr; }

 private:
  Display* display_ = nullptr;
  Window window_ = 0;
};

// The session of the acceptance: meters on (the default), a VST 3
// compressor in the branch slot with its branch on, "Control 01" mapped
// onto it and moving every block, the editor open and idling on the main
// thread.
TEST_F(HostAudioThreadTest, AMappedVST3SlotWithTheEditorOpen) {
  if (!std::filesystem::exists(kZamComp)) GTEST_SKIP() << kZamComp << " is not installed";
  int32_t mapped = -1;
  const std::string chunk = ChunkWithMappedVST3(kZamComp, &mapped);
  ASSERT_FALSE(chunk.empty());
  ASSERT_GE(mapped, 0);

  CAudioThreadHost host(VEXLO_EFFECT_MODULE);
  ASSERT_NE(host.Effect(), nullptr) << host.Error();
  ASSERT_TRUE(host.SetChunk(chunk));
  host.Start();
  const int32_t control = host.FindParameter("Control 01");
  const int32_t power = host.FindParameter("Power 1");
  ASSERT_GE(control, 0);
  ASSERT_GE(power, 0);
  host.Effect()->setParameter(host.Effect(), power, 1.0f);

  CHostWindow window;
  ASSERT_TRUE(window.IsOpen());
  Platform::VST2::ERect* rect = nullptr;
  host.Dispatch(Platform::VST2::effEditGetRect, 0, 0, &rect);
  ASSERT_EQ(host.Dispatch(Platform::VST2::effEditOpen, 0, 0, window.Id()), 1);
  for (int i = 0; i < 20; ++i) host.Dispatch(Platform::VST2::effEditIdle);

  Platform::VST2::AEffect* effect = host.Effect();
  const auto counts = host.RunCounted(
      kBlocks, [&](int block) { effect->setParameter(effect, control, static_cast<float>(block % 100) / 100.0f); },
      [&] {
        host.Dispatch(Platform::VST2::effEditIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      });
  host.Dispatch(Platform::VST2::effEditClose);
  ExpectOneLockPerBlock(counts);
}

// The in-tree VST 3 test module in that slot: the mapped control reaches its
// processor as points of the blocks, its controller only on the main thread.
TEST_F(HostAudioThreadTest, TheMappedControlReachesAVST3ControllerOnlyOnTheMainThread) {
  int32_t mapped = -1;
  const std::string chunk = ChunkWithMappedVST3(VEXLO_TEST_VST3_PATH, &mapped);
  ASSERT_FALSE(chunk.empty());
  ASSERT_GE(mapped, 0);
  CAudioThreadHost host(VEXLO_EFFECT_MODULE);
  ASSERT_NE(host.Effect(), nullptr) << host.Error();
  ASSERT_TRUE(host.SetChunk(chunk));
  host.Start();
  const int32_t control = host.FindParameter("Control 01");
  host.Effect()->setParameter(host.Effect(), host.FindParameter("Power 1"), 1.0f);
  host.RunCounted(8);

  // The module the edition loaded is the one this process sees.
  void* module = dlopen(VEXLO_TEST_VST3_SO, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(module, nullptr);
  auto record = reinterpret_cast<VST3TestModule::VST3TestRecord* (*)()>(dlsym(module, "VexloTestVST3GetRecord"))();
  const int setsBefore = record->setParamCalls.load();
  const int pointsBefore = record->points.load();
  Platform::VST2::AEffect* effect = host.Effect();
  host.RunCounted(
      40, [&](int block) { effect->setParameter(effect, control, block % 2 == 0 ? 0.25f : 0.75f); },
      [&] {
        host.Dispatch(Platform::VST2::effEditIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      });
  host.Dispatch(Platform::VST2::effEditIdle);
  const std::thread::id audio = record->processThread.load();
  EXPECT_NE(audio, std::this_thread::get_id());
  // Every block's new position became a point of that block.
  int mappedPoints = 0;
  for (int i = pointsBefore; i < record->points.load() && i < VST3TestModule::kMaxRecords; ++i)
    if (record->point[i].id == VST3TestModule::kFirstParamID + static_cast<uint32_t>(mapped)) ++mappedPoints;
  EXPECT_GE(mappedPoints, 40);
  ASSERT_GT(record->setParamCalls.load(), setsBefore);
  for (int i = setsBefore; i < record->setParamCalls.load() && i < VST3TestModule::kMaxRecords; ++i)
    EXPECT_EQ(record->setParamThread[i], std::this_thread::get_id()) << i;
}

// The in-tree recording VST 2 plug-in in slot 0, replaced by a chunk while
// blocks run, then closed with the instance.
TEST_F(HostAudioThreadTest, AHostedVST2PluginGetsOnlyBlockCallsOnTheAudioThreadAndClosesOnTheMainThread) {
  void* module = dlopen(VEXLO_TEST_VST_PATH, RTLD_NOW);
  ASSERT_NE(module, nullptr) << dlerror();
  auto counters = reinterpret_cast<const TestPlugin::TestPluginModuleCounters* (*)()>(
      dlsym(module, "VexloTestPluginGetCounters"))();
  ASSERT_NE(counters, nullptr);
  const int closedBefore = counters->closed.load();
  const int loggedBefore = counters->logged.load();
  std::thread::id audioThread;
  {
    CAudioThreadHost host(VEXLO_EFFECT_MODULE);
    ASSERT_NE(host.Effect(), nullptr) << host.Error();
    host.Start();
    const std::string chunk = VSTRender::MakeChunkWithPlugin(host.Effect(), VEXLO_TEST_VST_PATH);
    ASSERT_TRUE(host.SetChunk(chunk));
    bool replaced = false;
    host.RunCounted(
        300,
        [&](int) { audioThread = std::this_thread::get_id(); },
        [&] {
          // A chunk replaces the slot's plug-in while blocks run; the host
          // keeps calling in on its main thread.
          if (!replaced && counters->logged.load() > loggedBefore + 200) replaced = host.SetChunk(chunk);
          host.Dispatch(Platform::VST2::effGetProgram);
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    EXPECT_TRUE(replaced);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (counters->closed.load() < closedBefore + 1 && std::chrono::steady_clock::now() < end) {
      host.Dispatch(Platform::VST2::effGetProgram);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(counters->closed.load(), closedBefore + 1) << "the replaced plug-in";
    EXPECT_EQ(counters->closeThread.load(), std::this_thread::get_id());
  }
  EXPECT_EQ(counters->closed.load(), closedBefore + 2) << "the plug-in of the closed instance";
  EXPECT_EQ(counters->closeThread.load(), std::this_thread::get_id());
  int onAudio = 0;
  for (int i = loggedBefore; i < counters->Logged(); ++i) {
    const auto& call = counters->log[i];
    if (call.thread != audioThread) continue;
    ++onAudio;
    EXPECT_TRUE(call.kind != TestPlugin::CallKind::Dispatch || call.opcode == Platform::VST2::effProcessEvents)
        << "opcode " << call.opcode << " on the audio thread";
    if (call.opcode == Platform::VST2::effClose) ADD_FAILURE() << "closed on the audio thread";
  }
  EXPECT_GE(onAudio, 300);
  for (int i = loggedBefore; i < counters->Logged(); ++i) {
    if (counters->log[i].kind == TestPlugin::CallKind::Dispatch && counters->log[i].opcode == Platform::VST2::effClose) {
      EXPECT_EQ(counters->log[i].thread, std::this_thread::get_id());
    }
  }
}

}  // namespace
}  // namespace EffectEditionTesting
