/*
 * Presents each plug-in parameter as an object that reads and writes through the effect record.
 * SetValue, BeginCapture and EndCapture do not raise events themselves: they call host_, and a
 * callback such as HostCallback comes back through OnAutomate, OnBeginEdit and OnEndEdit, which
 * do. The info object turns values into text and back.
 */
#include "Vexlo/Audio/VSTHost/VSTHostParam.h"

#include <algorithm>

#include "Vexlo/Audio/VSTHost/VSTDispatch.h"
#include "Vexlo/DataModel/Objects/ParamValueText.h"

namespace Vexlo::Audio::VSTHost {

using namespace Platform::VST2;

namespace {

constexpr int kTextBufferSize = 256;

} // namespace

CVSTHostParamAdapter::CVSTParamInfoAdapter::CVSTParamInfoAdapter(const CVSTHostParamAdapter& owner)
    : owner_(owner)
{
}

// The event provider and the mapper start afresh, but the owner is shared: ToText reads through
// it, so a clone must not outlive its parameter.
CVSTHostParamAdapter::CVSTParamInfoAdapter::CVSTParamInfoAdapter(const CVSTParamInfoAdapter& other)
    : IConstObjectInfo(), IConstParamInfo(), IParamValueToText(), owner_(other.owner_), unit_(other.unit_),
      name_(other.name_)
{
}

DataModel::Objects::IParamValueToText& CVSTHostParamAdapter::CVSTParamInfoAdapter::GetValueToText() const
{
    return const_cast<CVSTParamInfoAdapter&>(*this);
}

void CVSTHostParamAdapter::CVSTParamInfoAdapter::ToText(char** out, double value) const
{
    AEffect* effect = owner_.effect_;
    // The plug-in is asked only for the display of the value it holds now, so any other value, or
    // an empty display, gets the standard form.
    if (static_cast<float>(value) == effect->getParameter(effect, owner_.index_)) {
        char display[kTextBufferSize];
        DispatchForText(effect, effGetParamDisplay, owner_.index_, display, kTextBufferSize);
        if (display[0]) {
            *out = Core::CCharString(display).Duplicate();
            return;
        }
    }
    *out = DataModel::Objects::FormatParamValue(2, value);
}

bool CVSTHostParamAdapter::CVSTParamInfoAdapter::FromText(const char* text, double* value) const
{
    return DataModel::Objects::ParseParamValue(text, value, 2);
}

DataModel::Objects::IParamValueToText* CVSTHostParamAdapter::CVSTParamInfoAdapter::Clone() const
{
    return new CVSTParamInfoAdapter(*this);
}

void CVSTHostParamAdapter::CVSTParamInfoAdapter::SetTexts(const char* name, const char* unit)
{
    name_.SetFromText(name);
    unit_.SetFromText(unit);
}

CVSTHostParamAdapter::CVSTHostParamAdapter(AEffect* effect, HostCallbackFunction host, int32_t index)
    : index_(index), effect_(effect), host_(host), info_(*this)
{
}

double CVSTHostParamAdapter::GetValue() const
{
    return effect_->getParameter(effect_, index_);
}

void CVSTHostParamAdapter::SetValue(double value)
{
    // Compared as a float because that is what getParameter returns: the double 0.1 never equals
    // 0.1f, so without narrowing each repeated call would set and report again.
    const float narrowed = static_cast<float>(value);
    if (narrowed == effect_->getParameter(effect_, index_))
        return;
    effect_->setParameter(effect_, index_, narrowed);
    // Reported after the plug-in has been given the value, so a listener calling GetValue asks for
    // it afterwards.
    host_(effect_, audioMasterAutomate, index_, 0, nullptr, narrowed);
}

void CVSTHostParamAdapter::BeginCapture()
{
    // The flag is not set here but in OnBeginEdit, so gestures begun by us and by the plug-in
    // share one state.
    if (!capturing_)
        host_(effect_, audioMasterBeginEdit, index_, 0, nullptr, 0.0f);
}

void CVSTHostParamAdapter::EndCapture()
{
    if (capturing_)
        host_(effect_, audioMasterEndEdit, index_, 0, nullptr, 0.0f);
}

// A plug-in that reports a gesture twice in a row is heard once, so that
// listeners always see begin and end in pairs.
void CVSTHostParamAdapter::OnBeginEdit()
{
    // Testing and setting in one step lets only one of two simultaneous callers notify.
    if (!capturing_.exchange(true))
        captureBegun_.Notify();
}

void CVSTHostParamAdapter::OnEndEdit()
{
    if (capturing_.exchange(false))
        captureEnded_.Notify();
}

CVSTHostParamsAdapter::CVSTHostParamsAdapter(AEffect* effect, HostCallbackFunction host)
{
    // A negative count becomes zero; reserve would otherwise see it as a huge size and throw.
    const int count = std::max(effect->numParams, 0);
    params_.reserve(count);
    char name[kTextBufferSize];
    char unit[kTextBufferSize];
    for (int i = 0; i < count; ++i) {
        auto param = std::make_unique<CVSTHostParamAdapter>(effect, host, i);
        DispatchForText(effect, effGetParamName, i, name, kTextBufferSize);
        DispatchForText(effect, effGetParamLabel, i, unit, kTextBufferSize);
        param->GetParamInfo().SetTexts(name, unit);
        params_.push_back(std::move(param));
    }
}

} // namespace Vexlo::Audio::VSTHost
