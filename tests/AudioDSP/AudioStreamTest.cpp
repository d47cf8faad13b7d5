/*
 * Checks the audio stream views and the block operations on them: copying, adding, gain,
 * silencing, overlap and crossfading. Most tests build their streams with Channels, whose samples
 * encode channel and position, so a wrong value shows where it came from. Much of what they pin
 * down is how the silent flag and the sample data stay in step, above all when a block covers only
 * part of a stream. The last test repeats the operations between the Begin and End of an
 * allocation counter.
 */
#include "Vexlo/Audio/DSP/AudioStream.h"
#include "Vexlo/Audio/DSP/StreamOperations.h"

#include "Vexlo/CoreUtilities/Collection.h"

#include "TestSupport/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

using namespace Vexlo::Audio::DSP;

namespace {

// A set of dynamic streams sized like a filter's buffers at set-up.
struct Channels {
  // Sample k of channel c is first + 100 * c + k, so with first = 7 sample 3 of channel 1 is 110.
  Channels(int channels, int samples, float first = 0.0f) : streams(channels) {
    for (int c = 0; c < channels; ++c) {
      streams.GetVector()[c].SetSampleCount(samples);
      float* p = streams.GetVector()[c].BeginWrite();
      for (int k = 0; k < samples; ++k) p[k] = first + static_cast<float>(c * 100 + k);
    }
  }
  CDynamicAudioStream& operator[](int i) { return streams.GetVector()[i]; }
  Vexlo::CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream> streams;
};

// Steps by the stride, so an interleaved view yields its own channel and a stride of 0 repeats one
// float. It does not check n against the stream's length.
std::vector<float> Samples(const IAudioStream& s, int n) {
  std::vector<float> out;
  for (int k = 0; k < n; ++k) out.push_back(s.GetData()[k * s.GetStride()]);
  return out;
}

TEST(AudioStreamTest, StreamsReadTheirBuffersAndSilenceZeroes) {
  float buffer[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Seven floats at a stride of 2 give 7 / 2 = 3 samples, starting at offset 1: indices 1, 3 and
  // 5.
  CAudioStream odd(buffer, 7, 1, 2);  // samples 2, 4, 6
  EXPECT_EQ(odd.GetSampleCount(), 3);
  EXPECT_EQ(Samples(odd, 3), (std::vector<float>{2, 4, 6}));
  odd.SetSilent(true);
  // Silencing zeroes just the view's own samples. The floats between them and the 8 at index 7,
  // beyond the view, must survive.
  EXPECT_EQ(std::vector<float>(buffer, buffer + 8), (std::vector<float>{1, 0, 3, 0, 5, 0, 7, 8}));
  // Asking for the write pointer clears the flag by itself, even if nothing is written.
  odd.BeginWrite();
  EXPECT_FALSE(odd.IsSilent());

  CAudioStream none;
  EXPECT_EQ(none.GetData(), nullptr);
  none.SetSilent(true);  // no buffer: nothing to zero, no crash
  EXPECT_TRUE(none.IsSilent());

  CEmptyStreams empty(3, 64);
  EXPECT_EQ(empty.GetCount(), 3);
  // The three items are one shared stream, and its stride of 0 lets a single float stand for 64
  // samples.
  EXPECT_EQ(&empty.GetItem(0), &empty.GetItem(2));
  EXPECT_TRUE(empty.GetItem(1).IsSilent());
  EXPECT_EQ(empty.GetItem(1).GetSampleCount(), 64);
  EXPECT_EQ(empty.GetItem(1).GetStride(), 0);

  CAudioStreams unowned(nullptr, 4);
  EXPECT_EQ(unowned.GetCount(), 0);
}

TEST(AudioStreamTest, DynamicStreamAssignFollowsStepGrowth) {
  CDynamicAudioStream a, b;
  EXPECT_EQ(a.GetData(), nullptr);
  b.SetSampleCount(10);
  b.BeginWrite()[9] = 3.0f;
  b.SetSilent(false);
  a.Assign(b);
  EXPECT_EQ(a.GetSampleCount(), 10);
  EXPECT_EQ(a.GetData()[9], 3.0f);
  b.SetSampleCount(9);  // within one of the capacity: kept
  EXPECT_EQ(b.GetBuffer().GetCapacity(), 10);
  // Six below the capacity is more than the slack allows, so the buffer shrinks. Assign later
  // takes a from 10 to 4 in the same way.
  b.SetSampleCount(4);
  EXPECT_EQ(b.GetBuffer().GetCapacity(), 4);
  b.SetSilent(true);
  a.Assign(b);
  EXPECT_EQ(a.GetSampleCount(), 4);
  EXPECT_TRUE(a.IsSilent());
  EXPECT_EQ(a.GetBuffer().GetCapacity(), 4);
}

TEST(AudioStreamTest, CopyStreamEdgeCases) {
  // Silent source onto an exactly block-sized destination: a flag only.
  {
    Channels src(1, 4), dst(1, 4, 7.0f);
    src[0].SetSilent(true);
    dst[0].GetBuffer()[0] = 9.0f;  // written behind the stream's back
    CopyStream(src[0], dst[0], 4);
    EXPECT_TRUE(dst[0].IsSilent());
  }
  // Silent source onto a longer destination: n zeros, not silent.
  {
    Channels src(1, 4), dst(1, 8, 7.0f);
    src[0].SetSilent(true);
    CopyStream(src[0], dst[0], 4);
    EXPECT_FALSE(dst[0].IsSilent());
    // The last four samples keep their 7 + k, and because of them the flag must stay off.
    EXPECT_EQ(Samples(dst[0], 8), (std::vector<float>{0, 0, 0, 0, 11, 12, 13, 14}));
  }
  // Onto itself, or another view of the same memory: nothing, not even the flag.
  {
    float buffer[4] = {1, 2, 3, 4};
    CAudioStream a(buffer, 4), b(buffer, 4);
    a.SetSilent(true);
    b.SetSilent(true);
    CopyStream(a, a, 4);
    CopyStream(a, b, 4);
    EXPECT_TRUE(a.IsSilent());
    EXPECT_TRUE(b.IsSilent());
  }
  // A stride-0 destination takes the first sample only.
  for (float first : {0.0f, 5.0f}) {
    float buffer[3] = {first, 6, 7};
    CAudioStream src(buffer, 3);
    CEmptyStream dst(3);
    // Writing the samples one after another through a stride of 0 would leave the last one, 7, in
    // place; the first is expected, and it alone decides the flag.
    CopyStream(src, dst, 3);
    EXPECT_EQ(dst.GetData()[0], first);
    EXPECT_EQ(dst.IsSilent(), first == 0.0f);
  }
  // A source without a buffer reads as zeros; a block longer than the
  // source reads zeros past its end; a shorter destination is not overrun.
  {
    CAudioStream none;
    Channels dst(1, 4, 7.0f);
    CopyStream(none, dst[0], 4);
    EXPECT_EQ(Samples(dst[0], 4), (std::vector<float>{0, 0, 0, 0}));
    Channels shortSrc(1, 2, 1.0f), longDst(1, 6, 7.0f);
    // The source holds 1 and 2, so the block of 4 is filled up with two zeros. Samples 4 and 5 lie
    // beyond the block and keep 11 and 12.
    CopyStream(shortSrc[0], longDst[0], 4);
    EXPECT_EQ(Samples(longDst[0], 6), (std::vector<float>{1, 2, 0, 0, 11, 12}));
    // The fourth float lies outside the 3-sample view and serves as a sentinel for the copy of 6.
    float guarded[4] = {0, 0, 0, -1};
    CAudioStream small(guarded, 3);
    CopyStream(longDst[0], small, 6);
    EXPECT_EQ(guarded[3], -1.0f);
  }
  // Interleaved overlap: copying the left channel onto the right.
  {
    float lr[6] = {1, 10, 2, 20, 3, 30};
    // The two views interleave: their memory ranges overlap, but they share no float. Unlike two
    // views of the same samples, they must really be copied, so 1, 2 and 3 land at indices 1, 3
    // and 5.
    CAudioStream left(lr, 6, 0, 2), right(lr, 6, 1, 2);
    EXPECT_TRUE(StreamsOverlap(left, right));
    CopyStream(left, right, 3);
    EXPECT_EQ(std::vector<float>(lr, lr + 6), (std::vector<float>{1, 1, 2, 2, 3, 3}));
  }
}

TEST(AudioStreamTest, SetCopiesRepeatOrSilenceTheRest) {
  Channels mono(1, 4, 1.0f);
  Channels four(4, 4, 50.0f);
  CopyStreamSets(mono.streams, four.streams, 4);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(Samples(four[c], 4), (std::vector<float>{1, 2, 3, 4}));

  CEmptyStreams none(0, 4);
  Channels kept(2, 4, 9.0f);
  // Without source channels there is nothing to repeat, so the plain copy leaves the destination
  // alone: 109 is still 9 + 100 + 0. The variant below silences it instead.
  CopyStreamSets(none, kept.streams, 4);
  EXPECT_FALSE(kept[0].IsSilent());
  EXPECT_EQ(kept[1].GetData()[0], 109.0f);
  CopyStreamSetsSilenceRest(none, kept.streams, 4);
  EXPECT_TRUE(kept[0].IsSilent() && kept[1].IsSilent());

  Channels longer(2, 8, 9.0f);
  // Channel 1 has no source, so its first four samples become zero. Sample 4 is past the block and
  // keeps 9 + 100 + 4 = 113, which rules out the flag.
  CopyStreamSetsSilenceRest(mono.streams, longer.streams, 4);
  EXPECT_FALSE(longer[1].IsSilent());
  EXPECT_EQ(Samples(longer[1], 5), (std::vector<float>{0, 0, 0, 0, 113}));
}

TEST(AudioStreamTest, AddSkipsSilentSourcesAndClearsTheFlagOtherwise) {
  Channels src(1, 4, 1.0f), dst(2, 4, 10.0f);
  dst[0].SetSilent(true);
  src[0].SetSilent(true);
  AddStreamSets(src.streams, dst.streams, 4);
  EXPECT_TRUE(dst[0].IsSilent());

  Channels live(1, 4, 1.0f);
  // With a live source even a block of zero samples clears the flag, although no sample changes.
  AddStreamSets(live.streams, dst.streams, 0);
  EXPECT_FALSE(dst[0].IsSilent());
  EXPECT_EQ(dst[0].GetData()[0], 0.0f);

  AddStreamSets(live.streams, dst.streams, 4);
  EXPECT_EQ(Samples(dst[0], 4), (std::vector<float>{1, 2, 3, 4}));
  // The single source channel also feeds channel 1: 110 to 113 plus 1 to 4 gives 111, 113, 115 and
  // 117.
  EXPECT_EQ(Samples(dst[1], 4), (std::vector<float>{111, 113, 115, 117}));
}

TEST(AudioStreamTest, GainFlushesOnlyBelowUnity) {
  // FLT_MIN is the smallest normal float, so twice a quarter of it is still subnormal and shows
  // that a gain above unity does not flush.
  const float subnormal = FLT_MIN / 4;
  struct Case {
    float sample, gain;
    float expected;
    bool negativeZero;
  } cases[] = {
      {1e-38f, 0.5f, 0.0f, false},       // result subnormal: +0
      {subnormal, 2.0f, subnormal * 2, false},  // plain product above unity
      {-0.0f, 0.5f, 0.0f, false},        // -0 flushed to +0
      {-0.0f, 2.0f, -0.0f, true},        // -0 kept
      {-FLT_MIN, 0.5f, 0.0f, false},     // negative subnormal result: +0
      {3.0f, 0.5f, 1.5f, false},
  };
  for (const Case& c : cases) {
    float buffer[2] = {c.sample, c.sample};
    CAudioStream s(buffer, 2);
    ApplyGainToStream(s, 2, c.gain);
    EXPECT_EQ(buffer[1], c.expected) << c.sample << " x " << c.gain;
    // -0 and +0 compare equal, so the sign needs a check of its own.
    EXPECT_EQ(std::signbit(buffer[1]), c.negativeZero) << c.sample << " x " << c.gain;
  }

  Channels silent(1, 8, 1.0f);
  silent[0].SetSilent(true);
  ApplyGainToStream(silent[0], 8, 0.5f);
  EXPECT_TRUE(silent[0].IsSilent());
  // Half of the stream is not a whole block, so the flag goes even though the samples remain zero.
  ApplyGainToStream(silent[0], 4, 0.5f);
  EXPECT_FALSE(silent[0].IsSilent());

  CEmptyStream swallow(4);
  swallow.BeginWrite()[0] = 3.0f;
  // Multiplying once per sample would give 3 * 2^4 = 48 instead of 6.
  ApplyGainToStream(swallow, 4, 2.0f);  // one float, multiplied once
  EXPECT_EQ(swallow.GetData()[0], 6.0f);
}

TEST(AudioStreamTest, AddAndGainWriteExactlyTheBlockForEveryLength) {
  // Lengths around the loops' vector and unrolled widths, within longer
  // streams: every sample of the block gets its exact sum or product (the
  // flush included), none beyond it is touched.
  constexpr int kLength = 48;
  for (int n = 0; n <= 37; ++n) {
    // The operations work in place, so each length needs fresh streams.
    Channels src(2, kLength, 0.25f), dst(2, kLength, -7.5f);
    Channels cut(1, kLength, 0.0f), boost(1, kLength, 0.0f);
    for (int k = 0; k < kLength; ++k) {
      // Every third sample is small enough for its half to be subnormal, so flushed and ordinary
      // samples alternate within the loops' widths.
      cut[0].BeginWrite()[k] = k % 3 == 0 ? 1e-38f : 0.01f * static_cast<float>(k);
      boost[0].BeginWrite()[k] = 0.01f * static_cast<float>(k);
    }
    AddStreamSets(src.streams, dst.streams, n);
    ApplyGainToStreams(cut.streams, n, 0.5f);
    ApplyGainToStreams(boost.streams, n, 3.0f);
    for (int k = 0; k < kLength; ++k) {
      const bool inBlock = k < n;
      for (int c = 0; c < 2; ++c) {
        // These repeat the formula in Channels. The values are multiples of a quarter and small
        // enough for exact float sums, so comparing for equality is sound.
        const float a = 0.25f + static_cast<float>(c * 100 + k);
        const float b = -7.5f + static_cast<float>(c * 100 + k);
        EXPECT_EQ(dst[c].GetData()[k], inBlock ? a + b : b)
            << n << " samples, channel " << c << ", " << k;
      }
      const float tiny = k % 3 == 0 ? 1e-38f : 0.01f * static_cast<float>(k);
      const float halved = k % 3 == 0 ? 0.0f : tiny * 0.5f;
      EXPECT_EQ(cut[0].GetData()[k], inBlock ? halved : tiny) << n << " samples, " << k;
      const float plain = 0.01f * static_cast<float>(k);
      EXPECT_EQ(boost[0].GetData()[k], inBlock ? plain * 3.0f : plain) << n << " samples, " << k;
    }
  }
}

TEST(AudioStreamTest, SilencingFlagsBlocksAndZeroesPartialBlocks) {
  Channels s(2, 8, 1.0f);
  SilenceStreamBlock(s[0], 8);
  EXPECT_TRUE(s[0].IsSilent());
  SilenceStreamBlock(s[1], 3);
  EXPECT_FALSE(s[1].IsSilent());
  // Three of eight samples are zeroed, and the next keeps 1 + 100 + 3 = 104.
  EXPECT_EQ(Samples(s[1], 4), (std::vector<float>{0, 0, 0, 104}));
  SilenceStreams(s.streams);
  EXPECT_TRUE(s[1].IsSilent());
  EXPECT_EQ(Samples(s[1], 8), std::vector<float>(8, 0.0f));
}

TEST(AudioStreamTest, OverlapOfViews) {
  float one[8] = {}, two[8] = {};
  // head covers floats 0 to 3 and tail floats 4 to 7, so they touch without overlapping, while a
  // contains both. The empty view overlaps nothing, not even itself.
  CAudioStream a(one, 8), b(two, 8), tail(one, 4, 4), head(one, 4), nothing(one, 0);
  EXPECT_FALSE(StreamsOverlap(a, b));
  EXPECT_TRUE(StreamsOverlap(a, tail));
  EXPECT_FALSE(StreamsOverlap(head, tail));
  EXPECT_FALSE(StreamsOverlap(a, nothing));
  EXPECT_FALSE(StreamsOverlap(nothing, nothing));
  EXPECT_TRUE(StreamsOverlap(a, a));
}

TEST(AudioStreamTest, CrossfadePositions) {
  // A factor of 0 is all dry and 1 all wet. The first sample uses the ramp as passed in and the
  // step is added afterwards, so 0 with a step of 0.25 uses 0 to 0.75 and ends at 1. The result is
  // false once an end is reached; a position past an end is held there, and a NaN step lands on 0.
  struct Case {
    float ramp, step;
    std::vector<float> factors;
    float finalRamp;
    bool running;
  } cases[] = {
      {0.0f, 0.25f, {0, 0.25f, 0.5f, 0.75f}, 1.0f, false},
      {1.0f, -0.25f, {1, 0.75f, 0.5f, 0.25f}, 0.0f, false},
      {0.0f, 0.1f, {0, 0.1f, 0.2f, 0.3f}, 0.4f, true},
      {0.5f, 0.5f, {0.5f, 1, 1, 1}, 1.0f, false},
      {0.5f, NAN, {0.5f, 0, 0, 0}, 0.0f, false},
  };
  for (const Case& c : cases) {
    Channels dry(1, 4, 0.0f), wet(1, 4, 0.0f), out(2, 4);
    for (int k = 0; k < 4; ++k) {
      dry[0].BeginWrite()[k] = 100.0f;
      wet[0].BeginWrite()[k] = 200.0f;
    }
    float ramp = c.ramp;
    EXPECT_EQ(CrossfadeStreams(dry.streams, wet.streams, out.streams, 4, &ramp, -1, c.step),
              c.running);
    EXPECT_NEAR(ramp, c.finalRamp, 1e-6f);
    for (int ch = 0; ch < 2; ++ch)
      for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(out[ch].GetData()[k], 100.0f + 100.0f * c.factors[k], 1e-4f)
            << "ramp " << c.ramp << " step " << c.step << " sample " << k;
  }
}

TEST(AudioStreamTest, CrossfadeChannelMapping) {
  Channels dry(1, 2, 0.0f), wet(2, 2, 1000.0f), out(2, 2, 7.0f);
  float ramp = 0.0f;
  CrossfadeStreams(dry.streams, wet.streams, out.streams, 2, &ramp, -1, 0.0f);
  EXPECT_EQ(Samples(out[1], 2), (std::vector<float>{0, 1}));  // from dry channel 0

  Channels limited(2, 2, 7.0f);
  ramp = 1.0f;
  // The argument 1 limits the fade to one output channel. Channel 0 becomes fully wet, while
  // channel 1 keeps its 107 and 108; -1 in the other calls sets no limit.
  CrossfadeStreams(dry.streams, wet.streams, limited.streams, 2, &ramp, 1, 0.0f);
  EXPECT_EQ(Samples(limited[0], 2), (std::vector<float>{1000, 1001}));
  EXPECT_EQ(Samples(limited[1], 2), (std::vector<float>{107, 108}));

  Channels none(0, 2);
  ramp = 0.5f;
  // Without output channels the ramp does not advance: two steps of 0.25 would have taken it to 1,
  // but it stays at 0.5 and the fade still counts as running.
  EXPECT_TRUE(CrossfadeStreams(dry.streams, wet.streams, none.streams, 2, &ramp, -1, 0.25f));
  EXPECT_EQ(ramp, 0.5f);
}

// The per-block paths, run over many blocks with every kind of stream, must
// not touch the heap.
TEST(AudioStreamTest, BlockOperationsDoNotAllocate) {
  constexpr int n = 64;
  // Whatever needs the heap is set up before Begin, so that the loop is measured alone.
  Channels a(2, n, 1.0f), b(4, n, 2.0f), c(4, n, 3.0f);
  std::vector<float> hostBuffer(2 * n, 0.5f);
  CAudioStream views[2];
  CEmptyStreams missing(2, n);

  AllocationCounter counter;
  counter.Begin();
  float ramp = 0.0f;
  for (int block = 0; block < 100; ++block) {
    for (int ch = 0; ch < 2; ++ch) {
      views[ch].SetData(hostBuffer.data() + ch * n);
      views[ch].SetLength(n);
    }
    // This wraps the views array and is built inside the counted region, so its construction must
    // not allocate either.
    CAudioStreams host(views, 2);
    CopyStreamSets(host, b.streams, n);
    AddStreamSets(a.streams, b.streams, n);
    ApplyGainToStreams(b.streams, n, 0.25f);
    ApplyGainToStreams(b.streams, n, 1.5f);
    CopyStreamSetsSilenceRest(missing, c.streams, n);
    // Odd blocks raise the ramp by 64 * 0.01 = 0.64 and even ones lower it again, so fades in both
    // directions are covered.
    CrossfadeStreams(b.streams, host, c.streams, n, &ramp, -1, block % 2 ? 0.01f : -0.01f);
    CopyStream(c[0], views[0], n);
    SilenceStreamBlock(a[1], n / 2);
    SilenceStreams(host);
    StreamsOverlap(views[0], views[1]);
  }
  // The counts are frozen before the checks, so anything the test framework allocates there does
  // not matter.
  counter.End();
  EXPECT_EQ(counter.Allocations(), 0);
  EXPECT_EQ(counter.Deallocations(), 0);
}

}  // namespace
