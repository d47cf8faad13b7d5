// Cost of delaying a block, per channel count and delay: the slot grid runs
// several lines every block, a hosting adapter one while bypassed. The
// yardstick is a memcpy of the same block.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Vexlo/Audio/DSP/AudioStream.h"
#include "Vexlo/Audio/DSP/DelayLine.h"

namespace {

using Vexlo::Audio::DSP::CAudioStream;
using Vexlo::Audio::DSP::CMultiChannelDelay;
using Vexlo::Audio::DSP::CProcessContext;
using Vexlo::Audio::DSP::IAudioStream;

class Channels : public Vexlo::Containers::IVector<IAudioStream>
{
public:
    Channels(int channels, int samples) : buffers_(channels, std::vector<float>(samples, 0.25f))
    {
        for (auto& buffer : buffers_)
            streams_.push_back(std::make_unique<CAudioStream>(buffer.data(), samples, 0, 1, false));
    }
    int GetCount() const override { return static_cast<int>(streams_.size()); }
    const IAudioStream& GetItem(int index) const override { return *streams_[index]; }
    IAudioStream& GetItem(int index) override { return *streams_[index]; }

private:
    std::vector<std::vector<float>> buffers_;
    std::vector<std::unique_ptr<CAudioStream>> streams_;
};

constexpr int kBlock = 512;

// Arguments: channels, delay in samples.
void BM_DelayProcess(benchmark::State& state)
{
    const int channels = static_cast<int>(state.range(0));
    const int delay = static_cast<int>(state.range(1));
    CMultiChannelDelay line(channels);
    line.SetMaxDelay(delay, channels);
    line.SetAllDelays(delay);
    Channels in(channels, kBlock), out(channels, kBlock);
    CProcessContext context{};
    context.inputs = &in;
    context.outputs = &out;
    context.sampleCount = kBlock;
    for (auto _ : state) {
        line.Process(context);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlock * channels);
}
BENCHMARK(BM_DelayProcess)->Args({2, 0})->Args({2, 64})->Args({2, 512})->Args({8, 512})->Args({2, 65536});

// Recording only, as a hosting adapter does while the plug-in runs.
void BM_DelayWrite(benchmark::State& state)
{
    const int channels = static_cast<int>(state.range(0));
    CMultiChannelDelay line(channels);
    line.SetMaxDelay(512, channels);
    line.SetAllDelays(512);
    Channels in(channels, kBlock), out(channels, kBlock);
    CProcessContext context{};
    context.inputs = &in;
    context.outputs = &out;
    context.sampleCount = kBlock;
    for (auto _ : state) {
        line.Write(context);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlock * channels);
}
BENCHMARK(BM_DelayWrite)->Arg(2)->Arg(8);

// The yardstick: copying the same channels once, as a plain memcpy per
// channel. Arguments: channels.
void BM_MemcpyBlock(benchmark::State& state)
{
    const int channels = static_cast<int>(state.range(0));
    std::vector<std::vector<float>> from(channels, std::vector<float>(kBlock, 0.25f));
    std::vector<std::vector<float>> to(channels, std::vector<float>(kBlock, 0.0f));
    for (auto _ : state) {
        for (int c = 0; c < channels; ++c)
            std::memcpy(to[c].data(), from[c].data(), sizeof(float) * kBlock);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlock * channels);
}
BENCHMARK(BM_MemcpyBlock)->Arg(2)->Arg(8);

} // namespace
