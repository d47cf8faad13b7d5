// The gain loop at a constant gain and with a ramp, and the peak meter, on
// 2 and 16 channels of 512 samples, against a plain multiply loop over the
// same buffers.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Vexlo/Audio/DSP/AudioStream.h"
#include "Vexlo/Audio/DSP/GainFilterFrame.h"
#include "Vexlo/Audio/DSP/PeakMeterFollower.h"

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

void GainConstant(benchmark::State& state)
{
    const int channels = static_cast<int>(state.range(0));
    Channels in(channels), out(channels);
    CSampleFrameBuffers frame(channels, channels);
    float gain = 0.7f;
    for (auto _ : state) {
        frame.Bind(in.Streams(), out.Streams());
        ApplyGain(frame, kSamples, gain, nullptr, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * channels * kSamples);
}

void GainRamp(benchmark::State& state)
{
    const int channels = static_cast<int>(state.range(0));
    Channels in(channels), out(channels);
    CSampleFrameBuffers frame(channels, channels);
    bool up = true;
    for (auto _ : state) {
        float gain = up ? 1.0f : DecibelsToGain(6.0);
        float steps[3] = {DecibelsToGain((up ? 6.0 : -6.0) / kSamples), 0.0f, 0.0f};
        up = !up;
        frame.Bind(in.Streams(), out.Streams());
        ApplyGain(frame, kSamples, gain, steps, 1);
        benchmark::DoNotOptimize(gain);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * channels * kSamples);
}

void PeakMeter(benchmark::State& state)
{
    const int channels = static_cast<int>(state.range(0));
    Channels in(channels);
    CPeakLevelFollower peak(channels);
    CPeakHoldFollower hold(channels);
    SetPeakBallistics(peak, 0.0, 0.0, 400.0, 44100.0);
    SetHoldBallistics(hold, 1500.0, 15.0, 44100.0);
    for (auto _ : state) {
        const double floor = SilenceFloor(-60.0);
        for (int c = 0; c < channels; ++c)
            MeasureChannel(peak, hold, c, in.Streams().GetItem(c), kSamples, floor);
        benchmark::DoNotOptimize(hold.states[0].level);
    }
    state.SetItemsProcessed(state.iterations() * channels * kSamples);
}

} // namespace

BENCHMARK(PlainMultiply)->Arg(2)->Arg(16);
BENCHMARK(GainConstant)->Arg(2)->Arg(16);
BENCHMARK(GainRamp)->Arg(2)->Arg(16);
BENCHMARK(PeakMeter)->Arg(2)->Arg(16);
