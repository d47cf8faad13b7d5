// "Load VST..." of a grid slot on one of Debian's plug-ins: the open dialog
// answered at once with the plug-in's path, the bundle listed, the plug-in
// loaded, installed in the slot's property and the slot emptied again;
// against the hosted VST 2 value loading the same file directly, with the
// same services, and freed.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "BenchmarkRatio.h"
#include "Vexlo/Audio/PluginHost/GUI/SlotPluginCommands.h"
#include "Vexlo/Audio/PluginHost/ParamsMappingTable.h"
#include "Vexlo/Audio/VSTHost/VSTPluginPropertyValue.h"
#include "Vexlo/DataModel/Objects/CaptureCustomProperty.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/DataModel/Objects/CaptureString.h"
#include "Vexlo/GUI/FileDialog.h"

namespace {

using namespace Vexlo;
namespace PluginHost = Audio::PluginHost;

constexpr const char* kPlugin = "/usr/lib/vst/MaFreeverb-vst.so";

// The user picks the plug-in as soon as the dialog opens.
class CPickPlugin : public GUI::Dialogs::IFileDialogProvider {
 public:
  CPickPlugin() { GUI::Dialogs::SetFileDialogProvider(this); }
  ~CPickPlugin() override { GUI::Dialogs::SetFileDialogProvider(nullptr); }
  bool Run(const GUI::Dialogs::CFileDialogRequest&, Core::CCharString& path) override {
    path = kPlugin;
    return true;
  }
};

// The action's side, with no editor and no assignments.
class CNoHooks : public PluginHost::ISlotActionHooks {
 public:
  bool IsPluginLoaded() const override { return true; }
  bool IsEditorWindowOpen() const override { return false; }
  void SetEditorVisible(bool, bool) override {}
  void RemoveAllAssignments() override {}
  bool AssignParameter(PluginHost::CParamsMappingTable&, int) override { return true; }
};

struct CSlot {
  CSlot() : commands(objects, hooks) {
    sampleRate.GetInfo().SetMaxValue(384000.0);
    sampleRate.SetValue(48000.0);
    blockSize.GetInfo().SetMaxValue(8192.0);
    blockSize.SetValue(256.0);
    objects.pluginProperty = &property;
    objects.customName = &customName;
    objects.sampleRate = &sampleRate;
    objects.maxBlockSize = &blockSize;
    objects.slotIndex = 0;
  }

  DataModel::Objects::CCaptureCustomProperty property;
  DataModel::Objects::CCaptureString customName;
  DataModel::Objects::CCaptureParam sampleRate;
  DataModel::Objects::CCaptureParam blockSize;
  PluginHost::CSlotObjects objects;
  CNoHooks hooks;
  PluginHost::CSlotPluginCommands commands;
};

bool Installed() { return std::filesystem::exists(kPlugin); }

void BM_LoadVSTCommand(benchmark::State& state) {
  if (!Installed()) {
    state.SkipWithError("dpf-plugins-vst is not installed");
    return;
  }
  CPickPlugin user;
  CSlot slot;
  for (auto _ : state) {
    slot.commands.LoadVSTPlugin();
    if (PluginHost::SlotPluginValue(slot.objects) == nullptr) {
      state.SkipWithError("the plug-in did not load");
      break;
    }
    slot.commands.ClearPlugin();
  }
}
BENCHMARK(BM_LoadVSTCommand)->Unit(benchmark::kMillisecond);

void BM_VSTLoaderDirectly(benchmark::State& state) {
  if (!Installed()) {
    state.SkipWithError("dpf-plugins-vst is not installed");
    return;
  }
  CSlot slot;
  for (auto _ : state) {
    auto value = std::make_unique<Audio::VSTHost::CVSTPluginPropertyValue>();
    PluginHost::PrepareSlotValue(slot.objects, *value);
    if (!value->LoadPlugin(kPlugin, 0)) {
      state.SkipWithError("the plug-in did not load");
      break;
    }
  }
}
BENCHMARK(BM_VSTLoaderDirectly)->Unit(benchmark::kMillisecond);

}  // namespace

VEXLO_BENCHMARK_RATIOS({"BM_LoadVSTCommand", "BM_VSTLoaderDirectly"})
