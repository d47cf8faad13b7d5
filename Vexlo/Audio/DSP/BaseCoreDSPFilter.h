#pragma once
// Everything a filter does that is not specific to one filter. A concrete
// filter describes its inputs and outputs in its constructor, sets its tail
// and latency, and overrides the hooks it needs.
//
// Silent input costs nothing once the tail has passed: ProcessSilentInput
// then only clears the outputs and tells the filter, through OnSkipSamples,
// how much time went by.

#include <cstdint>

#include "Vexlo/Audio/DSP/IFilter.h"
#include "Vexlo/CoreUtilities/Collection.h"
#include "Vexlo/DataModel/Objects/CurveInfo.h"
#include "Vexlo/DataModel/Objects/CustomPropertyInfo.h"
#include "Vexlo/DataModel/Objects/ParamInfo.h"
#include "Vexlo/DataModel/Objects/StringInfo.h"
#include "Vexlo/DataModel/Objects/SurfaceInfo.h"

namespace Vexlo::Audio::DSP {

class IConstFilterPropertiesVariations;

namespace Detail {

// The descriptions cannot be assigned with '=' (their listeners must not be
// copied); each kind has its own copy operation.
inline void AssignInfo(DataModel::Objects::CParamInfo& to,
                       const DataModel::Objects::IConstParamInfo& from)
{
    to.SetFrom(from);
}
inline void AssignInfo(DataModel::Objects::CStringInfo& to,
                       const DataModel::Objects::IConstStringInfo& from)
{
    to.CopyFrom(from);
}
inline void AssignInfo(DataModel::Objects::CCurveInfo& to,
                       const DataModel::Objects::IConstCurveInfo& from)
{
    to.Assign(from);
}
inline void AssignInfo(DataModel::Objects::CSurfaceInfo& to,
                       const DataModel::Objects::IConstSurfaceInfo& from)
{
    to.CopyFrom(from);
}
inline void AssignInfo(DataModel::Objects::CCustomPropertyInfo& to,
                       const DataModel::Objects::IConstCustomPropertyInfo& from)
{
    to.SetFrom(from);
}

template <class T>
struct TInfoCopier
{
    static void Copy(T* to, const T* from, int count)
    {
        for (int i = 0; i < count; ++i)
            AssignInfo(to[i], from[i]);
    }
};

template <class T, class I>
using TInfoCollection = CoreUtilities::TDynamicCollection<
    T, I, Containers::IConstVector<I>,
    Core::TDynamicVector<T, Core::CStepGrowthStrategy, TInfoCopier>>;

} // namespace Detail

class CBaseCoreDSPFilter : public virtual IFilter
{
public:
    using ParamInfoCollection =
        Detail::TInfoCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>;
    using StringInfoCollection = Detail::TInfoCollection<DataModel::Objects::CStringInfo,
                                                         DataModel::Objects::IConstStringInfo>;
    using CurveInfoCollection =
        Detail::TInfoCollection<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo>;
    using SurfaceInfoCollection = Detail::TInfoCollection<DataModel::Objects::CSurfaceInfo,
                                                          DataModel::Objects::IConstSurfaceInfo>;
    using CustomPropertyInfoCollection =
        Detail::TInfoCollection<DataModel::Objects::CCustomPropertyInfo,
                                DataModel::Objects::IConstCustomPropertyInfo>;

    CBaseCoreDSPFilter() = default;
    // Members and descriptions, element by element, so that a derived
    // filter's Clone is a copy construction.
    CBaseCoreDSPFilter(const CBaseCoreDSPFilter& other) = default;
    CBaseCoreDSPFilter& operator=(const CBaseCoreDSPFilter&) = delete;

    void Initialize(const CProcessSetup& setup, double sampleRate) override;
    void Uninitialize() override {}

    const ParamInfos& GetInputParamInfos() const override { return inputParamInfos; }
    const StringInfos& GetInputStringInfos() const override { return inputStringInfos; }
    const CurveInfos& GetInputCurveInfos() const override { return inputCurveInfos; }
    const SurfaceInfos& GetInputSurfaceInfos() const override { return inputSurfaceInfos; }
    const CustomPropertyInfos& GetInputCustomPropertyInfos() const override
    {
        return inputCustomPropertyInfos;
    }
    // Looks at the parameters only; a filter with inputs of other kinds
    // overrides it.
    void SetInputs(const IConstFilterProperties& properties) override;

    const IIOConfiguration& GetCurrentIOConfiguration() const override;
    int32_t GetTailSize() const override { return tailSize; }
    int32_t GetLatency() const override { return latency; }

    void Process(const CProcessContext& context) override;
    bool ProcessSilentInput(const CProcessContext& context) override;
    void Reset() override { OnReset(); }
    bool HandlesBypass() const override { return false; }
    void SetBypassed(bool state) override { bypassed = state; }
    Serialization::ISerializable* GetInternalState() override { return nullptr; }
    IOutputDataSync* GetOutputDataSync() override { return nullptr; }
    void UpdateOutputParams() override;
    void UpdateOutputObjects() override {}

    // A filter that publishes outputs of a kind overrides the value (and,
    // for the object kinds, the dirty) operation of that kind together; the
    // base answers shared vectors that stay empty.
    const ParamInfos& GetOutputParamInfos() const override { return outputParamInfos; }
    const ParamValues& GetOutputParamValues() const override;
    const ParamInfos& GetPrivateOutputParamInfos() const override
    {
        return privateOutputParamInfos;
    }
    const ParamValues& GetPrivateOutputParamValues() const override;
    const StringInfos& GetOutputStringInfos() const override { return outputStringInfos; }
    const StringValues& GetOutputStringValues() const override;
    DirtyFlags& GetOutputStringsDirty() override;
    const CurveInfos& GetOutputCurveInfos() const override { return outputCurveInfos; }
    const CurveValues& GetOutputCurveValues() const override;
    DirtyFlags& GetOutputCurvesDirty() override;
    const SurfaceInfos& GetOutputSurfaceInfos() const override { return outputSurfaceInfos; }
    const SurfaceValues& GetOutputSurfaceValues() const override;
    DirtyFlags& GetOutputSurfacesDirty() override;
    const CustomPropertyInfos& GetOutputCustomPropertyInfos() const override
    {
        return outputCustomPropertyInfos;
    }
    const CustomPropertyValues& GetOutputCustomPropertyValues() const override;
    DirtyFlags& GetOutputCustomPropertiesDirty() override;

    // One shared empty list: no filter of this system has legacy presets.
    const ILegacyPresets& GetLegacyPresets() const override;
    void* GetReservedObject() override { return nullptr; }
    int32_t GetReservedIndex() const override { return -1; }

    ~CBaseCoreDSPFilter() override = default;

    int64_t GetSilentSampleCount() const { return silentSampleCount; }
    int32_t GetIOConfigurationIndex() const { return ioConfigurationIndex; }
    int32_t GetInputCount() const { return inputCount; }
    int32_t GetOutputCount() const { return outputCount; }
    double GetSampleRate() const { return sampleRate; }
    // Whether Initialize gave a usable rate; NaN counts as none.
    bool HasSampleRate() const { return sampleRate == sampleRate && sampleRate != 0.0; }
    bool IsBypassed() const { return bypassed; }

protected:
    // Hooks; the base does nothing (or answers as noted).
    virtual void* GetReservedHookObject() { return nullptr; }
    virtual void OnInputParamsChanged(const Containers::IConstValueVector<double>& values);
    // A silent block was skipped: only time went by.
    virtual void OnSkipSamples(int32_t sampleCount);
    virtual void OnUpdateOutputParams() {}
    virtual void OnOutputParamsUpdated() {}
    // The counts and the sample rate are already stored.
    virtual void OnInitialize(const CProcessSetup& setup, double sampleRate);
    virtual void OnReset() {}
    // Copes with missing stream sets.
    virtual void DoProcess(const CProcessContext& context);
    // True for a filter that sounds without input (it is never skipped).
    virtual bool GeneratesWithoutInput() const { return false; }
    virtual void PreProcess(Containers::IVector<IAudioStream>* inputs,
                            Containers::IVector<IAudioStream>* outputs, int32_t sampleCount,
                            const IConstFilterPropertiesVariations* variations);

    // Exactly as many descriptions as the source, each a copy.
    void SetInputParamInfos(const ParamInfos& infos);
    void SetOutputCurveInfos(const CurveInfos& infos);

    double sampleRate = 0.0;
    // Samples of output that may follow the last non-silent input; -1 is
    // unbounded.
    int32_t tailSize = 0;
    int32_t latency = 0;
    bool bypassed = false;
    int32_t inputCount = 0;
    int32_t outputCount = 0;

    // Filled by the constructor, never changed afterwards.
    ParamInfoCollection inputParamInfos;
    StringInfoCollection inputStringInfos;
    CurveInfoCollection inputCurveInfos;
    SurfaceInfoCollection inputSurfaceInfos;
    CustomPropertyInfoCollection inputCustomPropertyInfos;
    ParamInfoCollection outputParamInfos;
    ParamInfoCollection privateOutputParamInfos;
    StringInfoCollection outputStringInfos;
    CurveInfoCollection outputCurveInfos;
    SurfaceInfoCollection outputSurfaceInfos;
    CustomPropertyInfoCollection outputCustomPropertyInfos;

    // Samples since the last block that had input.
    int64_t silentSampleCount = 0;
    int32_t ioConfigurationIndex = -1;
};

} // namespace Vexlo::Audio::DSP
