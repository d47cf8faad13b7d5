#include "Vexlo/Audio/DSP/PeakMeterLanes.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "Vexlo/Audio/DSP/VectorClones.h"

namespace Vexlo::Audio::DSP::Filters::PeakLanes {

namespace {

// Under these ballistics the peak follower's step is x + (L - x) * fall
// unless x > L, where it is x: since the fall value lies at or above x
// exactly when x <= L, the step is max(x, fall value), the compare and
// select of the branch replaced by one instruction on the chain (sub, mul,
// add, max). The hold follower's step is max(L, H) while it holds, max(L,
// fall value) while it falls. Neither reaches the subnormal range the step
// flushes while every level stays above a bound the block's length gives
// (Fits), and no sample is infinite or not a number, which the max would
// treat apart (Measure checks).

// Four lanes: two halves of SSE2 in the baseline clone, one AVX2 register
// in the other.
typedef double CLanes __attribute__((vector_size(32)));
constexpr int32_t kWidth = 4;
// Samples converted at a time: the rows of a whole batch stay in the first
// level cache.
constexpr int32_t kChunk = 32;

// Below this peak fall a level that does not rise never grows by rounding
// either: the product (L - x) * fall stays under L - x even with both the
// difference and the product rounded up, since (1 + 2^-53)^2 (1 - 2^-20) < 1,
// so the fall value stays at or below L. A block's highest level is then its
// first level or its largest sample, and the hold's last rise the first
// sample that reaches it.
constexpr double kLargestSettledFall = 1.0 - 0x1p-20;

// For |x| the order of the bit patterns is the order of the values, and
// every pattern above that of FLT_MAX is infinite or not a number.
constexpr uint32_t kMagnitudeMask = 0x7fffffffu;
constexpr uint32_t kLargestFinite = 0x7f7fffffu;

[[gnu::always_inline]] inline uint32_t MagnitudeBits(float x) { return std::bit_cast<uint32_t>(x) & kMagnitudeMask; }

// base^count for 0 <= base <= 1, within a few rounding errors.
double PowerOf(double base, int32_t count)
{
    double result = 1.0;
    for (; count > 0; count >>= 1, base *= base)
        if (count & 1)
            result *= base;
    return result;
}

// Non-negative, finite and not in the range the step flushes.
bool IsPlainLevel(double level)
{
    return level >= 0.0 && level <= DBL_MAX && !std::signbit(level) && (level == 0.0 || level >= 0x1p-1021);
}

// A level at or above lowest stays out of the flushed range through a block
// whose decay is this: half of the block's fall, for the rounding of each
// step and of the power. A fall of 0 decays nothing: the next sample sets
// the level.
double DecayOver(double fall, int32_t count) { return fall == 0.0 ? DBL_MAX : PowerOf(fall, count) * 0.5; }

bool StaysAboveFlush(double lowest, double decay) { return lowest * decay >= 0x1p-1020; }

bool HoldMayFall(const CPeakState& state, const CPeakHoldFollower& hold, int32_t sampleCount)
{
    return int64_t{std::max(state.holdCounter, 0)} + sampleCount > hold.holdSamples;
}

// The lanes of a batch, a whole number of vectors; the lanes past count are
// zeros and their results unused.
struct CBatch
{
    alignas(32) double level[kMaxLanes];
    alignas(32) double fall[kMaxLanes];
    alignas(32) double held[kMaxLanes];
    alignas(32) double holdFall[kMaxLanes];
    alignas(32) double counter[kMaxLanes];
    alignas(32) double limit[kMaxLanes];
    // The level after the first sample; the block's highest level when the
    // hold is stepped as well.
    alignas(32) double first[kMaxLanes];
    alignas(32) double top[kMaxLanes];
    const float* samples[kMaxLanes];
    ptrdiff_t strides[kMaxLanes];
    // The bits of the block's largest |sample|.
    uint32_t magnitudes[kMaxLanes];
    int32_t count;
};

// Eight magnitudes' bits, and their floats widened to doubles.
typedef uint32_t CEightBits __attribute__((vector_size(32)));
typedef float CEightFloats __attribute__((vector_size(32)));
typedef double CEightDoubles __attribute__((vector_size(64)));

// |x| of count samples as doubles, widening being exact, while largest
// keeps the largest magnitude's bits lane by lane.
[[gnu::always_inline]] inline void ConvertRow(const float* x, ptrdiff_t stride, int32_t count, double* row,
                                              CEightBits& largest)
{
    int32_t s = 0;
    if (stride == 1) {
        for (; s + 8 <= count; s += 8) {
            CEightBits bits;
            std::memcpy(&bits, x + s, sizeof bits);
            bits &= kMagnitudeMask;
            largest = largest > bits ? largest : bits;
            const CEightDoubles wide = __builtin_convertvector((CEightFloats)bits, CEightDoubles);
            const CLanes low = __builtin_shufflevector(wide, wide, 0, 1, 2, 3);
            const CLanes high = __builtin_shufflevector(wide, wide, 4, 5, 6, 7);
            std::memcpy(row + s, &low, sizeof low);
            std::memcpy(row + s + 4, &high, sizeof high);
        }
    }
    for (; s < count; ++s) {
        const uint32_t bits = MagnitudeBits(x[s * stride]);
        largest[0] = std::max(largest[0], bits);
        row[s] = std::bit_cast<float>(bits);
    }
}

// Vectors of V lanes' states live in registers for the block. Only the peak
// levels step sample by sample unless Stepped, which steps the hold too (a
// hold that may run out within the block, or a fall too close to 1 for the
// highest level to be known from the samples).
template <int32_t V, bool Stepped>
VEXLO_VECTOR_CLONES void Run(CBatch& batch, int32_t sampleCount)
{
    constexpr int32_t kLanes = V * kWidth;
    const CLanes zero = {0.0, 0.0, 0.0, 0.0};
    const CLanes one = {1.0, 1.0, 1.0, 1.0};
    CLanes level[V], fall[V], top[V], held[V], holdFall[V], counter[V], limit[V];
    for (int32_t g = 0; g < V; ++g) {
        std::memcpy(&level[g], batch.level + kWidth * g, sizeof(CLanes));
        std::memcpy(&fall[g], batch.fall + kWidth * g, sizeof(CLanes));
        std::memcpy(&held[g], batch.held + kWidth * g, sizeof(CLanes));
        std::memcpy(&holdFall[g], batch.holdFall + kWidth * g, sizeof(CLanes));
        std::memcpy(&counter[g], batch.counter + kWidth * g, sizeof(CLanes));
        std::memcpy(&limit[g], batch.limit + kWidth * g, sizeof(CLanes));
        top[g] = zero;
    }
    alignas(32) double rows[kLanes][kChunk];
    CEightBits largest[kLanes] = {};
    for (int32_t k = batch.count; k < kLanes; ++k)
        std::fill(rows[k], rows[k] + kChunk, 0.0);

    const auto step = [&](int32_t s) {
#pragma GCC unroll 8
        for (int32_t g = 0; g < V; ++g) {
            const CLanes x = {rows[kWidth * g][s], rows[kWidth * g + 1][s], rows[kWidth * g + 2][s],
                              rows[kWidth * g + 3][s]};
            const CLanes fallen = x + (level[g] - x) * fall[g];
            level[g] = x > fallen ? x : fallen;
            if constexpr (Stepped) {
                top[g] = level[g] > top[g] ? level[g] : top[g];
                const auto rise = level[g] > held[g];
                const auto holding = counter[g] < limit[g];
                const CLanes down = level[g] + (held[g] - level[g]) * holdFall[g];
                const CLanes kept = holding ? held[g] : down;
                held[g] = level[g] > kept ? level[g] : kept;
                counter[g] = rise ? zero : counter[g] + (holding ? one : zero);
            }
        }
    };

    for (int32_t start = 0; start < sampleCount; start += kChunk) {
        const int32_t count = std::min(kChunk, sampleCount - start);
        for (int32_t k = 0; k < batch.count; ++k)
            ConvertRow(batch.samples[k] + start * batch.strides[k], batch.strides[k], count, rows[k], largest[k]);
        int32_t s = 0;
        if (start == 0) {
            step(0);
            for (int32_t g = 0; g < V; ++g)
                std::memcpy(batch.first + kWidth * g, &level[g], sizeof(CLanes));
            s = 1;
        }
        for (; s < count; ++s)
            step(s);
    }

    for (int32_t k = 0; k < batch.count; ++k) {
        uint32_t bits = 0;
        for (int32_t i = 0; i < 8; ++i)
            bits = std::max(bits, largest[k][i]);
        batch.magnitudes[k] = bits;
    }
    for (int32_t g = 0; g < V; ++g) {
        std::memcpy(batch.level + kWidth * g, &level[g], sizeof(CLanes));
        std::memcpy(batch.top + kWidth * g, &top[g], sizeof(CLanes));
        std::memcpy(batch.held + kWidth * g, &held[g], sizeof(CLanes));
        std::memcpy(batch.counter + kWidth * g, &counter[g], sizeof(CLanes));
    }
}

template <bool Stepped>
void RunVectors(CBatch& batch, int32_t sampleCount)
{
    switch ((batch.count + kWidth - 1) / kWidth) {
    case 1:
        return Run<1, Stepped>(batch, sampleCount);
    case 2:
        return Run<2, Stepped>(batch, sampleCount);
    case 3:
        return Run<3, Stepped>(batch, sampleCount);
    case 4:
        return Run<4, Stepped>(batch, sampleCount);
    case 5:
        return Run<5, Stepped>(batch, sampleCount);
    default:
        return Run<6, Stepped>(batch, sampleCount);
    }
}

static_assert(kMaxLanes == 6 * kWidth, "RunVectors covers every batch");

VEXLO_VECTOR_CLONES bool IsZeroBlock(const float* x, ptrdiff_t stride, int32_t count)
{
    uint32_t bits = 0;
    if (stride == 1) {
        for (int32_t s = 0; s < count; ++s)
            bits |= MagnitudeBits(x[s]);
    } else {
        for (int32_t s = 0; s < count; ++s)
            bits |= MagnitudeBits(x[s * stride]);
    }
    return bits == 0;
}

// The first sample after the first whose magnitude has these bits.
int32_t FirstAfterStartOf(const float* x, ptrdiff_t stride, int32_t count, uint32_t bits)
{
    for (int32_t s = 1; s < count; ++s)
        if (MagnitudeBits(x[s * stride]) == bits)
            return s;
    return 0;
}

// Without the hold stepped: the highest level is the first level or the
// largest sample, the hold rises to it if it lies above, and the hold last
// rose where that highest level was first reached.
void StoreSettled(const CBatch& batch, int32_t k, CPeakMaxState& peak, CPeakState& hold, int32_t sampleCount)
{
    const float magnitude = std::bit_cast<float>(batch.magnitudes[k]);
    const double first = batch.first[k];
    const double top = first > double{magnitude} ? first : double{magnitude};
    peak.level = batch.level[k];
    if (top > peak.maxValue)
        peak.maxValue = top;
    peak.clipped = peak.clipped || magnitude > 1.0f;
    if (top > hold.level) {
        const int32_t rise =
            first == top ? 0 : FirstAfterStartOf(batch.samples[k], batch.strides[k], sampleCount, batch.magnitudes[k]);
        hold.level = top;
        hold.holdCounter = sampleCount - 1 - rise;
    } else {
        hold.holdCounter += sampleCount;
    }
    hold.clipped = hold.clipped || top > 1.0;
}

void StoreStepped(const CBatch& batch, int32_t k, CPeakMaxState& peak, CPeakState& hold)
{
    const float magnitude = std::bit_cast<float>(batch.magnitudes[k]);
    const double top = batch.top[k];
    peak.level = batch.level[k];
    if (top > peak.maxValue)
        peak.maxValue = top;
    peak.clipped = peak.clipped || magnitude > 1.0f;
    hold.level = batch.held[k];
    hold.holdCounter = static_cast<int32_t>(batch.counter[k]);
    hold.clipped = hold.clipped || top > 1.0;
}

} // namespace

CBlockFit FitOf(const CPeakLevelFollower& peak, const CPeakHoldFollower& hold, int32_t sampleCount)
{
    const double fall = peak.fallCoefficient;
    const double holdFall = hold.fallCoefficient;
    CBlockFit fit;
    fit.plain = sampleCount > 0 && peak.attackCoefficient == 0.0 && peak.holdSamples == 0 &&
                hold.attackCoefficient == 0.0 && fall >= 0.0 && fall <= 1.0 && holdFall >= 0.0 && holdFall <= 1.0;
    if (fit.plain) {
        fit.peakDecay = DecayOver(fall, sampleCount);
        fit.holdDecay = DecayOver(holdFall, sampleCount);
    }
    return fit;
}

bool Fits(const CBlockFit& fit, const CPeakMaxState& peak, const CPeakState& hold)
{
    if (!fit.plain || peak.holdCounter != 0 || !IsPlainLevel(peak.level) || !IsPlainLevel(hold.level))
        return false;
    // A positive level is at least the smallest positive float, or the level
    // the block starts from.
    const double lowestPeak = std::min(peak.level > 0.0 ? peak.level : 1.0, 0x1p-149);
    const double lowestHold = std::min(hold.level > 0.0 ? hold.level : 1.0, lowestPeak);
    return StaysAboveFlush(lowestPeak, fit.peakDecay) && StaysAboveFlush(lowestHold, fit.holdDecay);
}

bool Measure(const CChannel* channels, int32_t count, int32_t sampleCount)
{
    CBatch batch;
    batch.count = 0;
    // A channel at rest before a block of zeros stays at rest while its hold
    // holds: only the hold counts.
    bool atRest[kMaxLanes] = {};
    int32_t lanes[kMaxLanes];
    bool stepped = false;
    for (int32_t k = 0; k < count; ++k) {
        const CChannel& channel = channels[k];
        const CPeakMaxState& peak = channel.peak->states[channel.channel];
        const CPeakState& hold = channel.hold->states[channel.channel];
        const bool mayFall = HoldMayFall(hold, *channel.hold, sampleCount);
        if (peak.level == 0.0 && !mayFall && IsZeroBlock(channel.samples, channel.stride, sampleCount)) {
            atRest[k] = true;
            continue;
        }
        const int32_t lane = batch.count++;
        lanes[lane] = k;
        batch.level[lane] = peak.level;
        batch.fall[lane] = channel.peak->fallCoefficient;
        batch.held[lane] = hold.level;
        batch.holdFall[lane] = channel.hold->fallCoefficient;
        batch.counter[lane] = hold.holdCounter;
        batch.limit[lane] = channel.hold->holdSamples;
        batch.samples[lane] = channel.samples;
        batch.strides[lane] = channel.stride;
        stepped = stepped || mayFall || batch.fall[lane] > kLargestSettledFall;
    }
    // Lanes past the channels, up to a whole vector, step zeros.
    for (int32_t lane = batch.count; lane < (batch.count + kWidth - 1) / kWidth * kWidth; ++lane) {
        batch.level[lane] = batch.fall[lane] = batch.held[lane] = batch.holdFall[lane] = 0.0;
        batch.counter[lane] = batch.limit[lane] = 0.0;
    }
    if (batch.count > 0) {
        if (stepped)
            RunVectors<true>(batch, sampleCount);
        else
            RunVectors<false>(batch, sampleCount);
        for (int32_t lane = 0; lane < batch.count; ++lane)
            if (batch.magnitudes[lane] > kLargestFinite)
                return false;
    }
    for (int32_t lane = 0; lane < batch.count; ++lane) {
        const CChannel& channel = channels[lanes[lane]];
        CPeakMaxState& peak = channel.peak->states[channel.channel];
        CPeakState& hold = channel.hold->states[channel.channel];
        if (stepped)
            StoreStepped(batch, lane, peak, hold);
        else
            StoreSettled(batch, lane, peak, hold, sampleCount);
    }
    for (int32_t k = 0; k < count; ++k)
        if (atRest[k])
            channels[k].hold->states[channels[k].channel].holdCounter += sampleCount;
    return true;
}

} // namespace Vexlo::Audio::DSP::Filters::PeakLanes
