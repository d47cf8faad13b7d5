#pragma once
// Meter ballistics: a follower rises towards a rectified input with its attack
// and, after holding, falls towards it with its fall coefficient. The peak
// meter chains two: one follows the samples, one holds that follower's level
// for the display.

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "Vexlo/Audio/DSP/AudioStream.h"
#include "Vexlo/Core/Array.h"

namespace Vexlo::Audio::DSP::Filters {

struct CPeakState
{
    // Samples since the last rise.
    int32_t holdCounter = 0;
    // Linear.
    double level = 0.0;
    // An input above 1.0 was seen; only a clip reset clears it.
    bool clipped = false;
};

struct CPeakMaxState : CPeakState
{
    // The highest level since the last maximum reset.
    double maxValue = 0.0;
};

template <class State>
class CPeakFollower
{
public:
    explicit CPeakFollower(int32_t channelCount = 0) : states(channelCount) {}
    CPeakFollower(const CPeakFollower& other)
        : fallCoefficient(other.fallCoefficient),
          attackCoefficient(other.attackCoefficient),
          holdSamples(other.holdSamples),
          fallSamples(other.fallSamples),
          states(other.states.GetSize())
    {
        for (int i = 0; i < states.GetSize(); ++i)
            states[i] = other.states[i];
    }
    CPeakFollower& operator=(const CPeakFollower&) = delete;

    // x >= 0.
    void Step(State& state, double x) const
    {
        StepWith(state, x, attackCoefficient, fallCoefficient, holdSamples);
    }

    // Step with the ballistics passed in, so that a loop can keep them in
    // registers beside states of its own.
    template <class AnyState>
    static void StepWith(AnyState& state, double x, double attack, double fall, int32_t hold)
    {
        // A sample that is infinite or not a number (a broken plug-in's)
        // reads as a full-scale clip: taken as it is, it would leave the
        // level not a number until a reset. The test lies off the chain.
        if (!(x <= DBL_MAX)) [[unlikely]] {
            state.clipped = true;
            x = 1.0;
        }
        if (x > state.level) {
            state.holdCounter = 0;
            state.level = x + (state.level - x) * attack;
        } else if (state.holdCounter < hold) {
            ++state.holdCounter;
        } else {
            state.level = x + (state.level - x) * fall;
        }
        if (x > 1.0)
            state.clipped = true;
        // A decay ends at 0 instead of creeping through the slow denormals:
        // every level whose exponent field is below 2 (under 2^-1021). The
        // test stays in floating point, off the integer unit, because it
        // lies on the chain from one sample to the next.
        if (std::fabs(state.level) < 0x1p-1021)
            state.level = 0.0;
    }

    // Levels and hold counters to rest; clip flags and maxima stay.
    void Rest()
    {
        for (int i = 0; i < states.GetSize(); ++i) {
            states[i].level = 0.0;
            states[i].holdCounter = 0;
        }
    }

    double fallCoefficient = 0.0;
    double attackCoefficient = 0.0;
    int32_t holdSamples = 0;
    // Samples in which the gap shrinks to a tenth (20 dB); sizes the tail.
    int32_t fallSamples = 0;
    Core::Array<State> states;
};

using CPeakLevelFollower = CPeakFollower<CPeakMaxState>;
using CPeakHoldFollower = CPeakFollower<CPeakState>;

// Times in ms, sampleRate in Hz. A time of 0 makes the level jump.
void SetPeakBallistics(CPeakLevelFollower& follower, double attack, double hold, double release,
                       double sampleRate);
// meterHold in ms, speed in dB/s; a speed of 0 never falls.
void SetHoldBallistics(CPeakHoldFollower& follower, double meterHold, double speed,
                       double sampleRate);

// 10^(minLevel / 20) to within a few percent, cheap enough for every block.
double SilenceFloor(double minLevel);

// Measures sampleCount samples of stream into channel c of both followers. A
// silent stream whose levels are already at or below floor costs nothing.
void MeasureChannel(CPeakLevelFollower& peak, CPeakHoldFollower& hold, int32_t c,
                    const IAudioStream& stream, int32_t sampleCount, double floor);

// MeasureChannel for channels 0 to channelCount - 1 of streams, with the same
// values. Each level depends on the one before it, so one channel alone waits
// on that chain sample after sample; channels measured in lock step overlap
// their chains.
void MeasureChannels(CPeakLevelFollower& peak, CPeakHoldFollower& hold,
                     const Containers::IVector<IAudioStream>& streams, int32_t channelCount,
                     int32_t sampleCount, double floor);

// MeasureChannels for two sets of followers over blocks of the same length
// (a signal metered at two points), with the same values; where each set
// measures two channels under the usual ballistics, their chains run side
// by side.
void MeasureChannelsTogether(CPeakLevelFollower& firstPeak, CPeakHoldFollower& firstHold,
                             const Containers::IVector<IAudioStream>& firstStreams, int32_t firstChannels,
                             double firstFloor, CPeakLevelFollower& secondPeak, CPeakHoldFollower& secondHold,
                             const Containers::IVector<IAudioStream>& secondStreams, int32_t secondChannels,
                             double secondFloor, int32_t sampleCount);

// dB of a linear level, never below minLevel (a level of 0 reads minLevel).
double LevelToDecibels(double level, double minLevel);

// Samples after the last input until both displays have fallen to the floor,
// at most ten seconds.
int32_t PeakMeterTailSize(const CPeakLevelFollower& peak, const CPeakHoldFollower& hold,
                          double minLevel, double maxLevel, double sampleRate);

} // namespace Vexlo::Audio::DSP::Filters
