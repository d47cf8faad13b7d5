#pragma once
// The sample loop of the gain filter. Every channel is gathered into one frame
// per sample, multiplied and scattered again, so that streams of any stride
// (a silent placeholder has stride 0) are handled by the same loop.

#include <cstdint>

#include "Vexlo/Audio/DSP/AudioStream.h"
#include "Vexlo/Containers/IVector.h"
#include "Vexlo/Core/Array.h"

namespace Vexlo::Audio::DSP::Filters {

struct CSampleFrameBuffers
{
    CSampleFrameBuffers(int32_t inputs = 0, int32_t outputs = 0);
    // The arrays are copied cell by cell; the copy owns its own storage.
    CSampleFrameBuffers(const CSampleFrameBuffers& other);
    CSampleFrameBuffers& operator=(const CSampleFrameBuffers&) = delete;

    // Sizes every array for the counts (new cells 0); done when processing is
    // set up so that blocks never allocate.
    void SetCounts(int32_t inputs, int32_t outputs);

    // Points the read and write positions at the start of the block's
    // streams; the caller has checked that the sets hold enough streams.
    void Bind(Containers::IVector<IAudioStream>& inputs, Containers::IVector<IAudioStream>& outputs);

    Core::Array<float> frame;
    Core::Array<const float*> inputSamples;
    Core::Array<int32_t> inputStrides;
    Core::Array<int32_t> inputPositions;
    Core::Array<float*> outputSamples;
    Core::Array<int32_t> outputStrides;
    Core::Array<int32_t> outputPositions;
    int32_t inputCount = 0;
    int32_t outputCount = 0;
    // Whether an output shares memory with another channel's input, for
    // blocks of sharingCheckedFor samples from the bound streams; -1 until
    // checked, and again whenever a stream moves.
    int32_t sharingCheckedFor = -1;
    bool sharesAcrossChannels = false;
};

// Factors of a gain ramp at most.
constexpr int32_t kMaxGainRampOrder = 3;

// Linear gain of a level in dB, rounded to float.
float DecibelsToGain(double decibels);

// Runs sampleCount samples from the bound positions. gain is the factor of the
// next sample and is advanced by the ramp: steps holds stepCount per-sample
// factors (at most three, each applied to the one before it), none for a
// constant gain.
void ApplyGain(CSampleFrameBuffers& buffers, int32_t sampleCount, float& gain, float* steps,
               int32_t stepCount);

// One stream multiplied in place by a constant gain, each product flushed as
// ApplyGain flushes it, and the stream written (no longer silent) as the
// filter leaves it.
void ApplyConstantGain(IAudioStream& stream, int32_t sampleCount, float gain);

} // namespace Vexlo::Audio::DSP::Filters
