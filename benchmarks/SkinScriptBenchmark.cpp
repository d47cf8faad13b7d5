// The skin script engine against the same work without scripts: a script
// loop adding to a skin parameter through its proxy beside the C++ loop on
// the parameter's interface; declaring and binding a skin model dictionary
// of 5000 objects beside building that dictionary. Both ratios are printed
// at the end.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchmarkRatio.h"
#include "TestSupport/LinkTestSupport.h"
#include "Vexlo/AppEngine/SkinModel.h"
#include "Vexlo/AppEngineAngelScript/ASAppScriptEngine.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/System/ThreadInvoker.h"

using Vexlo::AppEngine::CSkinModel;
using Vexlo::AppEngine::ParamKind;
using Vexlo::AppEngineAngelScript::CASAppScriptEngine;
using Vexlo::DataModel::Objects::CCaptureParam;

namespace {

constexpr int kLoopCount = 1000000;
// Parameters of 10 groups each; with the objects the model publishes for
// every parameter (its description and events) the dictionary holds 5000.
constexpr int kDictionarySize = 5000;

class CInvoker : public Vexlo::System::IThreadInvoker {
 public:
  bool Invoke(Vexlo::Core::ICommand* command, bool owned) override {
    command->Execute();
    if (owned) delete command;
    return true;
  }
  bool Post(Vexlo::Core::ICommand* command, bool owned) override { return Invoke(command, owned); }
  bool IsInvokerThread() override { return true; }
};

// A skin model as a skin fills it.
class CModel {
 public:
  CModel() : m_model(&m_timers, &m_invoker, nullptr) {}

  CCaptureParam* AddParam(const std::string& id) {
    auto* param = new CCaptureParam();
    param->GetInfo().SetMinValue(-1e12);
    param->GetInfo().SetMaxValue(1e12);
    m_model.AddObject(id.c_str(), param, nullptr, 1);
    return param;
  }
  // Parameters "g<group>.p<index>" until the dictionary holds count objects.
  void Fill(int count) {
    for (int i = 0; ObjectCount() < count; ++i) {
      std::string id("g");
      id.append(std::to_string(i / 10)).append(".p").append(std::to_string(i % 10));
      AddParam(id);
    }
  }
  int ObjectCount() const { return m_count; }
  // Counted by the dictionary's added event.
  void Count() { ++m_count; }
  const Vexlo::AppEngine::IConstSkinDynamicObjectsDictionary& Objects() { return m_model.GetObjectsDictionary(); }

 private:
  TestSupport::CManualTimerProvider m_timers;
  CInvoker m_invoker;
  CSkinModel m_model;
  int m_count = 0;
};

// Keeps CModel's count from the dictionary's added event.
class CCounter : public Vexlo::Core::TIArgCommand<Vexlo::AppEngine::IConstSkinDynamicObjectsDictionary::Entry&> {
 public:
  explicit CCounter(CModel& model) : m_model(model) {
    model.Objects().GetObjectAddedEvent().AddListener(*this);
  }
  ~CCounter() override { m_model.Objects().GetObjectAddedEvent().RemoveListenerAll(this); }
  void Execute(Vexlo::AppEngine::IConstSkinDynamicObjectsDictionary::Entry&) override { m_model.Count(); }

 private:
  CModel& m_model;
};

void FillModel(CModel& model) {
  CCounter counter(model);
  model.Fill(kDictionarySize);
}

void BM_SkinScriptLoop(benchmark::State& state) {
  CModel model;
  CCaptureParam* knob = model.AddParam("knob");
  CASAppScriptEngine engine;
  engine.Init(nullptr);
  engine.DeclareModel(model.Objects());
  engine.BindModel(model.Objects());
  engine.Build(nullptr);
  std::unique_ptr<Vexlo::AngelScriptEngine::IASScript> loop(
      engine.GetScriptEngine().Compile("for (int i = 0; i < 1000000; ++i) knob += 0.001;", nullptr, nullptr, 0));
  if (!loop) {
    state.SkipWithError("the loop does not compile");
    return;
  }
  for (auto _ : state) loop->Execute(nullptr);
  benchmark::DoNotOptimize(knob->GetValue());
  engine.Disconnect();
}
BENCHMARK(BM_SkinScriptLoop)->Unit(benchmark::kMillisecond);

void BM_SkinNativeLoop(benchmark::State& state) {
  CModel model;
  model.AddParam("knob");
  // Reached as scripts reach it: through the interface the model publishes.
  auto* knob = static_cast<ParamKind::W*>(
      model.Objects().GetObject("knob")->GetMember(Vexlo::Runtime::TTypeInfo<ParamKind::W>::kTypeId));
  benchmark::DoNotOptimize(knob);
  for (auto _ : state)
    for (int i = 0; i < kLoopCount; ++i) knob->SetValue(knob->GetValue() + 0.001);
  benchmark::DoNotOptimize(knob->GetValue());
}
BENCHMARK(BM_SkinNativeLoop)->Unit(benchmark::kMillisecond);

void BM_DeclareAndBind(benchmark::State& state) {
  CModel model;
  FillModel(model);
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<CASAppScriptEngine>();
    engine->Init(nullptr);
    state.ResumeTiming();
    engine->DeclareModel(model.Objects());
    engine->BindModel(model.Objects());
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = model.ObjectCount();
}
BENCHMARK(BM_DeclareAndBind)->Unit(benchmark::kMillisecond);

void BM_BuildDictionary(benchmark::State& state) {
  for (auto _ : state) {
    auto model = std::make_unique<CModel>();
    FillModel(*model);
    state.PauseTiming();
    model.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildDictionary)->Unit(benchmark::kMillisecond);

}  // namespace

VEXLO_BENCHMARK_RATIOS({"BM_SkinScriptLoop", "BM_SkinNativeLoop"}, {"BM_DeclareAndBind", "BM_BuildDictionary"})
