#pragma once
// The control parameters of the model section's elements: a writable
// parameter over an object's flag or period, published under a path made
// from the element's identifier when something requires that path.

#include "Vexlo/AppEngine/SkinModelFactory.h"
#include "Vexlo/DataModel/CaptureValueWrapperInstances.h"
#include "Vexlo/DataModel/Objects/EnumToText.h"

namespace Vexlo::AppEngine {

namespace ControlParamDetail {

// Boolean over 0..1, the two texts naming 0 and 1.
inline void DescribeSwitch(DataModel::Objects::CParamInfo& info, const char* path, const char* texts, bool state) {
  info.SetType(0);
  info.SetName(path);
  info.SetMinValue(0.0);
  info.SetMaxValue(1.0);
  info.SetValueToText(new DataModel::Objects::CEnumToText(texts, 0), true);
  info.SetDefaultValue(state ? 1.0 : 0.0);
}

}  // namespace ControlParamDetail

template <class Make>
bool CSkinModelFactory::MakeControlParam(const char* id, const char* path, Make make) {
  if (!id || !*id || !IsRequired(path)) return true;
  ParamKind::WWrapper* param = make();
  return m_defaultModel->AddObject(path, param, m_required, 1);
}

template <class Owner, class Getter, class Setter>
bool CSkinModelFactory::MakeSwitchParam(const char* id, const char* path, const char* texts, Owner& owner,
                                        Getter getter, Setter setter, Core::IEventProvider* changed) {
  return MakeControlParam(id, path, [&]() -> ParamKind::WWrapper* {
    auto* param = new DataModel::TParamWrapper<Owner, bool>(&owner, getter, setter, nullptr, nullptr, changed);
    // The wrapper reads the owner's current state through the getter.
    ControlParamDetail::DescribeSwitch(param->GetInfo(), path, texts, param->GetValue() != 0.0);
    return param;
  });
}

}  // namespace Vexlo::AppEngine
