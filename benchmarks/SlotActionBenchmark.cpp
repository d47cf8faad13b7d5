// A grid slot's handlers of hosted parameters. The change handler, as the
// plug-in's own thread runs it while a notification is already queued,
// beside an atomic increment (heap traffic and locks counted too); and 40
// mapped parameters changed from the plug-in's thread then mirrored onto
// their controls in one pump of the GUI thread, beside setting the hosted
// parameters and the 40 controls directly.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "BenchmarkRatio.h"
#include "PluginGUI/SlotActionTestSupport.h"
#include "TestSupport/AllocationCounter.h"

namespace {

using namespace SlotTest;

// A GUI thread that is never the caller: every handler posts. Its queue is
// sized beforehand, so that posting allocates nothing of its own.
class CElsewhereInvoker : public System::IThreadInvoker {
 public:
  CElsewhereInvoker() { queue_.reserve(4096); }
  bool Invoke(Core::ICommand* command, bool owned) override { return Post(command, owned); }
  bool Post(Core::ICommand* command, bool owned) override {
    queue_.push_back({command, owned});
    return true;
  }
  bool IsInvokerThread() override { return false; }
  void RunPosted() {
    for (size_t i = 0; i < queue_.size(); ++i) {
      queue_[i].command->Execute();
      if (queue_[i].owned) delete queue_[i].command;
    }
    queue_.clear();
  }
  ~CElsewhereInvoker() override { RunPosted(); }

 private:
  struct CPosted {
    Core::ICommand* command;
    bool owned;
  };
  std::vector<CPosted> queue_;
};

class CModelOn : public AppEngine::IAppModelConnect {
 public:
  CModelOn(AppEngine::CSkinModel& model, System::IThreadInvoker& invoker) : model_(model), invoker_(invoker) {}
  Runtime::IDynamicObject* GetObject(const char* id) override { return model_.GetObjectsDictionary().GetObject(id); }
  System::IThreadInvoker* GetThreadInvoker() override { return &invoker_; }
  System::ITimerProvider* GetTimerProvider() override { return nullptr; }

 private:
  AppEngine::CSkinModel& model_;
  System::IThreadInvoker& invoker_;
};

constexpr int kControls = 40;

// One slot with a plug-in of 40 parameters, each mapped to its control
// when asked.
struct CSlotBench {
  explicit CSlotBench(bool mapped = true) : model(nullptr, &invoker), connect(model, invoker) {
    property = new DataModel::Objects::CCaptureCustomProperty();
    model.AddObject("dsp.input_property3", property, nullptr, 1);
    mapping = new DataModel::Objects::CCaptureCustomProperty();
    model.AddObject("map", mapping, nullptr, 1);
    std::string ids;
    for (int r = 0; r < kControls; ++r) {
      auto* control = new CCaptureParam();
      control->GetInfo().SetMaxValue(1.0);
      const std::string id = std::string("c").append(std::to_string(r));
      model.AddObject(id.c_str(), control, nullptr, 1);
      controls.push_back(control);
      if (r) ids += ';';
      ids += id;
    }
    Containers::CNamedAttributes attributes;
    attributes.SetValue("plugin_property_id", "dsp.input_property3");
    attributes.SetValue("param_mapping_property_id", "map");
    attributes.SetValue("mapping_parameters_ids", ids.c_str());
    PluginHost::CLoadAudioPluginActionFactory factory(&skin, &skin.changed, nullptr);
    action.reset(static_cast<PluginHost::CLoadAudioPluginAction*>(factory.CreateAction(attributes)));
    action->Attach(connect);
    plugin = new CFakeHostedPlugin("Bench", kControls);
    auto* holder = new PluginHost::TPluginHolder(plugin);
    CSlotValue value(holder);
    holder->Release();
    property->SetValue(value);
    PluginHost::CParamsMappingTable table(kControls);
    for (int r = 0; r < kControls && mapped; ++r)
      table[r] = PluginHost::CParamsMappingTable::PluginParamIndex(3, r);
    mapping->SetValue(table);
    invoker.RunPosted();
  }
  ~CSlotBench() {
    action.reset();
    invoker.RunPosted();
  }

  CElsewhereInvoker invoker;
  CSkinRecorder skin;
  AppEngine::CSkinModel model;
  CModelOn connect;
  DataModel::Objects::CCaptureCustomProperty* property = nullptr;
  DataModel::Objects::CCaptureCustomProperty* mapping = nullptr;
  std::vector<CCaptureParam*> controls;
  CFakeHostedPlugin* plugin = nullptr;
  std::unique_ptr<PluginHost::CLoadAudioPluginAction> action;
};

void HostedChangeHandler(benchmark::State& state) {
  // Unmapped: the slot's own handler is the parameter's only listener.
  CSlotBench bench(false);
  // The parameter's own event, as the plug-in's report of a change runs it.
  auto& changed = dynamic_cast<Core::CEventProvider&>(bench.plugin->Param(0).GetValueChangedEvent());
  // The first change queues the notification; the following ones find it
  // queued, as automation inside one pump does.
  changed.Notify();
  AllocationCounter counter;
  counter.Begin();
  for (auto _ : state) changed.Notify();
  counter.End();
  state.counters["allocations"] = static_cast<double>(counter.Allocations());
  state.counters["locks"] = static_cast<double>(counter.Locks());
}
BENCHMARK(HostedChangeHandler);

void AtomicIncrement(benchmark::State& state) {
  std::atomic<int> count{0};
  for (auto _ : state) {
    count.fetch_add(1);
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(AtomicIncrement);

void MirrorFortyInOnePump(benchmark::State& state) {
  CSlotBench bench;
  double value = 0.0;
  for (auto _ : state) {
    value = value > 0.5 ? 0.1 : value + 0.01;
    for (int p = 0; p < kControls; ++p) bench.plugin->Param(p).SetValue(value);
    bench.invoker.RunPosted();
  }
  benchmark::DoNotOptimize(bench.controls[kControls - 1]->GetValue());
}
BENCHMARK(MirrorFortyInOnePump);

// The same slot without mappings: its own handler still hears every change.
void SetFortyDirectly(benchmark::State& state) {
  CSlotBench bench(false);
  double value = 0.0;
  for (auto _ : state) {
    value = value > 0.5 ? 0.1 : value + 0.01;
    for (int p = 0; p < kControls; ++p) {
      CCaptureParam& hosted = bench.plugin->Param(p);
      hosted.SetValue(value);
      const double position = hosted.GetInfo().GetPositionMapper().ValueToPosition(hosted.GetValue());
      bench.controls[p]->SetValue(bench.controls[p]->GetInfo().GetPositionMapper().PositionToValue(position));
    }
    bench.invoker.RunPosted();
  }
  benchmark::DoNotOptimize(bench.controls[kControls - 1]->GetValue());
}
BENCHMARK(SetFortyDirectly);

}  // namespace

VEXLO_BENCHMARK_RATIOS({"HostedChangeHandler", "AtomicIncrement"}, {"MirrorFortyInOnePump", "SetFortyDirectly"})
