#include "Vexlo/Audio/DSP/PeakMeterFollower.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "Vexlo/Audio/DSP/PeakMeterLanes.h"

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

void MeasureInLockStep(CPeakLevelFollower& peak, CPeakHoldFollower& hold,
                       const CMeasuredChannel* channels, int32_t count, int32_t sampleCount)
{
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

// The channels of one meter or of two on their way to be measured: those
// that can take a lane are measured side by side, a batch of lanes at a
// time; the others in lock step groups of their own meter.
class CChannelSorter
{
public:
    explicit CChannelSorter(int32_t sampleCount) : sampleCount_(sampleCount) {}
    CChannelSorter(const CChannelSorter&) = delete;
    CChannelSorter& operator=(const CChannelSorter&) = delete;
    ~CChannelSorter()
    {
        MeasureLanes();
        MeasureGroup();
        for (int32_t k = 0; k < copyCount_; ++k) {
            const CCopy& copy = copies_[k];
            const CMeasured& from = measured_[copy.from];
            copy.peak->states[copy.channel] = from.peak->states[from.channel];
            copy.hold->states[copy.channel] = from.hold->states[from.channel];
        }
    }

    // A silent stream whose levels are already at or below floor is left
    // alone.
    void Add(CPeakLevelFollower& peak, CPeakHoldFollower& hold, int32_t c, const IAudioStream& stream,
             double floor)
    {
        if (stream.IsSilent() && peak.states[c].level <= floor && hold.states[c].level <= floor)
            return;
        if (stream.GetData() != nullptr && TakeFromMeasured(peak, hold, c, stream))
            return;
        if (fitPeak_ != &peak) {
            fitPeak_ = &peak;
            fit_ = PeakLanes::FitOf(peak, hold, sampleCount_);
        }
        if (stream.GetData() != nullptr && PeakLanes::Fits(fit_, peak.states[c], hold.states[c])) {
            lanes_[laneCount_++] = {&peak, &hold, c, stream.GetData(), stream.GetStride()};
            if (laneCount_ == PeakLanes::kMaxLanes)
                MeasureLanes();
            return;
        }
        if (groupPeak_ != &peak)
            MeasureGroup();
        groupPeak_ = &peak;
        groupHold_ = &hold;
        group_[grouped_++] = {c, stream.GetData(), stream.GetStride()};
        if (grouped_ == kLockStep)
            MeasureGroup();
    }

private:
    // A channel measured in this block, in the states it started from.
    struct CMeasured
    {
        const CPeakLevelFollower* peak;
        const CPeakHoldFollower* hold;
        int32_t channel;
        const float* samples;
        ptrdiff_t stride;
        CPeakMaxState peakState;
        CPeakState holdState;
    };
    // A channel that ends in the states of measured_[from].
    struct CCopy
    {
        CPeakLevelFollower* peak;
        CPeakHoldFollower* hold;
        int32_t channel;
        int32_t from;
    };
    // Channels remembered for TakeFromMeasured, at most.
    static constexpr int32_t kRemembered = PeakLanes::kMaxLanes;

    // A channel that starts where a channel measured in this block started,
    // under the same ballistics, and reads the same samples ends where that
    // channel ends: it takes that channel's states instead of measuring the
    // block again (a signal spread over channels, or passed through to a
    // second meter). Otherwise the channel is remembered for those after it.
    bool TakeFromMeasured(CPeakLevelFollower& peak, CPeakHoldFollower& hold, int32_t c, const IAudioStream& stream)
    {
        const CPeakMaxState& peakState = peak.states[c];
        const CPeakState& holdState = hold.states[c];
        const float* samples = stream.GetData();
        const ptrdiff_t stride = stream.GetStride();
        for (int32_t k = 0; copyCount_ < kRemembered && k < measuredCount_; ++k) {
            const CMeasured& m = measured_[k];
            if (SameBits(m.peakState.level, peakState.level) && SameStates(m, peakState, holdState) &&
                SameBallistics(*m.peak, peak) && SameBallistics(*m.hold, hold) &&
                SameSamples(m.samples, m.stride, samples, stride)) {
                copies_[copyCount_++] = {&peak, &hold, c, k};
                return true;
            }
        }
        if (measuredCount_ < kRemembered)
            measured_[measuredCount_++] = {&peak, &hold, c, samples, stride, peakState, holdState};
        return false;
    }

    static bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

    static bool SameStates(const CMeasured& m, const CPeakMaxState& peak, const CPeakState& hold)
    {
        return m.peakState.holdCounter == peak.holdCounter && m.peakState.clipped == peak.clipped &&
               SameBits(m.peakState.maxValue, peak.maxValue) && SameBits(m.holdState.level, hold.level) &&
               m.holdState.holdCounter == hold.holdCounter && m.holdState.clipped == hold.clipped;
    }

    template <class State>
    static bool SameBallistics(const CPeakFollower<State>& a, const CPeakFollower<State>& b)
    {
        return &a == &b || (SameBits(a.fallCoefficient, b.fallCoefficient) &&
                            SameBits(a.attackCoefficient, b.attackCoefficient) && a.holdSamples == b.holdSamples);
    }

    bool SameSamples(const float* a, ptrdiff_t aStride, const float* b, ptrdiff_t bStride) const
    {
        if ((a == b && aStride == bStride) || sampleCount_ <= 0)
            return true;
        if (aStride == 1 && bStride == 1)
            return std::memcmp(a, b, sizeof(float) * static_cast<size_t>(sampleCount_)) == 0;
        for (int32_t s = 0; s < sampleCount_; ++s)
            if (std::memcmp(a + s * aStride, b + s * bStride, sizeof(float)) != 0)
                return false;
        return true;
    }

    void MeasureLanes()
    {
        if (laneCount_ > 0 && !PeakLanes::Measure(lanes_, laneCount_, sampleCount_)) {
            for (int32_t k = 0; k < laneCount_; ++k) {
                const PeakLanes::CChannel& lane = lanes_[k];
                const CMeasuredChannel alone{lane.channel, lane.samples, lane.stride};
                MeasureInLockStep<1>(*lane.peak, *lane.hold, &alone, sampleCount_);
            }
        }
        laneCount_ = 0;
    }

    void MeasureGroup()
    {
        if (grouped_ > 0)
            MeasureInLockStep(*groupPeak_, *groupHold_, group_, grouped_, sampleCount_);
        grouped_ = 0;
    }

    const int32_t sampleCount_;
    // The ballistics of the meter last added.
    const CPeakLevelFollower* fitPeak_ = nullptr;
    PeakLanes::CBlockFit fit_;
    PeakLanes::CChannel lanes_[PeakLanes::kMaxLanes];
    int32_t laneCount_ = 0;
    CPeakLevelFollower* groupPeak_ = nullptr;
    CPeakHoldFollower* groupHold_ = nullptr;
    CMeasuredChannel group_[kLockStep];
    int32_t grouped_ = 0;
    CMeasured measured_[kRemembered];
    int32_t measuredCount_ = 0;
    CCopy copies_[kRemembered];
    int32_t copyCount_ = 0;
};

} // namespace

void MeasureChannels(CPeakLevelFollower& peak, CPeakHoldFollower& hold,
                     const Containers::IVector<IAudioStream>& streams, int32_t channelCount,
                     int32_t sampleCount, double floor)
{
    CChannelSorter sorter(sampleCount);
    for (int32_t c = 0; c < channelCount; ++c)
        sorter.Add(peak, hold, c, streams.GetItem(c), floor);
}

void MeasureChannelsTogether(CPeakLevelFollower& firstPeak, CPeakHoldFollower& firstHold,
                             const Containers::IVector<IAudioStream>& firstStreams, int32_t firstChannels,
                             double firstFloor, CPeakLevelFollower& secondPeak, CPeakHoldFollower& secondHold,
                             const Containers::IVector<IAudioStream>& secondStreams, int32_t secondChannels,
                             double secondFloor, int32_t sampleCount)
{
    CChannelSorter sorter(sampleCount);
    for (int32_t c = 0; c < firstChannels; ++c)
        sorter.Add(firstPeak, firstHold, c, firstStreams.GetItem(c), firstFloor);
    for (int32_t c = 0; c < secondChannels; ++c)
        sorter.Add(secondPeak, secondHold, c, secondStreams.GetItem(c), secondFloor);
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
