// The gain filter at a constant gain and with a ramp every block, and the
// peak meter, on 2 and 16 channels of 512 samples, each beside a plain loop
// doing the same arithmetic over the same buffers: a multiply with the
// denormal flush, a serial ramp shared by the channels, and the meter's own
// follower recurrence run channel after channel. Each block of a filter runs
// as the framework runs it, its block values included. The grid's input and
// output meters together (24 channels) are held against one stereo meter.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "BenchmarkRatio.h"

#include "AudioDSP/FilterDriver.h"
#include "AudioDSP/TestChannels.h"
#include "Vexlo/Audio/DSP/AudioStream.h"
#include "Vexlo/Audio/DSP/GainFilter.h"
#include "Vexlo/Audio/DSP/PeakMeterFilter.h"
#include "Vexlo/Audio/DSP/PeakMeterFollower.h"
#include "Vexlo/Audio/DSP/ProcessSetup.h"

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

// The flush the gain filter applies to every product.
inline float FlushToZero(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x7F800000u) == 0 ? 0.0f : value;
}

void PlainMultiplyFlush(benchmark::State& state)
{
    const int channels = static_cast<int>(state.range(0));
    Channels in(channels), out(channels);
    const float gain = 0.7f;
    for (auto _ : state) {
        for (int c = 0; c < channels; ++c) {
            const float* x = in.Data(c);
            float* y = out.Data(c);
            for (int s = 0; s < kSamples; ++s)
                y[s] = FlushToZero(gain * x[s]);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * channels * kSamples);
}

// One factor per sample, each the one before times the step (a serial
// chain), shared by every channel, which then multiplies and flushes.
void PlainSerialRamp(benchmark::State& state)
{
    const int channels = static_cast<int>(state.range(0));
    Channels in(channels), out(channels);
    bool up = true;
    float gain = 1.0f;
    float gains[kSamples];
    for (auto _ : state) {
        const float step = static_cast<float>(std::pow(10.0, (up ? 6.0 : -6.0) / 20.0 / kSamples));
        up = !up;
        for (int s = 0; s < kSamples; ++s) {
            gains[s] = gain;
            gain *= step;
        }
        for (int c = 0; c < channels; ++c) {
            const float* x = in.Data(c);
            float* y = out.Data(c);
            for (int s = 0; s < kSamples; ++s)
                y[s] = FlushToZero(gains[s] * x[s]);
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

void RunPeakMeter(benchmark::State& state, int channels)
{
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

void PeakMeter(benchmark::State& state) { RunPeakMeter(state, static_cast<int>(state.range(0))); }

// The grid's two meters, its 8 inputs and its 16 outputs, measured side by
// side: 24 channels in vector lanes.
void GridMeters(benchmark::State& state)
{
    Channels inputs(8), outputs(16);
    CAudioStreams none(nullptr, 0);
    CPeakMeterDescription description;
    description.channelCount = 8;
    CPeakMeter inputMeter(description);
    description.channelCount = 16;
    CPeakMeter outputMeter(description);
    for (CPeakMeter* meter : {&inputMeter, &outputMeter}) {
        CProcessSetup setup;
        setup.resetToDefaults = true;
        setup.maxBlockSize = kSamples;
        setup.inputCount = meter == &inputMeter ? 8 : 16;
        setup.outputCount = 0;
        meter->Initialize(setup, 44100.0);
    }
    CProcessContext contexts[2];
    contexts[0].inputs = &inputs.Streams();
    contexts[1].inputs = &outputs.Streams();
    for (CProcessContext& context : contexts) {
        context.outputs = &none;
        context.sampleCount = kSamples;
    }
    for (auto _ : state) {
        CPeakMeter::ProcessTogether(inputMeter, contexts[0], outputMeter, contexts[1]);
        benchmark::ClobberMemory();
    }
    outputMeter.UpdateOutputParams();
    benchmark::DoNotOptimize(outputMeter.GetOutputParamValues().GetValue(0));
    state.SetItemsProcessed(state.iterations() * 24 * kSamples);
}

// One stereo meter: the cost the grid's meters are held against.
void StereoMeter(benchmark::State& state) { RunPeakMeter(state, 2); }

// The meter's two followers stepped sample by sample, one channel after the
// other, with the meter's default ballistics.
void PlainFollowers(benchmark::State& state)
{
    const int channels = static_cast<int>(state.range(0));
    Channels in(channels);
    CPeakLevelFollower peak(channels);
    CPeakHoldFollower hold(channels);
    SetPeakBallistics(peak, 0.0, 0.0, 400.0, 44100.0);
    SetHoldBallistics(hold, 1500.0, 15.0, 44100.0);
    for (auto _ : state) {
        for (int c = 0; c < channels; ++c) {
            const float* x = in.Data(c);
            CPeakMaxState& p = peak.states[c];
            CPeakState& h = hold.states[c];
            for (int s = 0; s < kSamples; ++s) {
                peak.Step(p, std::fabs(x[s]));
                if (p.level > p.maxValue)
                    p.maxValue = p.level;
                hold.Step(h, p.level);
            }
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(hold.states[0].level);
    state.SetItemsProcessed(state.iterations() * channels * kSamples);
}

} // namespace

BENCHMARK(PlainMultiply)->Arg(2)->Arg(16);
BENCHMARK(PlainMultiplyFlush)->Arg(2)->Arg(16);
BENCHMARK(PlainSerialRamp)->Arg(2)->Arg(16);
BENCHMARK(PlainFollowers)->Arg(2)->Arg(16);
BENCHMARK(GainConstant)->Arg(2)->Arg(16);
BENCHMARK(GainRamp)->Arg(2)->Arg(16);
BENCHMARK(PeakMeter)->Arg(2)->Arg(16)->Arg(24);
BENCHMARK(StereoMeter);
BENCHMARK(GridMeters);

VEXLO_BENCHMARK_RATIOS({"GainConstant", "PlainMultiplyFlush"}, {"GainRamp", "PlainSerialRamp"},
                       {"PeakMeter", "PlainFollowers"}, {"GridMeters", "StereoMeter"})
