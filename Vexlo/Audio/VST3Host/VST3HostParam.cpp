/*
 * Presents a plug-in controller's parameters as host parameters. Normalized values live in one
 * array of atomics; each adapter holds a pointer to its slot and lets the controller convert to
 * and from plain values. SetValue tells the controller at once, whereas PostValue stores and flags
 * the value until DeliverPostedValues hands it over. Edits made in the plug-in arrive through
 * OnParameterChanged, and ReloadValues reads everything afresh. After Detach, reads of a value
 * give 0 and writes do nothing.
 */
#include "Vexlo/Audio/VST3Host/VST3HostParam.h"

#include <cmath>

#include "Platform/VST3/VST3Strings.h"
#include "Vexlo/DataModel/Objects/ParamValueText.h"

namespace Vexlo::Audio::VST3Host {

using namespace Platform::VST3;

namespace {

// Marks an index whose info the controller did not give; ReloadValues skips it.
constexpr ParamID kNoParameterId = 0xFFFFFFFFu;

// Equal, or not comparable: either way nothing to send.
bool SameValue(double a, double b)
{
    // NaN differs even from itself, so without these tests it would pass for a change every time.
    return a == b || std::isnan(a) || std::isnan(b);
}

} // namespace

double CVST3HostParamAdapter::CVST3PositionMapper::ValueToPosition(double value) const
{
    // Read from the owner on every call, because Detach sets it to null there.
    IEditController* controller = owner_.controller_;
    return controller ? controller->plainParamToNormalized(owner_.info_.id, value) : 0.0;
}

double CVST3HostParamAdapter::CVST3PositionMapper::PositionToValue(double position) const
{
    IEditController* controller = owner_.controller_;
    return controller ? controller->normalizedParamToPlain(owner_.info_.id, position) : 0.0;
}

CVST3HostParamAdapter::CVST3ParamInfoAdapter::CVST3ParamInfoAdapter(const CVST3HostParamAdapter& owner,
                                                                     const char* name, const char* unit)
    : owner_(owner), unit_(unit), name_(name), description_(name), mapper_(owner)
{
}

unsigned CVST3HostParamAdapter::CVST3ParamInfoAdapter::GetType() const
{
    // One step gives 0, two or more give 1, and a continuous parameter, with no steps, gives 2.
    const int32 steps = owner_.info_.stepCount;
    if (steps == 1)
        return 0;
    return steps >= 2 ? 1 : 2;
}

DataModel::Objects::IParamValueToText& CVST3HostParamAdapter::CVST3ParamInfoAdapter::GetValueToText() const
{
    // This object is its own converter; the cast only lifts the const of the getter.
    return const_cast<CVST3ParamInfoAdapter&>(*this);
}

double CVST3HostParamAdapter::CVST3ParamInfoAdapter::GetMinValue() const
{
    IEditController* controller = owner_.controller_;
    // The plain range is whatever the controller makes of 0 and 1: a gain running from -60 to 6
    // answers -60 here and 6 as its maximum.
    return controller ? controller->normalizedParamToPlain(owner_.info_.id, 0.0) : 0.0;
}

double CVST3HostParamAdapter::CVST3ParamInfoAdapter::GetDefaultValue() const
{
    IEditController* controller = owner_.controller_;
    return controller ? controller->normalizedParamToPlain(owner_.info_.id, owner_.info_.defaultNormalizedValue)
                      : 0.0;
}

double CVST3HostParamAdapter::CVST3ParamInfoAdapter::GetMaxValue() const
{
    IEditController* controller = owner_.controller_;
    return controller ? controller->normalizedParamToPlain(owner_.info_.id, 1.0) : 0.0;
}

void CVST3HostParamAdapter::CVST3ParamInfoAdapter::ToText(char** out, double value) const
{
    *out = nullptr;
    IEditController* controller = owner_.controller_;
    if (!controller)
        return;
    String128 text{};
    const ParamValue normalized = controller->plainParamToNormalized(owner_.info_.id, value);
    if (controller->getParamStringByValue(owner_.info_.id, normalized, text) == kResultOk) {
        // Ends the text even if the plug-in filled all 128 characters.
        text[127] = 0;
        *out = Core::CCharString(ToUTF8(text).c_str()).Duplicate();
        return;
    }
    *out = DataModel::Objects::FormatParamValue(GetType(), value);
}

bool CVST3HostParamAdapter::CVST3ParamInfoAdapter::FromText(const char* text, double* value) const
{
    IEditController* controller = owner_.controller_;
    if (!controller || !text || !value)
        return false;
    // A copy of our own, because the call takes a pointer to writable characters.
    std::u16string wide = ToUTF16(text);
    ParamValue normalized = 0.0;
    if (controller->getParamValueByString(owner_.info_.id, wide.data(), normalized) != kResultOk)
        return false;
    *value = controller->normalizedParamToPlain(owner_.info_.id, normalized);
    return true;
}

DataModel::Objects::IParamValueToText* CVST3HostParamAdapter::CVST3ParamInfoAdapter::Clone() const
{
    return new CVST3ParamInfoAdapter(owner_, "", "");
}

CVST3HostParamAdapter::CVST3HostParamAdapter(IEditController* controller, int32_t index,
                                             std::atomic<double>* valueSlot)
    : index_(index), controller_(controller), valueSlot_(valueSlot)
{
    if (controller_)
        controller_->getParameterInfo(index, info_);
    // Bounds both fixed-size fields before ToUTF8 looks for their end.
    info_.title[127] = info_.units[127] = 0;
    description_ = std::make_unique<CVST3ParamInfoAdapter>(*this, ToUTF8(info_.title).c_str(),
                                                           ToUTF8(info_.units).c_str());
}

double CVST3HostParamAdapter::GetValue() const
{
    if (!controller_ || !valueSlot_)
        return 0.0;
    return controller_->normalizedParamToPlain(info_.id, valueSlot_->load(std::memory_order_relaxed));
}

void CVST3HostParamAdapter::SetValue(double value)
{
    if (!controller_ || !valueSlot_)
        return;
    const ParamValue normalized = controller_->plainParamToNormalized(info_.id, value);
    // Compared with the controller's own value, not the slot's, so a value it already holds causes
    // neither a call nor a notice.
    if (SameValue(normalized, controller_->getParamNormalized(info_.id)))
        return;
    valueSlot_->store(normalized, std::memory_order_relaxed);
    // A plug-in that reports the change back from inside setParamNormalized
    // finds the guard up and is not heard twice.
    ++notifying_;
    controller_->setParamNormalized(info_.id, normalized);
    --notifying_;
    // Comes after the guard is down, so the listeners hear of the change exactly once.
    NotifyChanged();
}

// Leaves setParamNormalized and the listeners to DeliverPostedValue. Several posts before a
// delivery merge into one, carrying the latest value.
void CVST3HostParamAdapter::PostValue(double value)
{
    if (!controller_ || !valueSlot_)
        return;
    valueSlot_->store(controller_->plainParamToNormalized(info_.id, value), std::memory_order_relaxed);
    // Set after the slot with release order, so whoever sees the flag also sees the value.
    posted_.store(true, std::memory_order_release);
}

bool CVST3HostParamAdapter::DeliverPostedValue()
{
    // The flag is cleared before the slot is read, so a post arriving meanwhile raises it again
    // for the next delivery.
    if (!posted_.exchange(false, std::memory_order_acq_rel) || !controller_ || !valueSlot_)
        return false;
    ++notifying_;
    controller_->setParamNormalized(info_.id, valueSlot_->load(std::memory_order_relaxed));
    --notifying_;
    NotifyChanged();
    return true;
}

void CVST3HostParamAdapter::NotifyChanged()
{
    // Notifies only at depth 1. Inside SetValue's guard the count goes from 1 to 2, so a plug-in's
    // echo is silent, as is a change that a listener makes to the same parameter while being
    // notified.
    if (++notifying_ == 1)
        valueChanged_.Notify();
    --notifying_;
}

void CVST3HostParamAdapter::BeginCapture()
{
    // The exchange lets only the first of repeated begins notify; EndCapture mirrors it, so an end
    // without a begin is silent.
    if (capturing_.exchange(1) == 0)
        captureBegun_.Notify();
}

void CVST3HostParamAdapter::EndCapture()
{
    if (capturing_.exchange(0) == 1)
        captureEnded_.Notify();
}

void CVST3HostParamAdapter::Detach()
{
    controller_ = nullptr;
    valueSlot_ = nullptr;
}

CVST3HostParamsAdapter::CVST3HostParamsAdapter(IEditController* controller) : controller_(controller)
{
    if (!controller_)
        return;
    controller_->addRef();
    // A negative count would turn into a huge size in the casts below.
    parameterCount_ = std::max(controller_->getParameterCount(), 0);
    // Allocated once and never resized, since the adapters keep pointers into it.
    values_ = std::make_unique<std::atomic<double>[]>(static_cast<size_t>(parameterCount_));
    ids_.assign(static_cast<size_t>(parameterCount_), kNoParameterId);
    int32_t lastAutomatable = -1;
    for (int32_t i = 0; i < parameterCount_; ++i) {
        values_[i].store(0.0, std::memory_order_relaxed);
        ParameterInfo info{};
        if (controller_->getParameterInfo(i, info) != kResultOk)
            continue;
        if (info.flags & ParameterInfo::kCanAutomate) {
            // Only automatable parameters can be found by FindHostedParameter; all_ also takes the
            // others, whose values are still tracked.
            automatable_[info.id] = i;
            lastAutomatable = i;
        }
        all_[info.id] = i;
        ids_[static_cast<size_t>(i)] = info.id;
        values_[i].store(controller_->getParamNormalized(info.id), std::memory_order_relaxed);
    }
    // Adapters run up to the last automatable index without gaps, so that their index equals the
    // controller's. With 6 parameters of which 0 and 3 are automatable, 4 adapters are made, for 0
    // to 3.
    params_.reserve(static_cast<size_t>(lastAutomatable + 1));
    for (int32_t k = 0; k <= lastAutomatable; ++k)
        params_.push_back(std::make_unique<CVST3HostParamAdapter>(controller_, k, &values_[k]));
}

CVST3HostParamsAdapter::~CVST3HostParamsAdapter()
{
    Detach();
}

void CVST3HostParamsAdapter::PostValue(int32_t index, double value)
{
    if (index < 0 || index >= GetCount())
        return;
    params_[static_cast<size_t>(index)]->PostValue(value);
    // Raised after the parameter's own flag, so a delivery that sees it finds that flag too.
    anyPosted_.store(true, std::memory_order_release);
}

bool CVST3HostParamsAdapter::DeliverPostedValues()
{
    // Spares the walk over all parameters when nothing was posted. Cleared first, so a post made
    // during the walk is picked up by the next call.
    if (!anyPosted_.exchange(false, std::memory_order_acq_rel))
        return false;
    bool delivered = false;
    // The call stands left of the ||, or it would be skipped once one value had been delivered.
    for (auto& param : params_)
        delivered = param->DeliverPostedValue() || delivered;
    return delivered;
}

void CVST3HostParamsAdapter::OnParameterChanged(ParamID id, double normalized)
{
    if (!controller_)
        return;
    auto known = all_.find(id);
    // The value is kept for any known id, but only an automatable parameter notifies below.
    if (known != all_.end())
        values_[known->second].store(normalized, std::memory_order_relaxed);
    const int32_t hosted = FindHostedParameter(id);
    if (hosted >= 0)
        params_[static_cast<size_t>(hosted)]->NotifyChanged();
}

int32_t CVST3HostParamsAdapter::FindHostedParameter(ParamID id) const
{
    auto found = automatable_.find(id);
    return found == automatable_.end() ? -1 : found->second;
}

void CVST3HostParamsAdapter::ReloadValues()
{
    if (!controller_)
        return;
    for (int32_t i = 0; i < parameterCount_; ++i) {
        const ParamID id = ids_[static_cast<size_t>(i)];
        if (id == kNoParameterId)
            continue;
        const double value = controller_->getParamNormalized(id);
        // The exchange stores the fresh value in either case; the comparison decides only about
        // the notice.
        if (SameValue(values_[i].exchange(value, std::memory_order_relaxed), value))
            continue;
        // Values beyond the last adapter are refreshed without anyone to notify.
        if (i < GetCount())
            params_[static_cast<size_t>(i)]->NotifyChanged();
    }
}

void CVST3HostParamsAdapter::Detach()
{
    // The adapters borrow the controller without a reference of their own, so they must forget it
    // before ours is released.
    for (auto& param : params_)
        param->Detach();
    if (controller_)
        controller_->release();
    // Makes a repeated Detach harmless, such as the destructor's after an explicit one.
    controller_ = nullptr;
}

} // namespace Vexlo::Audio::VST3Host
