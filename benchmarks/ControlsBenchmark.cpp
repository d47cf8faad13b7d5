// The mappings every parameter widget runs on each redraw and mouse move.
// A million values through a log-scaled viewer configuration, against the
// bare formula the mapping reduces to (one logarithm and a product): the
// configuration's own cost is its calls and branches around that logarithm.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BenchmarkRatio.h"
#include "Vexlo/DataModel/Controls/ParamViewerConfig.h"
#include "Vexlo/DataModel/Objects/ParamInfo.h"

namespace {

constexpr double kMinimum = 20.0;
constexpr double kMaximum = 20000.0;
constexpr int kValues = 1000000;

const std::vector<double>& Values() {
  static const std::vector<double> values = [] {
    std::vector<double> v(kValues);
    for (int i = 0; i < kValues; ++i) v[i] = kMinimum + (kMaximum - kMinimum) * i / (kValues - 1);
    return v;
  }();
  return values;
}

void BM_LogScaleMapping(benchmark::State& state) {
  Vexlo::DataModel::Objects::CParamInfo info(2, nullptr, nullptr, nullptr, nullptr, kMinimum, kMaximum, kMinimum);
  Vexlo::DataModel::Controls::CParamViewerConfig config(info);
  config.SetLogScale(true);
  const std::vector<double>& values = Values();
  for (auto _ : state) {
    double sum = 0.0;
    for (double value : values) sum += config.ValueToPosition(value, true);
    benchmark::DoNotOptimize(sum);
  }
}

void BM_LogScaleFormula(benchmark::State& state) {
  const double factor = 1.0 / std::log(kMaximum / kMinimum);
  const std::vector<double>& values = Values();
  for (auto _ : state) {
    double sum = 0.0;
    for (double value : values) {
      double position = std::log(value / kMinimum) * factor;
      benchmark::DoNotOptimize(position);
      sum += std::max(std::min(position, 1.0), 0.0);
    }
    benchmark::DoNotOptimize(sum);
  }
}

BENCHMARK(BM_LogScaleMapping)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogScaleFormula)->Unit(benchmark::kMillisecond);

}  // namespace

VEXLO_BENCHMARK_RATIOS({"BM_LogScaleMapping", "BM_LogScaleFormula"})
