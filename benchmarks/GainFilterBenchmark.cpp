// The gain filter at a constant gain and with a ramp every block, and the
// peak meter, on 2 and 16 channels of 512 samples, against a plain multiply
// loop over the same buffers. Each block runs as the framework runs it, its
// block values included.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Vexlo/Audio/DSP/AudioStream.h"
#include "Vexlo/Audio/DSP/FilterProperties.h"
#include "Vexlo/Audio/DSP/FilterPropertiesVariations.h"
#include "Vexlo/Audio/DSP/GainFilter.h"
#include "Vexlo/Audio/DSP/PeakMeterFilter.h"

using namespace Vexlo::Audio::DSP;
using namespace Vexlo::Audio::DSP::Filters;

namespace {

constexpr int kSamples = 512;

class Channels
{
public:
    explicit Channels(int count)
        : buffers_(count, std::vector<float>(kSamples)), views_(new CAudioStream[count]),
          streams_(views_.get(), count)
    {
        for (int c = 0; c < count; ++c) {
            for (int s = 0; s < kSamples; ++s)
                buffers_[c][s] = 0.5f * static_cast<float>((s * 7 + c * 13) % 101) / 101.0f - 0.25f;
            views_[c].SetData(buffers_[c].data());
            views_[c].SetLength(kSamples);
        }
    }
    CAudioStreams& Streams() { return streams_; }
    float* Data(int c) { return buffers_[c].data(); }

private:
    std::vector<std::vector<float>> buffers_;
    std::unique_ptr<CAudioStream[]> views_;
    CAudioStreams streams_;
};

void PlainMultiply(benchmark::State& state)
{
    const int channels = static_cast<int>(state.range(0));
    Channels in(channels), out(channels);
    const float gain = 0.7f;
    for (auto _ : state) {
        for (int c = 0; c < channels; ++c) {
            const float* x = in.Data(c);
            float* y = out.Data(c);
            for (int s = 0; s < kSamples; ++s)
                y[s] = gain * x[s];
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * channels * kSamples);
}

// A filter prepared as a host's resume would, with one block-values pair
// through which the ramp benchmark moves the gain every block.
class Driven
{
public:
    explicit Driven(IFilter& filter) : filter_(filter)
    {
        CProcessSetup setup;
        setup.resetToDefaults = true;
        setup.maxBlockSize = kSamples;
        filter.Initialize(setup, 44100.0);
        variations_.Initialize(filter, 1);
        variations_.ResetFromFilter(filter, 1);
        variations_.BeginBlock(0);
        variations_.Apply();
    }
    void SetParam(int index, double value)
    {
        CFilterProperties& end = variations_.GetEndValues();
        end.GetParamsValues().SetValue(index, value);
        end.GetDirtyFlags(kInputParams).GetItem(index).SetDirty();
    }
    void Run(CAudioStreams& inputs, CAudioStreams& outputs)
    {
        variations_.BeginBlock(kSamples);
        CProcessContext context;
        context.inputs = &inputs;
        context.outputs = &outputs;
        context.sampleCount = kSamples;
        context.variations = &variations_;
        filter_.Process(context);
        variations_.Apply();
    }

private:
    IFilter& filter_;
    CFilterPropertiesVariations variations_;
};

CGain MakeGain(int channels)
{
    CGainDescription description;
    description.channelCount = channels;
    return CGain(description);
}

void GainConstant(benchmark::State& state)
{
    const int channels = static_cast<int>(state.range(0));
    Channels in(channels), out(channels);
    CGain gain = MakeGain(channels);
    Driven driven(gain);
    driven.SetParam(0, -3.1);
    for (auto _ : state) {
        driven.Run(in.Streams(), out.Streams());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * channels * kSamples);
}

void GainRamp(benchmark::State& state)
{
    const int channels = static_cast<int>(state.range(0));
    Channels in(channels), out(channels);
    CGain gain = MakeGain(channels);
    Driven driven(gain);
    bool up = true;
    for (auto _ : state) {
        driven.SetParam(0, up ? 6.0 : 0.0);
        up = !up;
        driven.Run(in.Streams(), out.Streams());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * channels * kSamples);
}

void PeakMeter(benchmark::State& state)
{
    const int channels = static_cast<int>(state.range(0));
    Channels in(channels);
    CAudioStreams none(nullptr, 0);
    CPeakMeterDescription description;
    description.channelCount = channels;
    CPeakMeter meter(description);
    Driven driven(meter);
    for (auto _ : state) {
        driven.Run(in.Streams(), none);
        benchmark::ClobberMemory();
    }
    meter.UpdateOutputParams();
    benchmark::DoNotOptimize(meter.GetOutputParamValues().GetValue(0));
    state.SetItemsProcessed(state.iterations() * channels * kSamples);
}

} // namespace

BENCHMARK(PlainMultiply)->Arg(2)->Arg(16);
BENCHMARK(GainConstant)->Arg(2)->Arg(16);
BENCHMARK(GainRamp)->Arg(2)->Arg(16);
BENCHMARK(PeakMeter)->Arg(2)->Arg(16);
