// The slot grid's own cost: an empty grid (defaults: 3 columns, 2 rows,
// gains, meters, alignment), with its level meters on and off, against a
// memcpy of its input buffers into its output buffers; and eight MaFreeverb
// slots against the same eight plug-ins driven directly, the first from the
// input into the output buffers and the others in place there, as the grid
// runs them.
//
// The level meters' ballistics are a serial chain per sample (see the peak
// meter follower), so ReverbsSideBySideMetersOff shows the rest apart.
//
// The reverbs take far longer than the grid's own work, and on a shared
// machine their speed drifts from run to run: ReverbsSideBySide times a
// direct block and a grid block in turn within each iteration (thread CPU
// time) and reports their ratio, so that both see the same conditions.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstring>
#include <memory>
#include <vector>

#include "BenchmarkRatio.h"

#include "AudioDSP/TestChannels.h"
#include "PluginsFilters/Synth/BraidmontSynth.h"
#include "Vexlo/Audio/DSP/FilterProperties.h"
#include "Vexlo/Audio/VSTHost/VSTPluginPropertyValue.h"
#include "Vexlo/Core/OwnedPtr.h"
#include "Vexlo/Core/RefCountItem.h"

namespace {

namespace DSP = Vexlo::Audio::DSP;
namespace P = PluginsFilters::GridParams;
using Vexlo::Audio::VSTHost::CVSTPluginPropertyValue;
using Vexlo::DataModel::Objects::IDynamicPropertyValue;

constexpr int kSamples = 256;
constexpr int kChannels = 2;
constexpr const char* kReverb = "/usr/lib/vst/MaFreeverb-vst.so";
// One row through all 8 columns: the input slot, six middle slots on the
// one branch, the output slot, all in series as in the direct case.
constexpr int kReverbSlots[8] = {0, 8, 16, 24, 32, 40, 48, 56};

class Signal : public AudioDSPTesting::Channels
{
public:
    Signal() : AudioDSPTesting::Channels(kChannels, kSamples)
    {
        for (int c = 0; c < kChannels; ++c)
            for (int s = 0; s < kSamples; ++s)
                (*this)[c][s] = 0.5f * static_cast<float>((s * 7 + c * 13) % 101) / 101.0f - 0.25f;
    }
};

class Grid
{
public:
    Grid() : grid_(std::make_unique<PluginsFilters::CBraidmontSynth>())
    {
        DSP::CProcessSetup setup;
        setup.maxBlockSize = kSamples;
        setup.ioConfigurationIndex = 10;
        grid_->Initialize(setup, 44100.0);
        properties_.SetSize(*grid_);
        properties_.LoadDefaults(*grid_);
    }
    void Set(int slot, const IDynamicPropertyValue& value)
    {
        properties_.GetCustomPropertyValues().Adopt(slot, new Item(value.Clone()));
        properties_.GetDirtyFlags(DSP::kInputCustomProperties).GetItem(slot).SetDirty();
    }
    void SetParam(int index, double value) { properties_.GetParamsValues().SetValue(index, value); }
    void Apply() { grid_->SetInputs(properties_); }
    void Process(Signal& in, Signal& out)
    {
        DSP::CProcessContext context;
        context.inputs = &in.Streams();
        context.outputs = &out.Streams();
        context.sampleCount = kSamples;
        grid_->Process(context);
    }

private:
    using Item = Vexlo::Core::MTRefCountItem<const IDynamicPropertyValue&, Vexlo::Core::OwnedPtr<IDynamicPropertyValue>>;
    std::unique_ptr<PluginsFilters::CBraidmontSynth> grid_;
    DSP::CFilterProperties properties_;
};

std::unique_ptr<CVSTPluginPropertyValue> Reverb()
{
    auto value = std::make_unique<CVSTPluginPropertyValue>();
    value->Init({44100.0, kSamples, kChannels, kChannels, 0, 0});
    if (!value->LoadPlugin(kReverb, 0))
        return nullptr;
    return value;
}

using Reverbs = std::vector<std::unique_ptr<CVSTPluginPropertyValue>>;

// Eight reverbs set up and started as the grid starts its slots; empty when
// the plug-in does not load.
Reverbs EightReverbs()
{
    Reverbs reverbs;
    for (int i = 0; i < 8; ++i) {
        reverbs.push_back(Reverb());
        if (reverbs.back() == nullptr)
            return {};
        reverbs.back()->GetPlugin()->GetProcessor().Start();
    }
    return reverbs;
}

// The chain without a grid: the first reverb from the input into the output
// buffers, the others in place.
void ProcessDirect(Reverbs& reverbs, Signal& in, Signal& out)
{
    DSP::CProcessContext first;
    first.inputs = &in.Streams();
    first.outputs = &out.Streams();
    first.sampleCount = kSamples;
    DSP::CProcessContext rest = first;
    rest.inputs = &out.Streams();
    reverbs.front()->GetPlugin()->GetProcessor().Process(first);
    for (size_t i = 1; i < reverbs.size(); ++i)
        reverbs[i]->GetPlugin()->GetProcessor().Process(rest);
}

// The same kind of chain in one row through all 8 columns.
void LoadGrid(Grid& grid, const Reverbs& reverbs)
{
    for (int i = 0; i < 8; ++i)
        grid.Set(kReverbSlots[i], *reverbs[static_cast<size_t>(i)]);
    grid.SetParam(P::kColumns, 8.0);
    grid.SetParam(P::kRows, 1.0);
    grid.SetParam(P::kPower, 1.0);
    grid.Apply();
}

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

void MemcpyBuffers(benchmark::State& state)
{
    Signal in, out;
    for (auto _ : state) {
        for (int c = 0; c < kChannels; ++c)
            std::memcpy(out[c].data(), in[c].data(), kSamples * sizeof(float));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MemcpyBuffers);

void RunEmptyGrid(benchmark::State& state, bool meters)
{
    Grid grid;
    grid.SetParam(P::kLevelMeters, meters ? 1.0 : 0.0);
    grid.Apply();
    Signal in, out;
    for (auto _ : state) {
        grid.Process(in, out);
        benchmark::ClobberMemory();
    }
}

void EmptyGrid(benchmark::State& state) { RunEmptyGrid(state, true); }
BENCHMARK(EmptyGrid);

void EmptyGridMetersOff(benchmark::State& state) { RunEmptyGrid(state, false); }
BENCHMARK(EmptyGridMetersOff);

void ReverbsDirect(benchmark::State& state)
{
    Reverbs reverbs = EightReverbs();
    if (reverbs.empty()) {
        state.SkipWithError("MaFreeverb does not load");
        return;
    }
    Signal in, out;
    for (auto _ : state) {
        ProcessDirect(reverbs, in, out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ReverbsDirect);

void ReverbsInGrid(benchmark::State& state)
{
    Reverbs reverbs = EightReverbs();
    if (reverbs.empty()) {
        state.SkipWithError("MaFreeverb does not load");
        return;
    }
    Grid grid;
    LoadGrid(grid, reverbs);
    Signal in, out;
    for (auto _ : state) {
        grid.Process(in, out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ReverbsInGrid);

// Two chains of their own, a direct block and a grid block in turn; the
// counters are CPU nanoseconds per block and the grid's over the direct's.
void RunReverbsSideBySide(benchmark::State& state, bool meters)
{
    Reverbs direct = EightReverbs();
    Reverbs hosted = EightReverbs();
    if (direct.empty() || hosted.empty()) {
        state.SkipWithError("MaFreeverb does not load");
        return;
    }
    Grid grid;
    grid.SetParam(P::kLevelMeters, meters ? 1.0 : 0.0);
    LoadGrid(grid, hosted);
    Signal in, directOut, gridOut;
    double directSeconds = 0.0;
    double gridSeconds = 0.0;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        ProcessDirect(direct, in, directOut);
        const double t1 = ThreadSeconds();
        grid.Process(in, gridOut);
        const double t2 = ThreadSeconds();
        directSeconds += t1 - t0;
        gridSeconds += t2 - t1;
        benchmark::ClobberMemory();
    }
    const double blocks = static_cast<double>(state.iterations());
    state.counters["direct_ns"] = 1e9 * directSeconds / blocks;
    state.counters["grid_ns"] = 1e9 * gridSeconds / blocks;
    state.counters["grid_over_direct"] = directSeconds > 0.0 ? gridSeconds / directSeconds : 0.0;
}

void ReverbsSideBySide(benchmark::State& state) { RunReverbsSideBySide(state, true); }
BENCHMARK(ReverbsSideBySide);

// The same without the level meters: the grid's routing, gains and
// alignment alone.
void ReverbsSideBySideMetersOff(benchmark::State& state) { RunReverbsSideBySide(state, false); }
BENCHMARK(ReverbsSideBySideMetersOff);

} // namespace

VEXLO_BENCHMARK_RATIOS({"EmptyGrid", "MemcpyBuffers"}, {"EmptyGridMetersOff", "MemcpyBuffers"},
                       {"ReverbsInGrid", "ReverbsDirect"})
