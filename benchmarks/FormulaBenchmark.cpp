// Compiling a skin formula of two variables and evaluating the compiled
// surface, beside the same expression written in C++; compiling with the
// thread's reused lexer and parser, beside compiling with a lexer and parser
// made for the one formula. Both ratios are printed at the end.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "BenchmarkRatio.h"
#include "Common/Vexlo/SkinEngine/FormulaBuilders.h"
#include "Common/Vexlo/SkinEngine/FormulaTree.h"
#include "Vexlo/Math/IBinaryFunction.h"

namespace {

constexpr const char* kFormula = "sin(x*pi)*0.5+y^2";
constexpr double kPi = 3.141592653589793;
constexpr int kPoints = 64;

void BM_FormulaCompile(benchmark::State& state)
{
    CBinaryFunctionFormulaBuilder builder("x", "y");
    for (auto _ : state) {
        std::unique_ptr<Vexlo::Math::IBinaryFunction> surface(builder.Compile(kFormula));
        benchmark::DoNotOptimize(surface.get());
    }
}
BENCHMARK(BM_FormulaCompile);

// While a parse holds the thread's lexer and parser, every compilation makes
// and frees a set of its own, with all its pools.
void BM_FormulaCompileOwnParser(benchmark::State& state)
{
    CBinaryFunctionFormulaBuilder builder("x", "y");
    const CFormulaParse holder("0");
    for (auto _ : state) {
        std::unique_ptr<Vexlo::Math::IBinaryFunction> surface(builder.Compile(kFormula));
        benchmark::DoNotOptimize(surface.get());
    }
}
BENCHMARK(BM_FormulaCompileOwnParser);

// kPoints points across the unit square, per iteration.
template <class Evaluate>
void EvaluateOverPoints(benchmark::State& state, Evaluate evaluate)
{
    double xs[kPoints];
    double ys[kPoints];
    for (int i = 0; i < kPoints; ++i) {
        xs[i] = i / static_cast<double>(kPoints);
        ys[i] = 1.0 - xs[i] * 0.5;
    }
    for (auto _ : state) {
        double sum = 0.0;
        for (int i = 0; i < kPoints; ++i) {
            double x = xs[i];
            benchmark::DoNotOptimize(x);
            sum += evaluate(x, ys[i]);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_FormulaEvaluate(benchmark::State& state)
{
    CBinaryFunctionFormulaBuilder builder("x", "y");
    std::unique_ptr<Vexlo::Math::IBinaryFunction> surface(builder.Compile(kFormula));
    if (!surface) {
        state.SkipWithError("the formula does not compile");
        return;
    }
    const Vexlo::Math::IBinaryFunction* compiled = surface.get();
    EvaluateOverPoints(state, [compiled](double x, double y) { return compiled->GetValue(x, y); });
}
BENCHMARK(BM_FormulaEvaluate);

void BM_ExpressionInCpp(benchmark::State& state)
{
    EvaluateOverPoints(state, [](double x, double y) { return std::sin(x * kPi) * 0.5 + std::pow(y, 2.0); });
}
BENCHMARK(BM_ExpressionInCpp);

} // namespace

VEXLO_BENCHMARK_RATIOS({"BM_FormulaEvaluate", "BM_ExpressionInCpp"},
                       {"BM_FormulaCompileOwnParser", "BM_FormulaCompile"})
