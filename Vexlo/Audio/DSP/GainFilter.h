#pragma once
// A filter that multiplies every channel by one gain in dB. A gain that moves
// within a block moves sample by sample, as a straight line in dB, so
// automation never clicks. The gain is also published as a flat frequency
// response for displays.

#include <cstdint>

#include "Vexlo/Audio/DSP/BaseCoreDSPFilter.h"
#include "Vexlo/Audio/DSP/GainFilterFrame.h"
#include "Vexlo/Audio/DSP/ProcessInfo.h"
#include "Vexlo/Containers/PointersValueVector.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Math/Constants.h"

namespace Vexlo::Audio::DSP::Filters {

struct CGainDescription
{
    // Inputs and outputs alike.
    int32_t channelCount = 2;
    double minGain = -60.0;
    double maxGain = 60.0;
    // printf format of the "Gain" value text.
    Core::CCharString valueFormat = "%+.2f";
};

class CGain : public CBaseCoreDSPFilter
{
public:
    explicit CGain(const CGainDescription& description);
    CGain(const CGain& other);

    IFilter* Clone() const override { return new CGain(*this); }
    const IConstFilterProductInfo& GetProductInfo() const override;
    const IProcessInfo& GetProcessInfo() const override { return processInfo; }

    // Runs where the owner copies outputs out; reads the gain without a lock
    // of its own.
    void UpdateOutputObjects() override;
    const CurveValues& GetOutputCurveValues() const override { return curveValues; }
    DirtyFlags& GetOutputCurvesDirty() override { return curvesDirty; }

    ~CGain() override = default;

    // The factor applied to the next sample.
    float GetLinearGain() const { return gain; }

protected:
    void OnInitialize(const CProcessSetup& setup, double sampleRate) override;
    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override;
    void DoProcess(const CProcessContext& context) override;

private:
    using CurveFlags = CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty, DirtyFlags>;

    void PointCurveValues();

    CSampleFrameBuffers frameBuffers;
    // Unity until the first parameter value arrives.
    float gain = 1.0f;
    float gainSteps[3] = {1.0f, 1.0f, 1.0f};
    Math::CConstantFunction gainResponse{1.0};
    Math::CConstantFunction phaseResponse{0.0};
    Containers::TPointersValueVector<Math::IFunction> curveValues{2};
    CurveFlags curvesDirty{2};
    CProcessInfo processInfo;
};

} // namespace Vexlo::Audio::DSP::Filters
