// The cost of one block while a bypass change is fading, against steady
// processing and steady bypass, for a filter with latency (the dry path runs
// through the delay in every case), and a memcpy of the block as the
// yardstick.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Vexlo/Audio/DSP/BaseCoreDSPFilter.h"
#include "Vexlo/Audio/DSP/BypassManager.h"
#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/Audio/DSP/ProcessInfo.h"
#include "Vexlo/Audio/DSP/StreamOperations.h"

namespace {

using namespace Vexlo;
using namespace Vexlo::Audio::DSP;

using Streams = CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;

// A stereo filter that only copies, so that the manager's own work shows.
class CCopyFilter : public CBaseCoreDSPFilter
{
public:
    explicit CCopyFilter(int32_t samples) { latency = samples; }
    IFilter* Clone() const override { return new CCopyFilter(*this); }
    const IConstFilterProductInfo& GetProductInfo() const override
    {
        static const CFilterProductInfo info("Maker", "Copy", "1.0", "", "", 13);
        return info;
    }
    const IProcessInfo& GetProcessInfo() const override
    {
        static const CProcessInfo info(2, 2);
        return info;
    }

protected:
    void DoProcess(const CProcessContext& context) override
    {
        if (context.inputs && context.outputs)
            CopyStreamSets(*context.inputs, *context.outputs, context.sampleCount);
    }
};

struct CBench
{
    explicit CBench(int blockSize) : filter(256), n(blockSize)
    {
        CProcessSetup setup;
        setup.maxBlockSize = n;
        filter.Initialize(setup, 44100.0);
        manager.Initialize(filter, n, 44100.0);
        manager.UpdateFadeStep(10.0);
        inputs.GetVector().SetSize(2);
        outputs.GetVector().SetSize(2);
        for (int c = 0; c < 2; ++c) {
            inputs.GetVector()[c].SetSampleCount(n);
            outputs.GetVector()[c].SetSampleCount(n);
            float* in = inputs.GetVector()[c].BeginWrite();
            for (int k = 0; k < n; ++k)
                in[k] = static_cast<float>(k % 97) / 97.0f - 0.5f;
        }
        context.inputs = &inputs;
        context.outputs = &outputs;
        context.sampleCount = n;
    }

    CCopyFilter filter;
    CFilterBypassManager manager;
    Streams inputs;
    Streams outputs;
    CProcessContext context;
    int n;
};

// One iteration is a whole bypass change: every block from the switch until
// the manager is steady again (an output crossfade and an input fade of
// 10 ms each). Items are blocks.
void BM_BypassCrossfadeBlock(benchmark::State& state)
{
    CBench bench(static_cast<int>(state.range(0)));
    bool bypass = false;
    int64_t blocks = 0;
    for (auto _ : state) {
        bypass = !bypass;
        bench.manager.SetBypass(bypass);
        do {
            bench.manager.Process(bench.context);
            benchmark::DoNotOptimize(bench.outputs.GetItem(0).GetData());
            ++blocks;
        } while (bench.manager.GetFadeState() != CFilterBypassManager::kSteady);
    }
    state.SetItemsProcessed(blocks);
    state.counters["blocks_per_change"] =
        static_cast<double>(blocks) / static_cast<double>(state.iterations());
}

// The same blocks while steadily processing, for comparison. Items are blocks.
void BM_SteadyProcessingBlock(benchmark::State& state)
{
    CBench bench(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        bench.manager.Process(bench.context);
        benchmark::DoNotOptimize(bench.outputs.GetItem(0).GetData());
    }
    state.SetItemsProcessed(state.iterations());
}

// A steady bypassed block: the dry path delayed by the latency into the
// outputs, the filter run on silence into discarded buffers. Items are
// blocks.
void BM_BypassedSteadyBlock(benchmark::State& state)
{
    CBench bench(static_cast<int>(state.range(0)));
    bench.manager.SetBypass(true);
    while (bench.manager.GetFadeState() != CFilterBypassManager::kSteady)
        bench.manager.Process(bench.context);
    for (auto _ : state) {
        bench.manager.Process(bench.context);
        benchmark::DoNotOptimize(bench.outputs.GetItem(0).GetData());
    }
    state.SetItemsProcessed(state.iterations());
}

// The yardstick: a memcpy of the same block, both channels. Items are
// blocks.
void BM_MemcpyStereoBlock(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<float> from[2] = {std::vector<float>(n, 0.25f), std::vector<float>(n, 0.5f)};
    std::vector<float> to[2] = {std::vector<float>(n), std::vector<float>(n)};
    for (auto _ : state) {
        for (int c = 0; c < 2; ++c)
            std::memcpy(to[c].data(), from[c].data(), sizeof(float) * n);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_BypassCrossfadeBlock)->Arg(64)->Arg(512);
BENCHMARK(BM_SteadyProcessingBlock)->Arg(64)->Arg(512);
BENCHMARK(BM_BypassedSteadyBlock)->Arg(64)->Arg(512);
BENCHMARK(BM_MemcpyStereoBlock)->Arg(64)->Arg(512);
