#include "Vexlo/Audio/DSP/PeakMeterFollower.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <tuple>

#include <emmintrin.h>

namespace Vexlo::Audio::DSP::Filters {

namespace {

// The factor by which a gap shrinks to a tenth over the given samples.
double TenthOver(double samples)
{
    return samples == 0.0 ? 0.0 : std::exp(-std::log(10.0) / samples);
}

int32_t TruncateToInt(double value)
{
    if (!(value > -2147483648.0))
        return value != value ? 0 : INT32_MIN;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

} // namespace

void SetPeakBallistics(CPeakLevelFollower& follower, double attack, double hold, double release,
                       double sampleRate)
{
    follower.holdSamples = TruncateToInt(hold * sampleRate * 0.001 + 0.5);
    const double releaseSamples = release * sampleRate * 0.001;
    follower.fallSamples = TruncateToInt(releaseSamples);
    follower.fallCoefficient = TenthOver(releaseSamples);
    follower.attackCoefficient = TenthOver(attack * sampleRate * 0.001);
}

void SetHoldBallistics(CPeakHoldFollower& follower, double meterHold, double speed,
                       double sampleRate)
{
    // Unlike the peak hold, the display hold truncates.
    follower.holdSamples = TruncateToInt(meterHold * sampleRate * 0.001);
    const double decadesPerSample = speed / (sampleRate * 20.0);
    follower.fallSamples = decadesPerSample == 0.0 ? 0 : TruncateToInt(1.0 / decadesPerSample);
    follower.fallCoefficient =
        decadesPerSample == 0.0 ? 1.0 : std::exp(-std::log(10.0) * decadesPerSample);
    follower.attackCoefficient = 0.0;
}

double SilenceFloor(double minLevel)
{
    // Builds the upper word of the power of two directly: 2^20 log2(10) / 20
    // per dB above the upper word of 1.0 less a correction of 60801.
    const double upper = minLevel * 174164.70370123055 + 1072632447.0;
    if (!(upper > 0.0))
        return 0.0;
    const uint64_t bits = static_cast<uint64_t>(static_cast<uint32_t>(std::min(upper, 2146435071.0)))
                          << 32;
    double floor;
    std::memcpy(&floor, &bits, sizeof floor);
    return floor;
}

void MeasureChannel(CPeakLevelFollower& peak, CPeakHoldFollower& hold, int32_t c,
                    const IAudioStream& stream, int32_t sampleCount, double floor)
{
    CPeakMaxState& peakState = peak.states[c];
    CPeakState& holdState = hold.states[c];
    if (stream.IsSilent() && peakState.level <= floor && holdState.level <= floor)
        return;
    const float* samples = stream.GetData();
    const int stride = stream.GetStride();
    for (int32_t s = 0; s < sampleCount; ++s) {
        // Widening is exact, so the clip test sees the sample as it is.
        peak.Step(peakState, std::fabs(samples[static_cast<ptrdiff_t>(s) * stride]));
        if (peakState.level > peakState.maxValue)
            peakState.maxValue = peakState.level;
        hold.Step(holdState, peakState.level);
    }
}

namespace {

// Channels measured in lock step at most.
constexpr int32_t kLockStep = 4;

struct CMeasuredChannel
{
    int32_t channel;
    const float* samples;
    ptrdiff_t stride;
};

// The channels' states live in locals for the block, where the compiler can
// keep them in registers: through the arrays every step would store and
// reload them.
template <int32_t Count>
void MeasureInLockStep(CPeakLevelFollower& peak, CPeakHoldFollower& hold,
                       const CMeasuredChannel* channels, int32_t sampleCount)
{
    const double peakAttack = peak.attackCoefficient;
    const double peakFall = peak.fallCoefficient;
    const int32_t peakHold = peak.holdSamples;
    const double holdAttack = hold.attackCoefficient;
    const double holdFall = hold.fallCoefficient;
    const int32_t holdHold = hold.holdSamples;
    CPeakMaxState peakStates[Count];
    CPeakState holdStates[Count];
    for (int32_t k = 0; k < Count; ++k) {
        peakStates[k] = peak.states[channels[k].channel];
        holdStates[k] = hold.states[channels[k].channel];
    }
    for (int32_t s = 0; s < sampleCount; ++s) {
        for (int32_t k = 0; k < Count; ++k) {
            CPeakMaxState& p = peakStates[k];
            // Widening is exact, so the clip test sees the sample as it is.
            const double x = std::fabs(channels[k].samples[s * channels[k].stride]);
            CPeakLevelFollower::StepWith(p, x, peakAttack, peakFall, peakHold);
            if (p.level > p.maxValue)
                p.maxValue = p.level;
            CPeakHoldFollower::StepWith(holdStates[k], p.level, holdAttack, holdFall, holdHold);
        }
    }
    for (int32_t k = 0; k < Count; ++k) {
        peak.states[channels[k].channel] = peakStates[k];
        hold.states[channels[k].channel] = holdStates[k];
    }
}

// Two channels under the usual ballistics (no attack time, no peak hold) as
// two lanes of one chain, with the same values as StepWith to the bit.
//
// The peak follower's step is then x + (L - x) * fall unless x > L, where it
// is x: since the fall value lies at or above x exactly when x <= L, the
// step is max(x, fall value), with the compare and select of the branch
// replaced by one instruction on the chain (sub, mul, add, max). The hold
// follower's step is max(L, H) while it holds, max(L, fall value) while it
// falls. Neither can reach the subnormal range the step flushes while every
// level stays above a bound the block's length gives (checked before), and
// no sample is infinite or not a number, which the max would treat apart.
struct CPlainPair
{
    CPeakMaxState* peaks[2];
    CPeakState* holds[2];
    const float* samples[2];
    ptrdiff_t strides[2];
    // The largest rectified sample of each channel.
    float magnitudes[2];
};

// The largest |sample| of count samples; false when one is infinite or not
// a number.
bool FiniteMagnitude(const float* samples, ptrdiff_t stride, int32_t count, float& largest)
{
    __m128 top = _mm_setzero_ps();
    __m128 bad = _mm_setzero_ps();
    const __m128 sign = _mm_set1_ps(-0.0f);
    const __m128 finite = _mm_set1_ps(FLT_MAX);
    int32_t s = 0;
    if (stride == 1) {
        for (; s + 4 <= count; s += 4) {
            const __m128 x = _mm_andnot_ps(sign, _mm_loadu_ps(samples + s));
            bad = _mm_or_ps(bad, _mm_cmpnle_ps(x, finite));
            top = _mm_max_ps(x, top);
        }
    }
    for (; s < count; ++s) {
        const __m128 x = _mm_andnot_ps(sign, _mm_load_ss(samples + static_cast<ptrdiff_t>(s) * stride));
        bad = _mm_or_ps(bad, _mm_cmpnle_ss(x, finite));
        top = _mm_max_ss(x, top);
    }
    top = _mm_max_ps(top, _mm_movehl_ps(top, top));
    top = _mm_max_ss(top, _mm_shuffle_ps(top, top, 1));
    largest = _mm_cvtss_f32(top);
    return _mm_movemask_ps(bad) == 0;
}

// base^count for 0 <= base <= 1, within a few rounding errors.
double PowerOf(double base, int32_t count)
{
    double result = 1.0;
    for (; count > 0; count >>= 1, base *= base)
        if (count & 1)
            result *= base;
    return result;
}

bool IsPlainLevel(double level) { return level >= 0.0 && level <= DBL_MAX && !std::signbit(level); }

// Above this no decay of count samples reaches the flushed range: half of
// the bound, for the rounding of each step and of the power.
bool StaysAboveFlush(double lowest, double fall, int32_t count)
{
    return fall == 0.0 || lowest * PowerOf(fall, count) * 0.5 >= 0x1p-1020;
}

bool FitsPlainPair(const CPeakLevelFollower& peak, const CPeakHoldFollower& hold, CPlainPair& pair,
                   int32_t sampleCount)
{
    const double fall = peak.fallCoefficient;
    const double holdFall = hold.fallCoefficient;
    if (peak.attackCoefficient != 0.0 || peak.holdSamples != 0 || hold.attackCoefficient != 0.0 ||
        !(fall >= 0.0 && fall <= 1.0) || !(holdFall >= 0.0 && holdFall <= 1.0))
        return false;
    for (int k = 0; k < 2; ++k) {
        const CPeakMaxState& p = *pair.peaks[k];
        const CPeakState& h = *pair.holds[k];
        if (pair.samples[k] == nullptr || p.holdCounter != 0 || !IsPlainLevel(p.level) || !IsPlainLevel(h.level) ||
            !FiniteMagnitude(pair.samples[k], pair.strides[k], sampleCount, pair.magnitudes[k]))
            return false;
        // A positive level is at least the smallest positive float, or the
        // level the block starts from.
        const double lowestPeak = std::min(p.level > 0.0 ? p.level : 1.0, 0x1p-149);
        const double lowestHold = std::min(h.level > 0.0 ? h.level : 1.0, lowestPeak);
        if (!StaysAboveFlush(lowestPeak, fall, sampleCount) || !StaysAboveFlush(lowestHold, holdFall, sampleCount))
            return false;
    }
    return true;
}

struct CPlainPairSettings
{
    double fall;
    double holdFall;
    int32_t holdSamples;
    // Whether the hold may run out within the block.
    bool holdMayFall;
};

// One pair's chain: its states live in registers for the block.
template <bool HoldMayFall>
class CPlainPairChain
{
public:
    CPlainPairChain(const CPlainPair& pair, const CPlainPairSettings& settings)
        : pair_(pair),
          level_(_mm_set_pd(pair.peaks[1]->level, pair.peaks[0]->level)),
          maximum_(_mm_set_pd(pair.peaks[1]->maxValue, pair.peaks[0]->maxValue)),
          top_(_mm_setzero_pd()),
          held_(_mm_set_pd(pair.holds[1]->level, pair.holds[0]->level)),
          counter_(_mm_set_pd(pair.holds[1]->holdCounter, pair.holds[0]->holdCounter)),
          falling_(_mm_set1_pd(settings.fall)),
          holdFalling_(_mm_set1_pd(settings.holdFall)),
          limit_(_mm_set1_pd(settings.holdSamples))
    {
    }

    void Step(int32_t s)
    {
        const __m128d one = _mm_set1_pd(1.0);
        const __m128d sign = _mm_set1_pd(-0.0);
        const __m128 two = _mm_unpacklo_ps(_mm_load_ss(pair_.samples[0] + s * pair_.strides[0]),
                                           _mm_load_ss(pair_.samples[1] + s * pair_.strides[1]));
        // Widening is exact, so the magnitude is the sample's.
        const __m128d x = _mm_andnot_pd(sign, _mm_cvtps_pd(two));
        level_ = _mm_max_pd(x, _mm_add_pd(x, _mm_mul_pd(_mm_sub_pd(level_, x), falling_)));
        maximum_ = _mm_max_pd(level_, maximum_);
        top_ = _mm_max_pd(level_, top_);
        const __m128d rise = _mm_cmpgt_pd(level_, held_);
        if constexpr (HoldMayFall) {
            const __m128d holding = _mm_cmplt_pd(counter_, limit_);
            const __m128d fallen = _mm_add_pd(level_, _mm_mul_pd(_mm_sub_pd(held_, level_), holdFalling_));
            held_ = _mm_max_pd(level_, _mm_or_pd(_mm_and_pd(holding, held_), _mm_andnot_pd(holding, fallen)));
            counter_ = _mm_andnot_pd(rise, _mm_add_pd(counter_, _mm_and_pd(holding, one)));
        } else {
            held_ = _mm_max_pd(level_, held_);
            counter_ = _mm_andnot_pd(rise, _mm_add_pd(counter_, one));
        }
    }

    void Store() const
    {
        double levels[2], maxima[2], tops[2], holds[2], counters[2];
        _mm_storeu_pd(levels, level_);
        _mm_storeu_pd(maxima, maximum_);
        _mm_storeu_pd(tops, top_);
        _mm_storeu_pd(holds, held_);
        _mm_storeu_pd(counters, counter_);
        for (int k = 0; k < 2; ++k) {
            CPeakMaxState& p = *pair_.peaks[k];
            CPeakState& h = *pair_.holds[k];
            p.level = levels[k];
            p.maxValue = maxima[k];
            p.clipped = p.clipped || pair_.magnitudes[k] > 1.0f;
            h.level = holds[k];
            h.holdCounter = static_cast<int32_t>(counters[k]);
            h.clipped = h.clipped || tops[k] > 1.0;
        }
    }

private:
    const CPlainPair& pair_;
    __m128d level_, maximum_, top_, held_, counter_;
    const __m128d falling_, holdFalling_, limit_;
};

template <bool HoldMayFall>
void MeasurePlainPair(const CPlainPair& pair, const CPlainPairSettings& settings, int32_t sampleCount)
{
    CPlainPairChain<HoldMayFall> chain(pair, settings);
    for (int32_t s = 0; s < sampleCount; ++s)
        chain.Step(s);
    chain.Store();
}

// Two meters' chains side by side: each waits on its own chain, so the two
// take the time of one.
template <bool FirstMayFall, bool SecondMayFall>
void MeasurePlainPairs(const CPlainPair& first, const CPlainPairSettings& firstSettings, const CPlainPair& second,
                       const CPlainPairSettings& secondSettings, int32_t sampleCount)
{
    CPlainPairChain<FirstMayFall> a(first, firstSettings);
    CPlainPairChain<SecondMayFall> b(second, secondSettings);
    for (int32_t s = 0; s < sampleCount; ++s) {
        a.Step(s);
        b.Step(s);
    }
    a.Store();
    b.Store();
}

// False when the pair needs the general steps.
bool PreparePlainPair(CPeakLevelFollower& peak, CPeakHoldFollower& hold, const CMeasuredChannel* channels,
                      int32_t sampleCount, CPlainPair& pair, CPlainPairSettings& settings)
{
    for (int k = 0; k < 2; ++k) {
        pair.peaks[k] = &peak.states[channels[k].channel];
        pair.holds[k] = &hold.states[channels[k].channel];
        pair.samples[k] = channels[k].samples;
        pair.strides[k] = channels[k].stride;
    }
    if (sampleCount <= 0 || !FitsPlainPair(peak, hold, pair, sampleCount))
        return false;
    // Holding through the whole block: the counters stay below the hold.
    const int64_t counted = std::max(std::max(pair.holds[0]->holdCounter, pair.holds[1]->holdCounter), 0);
    settings = {peak.fallCoefficient, hold.fallCoefficient, hold.holdSamples,
                counted + sampleCount > hold.holdSamples};
    return true;
}

// A block of zeros while both holds stay held and at or above their levels:
// no sample rises, so each step of the peak follower is 0 + (L - 0) * fall
// with max(0, that), which is L * fall (never below +0), and the hold
// follower only counts. A level at rest stays there without a step.
bool IsHeldSilence(const CPlainPair& pair, const CPlainPairSettings& settings)
{
    return !settings.holdMayFall && pair.magnitudes[0] == 0.0f && pair.magnitudes[1] == 0.0f &&
           pair.holds[0]->level >= pair.peaks[0]->level && pair.holds[1]->level >= pair.peaks[1]->level;
}

void MeasureHeldSilence(const CPlainPair& pair, const CPlainPairSettings& settings, int32_t sampleCount)
{
    double levels[2];
    for (int k = 0; k < 2; ++k) {
        CPeakMaxState& p = *pair.peaks[k];
        // The block's highest level is its first.
        levels[k] = p.level * settings.fall;
        if (levels[k] > p.maxValue)
            p.maxValue = levels[k];
        if (levels[k] > 1.0)
            pair.holds[k]->clipped = true;
        pair.holds[k]->holdCounter += sampleCount;
    }
    // Two independent chains of products, one step each per sample.
    if (levels[0] != 0.0 || levels[1] != 0.0)
        for (int32_t s = 1; s < sampleCount; ++s) {
            levels[0] *= settings.fall;
            levels[1] *= settings.fall;
        }
    pair.peaks[0]->level = levels[0];
    pair.peaks[1]->level = levels[1];
}

bool MeasurePairPlainly(CPeakLevelFollower& peak, CPeakHoldFollower& hold, const CMeasuredChannel* channels,
                        int32_t sampleCount)
{
    CPlainPair pair{};
    CPlainPairSettings settings{};
    if (!PreparePlainPair(peak, hold, channels, sampleCount, pair, settings))
        return false;
    if (IsHeldSilence(pair, settings))
        MeasureHeldSilence(pair, settings, sampleCount);
    else if (settings.holdMayFall)
        MeasurePlainPair<true>(pair, settings, sampleCount);
    else
        MeasurePlainPair<false>(pair, settings, sampleCount);
    return true;
}

void MeasureInLockStep(CPeakLevelFollower& peak, CPeakHoldFollower& hold,
                       const CMeasuredChannel* channels, int32_t count, int32_t sampleCount)
{
    if (count == 2 && MeasurePairPlainly(peak, hold, channels, sampleCount))
        return;
    switch (count) {
    case 1:
        MeasureInLockStep<1>(peak, hold, channels, sampleCount);
        return;
    case 2:
        MeasureInLockStep<2>(peak, hold, channels, sampleCount);
        return;
    case 3:
        MeasureInLockStep<3>(peak, hold, channels, sampleCount);
        return;
    default:
        MeasureInLockStep<kLockStep>(peak, hold, channels, sampleCount);
        return;
    }
}

} // namespace

void MeasureChannels(CPeakLevelFollower& peak, CPeakHoldFollower& hold,
                     const Containers::IVector<IAudioStream>& streams, int32_t channelCount,
                     int32_t sampleCount, double floor)
{
    CMeasuredChannel group[kLockStep];
    int32_t grouped = 0;
    for (int32_t c = 0; c < channelCount; ++c) {
        const IAudioStream& stream = streams.GetItem(c);
        if (stream.IsSilent() && peak.states[c].level <= floor && hold.states[c].level <= floor)
            continue;
        group[grouped++] = {c, stream.GetData(), stream.GetStride()};
        if (grouped == kLockStep) {
            MeasureInLockStep(peak, hold, group, grouped, sampleCount);
            grouped = 0;
        }
    }
    if (grouped > 0)
        MeasureInLockStep(peak, hold, group, grouped, sampleCount);
}

namespace {

// The two channels left once those silent at the floor are skipped; false
// for any other count.
bool CollectPair(const CPeakLevelFollower& peak, const CPeakHoldFollower& hold,
                 const Containers::IVector<IAudioStream>& streams, int32_t channelCount, double floor,
                 CMeasuredChannel* pair)
{
    int32_t found = 0;
    for (int32_t c = 0; c < channelCount; ++c) {
        const IAudioStream& stream = streams.GetItem(c);
        if (stream.IsSilent() && peak.states[c].level <= floor && hold.states[c].level <= floor)
            continue;
        if (found == 2)
            return false;
        pair[found++] = {c, stream.GetData(), stream.GetStride()};
    }
    return found == 2;
}

} // namespace

void MeasureChannelsTogether(CPeakLevelFollower& firstPeak, CPeakHoldFollower& firstHold,
                             const Containers::IVector<IAudioStream>& firstStreams, int32_t firstChannels,
                             double firstFloor, CPeakLevelFollower& secondPeak, CPeakHoldFollower& secondHold,
                             const Containers::IVector<IAudioStream>& secondStreams, int32_t secondChannels,
                             double secondFloor, int32_t sampleCount)
{
    CMeasuredChannel firstGroup[2], secondGroup[2];
    CPlainPair first{}, second{};
    CPlainPairSettings firstSettings{}, secondSettings{};
    if (CollectPair(firstPeak, firstHold, firstStreams, firstChannels, firstFloor, firstGroup) &&
        CollectPair(secondPeak, secondHold, secondStreams, secondChannels, secondFloor, secondGroup) &&
        PreparePlainPair(firstPeak, firstHold, firstGroup, sampleCount, first, firstSettings) &&
        PreparePlainPair(secondPeak, secondHold, secondGroup, sampleCount, second, secondSettings)) {
        const bool firstSilent = IsHeldSilence(first, firstSettings);
        const bool secondSilent = IsHeldSilence(second, secondSettings);
        if (firstSilent || secondSilent) {
            for (auto [pair, settings, silent] : {std::tuple{&first, &firstSettings, firstSilent},
                                                  std::tuple{&second, &secondSettings, secondSilent}}) {
                if (silent)
                    MeasureHeldSilence(*pair, *settings, sampleCount);
                else if (settings->holdMayFall)
                    MeasurePlainPair<true>(*pair, *settings, sampleCount);
                else
                    MeasurePlainPair<false>(*pair, *settings, sampleCount);
            }
            return;
        }
        if (firstSettings.holdMayFall && secondSettings.holdMayFall)
            MeasurePlainPairs<true, true>(first, firstSettings, second, secondSettings, sampleCount);
        else if (firstSettings.holdMayFall)
            MeasurePlainPairs<true, false>(first, firstSettings, second, secondSettings, sampleCount);
        else if (secondSettings.holdMayFall)
            MeasurePlainPairs<false, true>(first, firstSettings, second, secondSettings, sampleCount);
        else
            MeasurePlainPairs<false, false>(first, firstSettings, second, secondSettings, sampleCount);
        return;
    }
    MeasureChannels(firstPeak, firstHold, firstStreams, firstChannels, sampleCount, firstFloor);
    MeasureChannels(secondPeak, secondHold, secondStreams, secondChannels, sampleCount, secondFloor);
}

double LevelToDecibels(double level, double minLevel)
{
    if (level <= 0.0)
        return minLevel;
    return std::max(20.0 * std::log10(level), minLevel);
}

int32_t PeakMeterTailSize(const CPeakLevelFollower& peak, const CPeakHoldFollower& hold,
                          double minLevel, double maxLevel, double sampleRate)
{
    // The release span carries 10 dB more than the range; the hold span not.
    int64_t a = peak.fallSamples == 0
                    ? 0
                    : TruncateToInt(peak.fallSamples * std::fabs(maxLevel - minLevel + 10.0) * 0.05);
    a += peak.holdSamples;
    int64_t b = hold.fallSamples == 0
                    ? 0
                    : TruncateToInt(hold.fallSamples * std::fabs(maxLevel - minLevel) * 0.05);
    b += hold.holdSamples;
    return static_cast<int32_t>(std::min<int64_t>(std::max(a, b), TruncateToInt(sampleRate * 10.0)));
}

} // namespace Vexlo::Audio::DSP::Filters
