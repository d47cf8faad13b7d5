/*
 * Multiplies the input channels by one gain, which arrives in dB and is kept as a linear factor. A
 * block with variations sets the start values, turns the entries into per-sample factors, runs the
 * sample loop and then sets the end values; a block without them runs at the factor already held.
 * The display curve is refreshed separately from that same factor.
 */
#include "Vexlo/Audio/DSP/GainFilter.h"

#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/Audio/DSP/FilterPropertiesVariationsInterface.h"
#include "Vexlo/Audio/DSP/FilterSettings.h"
#include "Vexlo/Audio/DSP/GainFilterInfo.h"
#include "Vexlo/CoreUtilities/Collection.h"

namespace Vexlo::Audio::DSP::Filters {

CGain::CGain(const CGainDescription& description)
    : frameBuffers(description.channelCount, description.channelCount),
      processInfo(description.channelCount, description.channelCount)
{
    PointCurveValues();
    const DataModel::Objects::CParamInfo info = MakeGainParamInfo(
        description.minGain, description.maxGain, description.valueFormat.GetString());
    const CoreUtilities::TCollection<DataModel::Objects::CParamInfo,
                                     DataModel::Objects::IConstParamInfo>
        infos(1, &info);
    SetInputParamInfos(infos);
    SetOutputCurveInfos(GetGainResponseCurveInfos());
}

CGain::CGain(const CGain& other)
    : CBaseCoreDSPFilter(other),
      frameBuffers(other.frameBuffers),
      // A clone sounds like its source from its first block on, instead of
      // jumping to unity until a parameter value arrives.
      gain(other.gain),
      gainResponse(other.gainResponse),
      processInfo(other.processInfo)
{
    // The pointers must lead to this object's own curve functions; taken from the source, they
    // would make the clone show the source's gain.
    PointCurveValues();
}

void CGain::PointCurveValues()
{
    auto& pointers = curveValues.GetPointers();
    pointers[0] = &gainResponse;
    pointers[1] = &phaseResponse;
}

const IConstFilterProductInfo& CGain::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterMakerName, kGainFilterProductName, "2.0",
                                         kFilterCopyright, "", kFilterCategoryFramework, "");
    return info;
}

void CGain::OnInitialize(const CProcessSetup&, double)
{
    frameBuffers.SetCounts(inputCount, outputCount);
}

void CGain::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    // Without a sample rate, or with anything but exactly one value, the previous gain stays in
    // force.
    if (!HasSampleRate() || values.GetCount() != 1)
        return;
    gain = DecibelsToGain(values.GetValue(0));
}

void CGain::DoProcess(const CProcessContext& context)
{
    // Bind relies on this check of the stream counts; a block that fails it leaves outputs and
    // gain untouched.
    if (!context.inputs || !context.outputs || context.inputs->GetCount() < frameBuffers.inputCount ||
        context.outputs->GetCount() < frameBuffers.outputCount)
        return;

    int32_t stepCount = 0;
    if (context.variations) {
        SetInputs(context.variations->GetStartValues());
        const auto& entries = context.variations->GetVariations(kInputParams);
        const int32_t used = entries.GetCount() < kMaxGainRampOrder ? entries.GetCount() : kMaxGainRampOrder;
        for (int32_t i = 0; i < used; ++i) {
            // A constant dB amount per sample is a constant factor: 0 to -20 dB over 100 samples
            // gives -0.2 dB, a factor of about 0.9772, whose hundredth power is 0.1.
            const auto& entry = entries.GetItem(i);
            // An entry of another shape carries no gain move.
            gainSteps[i] = entry.GetCount() == 1 ? DecibelsToGain(entry.GetValue(0)) : 1.0f;
        }
        stepCount = used;
    }

    frameBuffers.Bind(*context.inputs, *context.outputs);
    // Both gain and gainSteps are advanced in place, so the steps are worked out afresh for each
    // block with variations.
    ApplyGain(frameBuffers, context.sampleCount, gain, gainSteps, stepCount);

    // The end value replaces the ramp's rounding.
    if (context.variations)
        SetInputs(context.variations->GetEndValues());
}

void CGain::UpdateOutputObjects()
{
    const double current = gain;
    // Float widens to double exactly, so an unchanged gain compares equal and its curve is not
    // flagged again.
    if (gainResponse.GetConstantValue() != current) {
        gainResponse.SetValue(current);
        curvesDirty.GetItem(0).SetDirty();
    }
    phaseResponse.SetValue(0.0);
}

} // namespace Vexlo::Audio::DSP::Filters
