#pragma once
// The one interface through which the system sees a DSP object: it describes
// itself, is prepared for a sample rate and block size, processes blocks of
// audio and MIDI, takes changed input values and publishes output values.
//
// Output vectors handed out belong to the filter and stay valid as long as it
// lives.

#include <cstdint>

#include "Vexlo/Audio/DSP/ProcessContext.h"
#include "Vexlo/Audio/DSP/ProcessSetup.h"
#include "Vexlo/Containers/IValueVector.h"
#include "Vexlo/Containers/IVector.h"
#include "Vexlo/Core/Dirty.h"

namespace Vexlo::Math {
class IFunction;
class IBinaryFunction;
} // namespace Vexlo::Math

namespace Vexlo::DataModel::Objects {
class IConstParamInfo;
class IConstStringInfo;
class IConstCurveInfo;
class IConstSurfaceInfo;
class IConstCustomPropertyInfo;
class IDynamicPropertyValue;
} // namespace Vexlo::DataModel::Objects

namespace Vexlo::Serialization {
class ISerializable;
} // namespace Vexlo::Serialization

namespace Vexlo::Audio::DSP {

class IConstFilterProductInfo;
class IConstFilterProperties;
class IIOConfiguration;
class ILegacyPresets;
class IOutputDataSync;
class IProcessInfo;

// The host's transport, filled by the format wrapper at most once per block.
// Every answer is 0 (false) when the host gave no time information or marked
// the value as not valid.
class ITransportInfo
{
public:
    virtual double GetTempo() const = 0;
    virtual int32_t GetTimeSigNumerator() const = 0;
    virtual int32_t GetTimeSigDenominator() const = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool IsCycleActive() const = 0;
    virtual bool IsRecording() const = 0;
    // Rounded to the nearest integer, halves away from zero.
    virtual int64_t GetSamplePosition() const = 0;
    virtual double GetTimeInSeconds() const = 0;
    // Quarter notes.
    virtual double GetPpqPosition() const = 0;
    virtual double GetBarStartPosition() const = 0;
    virtual double GetCycleStart() const = 0;
    virtual double GetCycleEnd() const = 0;
    // 0: none; other codes are the format wrapper's.
    virtual int32_t GetSmpteFrameRate() const = 0;
    virtual double GetSmpteOffset() const = 0;
    virtual ~ITransportInfo() = default;
};

class IFilter
{
public:
    using ParamInfos = Containers::IConstVector<DataModel::Objects::IConstParamInfo>;
    using StringInfos = Containers::IConstVector<DataModel::Objects::IConstStringInfo>;
    using CurveInfos = Containers::IConstVector<DataModel::Objects::IConstCurveInfo>;
    using SurfaceInfos = Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>;
    using CustomPropertyInfos =
        Containers::IConstVector<DataModel::Objects::IConstCustomPropertyInfo>;
    using ParamValues = Containers::IConstValueVector<double>;
    using StringValues = Containers::IConstValueVector<const char*>;
    using CurveValues = Containers::IConstValueVector<const Math::IFunction&>;
    using SurfaceValues = Containers::IConstValueVector<const Math::IBinaryFunction&>;
    using CustomPropertyValues =
        Containers::IConstValueVector<const DataModel::Objects::IDynamicPropertyValue&>;
    // The reader of the outputs clears the flags it has seen.
    using DirtyFlags = Containers::IVector<Core::IDirty>;

    // A copy owned by the caller.
    virtual IFilter* Clone() const = 0;
    virtual const IConstFilterProductInfo& GetProductInfo() const = 0;
    virtual void Initialize(const CProcessSetup& setup, double sampleRate) = 0;
    virtual void Uninitialize() = 0;

    virtual const ParamInfos& GetInputParamInfos() const = 0;
    virtual const StringInfos& GetInputStringInfos() const = 0;
    virtual const CurveInfos& GetInputCurveInfos() const = 0;
    virtual const SurfaceInfos& GetInputSurfaceInfos() const = 0;
    virtual const CustomPropertyInfos& GetInputCustomPropertyInfos() const = 0;
    virtual void SetInputs(const IConstFilterProperties& properties) = 0;

    virtual const IProcessInfo& GetProcessInfo() const = 0;
    virtual const IIOConfiguration& GetCurrentIOConfiguration() const = 0;
    // -1: unbounded.
    virtual int32_t GetTailSize() const = 0;
    virtual int32_t GetLatency() const = 0;

    virtual void Process(const CProcessContext& context) = 0;
    // For a block whose inputs are all silent; true when the outputs may hold
    // sound.
    virtual bool ProcessSilentInput(const CProcessContext& context) = 0;
    virtual void Reset() = 0;
    // False: the bypass manager implements bypass for this filter.
    virtual bool HandlesBypass() const = 0;
    virtual void SetBypassed(bool bypassed) = 0;
    // Null when the filter keeps no state of its own to save.
    virtual Serialization::ISerializable* GetInternalState() = 0;
    // Null when the framework is to pace output refreshes itself.
    virtual IOutputDataSync* GetOutputDataSync() = 0;
    virtual void UpdateOutputParams() = 0;
    virtual void UpdateOutputObjects() = 0;

    virtual const ParamInfos& GetOutputParamInfos() const = 0;
    virtual const ParamValues& GetOutputParamValues() const = 0;
    // Shown to skins, never offered to the host.
    virtual const ParamInfos& GetPrivateOutputParamInfos() const = 0;
    virtual const ParamValues& GetPrivateOutputParamValues() const = 0;
    virtual const StringInfos& GetOutputStringInfos() const = 0;
    virtual const StringValues& GetOutputStringValues() const = 0;
    virtual DirtyFlags& GetOutputStringsDirty() = 0;
    virtual const CurveInfos& GetOutputCurveInfos() const = 0;
    virtual const CurveValues& GetOutputCurveValues() const = 0;
    virtual DirtyFlags& GetOutputCurvesDirty() = 0;
    virtual const SurfaceInfos& GetOutputSurfaceInfos() const = 0;
    virtual const SurfaceValues& GetOutputSurfaceValues() const = 0;
    virtual DirtyFlags& GetOutputSurfacesDirty() = 0;
    virtual const CustomPropertyInfos& GetOutputCustomPropertyInfos() const = 0;
    virtual const CustomPropertyValues& GetOutputCustomPropertyValues() const = 0;
    virtual DirtyFlags& GetOutputCustomPropertiesDirty() = 0;

    virtual const ILegacyPresets& GetLegacyPresets() const = 0;
    // Placeholders kept in the order of operations; nothing calls them.
    virtual void* GetReservedObject() = 0;
    virtual int32_t GetReservedIndex() const = 0;

    virtual ~IFilter() = default;
};

} // namespace Vexlo::Audio::DSP
