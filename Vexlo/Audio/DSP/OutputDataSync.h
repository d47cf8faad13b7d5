#pragma once
// The clock that paces the refresh of a filter's output values: the format
// wrapper adds every block's samples and refreshes when it says so.

#include <cstdint>

namespace Vexlo::Audio::DSP {

class IOutputDataSync
{
public:
    virtual bool IsRefreshDue() const = 0;
    virtual void AcknowledgeRefresh() = 0;
    // Refreshes per second.
    virtual void SetRefreshRate(double rate) = 0;
    virtual double GetRefreshRate() const = 0;
    virtual ~IOutputDataSync() = default;
};

class COutputDataSync : public IOutputDataSync
{
public:
    // Always due while the rate or the sample rate is 0.
    bool IsRefreshDue() const override { return sampleCounter_ >= samplesPerRefresh_; }
    void AcknowledgeRefresh() override { sampleCounter_ = 0; }
    void SetRefreshRate(double rate) override;
    double GetRefreshRate() const override { return refreshRate_; }

    // Makes the first refresh after a new set-up due at once.
    void SetSampleRate(double sampleRate);
    void AddSamples(int32_t count);

    int32_t GetSamplesPerRefresh() const { return samplesPerRefresh_; }

private:
    static int32_t SamplesPerRefresh(double sampleRate, double rate);

    int32_t sampleCounter_ = 0;
    int32_t samplesPerRefresh_ = 0;
    double refreshRate_ = 0.0;
    double sampleRate_ = 0.0;
};

} // namespace Vexlo::Audio::DSP
