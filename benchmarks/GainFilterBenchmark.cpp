// The gain filter at a constant gain and with a ramp every block, and the
// peak meter, on 2 and 16 channels of 512 samples, against a plain multiply
// loop over the same buffers. Each block runs as the framework runs it, its
// block values included.
#include <benchmark/benchmark.h>

#include "AudioDSP/FilterDriver.h"
#include "AudioDSP/TestChannels.h"
#include "Vexlo/Audio/DSP/AudioStream.h"
#include "Vexlo/Audio/DSP/GainFilter.h"
#include "Vexlo/Audio/DSP/PeakMeterFilter.h"

using namespace Vexlo::Audio::DSP;
using namespace Vexlo::Audio::DSP::Filters;
using AudioDSPTesting::FilterDriver;

namespace {

constexpr int kSamples = 512;

// 512 samples per channel of a jagged pattern within +-0.25.
class Channels : public AudioDSPTesting::Channels
{
public:
    explicit Channels(int count) : AudioDSPTesting::Channels(count, kSamples)
    {
        for (int c = 0; c < count; ++c)
            for (int s = 0; s < kSamples; ++s)
                (*this)[c][s] = 0.5f * static_cast<float>((s * 7 + c * 13) % 101) / 101.0f - 0.25f;
    }
    float* Data(int c) { return (*this)[c].data(); }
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
    FilterDriver driven(gain);
    driven.Initialize(44100.0);
    driven.SetParam(0, -3.1);
    for (auto _ : state) {
        driven.Run(&in.Streams(), &out.Streams(), kSamples);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * channels * kSamples);
}

void GainRamp(benchmark::State& state)
{
    const int channels = static_cast<int>(state.range(0));
    Channels in(channels), out(channels);
    CGain gain = MakeGain(channels);
    FilterDriver driven(gain);
    driven.Initialize(44100.0);
    bool up = true;
    for (auto _ : state) {
        driven.SetParam(0, up ? 6.0 : 0.0);
        up = !up;
        driven.Run(&in.Streams(), &out.Streams(), kSamples);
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
    FilterDriver driven(meter);
    driven.Initialize(44100.0);
    for (auto _ : state) {
        driven.Run(&in.Streams(), &none, kSamples);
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
