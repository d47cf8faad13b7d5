#include "Vexlo/Audio/DSP/OutputDataSync.h"

#include <cmath>
#include <limits>

namespace Vexlo::Audio::DSP {

int32_t COutputDataSync::SamplesPerRefresh(double sampleRate, double rate)
{
    if (rate == 0.0)
        return 0;
    // A tiny or negative rate must not overflow the conversion: clamp to
    // what the counter can ever reach.
    const double samples = std::trunc(sampleRate / rate);
    if (!(samples > 0.0))
        return 0;
    if (samples >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(samples);
}

void COutputDataSync::SetRefreshRate(double rate)
{
    refreshRate_ = rate;
    samplesPerRefresh_ = SamplesPerRefresh(sampleRate_, rate);
}

void COutputDataSync::SetSampleRate(double sampleRate)
{
    sampleRate_ = sampleRate;
    samplesPerRefresh_ = SamplesPerRefresh(sampleRate, refreshRate_);
    sampleCounter_ = samplesPerRefresh_;
}

void COutputDataSync::AddSamples(int32_t count)
{
    // Saturates: a plug-in left running without refreshes must not wrap
    // round to "not due".
    if (count > 0 && sampleCounter_ > std::numeric_limits<int32_t>::max() - count)
        sampleCounter_ = std::numeric_limits<int32_t>::max();
    else
        sampleCounter_ += count;
}

} // namespace Vexlo::Audio::DSP
