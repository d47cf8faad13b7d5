#pragma once
// A filter without audio outputs that meters the peak level of each input
// channel: per channel the current peak, a held peak that falls slowly after
// the meter hold, the highest level since the last reset and a clip flag.

#include <cstdint>
#include <vector>

#include "Vexlo/Audio/DSP/BaseCoreDSPFilter.h"
#include "Vexlo/Audio/DSP/ParameterValueSets.h"
#include "Vexlo/Audio/DSP/PeakMeterFollower.h"
#include "Vexlo/Audio/DSP/ProcessInfo.h"

namespace Vexlo::Audio::DSP::Filters {

struct CPeakMeterDescription
{
    int32_t channelCount = 2;
    // Levels in dB: the floor of all three level outputs, the top of the peak
    // and peak-hold outputs, the top of the maximum output.
    double minLevel = -60.0;
    double maxLevel = 0.0;
    double maxPeakLevel = 0.0;
    // True: the outputs are shown to skins only, never offered to the host.
    bool privateOutputs = false;
};

class CPeakMeter : public CBaseCoreDSPFilter
{
public:
    explicit CPeakMeter(const CPeakMeterDescription& description);
    // States and output values included.
    CPeakMeter(const CPeakMeter& other) = default;

    IFilter* Clone() const override { return new CPeakMeter(*this); }
    const IConstFilterProductInfo& GetProductInfo() const override;
    const IProcessInfo& GetProcessInfo() const override { return processInfo; }
    // Until both displays have fallen to the floor.
    int32_t GetTailSize() const override;

    // Reads the states DoProcess writes: the owner never runs both at once.
    void UpdateOutputParams() override;
    const ParamValues& GetOutputParamValues() const override;
    const ParamValues& GetPrivateOutputParamValues() const override;

    ~CPeakMeter() override = default;

    // For an owner that meters one signal at two points: true when this
    // meter, given the blocks other measured, would read exactly as other
    // does (same channels, ballistics, settings and states). Taking other's
    // states then stands for measuring those blocks.
    bool MeasuresLike(const CPeakMeter& other) const;
    void TakeStatesOf(const CPeakMeter& other);

    // first.Process(firstContext) and second.Process(secondContext), blocks
    // of the same length without input changes measured side by side.
    static void ProcessTogether(CPeakMeter& first, const CProcessContext& firstContext, CPeakMeter& second,
                                const CProcessContext& secondContext);

protected:
    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override;
    // Levels to rest; clip flags and maxima survive, only their resets clear
    // them.
    void OnReset() override;
    void DoProcess(const CProcessContext& context) override;

private:
    // What DoProcess measures without input changes: the channel count, or
    // -1 when the block measures nothing or brings changes.
    int32_t PlainChannels(const CProcessContext& context) const;

    // What a channel's readings were last worked out from.
    struct CReadLevels
    {
        double level = 0.0;
        double hold = 0.0;
        double maxValue = 0.0;
        bool clipped = false;
        bool read = false;
    };
    static bool SameLevels(const CReadLevels& read, const CPeakMaxState& peak, const CPeakState& hold);

    CProcessInfo processInfo;
    CPeakLevelFollower peakFollower;
    CPeakHoldFollower holdFollower;
    // The reset inputs act on every crossing of 0.5, in either direction.
    bool clipResetState = false;
    bool maxResetState = false;
    double minLevel;
    double maxLevel;
    double maxPeakLevel;
    CParamsValues values;
    std::vector<CReadLevels> readLevels;
};

} // namespace Vexlo::Audio::DSP::Filters
