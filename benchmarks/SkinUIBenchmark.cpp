// A skin's two passes (the pre-parse pass that records which objects the
// skin names, then the main pass that builds the model and the widgets)
// over 5,000 elements of a family that is not built, beside the bare skin
// parser reading the same text once with no handler at all: what the
// skin UI factory adds to reading a document. The ratio is printed at the
// end.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchmarkRatio.h"
#include "SkinUI/StubSkinWidget.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/AppEngine/SkinUIFactory.h"
#include "Vexlo/CoreUtilities/MemMessageLog.h"
#include "Vexlo/GUI/ResourcesManager.h"

namespace {

constexpr int kElements = 5000;

// Elements the factory has a row for but no family builds yet: each
// requests its object in the first pass and is skipped in the second.
const std::string& SkinText()
{
    static const std::string text = [] {
        std::string skin = "<SKIN width=\"100\" height=\"100\">";
        for (int i = 0; i < kElements; ++i)
            skin += "<GRID_3D x_param_info_id=\"info" + std::to_string(i % 16) + "\" width=\"20\" height=\"5\"/>";
        return skin + "</SKIN>";
    }();
    return text;
}

void BM_SkinBothPasses(benchmark::State& state)
{
    SkinUITest::CStubSkinWidget widget;
    Vexlo::AppEngine::CSkinParser parser(&widget.log);
    Vexlo::AppEngine::CSkinUIFactory factory(&widget.log, parser, widget,
                                             Vexlo::GUI::CResourcesManager::GetInstance(), nullptr);
    for (auto _ : state) {
        widget.log.Clear();
        factory.ResetHandlerState();
        widget.data.Clear();
        benchmark::DoNotOptimize(factory.ParseSkinString(SkinText().c_str(), nullptr));
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_SkinBothPasses)->Unit(benchmark::kMillisecond);

void BM_SkinParserAlone(benchmark::State& state)
{
    Vexlo::CoreUtilities::CMemMessageLog log;
    Vexlo::AppEngine::CSkinParser parser(&log);
    for (auto _ : state) {
        log.Clear();
        parser.ResetElementHandlers();
        benchmark::DoNotOptimize(parser.ParseString(SkinText().c_str()));
    }
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_SkinParserAlone)->Unit(benchmark::kMillisecond);

} // namespace

VEXLO_BENCHMARK_RATIOS({"BM_SkinBothPasses", "BM_SkinParserAlone"})
