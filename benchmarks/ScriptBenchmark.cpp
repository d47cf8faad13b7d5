// A script loop that adds to a value of a native type through its virtual
// getter and setter, beside the same loop in C++; and one run of a compiled
// statement through IASScript::Execute, beside a command doing the same.
// Both ratios are printed at the end.

#include <benchmark/benchmark.h>

#include <angelscript.h>

#include <memory>

#include "BenchmarkRatio.h"
#include "Vexlo/AngelScriptEngine/ASEngine.h"
#include "Vexlo/Core/Command.h"

using namespace Vexlo::AngelScriptEngine;
using AngelScript::asFunctionPtr;

namespace {

constexpr int kLoopCount = 1000000;

// The value a script changes, as native objects are reached: through
// virtual calls the compiler cannot see through.
class CValue {
 public:
  virtual ~CValue() = default;
  [[gnu::noinline]] virtual double Get() const { return m_value; }
  [[gnu::noinline]] virtual void Set(double value) { m_value = value; }

 private:
  double m_value = 0.0;
};

// Bound with the generic convention, as the system binds its own native
// values: the library's native x64 calls classify every argument again at
// each call, which costs more than the whole generic call.
void GetP(AngelScript::asIScriptGeneric* call) {
  call->SetReturnDouble(static_cast<CValue*>(call->GetAuxiliary())->Get());
}
void SetP(AngelScript::asIScriptGeneric* call) {
  static_cast<CValue*>(call->GetAuxiliary())->Set(call->GetArgDouble(0));
}

// An engine whose scripts see the value as the global property p.
class CBenchEngine {
 public:
  CBenchEngine() {
    m_engine.Create(nullptr);
    AngelScript::asIScriptEngine* engine = m_engine.GetEngine();
    engine->RegisterGlobalFunction("double get_p() property", asFUNCTION(GetP), AngelScript::asCALL_GENERIC, &m_value);
    engine->RegisterGlobalFunction("void set_p(double) property", asFUNCTION(SetP), AngelScript::asCALL_GENERIC, &m_value);
  }
  IASScript* Compile(const char* code) { return m_engine.Compile(code, nullptr, nullptr, 0); }
  CValue& Value() { return m_value; }

 private:
  CValue m_value;
  CASEngine m_engine;
};

void BM_ScriptLoop(benchmark::State& state) {
  CBenchEngine engine;
  std::unique_ptr<IASScript> loop(engine.Compile("for (int i = 0; i < 1000000; ++i) p += 0.001;"));
  if (!loop) {
    state.SkipWithError("the loop does not compile");
    return;
  }
  for (auto _ : state) loop->Execute(nullptr);
  benchmark::DoNotOptimize(engine.Value().Get());
}
BENCHMARK(BM_ScriptLoop)->Unit(benchmark::kMillisecond);

void BM_NativeLoop(benchmark::State& state) {
  CValue value;
  CValue* reached = &value;
  benchmark::DoNotOptimize(reached);
  for (auto _ : state)
    for (int i = 0; i < kLoopCount; ++i) reached->Set(reached->Get() + 0.001);
  benchmark::DoNotOptimize(value.Get());
}
BENCHMARK(BM_NativeLoop)->Unit(benchmark::kMillisecond);

void BM_ScriptExecute(benchmark::State& state) {
  CBenchEngine engine;
  std::unique_ptr<IASScript> statement(engine.Compile("p += 0.001;"));
  if (!statement) {
    state.SkipWithError("the statement does not compile");
    return;
  }
  for (auto _ : state) statement->Execute(nullptr);
  benchmark::DoNotOptimize(engine.Value().Get());
}
BENCHMARK(BM_ScriptExecute);

// The same statement as a command: what a listener runs without scripts.
class CAddCommand : public Vexlo::Core::ICommand {
 public:
  explicit CAddCommand(CValue& value) : m_value(value) {}
  void Execute() override { m_value.Set(m_value.Get() + 0.001); }

 private:
  CValue& m_value;
};

void BM_CommandExecute(benchmark::State& state) {
  CValue value;
  CAddCommand add(value);
  Vexlo::Core::ICommand* command = &add;
  benchmark::DoNotOptimize(command);
  for (auto _ : state) command->Execute();
  benchmark::DoNotOptimize(value.Get());
}
BENCHMARK(BM_CommandExecute);

}  // namespace

VEXLO_BENCHMARK_RATIOS({"BM_ScriptLoop", "BM_NativeLoop"}, {"BM_ScriptExecute", "BM_CommandExecute"})
