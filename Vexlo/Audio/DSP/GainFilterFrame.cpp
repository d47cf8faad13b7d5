#include "Vexlo/Audio/DSP/GainFilterFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
    for (int32_t c = 0; c < inputCount; ++c) {
        const IAudioStream& stream = inputs.GetItem(c);
        inputSamples[c] = stream.GetData();
        inputPositions[c] = 0;
        inputStrides[c] = stream.GetStride();
    }
    for (int32_t c = 0; c < outputCount; ++c) {
        IAudioStream& stream = outputs.GetItem(c);
        outputSamples[c] = stream.BeginWrite();
        outputPositions[c] = 0;
        outputStrides[c] = stream.GetStride();
    }
}

float DecibelsToGain(double decibels)
{
    return static_cast<float>(std::pow(10.0, decibels / 20.0));
}

void ApplyGain(CSampleFrameBuffers& buffers, int32_t sampleCount, float& gain, float* steps,
               int32_t stepCount)
{
    const int32_t inputs = buffers.inputCount;
    const int32_t outputs = buffers.outputCount;
    float* frame = buffers.frame.GetData();
    const float* const* inputSamples = buffers.inputSamples.GetData();
    const int32_t* inputStrides = buffers.inputStrides.GetData();
    int32_t* inputPositions = buffers.inputPositions.GetData();
    float* const* outputSamples = buffers.outputSamples.GetData();
    const int32_t* outputStrides = buffers.outputStrides.GetData();
    int32_t* outputPositions = buffers.outputPositions.GetData();

    for (int32_t s = 0; s < sampleCount; ++s) {
        for (int32_t c = 0; c < inputs; ++c) {
            frame[c] = inputSamples[c][inputPositions[c]];
            inputPositions[c] += inputStrides[c];
        }
        for (int32_t c = inputs; c < outputs; ++c)
            frame[c] = 0.0f;
        for (int32_t c = 0; c < outputs; ++c)
            frame[c] = FlushToZero(gain * frame[c]);
        for (int32_t c = 0; c < outputs; ++c) {
            outputSamples[c][outputPositions[c]] = frame[c];
            outputPositions[c] += outputStrides[c];
        }
        if (stepCount > 0) {
            // Each factor moves the one before it, so a higher-order ramp
            // needs no more than the multiplications of its order.
            for (int32_t k = stepCount - 1; k > 0; --k)
                steps[k - 1] *= steps[k];
            gain *= steps[0];
        }
    }
}

} // namespace Vexlo::Audio::DSP::Filters
