#pragma once
// The parameters of a hosted VST 3 plug-in's edit controller as capture
// objects.
//
// The collection keeps one normalized value per controller parameter: edits
// from our side (SetValue) and edits the plug-in reports through the
// component handler both land there, and the processor passes every value
// that changed since its last delivery to the plug-in's processor. The
// values are atomics: the main thread writes them, the audio thread and the
// parameter timer read them.
//
// Hosted parameter k stands for controller parameter k, for every index up
// to the last automatable parameter; later parameters are not hosted, but
// their values still travel to the processor.

#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Platform/VST3/VST3Controller.h"
#include "Vexlo/Audio/Plugin/IAudioProcessor.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/Objects/IParamPositionMapper.h"
#include "Vexlo/DataModel/Objects/IParamValueToText.h"
#include "Vexlo/System/MTEventProvider.h"

namespace Vexlo::Audio::VST3Host {

class CVST3HostParamAdapter : public virtual Plugin::HostedParameter
{
public:
    // Maps positions 0..1 to the plug-in's plain values and back.
    class CVST3PositionMapper : public DataModel::Objects::IParamPositionMapper
    {
    public:
        explicit CVST3PositionMapper(const CVST3HostParamAdapter& owner) : owner_(owner) {}
        double ValueToPosition(double value) const override;
        double PositionToValue(double position) const override;
        IParamPositionMapper* Clone() const override { return new CVST3PositionMapper(owner_); }
        ~CVST3PositionMapper() override = default;

    private:
        const CVST3HostParamAdapter& owner_;
    };

    // The plug-in's own title, units, range and texts.
    class CVST3ParamInfoAdapter : public virtual DataModel::Objects::IConstParamInfo,
                                  public virtual DataModel::Objects::IParamValueToText
    {
    public:
        CVST3ParamInfoAdapter(const CVST3HostParamAdapter& owner, const char* name, const char* unit);
        CVST3ParamInfoAdapter(const CVST3ParamInfoAdapter&) = delete;
        CVST3ParamInfoAdapter& operator=(const CVST3ParamInfoAdapter&) = delete;
        ~CVST3ParamInfoAdapter() override = default;

        const char* GetName() const override { return name_.GetString(); }
        const char* GetDescription() const override { return description_.GetString(); }
        Core::IEventProvider& GetChangedEvent() const override { return changedEvent_; }
        // Step count 1: boolean; 2 or more: integer; otherwise real.
        unsigned GetType() const override;
        const char* GetUnit() const override { return unit_.GetString(); }
        DataModel::Objects::IParamValueToText& GetValueToText() const override;
        DataModel::Objects::IParamPositionMapper& GetPositionMapper() const override { return mapper_; }
        double GetMinValue() const override;
        double GetDefaultValue() const override;
        double GetMaxValue() const override;

        // The plug-in's text for the value, else the standard form of its
        // type; no text without a controller.
        void ToText(char** out, double value) const override;
        bool FromText(const char* text, double* value) const override;
        // A description over the same parameter without texts.
        IParamValueToText* Clone() const override;

    private:
        const CVST3HostParamAdapter& owner_;
        Core::CCharString unit_;
        Core::CCharString name_;
        Core::CCharString description_;
        // Our texts never change once read.
        mutable Core::CEventProvider changedEvent_;
        mutable CVST3PositionMapper mapper_;
    };

    // Reads its parameter's information for that controller index.
    CVST3HostParamAdapter(Platform::VST3::IEditController* controller, int32_t index, std::atomic<double>* valueSlot);
    CVST3HostParamAdapter(const CVST3HostParamAdapter&) = delete;
    CVST3HostParamAdapter& operator=(const CVST3HostParamAdapter&) = delete;
    ~CVST3HostParamAdapter() override = default;

    Core::IEventProvider& GetValueChangedEvent() const override { return valueChanged_; }
    // The plain value; 0 once detached.
    double GetValue() const override;
    // Nothing when the plug-in's normalized value is that already.
    void SetValue(double value) override;
    Core::IEventProvider& GetCaptureBeginEvent() const override { return captureBegun_; }
    Core::IEventProvider& GetCaptureEndEvent() const override { return captureEnded_; }
    bool IsCaptured() const override { return capturing_.load() == 1; }
    void BeginCapture() override;
    void EndCapture() override;
    const DataModel::Objects::IConstParamInfo& GetInfo() const override { return *description_; }
    const DataModel::IConstObjectInfo& GetObjectInfo() const override { return *description_; }

    // From the audio thread (the processor's SetParameterValue): stores the
    // value for the processor's next delivery and marks it for the edit
    // controller, which may only be told on the GUI thread
    // (DeliverPostedValue). Nothing is compared and nobody is notified here.
    void PostValue(double value);
    // GUI thread: tells the controller a posted value and notifies the
    // listeners; false when nothing was posted.
    bool DeliverPostedValue();
    // The plug-in reported this parameter's value: listeners hear of it
    // unless a change of ours is being reported already.
    void NotifyChanged();
    void Detach();

    int32_t GetIndex() const { return index_; }
    const Platform::VST3::ParameterInfo& GetParameterInfo() const { return info_; }
    Platform::VST3::IEditController* GetController() const { return controller_; }

private:
    int32_t index_;
    Platform::VST3::ParameterInfo info_{};
    Platform::VST3::IEditController* controller_;
    mutable System::CMTEventProvider valueChanged_;
    mutable System::CMTEventProvider captureBegun_;
    mutable System::CMTEventProvider captureEnded_;
    std::atomic<int32_t> capturing_{0};
    std::atomic<int32_t> notifying_{0};
    std::atomic<bool> posted_{false};
    std::unique_ptr<CVST3ParamInfoAdapter> description_;
    std::atomic<double>* valueSlot_;
};

class CVST3HostParamsAdapter : public virtual Plugin::HostedParameters
{
public:
    // No controller: no parameters.
    explicit CVST3HostParamsAdapter(Platform::VST3::IEditController* controller);
    CVST3HostParamsAdapter(const CVST3HostParamsAdapter&) = delete;
    CVST3HostParamsAdapter& operator=(const CVST3HostParamsAdapter&) = delete;
    ~CVST3HostParamsAdapter() override;

    int GetCount() const override { return static_cast<int>(params_.size()); }
    const Plugin::HostedParameter& GetItem(int index) const override { return *params_[index]; }
    Plugin::HostedParameter& GetItem(int index) override { return *params_[index]; }
    CVST3HostParamAdapter& GetParam(int index) { return *params_[index]; }

    // Every controller parameter, hosted or not.
    int32_t GetParameterCount() const { return parameterCount_; }
    Platform::VST3::ParamID GetParameterId(int32_t index) const { return ids_[index]; }
    double GetNormalizedValue(int32_t index) const { return values_[index].load(std::memory_order_relaxed); }

    // Audio thread: a value for hosted parameter index, passed to the
    // plug-in's processor with the next block and posted for the controller.
    void PostValue(int32_t index, double value);
    // GUI thread: what PostValue left for the controller; false when nothing
    // was waiting.
    bool DeliverPostedValues();

    // From the component handler's performEdit.
    void OnParameterChanged(Platform::VST3::ParamID id, double normalized);
    // The hosted parameter of an automatable ID, or -1.
    int32_t FindHostedParameter(Platform::VST3::ParamID id) const;
    // Reads every value from the controller again (after a state was
    // loaded into it); listeners of the hosted parameters whose value moved
    // hear of it.
    void ReloadValues();
    // Cuts every link to the controller: values answer 0, settings are
    // ignored.
    void Detach();

private:
    Platform::VST3::IEditController* controller_ = nullptr;
    int32_t parameterCount_ = 0;
    std::unique_ptr<std::atomic<double>[]> values_;
    std::vector<Platform::VST3::ParamID> ids_;
    std::unordered_map<Platform::VST3::ParamID, int32_t> automatable_;
    std::unordered_map<Platform::VST3::ParamID, int32_t> all_;
    std::vector<std::unique_ptr<CVST3HostParamAdapter>> params_;
    std::atomic<bool> anyPosted_{false};
};

} // namespace Vexlo::Audio::VST3Host
