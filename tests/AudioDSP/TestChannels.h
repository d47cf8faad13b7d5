/*
 * Gives tests sample buffers that can be filled and read by channel while the code under test sees
 * them as a stream set.
 */
#pragma once
// Channels of one block over buffers the test owns, seen as a stream set.

#include <memory>
#include <vector>

#include "Vexlo/Audio/DSP/AudioStream.h"

namespace AudioDSPTesting {

class Channels
{
public:
    Channels(int count, int samples, float fill = 0.0f)
        : buffers_(count, std::vector<float>(samples, fill)),
          views_(new Vexlo::Audio::DSP::CAudioStream[count]), streams_(views_.get(), count)
    {
        for (int c = 0; c < count; ++c) {
            views_[c].SetData(buffers_[c].data());
            views_[c].SetLength(samples);
        }
    }
    Vexlo::Audio::DSP::CAudioStreams& Streams() { return streams_; }
    Vexlo::Audio::DSP::CAudioStream& View(int c) { return views_[c]; }
    // The views keep the raw data pointer taken in the constructor, so write samples through this
    // but do not resize the vector.
    std::vector<float>& operator[](int c) { return buffers_[c]; }

private:
    // Order matters: streams_ is built from views_.get(), so views_ has to be declared before it.
    std::vector<std::vector<float>> buffers_;
    std::unique_ptr<Vexlo::Audio::DSP::CAudioStream[]> views_;
    Vexlo::Audio::DSP::CAudioStreams streams_;
};

} // namespace AudioDSPTesting
