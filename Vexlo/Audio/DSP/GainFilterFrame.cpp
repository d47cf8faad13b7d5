#include "Vexlo/Audio/DSP/GainFilterFrame.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Vexlo::Audio::DSP::Filters {

namespace {

template <class T>
void CopyCells(Core::Array<T>& to, const Core::Array<T>& from)
{
    to.SetSize(from.GetSize());
    for (int i = 0; i < from.GetSize(); ++i)
        to[i] = from[i];
}

// Zero and denormal results become +0: later stages then never meet the slow
// denormal arithmetic on a decaying signal, and -0 never leaves the filter.
inline float FlushToZero(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x7F800000u) == 0 ? 0.0f : value;
}

} // namespace

CSampleFrameBuffers::CSampleFrameBuffers(int32_t inputs, int32_t outputs)
{
    SetCounts(inputs, outputs);
}

CSampleFrameBuffers::CSampleFrameBuffers(const CSampleFrameBuffers& other)
    : inputCount(other.inputCount), outputCount(other.outputCount)
{
    CopyCells(frame, other.frame);
    CopyCells(inputSamples, other.inputSamples);
    CopyCells(inputStrides, other.inputStrides);
    CopyCells(inputPositions, other.inputPositions);
    CopyCells(outputSamples, other.outputSamples);
    CopyCells(outputStrides, other.outputStrides);
    CopyCells(outputPositions, other.outputPositions);
}

void CSampleFrameBuffers::SetCounts(int32_t inputs, int32_t outputs)
{
    inputCount = std::max(inputs, 0);
    outputCount = std::max(outputs, 0);
    sharingCheckedFor = -1;
    frame.SetSize(std::max(inputCount, outputCount));
    inputSamples.SetSize(inputCount);
    inputStrides.SetSize(inputCount);
    inputPositions.SetSize(inputCount);
    outputSamples.SetSize(outputCount);
    outputStrides.SetSize(outputCount);
    outputPositions.SetSize(outputCount);
}

void CSampleFrameBuffers::Bind(Containers::IVector<IAudioStream>& inputs,
                               Containers::IVector<IAudioStream>& outputs)
{
    bool moved = false;
    for (int32_t c = 0; c < inputCount; ++c) {
        const IAudioStream& stream = inputs.GetItem(c);
        const float* samples = stream.GetData();
        const int32_t stride = stream.GetStride();
        moved = moved || samples != inputSamples[c] || stride != inputStrides[c];
        inputSamples[c] = samples;
        inputPositions[c] = 0;
        inputStrides[c] = stride;
    }
    for (int32_t c = 0; c < outputCount; ++c) {
        IAudioStream& stream = outputs.GetItem(c);
        float* samples = stream.BeginWrite();
        const int32_t stride = stream.GetStride();
        moved = moved || samples != outputSamples[c] || stride != outputStrides[c];
        outputSamples[c] = samples;
        outputPositions[c] = 0;
        outputStrides[c] = stride;
    }
    if (moved)
        sharingCheckedFor = -1;
}

float DecibelsToGain(double decibels)
{
    return static_cast<float>(std::pow(10.0, decibels / 20.0));
}

namespace {

// Samples whose ramp gains are worked out ahead of the channels (2 KB of
// stack): every chunk costs each channel a loop set-up.
constexpr int32_t kRampChunk = 512;

// Each factor moves the one before it, so a higher-order ramp needs no more
// than the multiplications of its order.
inline void StepRamp(float& gain, float* steps, int32_t stepCount)
{
    for (int32_t k = stepCount - 1; k > 0; --k)
        steps[k - 1] *= steps[k];
    gain *= steps[0];
}

struct CSpan
{
    const char* begin;
    const char* end;
};

CSpan SpanOf(const float* samples, int32_t stride, int32_t sampleCount)
{
    const int64_t reach = static_cast<int64_t>(sampleCount - 1) * stride;
    const float* first = reach < 0 ? samples + reach : samples;
    const float* last = reach < 0 ? samples : samples + reach;
    return {reinterpret_cast<const char*>(first), reinterpret_cast<const char*>(last + 1)};
}

// Channel by channel is only safe when no output shares memory with the
// input of another channel (in-place on the same channel is fine).
bool SharesAcrossChannels(const CSampleFrameBuffers& buffers, int32_t sampleCount)
{
    for (int32_t o = 0; o < buffers.outputCount; ++o) {
        const CSpan out = SpanOf(buffers.outputSamples[o] + buffers.outputPositions[o],
                                 buffers.outputStrides[o], sampleCount);
        for (int32_t i = 0; i < buffers.inputCount; ++i) {
            if (i == o)
                continue;
            const CSpan in = SpanOf(buffers.inputSamples[i] + buffers.inputPositions[i],
                                    buffers.inputStrides[i], sampleCount);
            if (in.begin < out.end && out.begin < in.end)
                return true;
        }
    }
    return false;
}

// One sample of every channel at a time: every input of a sample is read
// before any output of it is written, whatever memory the streams share.
void ApplyGainByFrame(CSampleFrameBuffers& buffers, int32_t sampleCount, float& gain, float* steps,
                      int32_t stepCount)
{
    const int32_t inputs = buffers.inputCount;
    const int32_t outputs = buffers.outputCount;
    float* frame = buffers.frame.GetData();
    for (int32_t s = 0; s < sampleCount; ++s) {
        for (int32_t c = 0; c < inputs; ++c) {
            frame[c] = FlushToZero(gain * buffers.inputSamples[c][buffers.inputPositions[c]]);
            buffers.inputPositions[c] += buffers.inputStrides[c];
        }
        for (int32_t c = inputs; c < outputs; ++c)
            frame[c] = FlushToZero(gain * 0.0f);
        for (int32_t c = 0; c < outputs; ++c) {
            buffers.outputSamples[c][buffers.outputPositions[c]] = frame[c];
            buffers.outputPositions[c] += buffers.outputStrides[c];
        }
        if (stepCount > 0)
            StepRamp(gain, steps, stepCount);
    }
}

// gains null: the constant gain for every sample. The unit-stride loops are
// unrolled: a plain vector loop runs one vector per cycle, held back by its
// own branch, while the core could load and store faster.
inline void ScaleChannel(const float* x, int32_t xStride, float* y, int32_t yStride, int32_t count,
                         float gain, const float* gains)
{
    if (xStride == 1 && yStride == 1) {
        if (gains) {
#pragma GCC unroll 4
            for (int32_t s = 0; s < count; ++s)
                y[s] = FlushToZero(gains[s] * x[s]);
        } else {
#pragma GCC unroll 4
            for (int32_t s = 0; s < count; ++s)
                y[s] = FlushToZero(gain * x[s]);
        }
        return;
    }
    for (int32_t s = 0; s < count; ++s) {
        const float g = gains ? gains[s] : gain;
        y[static_cast<ptrdiff_t>(s) * yStride] = FlushToZero(g * x[static_cast<ptrdiff_t>(s) * xStride]);
    }
}

// The ramp factors of count samples from gain on, leaving gain and steps
// where the next sample takes them. The factors live in locals: through the
// references every product would be stored and reloaded, since the compiler
// must assume that gains, gain and steps share memory. The products and
// their order are those of StepRamp.
template <int32_t Order>
void RampGains(float* gains, int32_t count, float& gain, float* steps)
{
    float g = gain;
    float factors[Order];
    for (int32_t k = 0; k < Order; ++k)
        factors[k] = steps[k];
    // The products form one serial chain; unrolled, the loop's own
    // instructions stop competing with it.
#pragma GCC unroll 4
    for (int32_t s = 0; s < count; ++s) {
        gains[s] = g;
        for (int32_t k = Order - 1; k > 0; --k)
            factors[k - 1] *= factors[k];
        g *= factors[0];
    }
    gain = g;
    for (int32_t k = 0; k < Order; ++k)
        steps[k] = factors[k];
}

void RampGains(float* gains, int32_t count, float& gain, float* steps, int32_t stepCount)
{
    switch (stepCount) {
    case 1:
        RampGains<1>(gains, count, gain, steps);
        return;
    case 2:
        RampGains<2>(gains, count, gain, steps);
        return;
    default:
        RampGains<kMaxGainRampOrder>(gains, count, gain, steps);
        return;
    }
}

// The first channels under a ramp. The ramp's products form one serial
// chain that leaves the arithmetic units mostly idle, so these channels are
// scaled in the same pass, four samples at a time, in the chain's shadow,
// instead of after it from a stored table; the table is still written for
// the channels that follow. The products and their order are those of
// StepRamp and ScaleChannel.
template <int32_t Order, int32_t ChannelCount>
void ScaleUnderRamp(const float* const* x, float* const* y, float* gains, int32_t count,
                    float& gain, float* steps)
{
    float g = gain;
    float factors[Order];
    for (int32_t k = 0; k < Order; ++k)
        factors[k] = steps[k];
    auto next = [&]() {
        const float current = g;
        for (int32_t k = Order - 1; k > 0; --k)
            factors[k - 1] *= factors[k];
        g *= factors[0];
        return current;
    };
    int32_t s = 0;
#if defined(__SSE2__)
    const __m128i exponent = _mm_set1_epi32(0x7F800000);
    for (; s + 4 <= count; s += 4) {
        const float g0 = next();
        const float g1 = next();
        const float g2 = next();
        const float g3 = next();
        __m128 four = _mm_setr_ps(g0, g1, g2, g3);
        // Opaque to the optimiser, so that it cannot split the pass into a
        // loop for the table and one for the channels, each with the chain.
        __asm__ volatile("" : "+x"(four));
        if (gains)
            _mm_storeu_ps(gains + s, four);
        for (int32_t c = 0; c < ChannelCount; ++c) {
            const __m128 product = _mm_mul_ps(four, _mm_loadu_ps(x[c] + s));
            const __m128i tiny = _mm_cmpeq_epi32(
                _mm_and_si128(_mm_castps_si128(product), exponent), _mm_setzero_si128());
            _mm_storeu_ps(y[c] + s, _mm_andnot_ps(_mm_castsi128_ps(tiny), product));
        }
    }
#endif
    for (; s < count; ++s) {
        const float current = next();
        if (gains)
            gains[s] = current;
        for (int32_t c = 0; c < ChannelCount; ++c)
            y[c][s] = FlushToZero(current * x[c][s]);
    }
    gain = g;
    for (int32_t k = 0; k < Order; ++k)
        steps[k] = factors[k];
}

template <int32_t ChannelCount>
void ScaleUnderRamp(const float* const* x, float* const* y, float* gains, int32_t count,
                    float& gain, float* steps, int32_t stepCount)
{
    switch (stepCount) {
    case 1:
        ScaleUnderRamp<1, ChannelCount>(x, y, gains, count, gain, steps);
        return;
    case 2:
        ScaleUnderRamp<2, ChannelCount>(x, y, gains, count, gain, steps);
        return;
    default:
        ScaleUnderRamp<kMaxGainRampOrder, ChannelCount>(x, y, gains, count, gain, steps);
        return;
    }
}

// Channels scaled in the ramp's shadow at most. The chain leaves about
// twelve cycles per four samples; measured, eight channels' vector work fits
// in them on a wide core without slowing the chain much, and more would run
// out of registers for the channels' pointers.
constexpr int32_t kChannelsUnderRamp = 8;

// A vector of four samples read before it is written keeps the sample
// loop's order only when a channel's output is its input or lies apart
// from it.
bool ApartOrSame(const float* x, const float* y, int32_t count)
{
    return x == y || y + count <= x || x + count <= y;
}

// The ramp factors of count samples into gains, with the leading channels
// that allow it (fed, unit strides, apart or in place) scaled on the way;
// answers how many channels were scaled.
int32_t RampLeadingChannels(CSampleFrameBuffers& buffers, float* gains, int32_t count,
                            float& gain, float* steps, int32_t stepCount)
{
    const float* x[kChannelsUnderRamp] = {};
    float* y[kChannelsUnderRamp] = {};
    const int32_t most = std::min({buffers.outputCount, buffers.inputCount, kChannelsUnderRamp});
    int32_t scaled = 0;
    for (; scaled < most; ++scaled) {
        const int32_t c = scaled;
        if (buffers.inputStrides[c] != 1 || buffers.outputStrides[c] != 1)
            break;
        x[c] = buffers.inputSamples[c] + buffers.inputPositions[c];
        y[c] = buffers.outputSamples[c] + buffers.outputPositions[c];
        if (!ApartOrSame(x[c], y[c], count))
            break;
    }
    // The table is only needed by channels that follow.
    float* table = scaled < buffers.outputCount ? gains : nullptr;
    switch (scaled) {
    case 0:
        RampGains(gains, count, gain, steps, stepCount);
        break;
    case 1:
        ScaleUnderRamp<1>(x, y, table, count, gain, steps, stepCount);
        break;
    case 2:
        ScaleUnderRamp<2>(x, y, table, count, gain, steps, stepCount);
        break;
    case 3:
        ScaleUnderRamp<3>(x, y, table, count, gain, steps, stepCount);
        break;
    case 4:
        ScaleUnderRamp<4>(x, y, table, count, gain, steps, stepCount);
        break;
    case 5:
        ScaleUnderRamp<5>(x, y, table, count, gain, steps, stepCount);
        break;
    case 6:
        ScaleUnderRamp<6>(x, y, table, count, gain, steps, stepCount);
        break;
    case 7:
        ScaleUnderRamp<7>(x, y, table, count, gain, steps, stepCount);
        break;
    default:
        ScaleUnderRamp<kChannelsUnderRamp>(x, y, table, count, gain, steps, stepCount);
        break;
    }
    return scaled;
}

// The same products as the frame loop, channel after channel, so that the
// compiler can vectorise each channel.
void ApplyGainByChannel(CSampleFrameBuffers& buffers, int32_t sampleCount, float& gain,
                        float* steps, int32_t stepCount)
{
    static const float silence = 0.0f;
    float gains[kRampChunk];
    const int32_t chunk = stepCount > 0 ? kRampChunk : sampleCount;
    for (int32_t start = 0; start < sampleCount; start += chunk) {
        const int32_t count = std::min(chunk, sampleCount - start);
        const float blockGain = gain;
        const int32_t first =
            stepCount > 0 ? RampLeadingChannels(buffers, gains, count, gain, steps, stepCount) : 0;
        const float* ramp = stepCount > 0 ? gains : nullptr;
        for (int32_t c = first; c < buffers.outputCount; ++c) {
            const bool fed = c < buffers.inputCount;
            const float* x = fed ? buffers.inputSamples[c] + buffers.inputPositions[c] : &silence;
            const int32_t xStride = fed ? buffers.inputStrides[c] : 0;
            ScaleChannel(x, xStride, buffers.outputSamples[c] + buffers.outputPositions[c],
                         buffers.outputStrides[c], count, blockGain, ramp);
        }
        for (int32_t c = 0; c < buffers.outputCount; ++c)
            buffers.outputPositions[c] += buffers.outputStrides[c] * count;
        // Inputs beyond the outputs are read and dropped.
        for (int32_t c = 0; c < buffers.inputCount; ++c)
            buffers.inputPositions[c] += buffers.inputStrides[c] * count;
    }
}

} // namespace

void ApplyGain(CSampleFrameBuffers& buffers, int32_t sampleCount, float& gain, float* steps,
               int32_t stepCount)
{
    if (sampleCount <= 0)
        return;
    // Streams mostly stay where they were from block to block: the pairs are
    // compared again only when a stream or the block size moved. The answer
    // kept is that of freshly bound streams; a call that goes on from
    // advanced positions compares afresh.
    const bool bound = std::all_of(buffers.inputPositions.GetData(),
                                   buffers.inputPositions.GetData() + buffers.inputCount,
                                   [](int32_t p) { return p == 0; }) &&
                       std::all_of(buffers.outputPositions.GetData(),
                                   buffers.outputPositions.GetData() + buffers.outputCount,
                                   [](int32_t p) { return p == 0; });
    if (!bound || buffers.sharingCheckedFor != sampleCount) {
        buffers.sharesAcrossChannels = SharesAcrossChannels(buffers, sampleCount);
        buffers.sharingCheckedFor = bound ? sampleCount : -1;
    }
    if (buffers.sharesAcrossChannels)
        ApplyGainByFrame(buffers, sampleCount, gain, steps, stepCount);
    else
        ApplyGainByChannel(buffers, sampleCount, gain, steps, stepCount);
}

void ApplyConstantGain(IAudioStream& stream, int32_t sampleCount, float gain)
{
    const float* x = stream.GetData();
    const int32_t stride = stream.GetStride();
    float* y = stream.BeginWrite();
    if (sampleCount <= 0 || x == nullptr || y == nullptr)
        return;
    ScaleChannel(x, stride, y, stride, sampleCount, gain, nullptr);
}

} // namespace Vexlo::Audio::DSP::Filters
