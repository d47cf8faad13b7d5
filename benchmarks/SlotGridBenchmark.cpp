// The slot grid's own cost: an empty grid (defaults: 3 columns, 2 rows,
// gains, meters, alignment) against a memcpy of its input buffers into its
// output buffers, and eight MaFreeverb slots against the same eight
// plug-ins driven directly, one after the other on the same buffers.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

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

void EmptyGrid(benchmark::State& state)
{
    Grid grid;
    grid.Apply();
    Signal in, out;
    for (auto _ : state) {
        grid.Process(in, out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(EmptyGrid);

void ReverbsDirect(benchmark::State& state)
{
    std::vector<std::unique_ptr<CVSTPluginPropertyValue>> reverbs;
    for (int i = 0; i < 8; ++i)
        reverbs.push_back(Reverb());
    if (reverbs.back() == nullptr) {
        state.SkipWithError("MaFreeverb does not load");
        return;
    }
    Signal in, buffer;
    DSP::CProcessContext context;
    context.inputs = &buffer.Streams();
    context.outputs = &buffer.Streams();
    context.sampleCount = kSamples;
    for (auto _ : state) {
        for (int c = 0; c < kChannels; ++c)
            std::memcpy(buffer[c].data(), in[c].data(), kSamples * sizeof(float));
        for (auto& reverb : reverbs)
            reverb->GetPlugin()->GetProcessor().Process(context);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ReverbsDirect);

void ReverbsInGrid(benchmark::State& state)
{
    std::vector<std::unique_ptr<CVSTPluginPropertyValue>> reverbs;
    Grid grid;
    for (int slot : kReverbSlots) {
        reverbs.push_back(Reverb());
        if (reverbs.back() == nullptr) {
            state.SkipWithError("MaFreeverb does not load");
            return;
        }
        grid.Set(slot, *reverbs.back());
    }
    grid.SetParam(P::kColumns, 8.0);
    grid.SetParam(P::kRows, 1.0);
    grid.SetParam(P::kPower, 1.0);
    grid.Apply();
    Signal in, out;
    for (auto _ : state) {
        grid.Process(in, out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ReverbsInGrid);

} // namespace
