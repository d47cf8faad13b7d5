#include "Vexlo/Audio/DSP/StreamOperations.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Vexlo::Audio::DSP {

namespace {

// What a missing source buffer reads as: one zero at stride 0.
const float kZero = 0.0f;

// Samples of a destination written for a block of n.
int WriteCount(const IAudioStream& dst, int n) {
  if (n <= 0) return 0;
  if (dst.GetStride() == 0) return 1;
  return std::min(n, std::max(dst.GetSampleCount(), 0));
}

// Samples of a source that may be read for a block of n; a stride-0 source
// repeats its one float.
int ReadCount(const IAudioStream& src, int n) {
  if (n <= 0) return 0;
  if (src.GetStride() == 0 || !src.GetData()) return n;
  return std::min(n, std::max(src.GetSampleCount(), 0));
}

struct Reader {
  const float* data;
  std::ptrdiff_t stride;
};

Reader ReadFrom(const IAudioStream& src) {
  const float* data = src.GetData();
  if (!data) return {&kZero, 0};
  return {data, src.GetStride()};
}

void Zero(float* p, std::ptrdiff_t stride, int count) {
  if (count <= 0) return;
  if (stride == 1) {
    std::memset(p, 0, sizeof(float) * static_cast<size_t>(count));
    return;
  }
  for (int k = 0; k < count; ++k) p[k * stride] = 0.0f;
}

// An exponent field of 0 means zero or subnormal.
inline float FlushToZero(float y) {
  return (std::bit_cast<std::uint32_t>(y) & 0x7F800000u) != 0 ? y : 0.0f;
}

// The unit-stride loops are unrolled: a plain vector loop runs one vector
// per cycle, held back by its own branch, while the core could load, store
// and multiply faster; at a few channels per call that pays for the calls
// that read the streams' properties.
void Gain(float* p, std::ptrdiff_t stride, int count, float gain) {
  if (gain >= 1.0f) {
    if (stride == 1) {
#pragma GCC unroll 4
      for (int k = 0; k < count; ++k) p[k] *= gain;
    } else {
      for (int k = 0; k < count; ++k) p[k * stride] *= gain;
    }
    return;
  }
  if (stride == 1) {
#pragma GCC unroll 4
    for (int k = 0; k < count; ++k) p[k] = FlushToZero(p[k] * gain);
  } else {
    for (int k = 0; k < count; ++k) p[k * stride] = FlushToZero(p[k * stride] * gain);
  }
}

// Copies count samples; the views may overlap (two channels of one
// interleaved buffer, or shifted views of one buffer).
void Copy(const Reader& src, float* d, std::ptrdiff_t dstStride, int count) {
  if (count <= 0) return;
  if (src.stride == 1 && dstStride == 1) {
    std::memmove(d, src.data, sizeof(float) * static_cast<size_t>(count));
    return;
  }
  for (int k = 0; k < count; ++k) d[k * dstStride] = src.data[k * src.stride];
}

void Add(const Reader& src, float* d, std::ptrdiff_t dstStride, int count) {
  if (src.stride == 1 && dstStride == 1) {
#pragma GCC unroll 4
    for (int k = 0; k < count; ++k) d[k] = src.data[k] + d[k];
    return;
  }
  for (int k = 0; k < count; ++k) d[k * dstStride] = src.data[k * src.stride] + d[k * dstStride];
}

// WriteCount and ReadCount from properties already read: every property is
// a virtual call through a virtual base, which for a block of a few hundred
// samples costs as much as a good part of the loop.
int WriteCount(int stride, int sampleCount, int n) {
  if (n <= 0) return 0;
  if (stride == 0) return 1;
  return std::min(n, std::max(sampleCount, 0));
}

int ReadCount(const float* data, int stride, int sampleCount, int n) {
  if (n <= 0) return 0;
  if (stride == 0 || !data) return n;
  return std::min(n, std::max(sampleCount, 0));
}

void AddStream(const IAudioStream& src, IAudioStream& dst, int n) {
  if (src.IsSilent()) return;
  float* d = dst.BeginWrite();
  const float* s = src.GetData();
  if (!d || !s) return;
  const int srcStride = src.GetStride();
  const int dstStride = dst.GetStride();
  const int count = std::min(WriteCount(dstStride, dst.GetSampleCount(), n),
                             ReadCount(s, srcStride, src.GetSampleCount(), n));
  Add({s, srcStride}, d, dstStride, count);
}

// The next ramp value: NaN and values below 0 become 0, above 1 become 1.
inline float StepRamp(float r, float step) {
  r += step;
  if (!(r > 0.0f)) return 0.0f;
  return r < 1.0f ? r : 1.0f;
}

}  // namespace

void ApplyGainToStream(IAudioStream& stream, int n, float gain) {
  const int sampleCount = stream.GetSampleCount();
  if (sampleCount == n && stream.IsSilent()) return;
  float* p = stream.BeginWrite();
  if (!p) return;
  const int stride = stream.GetStride();
  Gain(p, stride, WriteCount(stride, sampleCount, n), gain);
}

void ApplyGainToStreams(AudioStreams& streams, int n, float gain) {
  const int count = streams.GetCount();
  for (int i = 0; i < count; ++i) ApplyGainToStream(streams.GetItem(i), n, gain);
}

void AddStreamSets(const ConstAudioStreams& src, AudioStreams& dst, int n) {
  const int m = std::min(src.GetCount(), dst.GetCount());
  if (m <= 0) return;
  for (int i = 0; i < m; ++i) AddStream(src.GetItem(i), dst.GetItem(i), n);
  const IAudioStream& last = src.GetItem(m - 1);
  for (int i = m; i < dst.GetCount(); ++i) AddStream(last, dst.GetItem(i), n);
}

void CopyStream(const IAudioStream& src, IAudioStream& dst, int n) {
  if (&src == &dst) return;
  if (src.GetData() == dst.GetData() && src.GetStride() == dst.GetStride()) return;
  if (src.IsSilent() && src.GetSampleCount() >= n && dst.GetSampleCount() == n) {
    dst.SetSilent(true);
    return;
  }
  const Reader reader = src.IsSilent() ? Reader{&kZero, 0} : ReadFrom(src);
  const int srcStride = src.GetStride();
  float* d = dst.BeginWrite();
  const std::ptrdiff_t dstStride = dst.GetStride();
  if (!d || (d == src.GetData() && dstStride == srcStride)) return;
  const int count = WriteCount(dst, n);
  const int copied = std::min(count, ReadCount(src, n));
  Copy(reader, d, dstStride, copied);
  Zero(d + copied * dstStride, dstStride, count - copied);
}

void CopyStreamSets(const ConstAudioStreams& src, AudioStreams& dst, int n) {
  const int m = std::min(src.GetCount(), dst.GetCount());
  if (m <= 0) return;
  for (int i = 0; i < m; ++i) CopyStream(src.GetItem(i), dst.GetItem(i), n);
  const IAudioStream& last = src.GetItem(m - 1);
  for (int i = m; i < dst.GetCount(); ++i) CopyStream(last, dst.GetItem(i), n);
}

void CopyStreamSetsSilenceRest(const ConstAudioStreams& src, AudioStreams& dst, int n) {
  const int m = std::max(std::min(src.GetCount(), dst.GetCount()), 0);
  for (int i = 0; i < m; ++i) CopyStream(src.GetItem(i), dst.GetItem(i), n);
  for (int i = m; i < dst.GetCount(); ++i) SilenceStreamBlock(dst.GetItem(i), n);
}

void SilenceStreamBlock(IAudioStream& stream, int n) {
  if (stream.GetSampleCount() == n) {
    stream.SetSilent(true);
    return;
  }
  if (float* p = stream.BeginWrite()) Zero(p, stream.GetStride(), WriteCount(stream, n));
}

void SilenceStream(IAudioStream& stream) {
  if (float* p = stream.BeginWrite())
    Zero(p, stream.GetStride(), WriteCount(stream, stream.GetSampleCount()));
  stream.SetSilent(true);
}

void SilenceStreams(AudioStreams& streams) {
  for (int i = 0; i < streams.GetCount(); ++i) SilenceStream(streams.GetItem(i));
}

bool StreamsOverlap(const IAudioStream& a, const IAudioStream& b) {
  const int countA = a.GetSampleCount();
  const int countB = b.GetSampleCount();
  if (countA <= 0 || countB <= 0) return false;
  if (&a == &b) return true;
  if (!a.GetData() || !b.GetData()) return false;
  // Integer addresses: the last sample of a negative-stride view lies below
  // the first, and pointer arithmetic outside a buffer is not defined.
  auto range = [](const IAudioStream& s, int count) {
    const auto first = reinterpret_cast<std::intptr_t>(s.GetData());
    const std::intptr_t last = first + static_cast<std::intptr_t>(count - 1) * s.GetStride() *
                                           static_cast<std::intptr_t>(sizeof(float));
    return std::pair{std::min(first, last), std::max(first, last)};
  };
  const auto [lowA, highA] = range(a, countA);
  const auto [lowB, highB] = range(b, countB);
  return lowA <= highB && lowB <= highA;
}

bool CrossfadeStreams(const ConstAudioStreams& dry, const ConstAudioStreams& wet,
                      AudioStreams& out, int n, float* ramp, int maxChannels, float step) {
  int channels = out.GetCount();
  if (maxChannels >= 0) channels = std::min(channels, maxChannels);
  if (channels <= 0) return *ramp != 0.0f && *ramp != 1.0f;
  // The clamped ramp is a step-by-step recurrence that does not vectorise:
  // it is worked out once per stretch of samples and shared by every
  // channel, which then mixes as a plain loop.
  constexpr int kStretch = 256;
  float positions[kStretch];
  float r = *ramp;
  for (int first = 0; first < n; first += kStretch) {
    const int length = std::min(kStretch, n - first);
    for (int k = 0; k < length; ++k) {
      positions[k] = r;
      r = StepRamp(r, step);
    }
    for (int i = 0; i < channels; ++i) {
      const IAudioStream& drySrc = dry.GetItem(std::min(i, dry.GetCount() - 1));
      const IAudioStream& wetSrc = wet.GetItem(std::min(i, wet.GetCount() - 1));
      IAudioStream& dst = out.GetItem(i);
      float* o = dst.BeginWrite();
      int count = o ? WriteCount(dst, n) : 0;
      count = std::min({count, ReadCount(drySrc, n), ReadCount(wetSrc, n)});
      // Samples of a channel beyond its count are not written; the shared
      // ramp moves over them all the same.
      const int end = std::min(length, count - first);
      if (end <= 0) continue;
      const Reader d = ReadFrom(drySrc);
      const Reader w = ReadFrom(wetSrc);
      const std::ptrdiff_t os = dst.GetStride();
      if (d.stride == 1 && w.stride == 1 && os == 1) {
        const float* dv = d.data + first;
        const float* wv = w.data + first;
        float* ov = o + first;
        for (int k = 0; k < end; ++k) ov[k] = dv[k] + (wv[k] - dv[k]) * positions[k];
      } else {
        for (int k = 0; k < end; ++k) {
          const std::ptrdiff_t at = first + k;
          const float dv = d.data[at * d.stride];
          o[at * os] = dv + (w.data[at * w.stride] - dv) * positions[k];
        }
      }
    }
  }
  *ramp = r;
  return r != 0.0f && r != 1.0f;
}

}  // namespace Vexlo::Audio::DSP
