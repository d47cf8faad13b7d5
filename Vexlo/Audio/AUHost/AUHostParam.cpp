/*
 * Connects the parameters of a hosted Audio Unit to the program's parameter interface. The
 * collection reads the unit's parameter list once and binds one adapter to each id; binding
 * registers for events first and then reads the description. Setting a value or starting and
 * ending a capture only posts an event, and OnEvent turns events from any source into the
 * adapter's own notifications. The unit handle decides how everything behaves: once it is null,
 * values read as 0, sets and captures do nothing, and values are shown in the standard form of
 * their type. DetachAll must therefore run before the unit closes.
 */
#include "Vexlo/Audio/AUHost/AUHostParam.h"

#include <cmath>
#include <cstring>

#include "Vexlo/DataModel/Objects/LinearPositionMapper.h"
#include "Vexlo/DataModel/Objects/LogPositionMapper.h"
#include "Vexlo/DataModel/Objects/ParamValueText.h"

namespace Vexlo::Audio::AUHost {

using namespace Platform::AudioUnit;

namespace {

// The label shown beside a value, by the unit's parameter unit; null keeps
// the label as it was.
const char* LabelOfUnit(uint32_t unit)
{
    // Indexed by the numeric parameter unit, so the order must not change: entry 13 is "dB". Entry
    // 2 is null and leaves the label alone, while numbers past the end give an empty label.
    static constexpr const char* kLabels[] = {
        "",      "",     nullptr, "%",      "s",    "Samps", "Degr.", "",      "Hz",
        "Cents", "S-T",  "MIDI",  "MIDI",   "dB",   "Gain",  "Degr.", "%",     "Gain",
        "L/R",   "Mtrs", "Cents", "8ve",    "BPM",  "Beats", "ms",    "Ratio",
    };
    return unit < sizeof(kLabels) / sizeof(kLabels[0]) ? kLabels[unit] : "";
}

// Events must name the same scope and element when listening and when sending, or they would not
// match; both go through here.
AudioUnitEvent ParameterEvent(AudioUnit unit, AudioUnitParameterID id, uint32_t type)
{
    AudioUnitEvent event{};
    event.mEventType = static_cast<AudioUnitEventType>(type);
    event.mArgument.mParameter = {unit, id, kAudioUnitScope_Global, 0};
    return event;
}

} // namespace

// Starts with a placeholder mapper, because GetPositionMapper dereferences it even if Describe
// never succeeds.
CAUHostParamAdapter::CAUParamInfoAdapter::CAUParamInfoAdapter(const CAUHostParamAdapter& owner)
    : owner_(owner), mapper_(std::make_unique<DataModel::Objects::CLinearPositionMapper>(2, 0.0, 0.0))
{
}

// The copy has its own mapper but still refers to the same owner, so a clone must not outlive the
// parameter adapter it came from.
CAUHostParamAdapter::CAUParamInfoAdapter::CAUParamInfoAdapter(const CAUParamInfoAdapter& other)
    : IConstObjectInfo(), IConstParamInfo(), IParamValueToText(), owner_(other.owner_), name_(other.name_),
      unit_(other.unit_), description_(other.description_), minimum_(other.minimum_), maximum_(other.maximum_),
      default_(other.default_), mapper_(other.mapper_->Clone()), type_(other.type_),
      valueStrings_(other.valueStrings_)
{
    // Each instance holds one reference to the strings, which its destructor gives back.
    if (valueStrings_)
        valueStrings_->Retain();
}

CAUHostParamAdapter::CAUParamInfoAdapter::~CAUParamInfoAdapter()
{
    if (valueStrings_)
        valueStrings_->Release();
}

DataModel::Objects::IParamValueToText& CAUHostParamAdapter::CAUParamInfoAdapter::GetValueToText() const
{
    // The object is its own converter; the cast only satisfies the interface's non-const return
    // type.
    return const_cast<CAUParamInfoAdapter&>(*this);
}

void CAUHostParamAdapter::CAUParamInfoAdapter::SetUnitLabel(uint32_t unit, const char* customName)
{
    if (unit == kAudioUnitParameterUnit_CustomUnit) {
        unit_.SetFromText(customName ? customName : "");
        return;
    }
    if (const char* label = LabelOfUnit(unit))
        unit_.SetFromText(label);
}

// Fills in name, label, type, range and mapper. The type is 0 for switches and 1 for indexed and
// MIDI-numbered parameters; others keep the initial 2.
void CAUHostParamAdapter::CAUParamInfoAdapter::Describe(AudioUnit unit, AudioUnitParameterID id)
{
    AudioUnitParameterInfo info{};
    uint32_t size = sizeof(info);
    if (AudioUnitGetProperty(unit, kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, id, &info, &size) !=
            noErr ||
        size < sizeof(info))
        return;
    if ((info.flags & kAudioUnitParameterFlag_HasCFNameString) && info.cfNameString) {
        name_.SetFromText(info.cfNameString);
    } else {
        // The fixed field need not be terminated.
        name_.Clear();
        name_.AppendChars(info.name, static_cast<int>(strnlen(info.name, sizeof(info.name))));
    }
    SetUnitLabel(info.unit, info.unitName);
    switch (info.unit) {
    case kAudioUnitParameterUnit_Indexed: {
        type_ = 1;
        const AUStringArray* strings = nullptr;
        uint32_t stringsSize = sizeof(strings);
        if (AudioUnitGetProperty(unit, kAudioUnitProperty_ParameterValueStrings, kAudioUnitScope_Global, id,
                                 &strings, &stringsSize) == noErr &&
            stringsSize == sizeof(strings) && strings) {
            // The reference received from the unit is kept and replaces any earlier one, which has
            // to be released first.
            if (valueStrings_)
                valueStrings_->Release();
            valueStrings_ = strings;
        }
        break;
    }
    case kAudioUnitParameterUnit_Boolean:
        type_ = 0;
        break;
    case kAudioUnitParameterUnit_MIDINoteNumber:
    case kAudioUnitParameterUnit_MIDIController:
        type_ = 1;
        break;
    default:
        break;
    }
    default_ = info.defaultValue;
    minimum_ = info.minValue;
    maximum_ = info.maxValue;
    // Built last, since the mapper takes the type and range settled above.
    if (info.flags & kAudioUnitParameterFlag_DisplayLogarithmic)
        mapper_ = std::make_unique<DataModel::Objects::CLogPositionMapper>(type_, minimum_, maximum_);
    else
        mapper_ = std::make_unique<DataModel::Objects::CLinearPositionMapper>(type_, minimum_, maximum_);
}

// Tries the unit's list of value strings, then the unit's own conversion, then the standard
// format. The text handed out is a duplicate, independent of the unit's strings.
void CAUHostParamAdapter::CAUParamInfoAdapter::ToText(char** out, double value) const
{
    AudioUnit unit = owner_.GetUnit();
    if (unit) {
        // The index truncates towards zero; a value outside the strings (or
        // not a number) is left to the unit.
        const double truncated = std::trunc(value - minimum_);
        // With a minimum of 1, the value 3.6 truncates to index 2, the third string. A value of
        // 0.5 gives negative zero, which passes the test and selects the first string.
        if (valueStrings_ && truncated >= 0.0 && truncated < valueStrings_->GetCount()) {
            *out = Core::CCharString(valueStrings_->GetValueAtIndex(static_cast<uint32_t>(truncated))).Duplicate();
            return;
        }
        const AudioUnitParameterValue narrowed = static_cast<AudioUnitParameterValue>(value);
        // The request holds a pointer to the narrowed value, which must therefore live until the
        // call returns.
        AudioUnitParameterStringFromValue request{owner_.GetID(), &narrowed, nullptr};
        uint32_t size = sizeof(request);
        if (AudioUnitGetProperty(unit, kAudioUnitProperty_ParameterStringFromValue, kAudioUnitScope_Global,
                                 owner_.GetID(), &request, &size) == noErr &&
            request.outString) {
            *out = Core::CCharString(request.outString).Duplicate();
            // The string belongs to this caller and can be released only after it has been copied.
            AUReleaseString(request.outString);
            return;
        }
    }
    *out = DataModel::Objects::FormatParamValue(type_, value);
}

// The unit parses first, as it knows its own notation; the standard parser for the type is used
// only when the unit declines.
bool CAUHostParamAdapter::CAUParamInfoAdapter::FromText(const char* text, double* value) const
{
    AudioUnit unit = owner_.GetUnit();
    if (!unit || !text || !value)
        return false;
    AudioUnitParameterValueFromString request{owner_.GetID(), text, 0.0f};
    uint32_t size = sizeof(request);
    if (AudioUnitGetProperty(unit, kAudioUnitProperty_ParameterValueFromString, kAudioUnitScope_Global,
                             owner_.GetID(), &request, &size) == noErr) {
        *value = request.outValue;
        return true;
    }
    return DataModel::Objects::ParseParamValue(text, value, type_);
}

DataModel::Objects::IParamValueToText* CAUHostParamAdapter::CAUParamInfoAdapter::Clone() const
{
    return new CAUParamInfoAdapter(*this);
}

CAUHostParamAdapter::CAUHostParamAdapter() : info_(*this) {}

CAUHostParamAdapter::~CAUHostParamAdapter()
{
    DisposeListener();
}

// The listener carries a pointer to this adapter, so it must be gone before the adapter is
// destroyed or bound anew. Clearing the handle makes repeated calls harmless.
void CAUHostParamAdapter::DisposeListener()
{
    if (listener_)
        AUListenerDispose(listener_);
    listener_ = nullptr;
}

// Drops the old listener before changing unit and id, so events of the former parameter no longer
// arrive. Without a unit it returns before Describe, which keeps the last description. Without a
// loop, or if no listener can be created, the parameter still works but hears no events.
void CAUHostParamAdapter::Bind(AudioUnit unit, AudioUnitParameterID id, AURunLoopRef loop)
{
    DisposeListener();
    unit_.store(unit, std::memory_order_release);
    id_ = id;
    if (!unit)
        return;
    // 50 ms, the pace at which the loop is drained anyway.
    if (loop && AUEventListenerCreate(&CAUHostParamAdapter::OnEvent, this, loop, 0.05, 0.05, &listener_) == noErr) {
        for (uint32_t type : {kAudioUnitEvent_ParameterValueChange, kAudioUnitEvent_BeginParameterChangeGesture,
                              kAudioUnitEvent_EndParameterChangeGesture}) {
            const AudioUnitEvent event = ParameterEvent(unit, id, type);
            AUEventListenerAddEventType(listener_, this, &event);
        }
    } else {
        listener_ = nullptr;
    }
    info_.Describe(unit, id);
}

// Runs on the thread that drains the loop. Gestures begun elsewhere, such as in the unit itself,
// also update the captured state here.
void CAUHostParamAdapter::OnEvent(void* refCon, void*, const AudioUnitEvent* event, uint64_t, float)
{
    auto* self = static_cast<CAUHostParamAdapter*>(refCon);
    switch (event->mEventType) {
    case kAudioUnitEvent_ParameterValueChange:
        self->valueChanged_.Notify();
        break;
    case kAudioUnitEvent_BeginParameterChangeGesture:
        self->captured_ = true;
        self->captureBegun_.Notify();
        break;
    case kAudioUnitEvent_EndParameterChangeGesture:
        self->captured_ = false;
        self->captureEnded_.Notify();
        break;
    default:
        break;
    }
}

double CAUHostParamAdapter::GetValue() const
{
    AudioUnit unit = GetUnit();
    AudioUnitParameterValue value = 0.0f;
    if (!unit || AudioUnitGetParameter(unit, id_, kAudioUnitScope_Global, 0, &value) != noErr)
        return 0.0;
    return value;
}

// Passing no sending listener excludes nobody, so this adapter's own listener receives the event
// too; that is how a local change reaches OnEvent.
void CAUHostParamAdapter::Send(uint32_t eventType) const
{
    const AudioUnitEvent event = ParameterEvent(GetUnit(), id_, eventType);
    AUEventListenerNotify(nullptr, nullptr, &event);
}

void CAUHostParamAdapter::SetValue(double value)
{
    AudioUnit unit = GetUnit();
    // Compared as the unit holds it, so that a value it cannot represent
    // exactly does not raise an event at every set.
    const AudioUnitParameterValue narrowed = static_cast<AudioUnitParameterValue>(value);
    // For 0.1 the unit returns the nearest float, which differs from the double 0.1; comparing
    // both as floats finds them equal.
    if (!unit || narrowed == static_cast<AudioUnitParameterValue>(GetValue()))
        return;
    // The value is set before the event goes out, so a listener that calls GetValue in response
    // finds the new one.
    AudioUnitSetParameter(unit, id_, kAudioUnitScope_Global, 0, narrowed, 0);
    Send(kAudioUnitEvent_ParameterValueChange);
}

// The exchange lets only the call that changes the state post an event: a second begin without an
// end between them sends nothing. EndCapture mirrors this.
void CAUHostParamAdapter::BeginCapture()
{
    if (!GetUnit() || captured_.exchange(true))
        return;
    Send(kAudioUnitEvent_BeginParameterChangeGesture);
}

void CAUHostParamAdapter::EndCapture()
{
    if (!GetUnit() || !captured_.exchange(false))
        return;
    Send(kAudioUnitEvent_EndParameterChangeGesture);
}

// Any failure while reading the list leaves the collection empty.
CAUHostParamsAdapter::CAUHostParamsAdapter(AudioUnit unit, AURunLoopRef loop)
{
    if (!unit)
        return;
    uint32_t size = 0;
    if (AudioUnitGetPropertyInfo(unit, kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0, &size,
                                 nullptr) != noErr ||
        size == 0)
        return;
    std::vector<AudioUnitParameterID> ids(size / sizeof(AudioUnitParameterID));
    uint32_t read = static_cast<uint32_t>(ids.size() * sizeof(AudioUnitParameterID));
    if (ids.empty() ||
        AudioUnitGetProperty(unit, kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0, ids.data(), &read) !=
            noErr)
        return;
    // The unit may return less than it announced: with 40 bytes announced and 32 read, 8 of the 10
    // ids remain.
    ids.resize(std::min<size_t>(ids.size(), read / sizeof(AudioUnitParameterID)));
    params_.reserve(ids.size());
    for (AudioUnitParameterID id : ids) {
        // Each adapter is allocated separately because its listener stores its address, which must
        // stay fixed while the vector changes.
        params_.push_back(std::make_unique<CAUHostParamAdapter>());
        params_.back()->Bind(unit, id, loop);
    }
}

// The adapters stay in place with their ids and descriptions, so references to them remain valid
// after the unit is gone.
void CAUHostParamsAdapter::DetachAll()
{
    for (auto& param : params_)
        param->Bind(nullptr, param->GetID(), nullptr);
}

} // namespace Vexlo::Audio::AUHost
