// The stream operations against plain loops over the same buffers, for a
// stereo and a 16-channel block of 512 samples; the ratios are printed at
// the end.

#include "Vexlo/Audio/DSP/AudioStream.h"
#include "Vexlo/Audio/DSP/StreamOperations.h"
#include "Vexlo/CoreUtilities/Collection.h"

#include "BenchmarkRatio.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace Vexlo::Audio::DSP;

namespace {

// Times each stream operation and a hand-written loop doing matching work on a Fixture that each
// run builds for itself before timing starts. The channel count travels from the registrations
// through the benchmark state into the fixture and the loops. Data stays in place between
// iterations, so one pass works on what the previous one left. Every timed pass ends in a memory
// clobber, and the closing list pairs the results by benchmark name.
constexpr int kSamples = 512;

using Streams = Vexlo::CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;

// Fills the three sets with the same ramps, shifted by one step per channel: sample 511 of channel
// 1 holds 0.001 * 512 = 0.512. The sample count is set before the write pointer is taken, because
// the fill writes kSamples values through it.
struct Fixture {
  explicit Fixture(int channels) : a(channels), b(channels), c(channels) {
    for (Streams* set : {&a, &b, &c}) {
      for (int ch = 0; ch < channels; ++ch) {
        set->GetVector()[ch].SetSampleCount(kSamples);
        float* p = set->GetVector()[ch].BeginWrite();
        for (int k = 0; k < kSamples; ++k) p[k] = 0.001f * static_cast<float>(k + ch);
      }
    }
  }
  // Also used for streams that are only read, so the plain loops fetch every pointer the same way,
  // inside the timed region.
  float* Data(Streams& s, int ch) { return s.GetVector()[ch].BeginWrite(); }
  // In the plain loops a is only read, b is the target or the crossfade's second input, and c
  // receives the crossfade.
  Streams a, b, c;
};

int Channels(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void BM_CopyStreamSets(benchmark::State& state) {
  Fixture f(Channels(state));
  for (auto _ : state) {
    CopyStreamSets(f.a, f.b, kSamples);
    // Makes the compiler treat the written buffers as observed; otherwise it could drop stores
    // that nothing here reads.
    benchmark::ClobberMemory();
  }
}

void BM_PlainCopy(benchmark::State& state) {
  Fixture f(Channels(state));
  for (auto _ : state) {
    for (int ch = 0; ch < Channels(state); ++ch)
      std::memcpy(f.Data(f.b, ch), f.Data(f.a, ch), sizeof(float) * kSamples);
    benchmark::ClobberMemory();
  }
}

void BM_AddStreamSets(benchmark::State& state) {
  Fixture f(Channels(state));
  for (auto _ : state) {
    AddStreamSets(f.a, f.b, kSamples);
    benchmark::ClobberMemory();
  }
}

void BM_PlainAdd(benchmark::State& state) {
  Fixture f(Channels(state));
  for (auto _ : state) {
    for (int ch = 0; ch < Channels(state); ++ch) {
      const float* s = f.Data(f.a, ch);
      float* d = f.Data(f.b, ch);
      // The target accumulates over iterations: a sample that starts at 0.1 becomes 0.2, then 0.3.
      for (int k = 0; k < kSamples; ++k) d[k] += s[k];
    }
    benchmark::ClobberMemory();
  }
}

// Gains alternate between a cut and a boost so that the values stay normal.
void BM_ApplyGainToStreams(benchmark::State& state) {
  Fixture f(Channels(state));
  for (auto _ : state) {
    ApplyGainToStreams(f.b, kSamples, 0.5f);
    ApplyGainToStreams(f.b, kSamples, 2.0f);
    benchmark::ClobberMemory();
  }
}

void BM_PlainGain(benchmark::State& state) {
  Fixture f(Channels(state));
  for (auto _ : state) {
    // Halving and then doubling brings a normal value back exactly, so the level does not drift
    // however many iterations run.
    for (float gain : {0.5f, 2.0f}) {
      for (int ch = 0; ch < Channels(state); ++ch) {
        float* d = f.Data(f.b, ch);
        for (int k = 0; k < kSamples; ++k) d[k] *= gain;
      }
    }
    benchmark::ClobberMemory();
  }
}

// The same work as the stream gain: below unity every product is flushed
// when it falls subnormal.
void BM_PlainGainFlush(benchmark::State& state) {
  Fixture f(Channels(state));
  for (auto _ : state) {
    for (int ch = 0; ch < Channels(state); ++ch) {
      float* d = f.Data(f.b, ch);
      for (int k = 0; k < kSamples; ++k) {
        const float y = d[k] * 0.5f;
        // The mask keeps the exponent bits; when they are all zero, y is zero or subnormal and
        // 0.0f is stored. For example, 2^-126 halves to 2^-127, which is subnormal and becomes
        // zero.
        d[k] = (std::bit_cast<std::uint32_t>(y) & 0x7F800000u) != 0 ? y : 0.0f;
      }
    }
    for (int ch = 0; ch < Channels(state); ++ch) {
      float* d = f.Data(f.b, ch);
      // No flush test here, since doubling cannot turn a normal value subnormal.
      for (int k = 0; k < kSamples; ++k) d[k] *= 2.0f;
    }
    benchmark::ClobberMemory();
  }
}

void BM_CrossfadeStreams(benchmark::State& state) {
  Fixture f(Channels(state));
  for (auto _ : state) {
    // Reset in each iteration because the call receives its address; every pass has to start from
    // the same ramp position.
    float ramp = 0.0f;
    CrossfadeStreams(f.a, f.b, f.c, kSamples, &ramp, -1, 1.0f / 1024);
    benchmark::DoNotOptimize(ramp);
    benchmark::ClobberMemory();
  }
}

void BM_PlainCrossfade(benchmark::State& state) {
  Fixture f(Channels(state));
  for (auto _ : state) {
    float ramp = 0.0f;
    for (int ch = 0; ch < Channels(state); ++ch) {
      const float* d = f.Data(f.a, ch);
      const float* w = f.Data(f.b, ch);
      float* o = f.Data(f.c, ch);
      for (int k = 0; k < kSamples; ++k) {
        // Computed from the index, so every channel gets the same ramp: sample 256 gives 0.25, a
        // quarter of the way from d to w.
        const float r = static_cast<float>(k) * (1.0f / 1024);
        o[k] = d[k] + (w[k] - d[k]) * r;
      }
      // The position after the block, 512 / 1024 = 0.5, is the same for each channel.
      ramp = static_cast<float>(kSamples) / 1024;
    }
    benchmark::DoNotOptimize(ramp);
    benchmark::ClobberMemory();
  }
}

void BM_SilenceStreams(benchmark::State& state) {
  Fixture f(Channels(state));
  for (auto _ : state) {
    SilenceStreams(f.b);
    benchmark::ClobberMemory();
  }
}

void BM_PlainZero(benchmark::State& state) {
  Fixture f(Channels(state));
  for (auto _ : state) {
    for (int ch = 0; ch < Channels(state); ++ch)
      std::memset(f.Data(f.b, ch), 0, sizeof(float) * kSamples);
    benchmark::ClobberMemory();
  }
}

}  // namespace

// Arg supplies the value Channels() reads through range(0), so every benchmark here needs one.
BENCHMARK(BM_CopyStreamSets)->Arg(2)->Arg(16);
BENCHMARK(BM_PlainCopy)->Arg(2)->Arg(16);
BENCHMARK(BM_AddStreamSets)->Arg(2)->Arg(16);
BENCHMARK(BM_PlainAdd)->Arg(2)->Arg(16);
BENCHMARK(BM_ApplyGainToStreams)->Arg(2)->Arg(16);
BENCHMARK(BM_PlainGain)->Arg(2)->Arg(16);
BENCHMARK(BM_PlainGainFlush)->Arg(2)->Arg(16);
BENCHMARK(BM_CrossfadeStreams)->Arg(2)->Arg(16);
BENCHMARK(BM_PlainCrossfade)->Arg(2)->Arg(16);
BENCHMARK(BM_SilenceStreams)->Arg(2)->Arg(16);
BENCHMARK(BM_PlainZero)->Arg(2)->Arg(16);

// The strings must match the registered function names. The stream gain is listed twice, against
// the loop without the flush and the loop with it.
VEXLO_BENCHMARK_RATIOS({"BM_CopyStreamSets", "BM_PlainCopy"}, {"BM_AddStreamSets", "BM_PlainAdd"},
                       {"BM_ApplyGainToStreams", "BM_PlainGain"},
                       {"BM_ApplyGainToStreams", "BM_PlainGainFlush"},
                       {"BM_CrossfadeStreams", "BM_PlainCrossfade"},
                       {"BM_SilenceStreams", "BM_PlainZero"})
