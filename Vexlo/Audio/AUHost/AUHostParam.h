#pragma once
// The global-scope parameters of a hosted Audio Unit as capture objects, in
// the unit's own plain values (not normalised).
//
// Edits and gestures travel through the unit's event system both ways: a
// change made here, by the unit itself or by anyone else is queued by the
// notifier (lock-free, so the audio thread may set values) and reaches this
// parameter's listeners when the run loop it listens on is drained, on
// that loop's thread. Consecutive value changes within one drain come as one
// notification; listeners read the value with GetValue.

#include <atomic>
#include <memory>
#include <vector>

#include "Platform/AudioUnit/AudioComponent.h"
#include "Platform/AudioUnit/AudioUnitEvents.h"
#include "Platform/AudioUnit/AudioUnitObjects.h"
#include "Vexlo/Audio/Plugin/IAudioProcessor.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/Objects/IParamPositionMapper.h"
#include "Vexlo/DataModel/Objects/IParamValueToText.h"
#include "Vexlo/System/MTEventProvider.h"

namespace Vexlo::Audio::AUHost {

using Platform::AudioUnit::AudioUnit;
using Platform::AudioUnit::AudioUnitParameterID;
using Platform::AudioUnit::AURunLoopRef;

class CAUHostParamAdapter : public virtual Plugin::HostedParameter
{
public:
    // Describes one parameter from the unit's own information, read once at
    // binding; converts values to text and back through the unit while it
    // is bound, else by the standard forms of its type.
    class CAUParamInfoAdapter : public virtual DataModel::Objects::IConstParamInfo,
                                public virtual DataModel::Objects::IParamValueToText
    {
    public:
        explicit CAUParamInfoAdapter(const CAUHostParamAdapter& owner);
        // A converter of the same parameter, sharing the value strings.
        CAUParamInfoAdapter(const CAUParamInfoAdapter& other);
        CAUParamInfoAdapter& operator=(const CAUParamInfoAdapter&) = delete;
        ~CAUParamInfoAdapter() override;

        const char* GetName() const override { return name_.GetString(); }
        const char* GetDescription() const override { return description_.GetString(); }
        Core::IEventProvider& GetChangedEvent() const override { return changedEvent_; }
        unsigned GetType() const override { return type_; }
        const char* GetUnit() const override { return unit_.GetString(); }
        DataModel::Objects::IParamValueToText& GetValueToText() const override;
        DataModel::Objects::IParamPositionMapper& GetPositionMapper() const override { return *mapper_; }
        double GetMinValue() const override { return minimum_; }
        double GetDefaultValue() const override { return default_; }
        double GetMaxValue() const override { return maximum_; }

        void ToText(char** out, double value) const override;
        bool FromText(const char* text, double* value) const override;
        IParamValueToText* Clone() const override;

        // Reads the unit's information for the parameter; a failed read
        // changes nothing.
        void Describe(AudioUnit unit, AudioUnitParameterID id);

    private:
        void SetUnitLabel(uint32_t unit, const char* customName);

        const CAUHostParamAdapter& owner_;
        Core::CCharString name_;
        Core::CCharString unit_;
        Core::CCharString description_;
        double minimum_ = 0.0;
        double maximum_ = 0.0;
        double default_ = 0.0;
        // Nothing about the description changes once it is read.
        mutable Core::CEventProvider changedEvent_;
        std::unique_ptr<DataModel::Objects::IParamPositionMapper> mapper_;
        unsigned type_ = 2;
        const Platform::AudioUnit::AUStringArray* valueStrings_ = nullptr;
    };

    CAUHostParamAdapter();
    CAUHostParamAdapter(const CAUHostParamAdapter&) = delete;
    CAUHostParamAdapter& operator=(const CAUHostParamAdapter&) = delete;
    ~CAUHostParamAdapter() override;

    // With a unit: listens on the loop for this parameter's events and
    // describes it. With none: detached, it answers 0, ignores sets and
    // keeps its description.
    void Bind(AudioUnit unit, AudioUnitParameterID id, AURunLoopRef loop);

    Core::IEventProvider& GetValueChangedEvent() const override { return valueChanged_; }
    double GetValue() const override;
    // Any thread: nothing when the unit already holds the value.
    void SetValue(double value) override;
    Core::IEventProvider& GetCaptureBeginEvent() const override { return captureBegun_; }
    Core::IEventProvider& GetCaptureEndEvent() const override { return captureEnded_; }
    bool IsCaptured() const override { return captured_; }
    void BeginCapture() override;
    void EndCapture() override;
    const DataModel::Objects::IConstParamInfo& GetInfo() const override { return info_; }
    const DataModel::IConstObjectInfo& GetObjectInfo() const override { return info_; }

    AudioUnitParameterID GetID() const { return id_; }
    AudioUnit GetUnit() const { return unit_.load(std::memory_order_acquire); }

private:
    static void OnEvent(void* refCon, void* object, const Platform::AudioUnit::AudioUnitEvent* event,
                        uint64_t hostTime, float value);
    void Send(uint32_t eventType) const;
    void DisposeListener();

    AudioUnitParameterID id_ = 0;
    std::atomic<AudioUnit> unit_{nullptr};
    Platform::AudioUnit::AUEventListenerRef listener_ = nullptr;
    mutable System::CMTEventProvider valueChanged_;
    mutable System::CMTEventProvider captureBegun_;
    mutable System::CMTEventProvider captureEnded_;
    std::atomic<bool> captured_{false};
    CAUParamInfoAdapter info_;
};

// One parameter per entry of the unit's global parameter list, in its
// order, read once.
class CAUHostParamsAdapter : public virtual Plugin::HostedParameters
{
public:
    CAUHostParamsAdapter(AudioUnit unit, AURunLoopRef loop);

    int GetCount() const override { return static_cast<int>(params_.size()); }
    const Plugin::HostedParameter& GetItem(int index) const override { return *params_[index]; }
    Plugin::HostedParameter& GetItem(int index) override { return *params_[index]; }

    CAUHostParamAdapter& GetParam(int index) { return *params_[index]; }
    // Before the unit closes: every parameter forgets it.
    void DetachAll();

private:
    std::vector<std::unique_ptr<CAUHostParamAdapter>> params_;
};

} // namespace Vexlo::Audio::AUHost
