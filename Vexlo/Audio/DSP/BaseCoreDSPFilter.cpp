/*
 * Gives DSP filters their common life cycle: set-up, input changes, processing, sleeping through
 * silence, and empty answers for outputs they do not publish. Initialize comes first, as it fixes
 * the I/O configuration and channel counts. A block then goes through Process, or through
 * ProcessSilentInput when it has no input signal. Both lead to PreProcess and DoProcess and share
 * silentSampleCount, which Process resets and silent blocks raise until the filter may sleep.
 * Derived filters do their work in the hooks these methods call.
 */
#include "Vexlo/Audio/DSP/BaseCoreDSPFilter.h"

#include <algorithm>
#include <limits>

#include "Vexlo/Audio/DSP/FilterProperties.h"
#include "Vexlo/Audio/DSP/FilterPropertiesVariationsInterface.h"
#include "Vexlo/Audio/DSP/LegacyPreset.h"
#include "Vexlo/Audio/DSP/ParameterValueSets.h"
#include "Vexlo/Audio/DSP/ProcessInfo.h"
#include "Vexlo/Audio/DSP/StreamOperations.h"
#include "Vexlo/Containers/PointersValueVector.h"
#include "Vexlo/Containers/ValueVector.h"
#include "Vexlo/DataModel/Objects/IDynamicPropertyValue.h"
#include "Vexlo/Math/IBinaryFunction.h"
#include "Vexlo/Math/IFunction.h"

namespace Vexlo::Audio::DSP {

namespace {

// The vectors answered by filters that publish nothing of a kind. Built on
// first use (the language guards concurrent first use) and kept until the
// process exits.
using EmptyDirtyFlags = CoreUtilities::TCollection<Core::CDirty, Core::IDirty, IFilter::DirtyFlags>;

// The vectors have no elements, so filters can share them although they are returned by non-const
// reference.
EmptyDirtyFlags& EmptyDirty(int kind)
{
    static EmptyDirtyFlags strings(0, nullptr);
    static EmptyDirtyFlags curves(0, nullptr);
    static EmptyDirtyFlags surfaces(0, nullptr);
    static EmptyDirtyFlags customProperties(0, nullptr);
    switch (kind) {
    case kInputStrings:
        return strings;
    case kInputCurves:
        return curves;
    case kInputSurfaces:
        return surfaces;
    default:
        return customProperties;
    }
}

int64_t AddSaturated(int64_t counter, int32_t samples)
{
    if (samples <= 0)
        return counter;
    // Compares against the limit less the samples, so the sum cannot overflow. Near the limit the
    // counter stops rising, still far above any int32_t tail.
    if (counter >= std::numeric_limits<int64_t>::max() - samples)
        return counter;
    return counter + samples;
}

} // namespace

void CBaseCoreDSPFilter::Initialize(const CProcessSetup& setup, double rate)
{
    // Must be stored before GetCurrentIOConfiguration is called, which reads it.
    ioConfigurationIndex = setup.ioConfigurationIndex;
    inputCount = setup.inputCount;
    outputCount = setup.outputCount;

    const IIOConfiguration& configuration = GetCurrentIOConfiguration();
    const int32_t inputs = configuration.GetInputs().GetCount();
    const int32_t outputs = configuration.GetOutputs().GetCount();
    // A negative count stands for all channels of the configuration, and a larger one is cut to
    // it: with 2 inputs, -1 and 8 both give 2, while 1 stays 1.
    if (inputCount < 0)
        inputCount = inputs;
    if (outputCount < 0)
        outputCount = outputs;
    inputCount = std::min(inputCount, inputs);
    outputCount = std::min(outputCount, outputs);

    sampleRate = rate;
    // Runs once the rate and channel counts are final, and before the defaults arrive, so
    // OnInputParamsChanged meets a filter that is already set up.
    OnInitialize(setup, rate);

    if (setup.resetToDefaults) {
        CFilterProperties defaults;
        defaults.LoadDefaults(*this);
        SetInputs(defaults);
    }

    silentSampleCount = 0;
    // Comes last, so the reset sees the default parameters if they were asked for.
    OnReset();
}

void CBaseCoreDSPFilter::SetInputs(const IConstFilterProperties& properties)
{
    // Only parameter values are passed on here; changed strings, curves, surfaces or custom
    // properties do not reach a hook from this method.
    if (HasChanges(properties, kInputParams))
        OnInputParamsChanged(properties.GetParamsValues());
}

const IIOConfiguration& CBaseCoreDSPFilter::GetCurrentIOConfiguration() const
{
    const IProcessInfo& processInfo = GetProcessInfo();
    const auto& configurations = processInfo.GetConfigurations();
    // Any negative index, not only -1, selects the default: reading the
    // list below 0 would run off its start.
    if (ioConfigurationIndex >= 0 && ioConfigurationIndex < configurations.GetCount())
        return configurations.GetItem(ioConfigurationIndex);
    // The process info itself serves as the default configuration, also for an index at or past
    // the end of the list.
    return processInfo;
}

void CBaseCoreDSPFilter::Process(const CProcessContext& context)
{
    // A block with input ends the silent run, so the tail is counted from zero again.
    silentSampleCount = 0;
    // PreProcess is called only with both channel sets present, but DoProcess is called regardless
    // and has to cope with a null one.
    if (context.inputs && context.outputs)
        PreProcess(context.inputs, context.outputs, context.sampleCount, context.variations);
    DoProcess(context);
}

// Returns true when the filter processed the block, and false when the block was skipped or there
// are no outputs.
bool CBaseCoreDSPFilter::ProcessSilentInput(const CProcessContext& context)
{
    if (!context.outputs)
        return false;

    const int32_t tail = GetTailSize();
    // Compares the silence before this block with the tail. With a tail of 1000 and blocks of 512
    // the counter reads 0, 512, 1024, so two blocks are processed and the third is skipped. A tail
    // of 0 allows skipping at once, a negative one never.
    const bool skip = tail >= 0 && silentSampleCount >= tail && !GeneratesWithoutInput();
    if (skip) {
        // Input changes still reach the sleeping filter, in block order.
        if (context.variations)
            SetInputs(context.variations->GetStartValues());
        OnSkipSamples(context.sampleCount);
        // DoProcess does not run on this path, so nothing else would overwrite old samples in the
        // output buffers.
        SilenceStreams(*context.outputs);
        silentSampleCount = AddSaturated(silentSampleCount, context.sampleCount);
        if (context.variations)
            SetInputs(context.variations->GetEndValues());
        return false;
    }

    silentSampleCount = AddSaturated(silentSampleCount, context.sampleCount);
    // Lives on the stack, so a filter must not keep the input pointer after the call. It has the
    // configuration's full input count, which can exceed inputCount.
    CEmptyStreams silence(GetCurrentIOConfiguration().GetInputs().GetCount(), context.sampleCount);
    PreProcess(&silence, context.outputs, context.sampleCount, context.variations);
    CProcessContext silentContext = context;
    silentContext.inputs = &silence;
    DoProcess(silentContext);
    return true;
}

void CBaseCoreDSPFilter::UpdateOutputParams()
{
    // The order matters: the second hook may rely on the values the first one has just updated.
    OnUpdateOutputParams();
    OnOutputParamsUpdated();
}

const IFilter::ParamValues& CBaseCoreDSPFilter::GetOutputParamValues() const
{
    // Static because a reference is returned; being empty and const, one object serves every
    // filter that does not override this.
    static const CParamsValues empty;
    return empty;
}

const IFilter::ParamValues& CBaseCoreDSPFilter::GetPrivateOutputParamValues() const
{
    static const CParamsValues empty;
    return empty;
}

const IFilter::StringValues& CBaseCoreDSPFilter::GetOutputStringValues() const
{
    static const Containers::ValueVector<const char*, Core::CCharString> empty;
    return empty;
}

const IFilter::CurveValues& CBaseCoreDSPFilter::GetOutputCurveValues() const
{
    static const Containers::TPointersValueVector<Math::IFunction> empty;
    return empty;
}

const IFilter::SurfaceValues& CBaseCoreDSPFilter::GetOutputSurfaceValues() const
{
    static const Containers::TPointersValueVector<Math::IBinaryFunction> empty;
    return empty;
}

const IFilter::CustomPropertyValues& CBaseCoreDSPFilter::GetOutputCustomPropertyValues() const
{
    static const Containers::TPointersValueVector<DataModel::Objects::IDynamicPropertyValue> empty;
    return empty;
}

IFilter::DirtyFlags& CBaseCoreDSPFilter::GetOutputStringsDirty() { return EmptyDirty(kInputStrings); }
IFilter::DirtyFlags& CBaseCoreDSPFilter::GetOutputCurvesDirty() { return EmptyDirty(kInputCurves); }
IFilter::DirtyFlags& CBaseCoreDSPFilter::GetOutputSurfacesDirty()
{
    return EmptyDirty(kInputSurfaces);
}
IFilter::DirtyFlags& CBaseCoreDSPFilter::GetOutputCustomPropertiesDirty()
{
    return EmptyDirty(kInputCustomProperties);
}

const ILegacyPresets& CBaseCoreDSPFilter::GetLegacyPresets() const
{
    static const CLegacyPresets empty(0, nullptr);
    return empty;
}

// Hooks that do nothing by default, so a derived filter overrides only those it needs.
void CBaseCoreDSPFilter::OnInputParamsChanged(const Containers::IConstValueVector<double>&) {}
void CBaseCoreDSPFilter::OnSkipSamples(int32_t) {}
void CBaseCoreDSPFilter::OnInitialize(const CProcessSetup&, double) {}
void CBaseCoreDSPFilter::DoProcess(const CProcessContext&) {}
void CBaseCoreDSPFilter::PreProcess(Containers::IVector<IAudioStream>*,
                                    Containers::IVector<IAudioStream>*, int32_t,
                                    const IConstFilterPropertiesVariations*)
{
}

void CBaseCoreDSPFilter::SetInputParamInfos(const ParamInfos& infos)
{
    auto& vector = inputParamInfos.GetVector();
    const int count = infos.GetCount();
    // Taking the new count first means a shorter list leaves no old entries behind.
    vector.SetSize(count, true);
    for (int i = 0; i < count; ++i)
        Detail::AssignInfo(vector[i], infos.GetItem(i));
}

void CBaseCoreDSPFilter::SetOutputCurveInfos(const CurveInfos& infos)
{
    auto& vector = outputCurveInfos.GetVector();
    const int count = infos.GetCount();
    vector.SetSize(count, true);
    for (int i = 0; i < count; ++i)
        Detail::AssignInfo(vector[i], infos.GetItem(i));
}

} // namespace Vexlo::Audio::DSP
