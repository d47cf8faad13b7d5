#pragma once
// The parameters of a hosted VST 2 plug-in as capture objects.
//
// A parameter reports its own changes through the host callback, the same
// path as automation the plug-in reports itself, so that listeners hear of
// every change once whoever made it. Listeners run on the thread of the
// change: the audio thread included, when the plug-in automates while it
// processes.

#include <atomic>
#include <memory>
#include <vector>

#include "Platform/VST2/VSTEffect.h"
#include "Vexlo/Audio/Plugin/IAudioProcessor.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/Objects/IParamValueToText.h"
#include "Vexlo/DataModel/Objects/LinearPositionMapper.h"
#include "Vexlo/System/MTEventProvider.h"

namespace Vexlo::Audio::VSTHost {

using Platform::VST2::AEffect;
using Platform::VST2::HostCallbackFunction;

class CVSTHostParamAdapter : public virtual Plugin::HostedParameter
{
public:
    // A real value over 0..1; its text is the plug-in's own display of the
    // current value.
    class CVSTParamInfoAdapter : public virtual DataModel::Objects::IConstParamInfo,
                                 public virtual DataModel::Objects::IParamValueToText
    {
    public:
        explicit CVSTParamInfoAdapter(const CVSTHostParamAdapter& owner);
        CVSTParamInfoAdapter(const CVSTParamInfoAdapter& other);
        CVSTParamInfoAdapter& operator=(const CVSTParamInfoAdapter&) = delete;

        const char* GetName() const override { return name_.GetString(); }
        const char* GetDescription() const override { return ""; }
        Core::IEventProvider& GetChangedEvent() const override { return changedEvent_; }
        unsigned GetType() const override { return 2; }
        const char* GetUnit() const override { return unit_.GetString(); }
        DataModel::Objects::IParamValueToText& GetValueToText() const override;
        DataModel::Objects::IParamPositionMapper& GetPositionMapper() const override { return mapper_; }
        double GetMinValue() const override { return 0.0; }
        double GetDefaultValue() const override { return 0.0; }
        double GetMaxValue() const override { return 1.0; }

        // The plug-in's display when value is its current value, else the
        // standard two-decimal form.
        void ToText(char** out, double value) const override;
        bool FromText(const char* text, double* value) const override;
        IParamValueToText* Clone() const override;
        ~CVSTParamInfoAdapter() override = default;

        void SetTexts(const char* name, const char* unit);

    private:
        const CVSTHostParamAdapter& owner_;
        Core::CCharString unit_;
        Core::CCharString name_;
        // Our texts never change once read.
        mutable Core::CEventProvider changedEvent_;
        mutable DataModel::Objects::CLinearPositionMapper mapper_{2, 0.0, 1.0};
    };

    CVSTHostParamAdapter(AEffect* effect, HostCallbackFunction host, int32_t index);
    CVSTHostParamAdapter(const CVSTHostParamAdapter&) = delete;
    CVSTHostParamAdapter& operator=(const CVSTHostParamAdapter&) = delete;
    ~CVSTHostParamAdapter() override = default;

    Core::IEventProvider& GetValueChangedEvent() const override { return valueChanged_; }
    double GetValue() const override;
    // Nothing when the plug-in already holds the value (in single precision).
    void SetValue(double value) override;
    Core::IEventProvider& GetCaptureBeginEvent() const override { return captureBegun_; }
    Core::IEventProvider& GetCaptureEndEvent() const override { return captureEnded_; }
    bool IsCaptured() const override { return capturing_; }
    void BeginCapture() override;
    void EndCapture() override;
    const DataModel::Objects::IConstParamInfo& GetInfo() const override { return info_; }
    const DataModel::IConstObjectInfo& GetObjectInfo() const override { return info_; }

    // What the host callback delivers for this parameter.
    void OnAutomate() { valueChanged_.Notify(); }
    void OnBeginEdit();
    void OnEndEdit();

    int32_t GetIndex() const { return index_; }
    CVSTParamInfoAdapter& GetParamInfo() { return info_; }

private:
    int32_t index_;
    AEffect* effect_;
    HostCallbackFunction host_;
    std::atomic<bool> capturing_{false};
    mutable System::CMTEventProvider valueChanged_;
    mutable System::CMTEventProvider captureBegun_;
    mutable System::CMTEventProvider captureEnded_;
    CVSTParamInfoAdapter info_;
};

// One parameter per index of the plug-in, built once; names and units are
// read then and not again.
class CVSTHostParamsAdapter : public virtual Plugin::HostedParameters
{
public:
    CVSTHostParamsAdapter(AEffect* effect, HostCallbackFunction host);

    int GetCount() const override { return static_cast<int>(params_.size()); }
    const Plugin::HostedParameter& GetItem(int index) const override { return *params_[index]; }
    Plugin::HostedParameter& GetItem(int index) override { return *params_[index]; }

    CVSTHostParamAdapter& GetParam(int index) { return *params_[index]; }

private:
    std::vector<std::unique_ptr<CVSTHostParamAdapter>> params_;
};

} // namespace Vexlo::Audio::VSTHost
