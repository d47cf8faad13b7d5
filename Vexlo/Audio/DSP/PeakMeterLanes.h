#pragma once
// Level meter channels under the usual ballistics (no attack time, no peak
// hold) measured side by side in vector lanes, of one meter or of two. Each
// channel's followers depend on that channel alone, so a whole batch of them
// steps together and ends, channel by channel, with the values measuring it
// alone gives, to the bit.

#include <cstddef>
#include <cstdint>

#include "Vexlo/Audio/DSP/PeakMeterFollower.h"

namespace Vexlo::Audio::DSP::Filters::PeakLanes {

// The most channels measured at once: the grid's input and output meters.
constexpr int32_t kMaxLanes = 24;

struct CChannel
{
    CPeakLevelFollower* peak;
    CPeakHoldFollower* hold;
    int32_t channel;
    const float* samples;
    ptrdiff_t stride;
};

// What a meter's ballistics allow for a block of sampleCount samples,
// worked out once for all its channels: no lanes with an attack time or a
// peak hold.
struct CBlockFit
{
    bool plain = false;
    // How far a level may fall within the block, halved for rounding.
    double peakDecay = 0.0;
    double holdDecay = 0.0;
};
CBlockFit FitOf(const CPeakLevelFollower& peak, const CPeakHoldFollower& hold, int32_t sampleCount);

// Whether a channel in these states can take a lane: not while a level
// could decay into the range the step flushes to zero within the block.
bool Fits(const CBlockFit& fit, const CPeakMaxState& peak, const CPeakState& hold);

// Measures count channels (at most kMaxLanes) that fit. False, with every
// state as it was, when a sample of the block is infinite or not a number:
// such a block takes the general steps.
bool Measure(const CChannel* channels, int32_t count, int32_t sampleCount);

} // namespace Vexlo::Audio::DSP::Filters::PeakLanes
