// The sub-objects that the skin model registers beside an object: its
// descriptions (".info", ".x_info", ...), published accessors of the object
// and its description (".default", ".min", ".max", ".unit", ".name",
// ".capturing", ".length", ".running") and the value-changed events of both
// (".value_changed").

#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Vexlo/AppEngine/SkinModel.h"
#include "Vexlo/AppEngine/SkinModelMembers.h"
#include "Vexlo/AppEngine/StringLength.h"
#include "Vexlo/CoreUtilities/DestroyAdapter.h"
#include "Vexlo/CoreUtilities/EventProviderMux.h"
#include "Vexlo/DataModel/CaptureValueWrapperInstances.h"

namespace Vexlo::AppEngine {

namespace Members = SkinModelMembers;
using DataModel::IConstObjectInfo;
using DataModel::IObjectInfo;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::CStringInfo;
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::IParamInfo;

namespace {

// It is used with both signs: the range of double is symmetric, so -kLargest is the lowest finite
// value.
constexpr double kLargest = std::numeric_limits<double>::max();
// Far above the largest int: CStringLength answers an int, so a length never lies above the
// published maximum.
constexpr double kLongestString = 1e16;

// Read-only publications of a description: the description is only read.
using CConstInfoValueWrapper = DataModel::TConstParamWrapper<const IConstParamInfo, double>;
using CConstInfoTextWrapper = DataModel::TConstStringWrapper<const IConstParamInfo>;
using CConstNameWrapper = DataModel::TConstStringWrapper<const IConstObjectInfo>;
using CStringLengthWrapper = DataModel::TConstParamWrapper<CStringLength, int>;

// A null text counts as empty, so a null id with ".min" gives ".min" alone.
std::string Join(const char* text, const char* suffix) { return std::string(text ? text : "") + suffix; }

// The name tested is the complete one of the sub-object, such as "gain.min", so a filter can
// accept an object and still turn down its parts.
bool Accepts(const ISkinModelExposure* filter, const std::string& name) {
  return !filter || filter->IsExposed(name.c_str());
}

// A flag published as a parameter: 0 or 1, 0 by default.
void DescribeFlag(CParamInfo& info, const std::string& name) {
  info.SetType(0);
  info.SetMinValue(0.0);
  info.SetMaxValue(1.0);
  info.SetDefaultValue(0.0);
  info.SetName(name.c_str());
}

// Sets no range or type, which a text has no use for; a null defaultValue is passed on as it is.
void DescribeText(CStringInfo& info, const std::string& name, const char* defaultValue) {
  info.SetName(name.c_str());
  info.SetDefaultValue(defaultValue);
}

// What a value sub-object is made of: its dynamic object, the event of its
// ".value_changed" and what the model must delete with it (the wrapper
// first: it leaves the events of the others when it goes).
struct CMadeSubObject {
  Runtime::CDynamicObject* members;
  Core::IEventProvider* valueChanged;
  // The order counts: whoever deletes these goes from front to back, so an object whose event the
  // wrapper listens to must stand behind the wrapper.
  std::vector<Core::IDestroy*> holders;
};

// Turns a finished wrapper into a registrable sub-object. The interface types follow from the
// wrapper itself: its Value, and the description type that GetInfo() answers on a const wrapper,
// with const and reference stripped. The wrapper must be fully described before the call or right
// after it, and others are objects it depends on.
template <class Wrapper>
CMadeSubObject Publish(Wrapper* wrapper, std::vector<Core::IDestroy*> others = {}) {
  using IConstInfo = std::remove_cvref_t<decltype(std::declval<const Wrapper&>().GetInfo())>;
  using R = DataModel::TIConstCaptureObject<typename Wrapper::Value, IConstInfo>;
  using W = DataModel::TICaptureObject<typename Wrapper::Value, IConstInfo>;
  auto* members = new Runtime::CDynamicObject(3);
  R* readOnly = wrapper;
  Members::AddValueChanged(*members, readOnly);
  Members::Add<R>(*members, readOnly);
  // Decided at compile time: a wrapper that does not convert to the writable interface is
  // published with the reading one only, so one template serves both writable and read-only
  // sub-objects.
  if constexpr (std::is_convertible_v<Wrapper*, W*>) Members::Add<W>(*members, static_cast<W*>(wrapper));
  std::vector<Core::IDestroy*> holders{new CoreUtilities::TDestroyAdapter<Wrapper>(wrapper)};
  holders.insert(holders.end(), others.begin(), others.end());
  return {members, &readOnly->GetValueChangedEvent(), std::move(holders)};
}

}  // namespace

// Registers one value sub-object and then its event: for "gain" and ".min" these are "gain.min"
// and "gain.min.value_changed". A name the filter turns down counts as success, and make is not
// called, so nothing is allocated. The event of such a name is not offered to the filter either,
// even if the filter would accept it.
template <class Make>
bool CSkinModel::AddMadeValueSubObject(const char* id, const char* suffix, const ISkinModelExposure* filter,
                                       Make make) {
  const std::string name = Join(id, suffix);
  if (!Accepts(filter, name)) return true;
  CMadeSubObject made = make();
  if (!m_objects.AddObject(name.c_str(), made.members, 1)) {
    // The model has not been given the holders yet, so they are deleted here, the wrapper first.
    for (Core::IDestroy* holder : made.holders) delete holder;
    return false;
  }
  // The holders are handed over before the event is registered: if that last step fails, the
  // sub-object is already in the dictionary and its wrapper has to live on.
  for (Core::IDestroy* holder : made.holders) AddSubObjectHolder(holder);
  return AddValueChangedSubObject(name.c_str(), *made.valueChanged, filter);
}

// Registers the event object itself, by address, without a wrapper or holder of its own. It
// belongs to the object or wrapper it was taken from, which must therefore outlive the
// registration.
bool CSkinModel::AddValueChangedSubObject(const char* id, Core::IEventProvider& event,
                                          const ISkinModelExposure* filter) {
  const std::string name = Join(id, ".value_changed");
  if (!Accepts(filter, name)) return true;
  return AddObject(name.c_str(), &event, nullptr, 0);
}

// Publishes the description by its address, not a copy, so info must live as long as the entry.
// Unlike the value sub-objects it has no holder and gets no ".value_changed" entry.
bool CSkinModel::AddDescriptionSubObject(const char* id, const char* suffix, const IConstParamInfo& info,
                                         const ISkinModelExposure* filter) {
  const std::string name = Join(id, suffix);
  if (!Accepts(filter, name)) return true;
  auto* members = new Runtime::CDynamicObject(1);
  Members::Add<IConstParamInfo>(*members, &info);
  return m_objects.AddObject(name.c_str(), members, 1);
}

bool CSkinModel::AddParamInfoSubObject(const char* id, const IConstParamInfo& info,
                                       const ISkinModelExposure* filter) {
  return AddDescriptionSubObject(id, ".info", info, filter);
}

// A chain of descriptions stops at its first failure.
bool CSkinModel::AddCurveInfoSubObjects(const char* id, const DataModel::Objects::IConstCurveInfo& info,
                                        const ISkinModelExposure* filter) {
  // A name the filter turns down returns true and does not stop the chain: if only ".y_info" is
  // accepted, ".x_info" is skipped and ".y_info" is still added.
  return AddDescriptionSubObject(id, ".x_info", info.GetXInfo(), filter) &&
         AddDescriptionSubObject(id, ".y_info", info.GetYInfo(), filter);
}

bool CSkinModel::AddSurfaceInfoSubObjects(const char* id, const DataModel::Objects::IConstSurfaceInfo& info,
                                          const ISkinModelExposure* filter) {
  return AddDescriptionSubObject(id, ".x_info", info.GetXInfo(), filter) &&
         AddDescriptionSubObject(id, ".y_info", info.GetYInfo(), filter) &&
         AddDescriptionSubObject(id, ".z_info", info.GetZInfo(), filter);
}

namespace {

// ".default", ".min" and ".max": one accessor pair of the description each,
// published with the accessor's value as its default.
struct CRangeAccessor {
  // The suffix extends the identifier and nameSuffix the displayed name: a parameter "gain" named
  // "Gain" gets "gain.min" shown as "Gain Min".
  const char* suffix;
  const char* nameSuffix;
  double (IConstParamInfo::*get)() const;
  // Used by the writable publications only; the read-only ones take the getter and leave this
  // alone.
  void (IParamInfo::*set)(double);
  // Which end of a read-only publication's range the value also sets.
  enum EPinned { kNeither, kMaximum, kMinimum } pinned;
};

// The pinned end is the opposite one: the minimum of a parameter closes the range of ".min" from
// above, and the maximum closes that of ".max" from below.
constexpr CRangeAccessor kRangeAccessors[] = {
    {".default", " Default", &IConstParamInfo::GetDefaultValue, &IParamInfo::SetDefaultValue,
     CRangeAccessor::kNeither},
    {".min", " Min", &IConstParamInfo::GetMinValue, &IParamInfo::SetMinValue, CRangeAccessor::kMaximum},
    {".max", " Max", &IConstParamInfo::GetMaxValue, &IParamInfo::SetMaxValue, CRangeAccessor::kMinimum},
};

}  // namespace

// Adds the parts of a writable parameter. The results are gathered with &=, which does not
// short-circuit, so a failed part makes the answer false but the later ones are still tried.
bool CSkinModel::AddWritableParamSubObjects(const char* id, DataModel::Objects::CCaptureParam& param,
                                            const ISkinModelExposure* filter) {
  CParamInfo& info = param.GetInfo();
  IParamInfo* owner = &info;
  // The one changed event of the description is given to the range, unit and name wrappers alike,
  // since the values they show are all kept in that description.
  Core::IEventProvider* changed = &info.GetChangedEvent();
  // Copied once, at registration: the published names are built from these copies and do not
  // follow a later renaming of the parameter.
  const std::string name = info.GetName();
  const std::string unit = info.GetUnit();
  bool result = true;
  // Writable range values accept any value: the parameter's description
  // decides what it keeps.
  for (const CRangeAccessor& accessor : kRangeAccessors) {
    // The lambda runs inside this call, if at all, so the references it captures, the loop
    // variable among them, are still alive then.
    result &= AddMadeValueSubObject(id, accessor.suffix, filter, [&] {
      auto* wrapper =
          new DataModel::CParamInfoValueWrapper(owner, accessor.get, accessor.set, nullptr, nullptr, changed);
      CParamInfo& published = wrapper->GetInfo();
      // Comes first because it overwrites the whole description; the lines after it replace what
      // must differ. For a parameter "Gain" from 0 to 10 with default 5, ".max" ends up as "Gain
      // Max", default 10, with the full range of double.
      published.SetFrom(info);
      published.SetName((name + accessor.nameSuffix).c_str());
      published.SetDefaultValue(wrapper->GetValue());
      published.SetMinValue(-kLargest);
      published.SetMaxValue(kLargest);
      return Publish(wrapper);
    });
  }
  result &= AddMadeValueSubObject(id, ".unit", filter, [&] {
    auto* wrapper = new DataModel::CParamInfoTextWrapper(owner, &IConstParamInfo::GetUnit, &IParamInfo::SetUnit,
                                                         nullptr, nullptr, changed);
    DescribeText(wrapper->GetInfo(), name + " Unit", unit.c_str());
    return Publish(wrapper);
  });
  result &= AddMadeValueSubObject(id, ".name", filter, [&] {
    auto* wrapper = new DataModel::CObjectNameWrapper(static_cast<IObjectInfo*>(owner), &IConstObjectInfo::GetName,
                                                      &IObjectInfo::SetName, nullptr, nullptr, changed);
    DescribeText(wrapper->GetInfo(), name + " Name", unit.c_str());
    return Publish(wrapper);
  });
  result &= AddCapturingSubObject(id, param, filter);
  result &= AddValueChangedSubObject(id, param.GetValueChangedEvent(), filter);
  return result;
}

// The read-only counterpart: the wrappers get a getter and no setter, so Publish leaves out the
// writable interface. As in the writable version, a failed part does not stop the ones after it.
bool CSkinModel::AddConstParamSubObjects(const char* id, ParamKind::R& param, const ISkinModelExposure* filter) {
  const IConstParamInfo& info = param.GetInfo();
  Core::IEventProvider* changed = &info.GetChangedEvent();
  const std::string name = info.GetName();
  const std::string unit = info.GetUnit();
  bool result = true;
  // A read-only range value is described as the single value it shows.
  for (const CRangeAccessor& accessor : kRangeAccessors) {
    result &= AddMadeValueSubObject(id, accessor.suffix, filter, [&] {
      auto* wrapper = new CConstInfoValueWrapper(&info, accessor.get, changed);
      CParamInfo& published = wrapper->GetInfo();
      published.SetFrom(info);
      published.SetName((name + accessor.nameSuffix).c_str());
      const double value = wrapper->GetValue();
      // For a range of 20 to 200 with default 50, ".min" becomes 20 to 20 and ".max" 200 to 200,
      // while ".default" keeps 20 to 200 and has 50 as its own default.
      if (accessor.pinned == CRangeAccessor::kMaximum) published.SetMaxValue(value);
      if (accessor.pinned == CRangeAccessor::kMinimum) published.SetMinValue(value);
      published.SetDefaultValue(value);
      return Publish(wrapper);
    });
  }
  result &= AddMadeValueSubObject(id, ".unit", filter, [&] {
    auto* wrapper = new CConstInfoTextWrapper(&info, &IConstParamInfo::GetUnit, changed);
    DescribeText(wrapper->GetInfo(), name + " Unit", unit.c_str());
    return Publish(wrapper);
  });
  result &= AddMadeValueSubObject(id, ".name", filter, [&] {
    auto* wrapper = new CConstNameWrapper(&info, &IConstObjectInfo::GetName, changed);
    DescribeText(wrapper->GetInfo(), name + " Name", unit.c_str());
    return Publish(wrapper);
  });
  result &= AddCapturingSubObject(id, param, filter);
  result &= AddValueChangedSubObject(id, param.GetValueChangedEvent(), filter);
  return result;
}

bool CSkinModel::AddCapturingSubObject(const char* id, Core::IConstCapture& parent,
                                       const ISkinModelExposure* filter) {
  return AddMadeValueSubObject(id, ".capturing", filter, [&] {
    // The wrapper takes a single changed event, but the flag changes at two moments, so the begin
    // and end events are joined into one.
    auto* captureChanged = new CoreUtilities::CEventProviderMux(parent.GetCaptureBeginEvent(),
                                                                parent.GetCaptureEndEvent());
    auto* wrapper = new DataModel::CCapturingWrapper(&parent, &Core::IConstCapture::IsCaptured, captureChanged);
    // The parent is known here only as a capture, without a description, so the name is made from
    // the identifier: "gain" gives "gain Capturing".
    DescribeFlag(wrapper->GetInfo(), Join(id, " Capturing"));
    // The joined event goes behind the wrapper in the holders, because the wrapper must leave it
    // before it is deleted.
    return Publish(wrapper, {new CoreUtilities::TDestroyAdapter<CoreUtilities::CEventProviderMux>(captureChanged)});
  });
}

bool CSkinModel::AddStringSubObjects(const char* id, StringKind::R& string, const ISkinModelExposure* filter) {
  const std::string name = string.GetInfo().GetName();
  bool result = true;
  result &= AddMadeValueSubObject(id, ".length", filter, [&] {
    // Presents the string as an object with a length getter, which the wrapper can then read like
    // a parameter. It listens to the value-changed event of the string, as the length can change
    // only with the text.
    auto* length = new CStringLength(&string);
    auto* wrapper = new CStringLengthWrapper(length, &CStringLength::GetLength, &string.GetValueChangedEvent());
    CParamInfo& published = wrapper->GetInfo();
    published.SetType(2);
    published.SetMinValue(0.0);
    published.SetDefaultValue(0.0);
    published.SetMaxValue(kLongestString);
    published.SetName((name + " Length").c_str());
    // The length object is deleted after the wrapper that points to it.
    return Publish(wrapper, {new CoreUtilities::TDestroyAdapter<CStringLength>(length)});
  });
  result &= AddCapturingSubObject(id, string, filter);
  result &= AddValueChangedSubObject(id, string.GetValueChangedEvent(), filter);
  return result;
}

// An action gets no ".capturing" and no ".value_changed" of its own; changes are announced through
// "<id>.running.value_changed" and "<id>.name.value_changed", which AddMadeValueSubObject adds.
bool CSkinModel::AddActionSubObjects(const char* id, DataModel::Objects::IConstAction& action,
                                     const ISkinModelExposure* filter) {
  const IConstObjectInfo& info = action.GetInfo();
  const std::string name = info.GetName();
  bool result = true;
  result &= AddMadeValueSubObject(id, ".running", filter, [&] {
    auto* wrapper = new DataModel::CActionRunningWrapper(&action, &DataModel::Objects::IConstAction::IsRunning,
                                                         &action.GetRunningChangedEvent());
    DescribeFlag(wrapper->GetInfo(), name + " Running");
    return Publish(wrapper);
  });
  // An action's description has no unit: a reset of the name shows the
  // name the action had when it was registered.
  result &= AddMadeValueSubObject(id, ".name", filter, [&] {
    auto* wrapper = new CConstNameWrapper(&info, &IConstObjectInfo::GetName, &info.GetChangedEvent());
    DescribeText(wrapper->GetInfo(), name + " Name", name.c_str());
    return Publish(wrapper);
  });
  return result;
}

}  // namespace Vexlo::AppEngine
