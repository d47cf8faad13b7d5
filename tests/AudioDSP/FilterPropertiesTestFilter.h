#pragma once
// A stand-in for a filter's input descriptions: property sets and variations
// are sized from the five description getters only.

#include "Vexlo/Containers/IVector.h"
#include "Vexlo/DataModel/Objects/CurveInfo.h"
#include "Vexlo/DataModel/Objects/CustomPropertyInfo.h"
#include "Vexlo/DataModel/Objects/ParamInfo.h"
#include "Vexlo/DataModel/Objects/StringInfo.h"
#include "Vexlo/DataModel/Objects/SurfaceInfo.h"

#include <deque>
#include <string>

namespace FilterPropertiesTesting {

namespace Objects = Vexlo::DataModel::Objects;

// count descriptions of the concrete class T, seen as I.
template <class T, class I>
class TInfos : public Vexlo::Containers::IConstVector<I> {
 public:
  explicit TInfos(int count) : items_(count) {}
  int GetCount() const override { return static_cast<int>(items_.size()); }
  const I& GetItem(int index) const override { return items_[index]; }
  T& At(int index) { return items_[index]; }

 private:
  std::deque<T> items_;
};

// Parameter i defaults to i / 10, string i to "s<i>", curve i and surface i
// to the constant i + 1.
class CTestFilter {
 public:
  CTestFilter(int params, int strings, int curves, int surfaces, int customProperties)
      : params_(params),
        strings_(strings),
        curves_(curves),
        surfaces_(surfaces),
        customProperties_(customProperties) {
    for (int i = 0; i < params; ++i) {
      Objects::CParamInfo& info = params_.At(i);
      info.SetMinValue(-100.0);
      info.SetMaxValue(100.0);
      info.SetDefaultValue(i / 10.0);
    }
    for (int i = 0; i < strings; ++i)
      strings_.At(i).SetDefaultValue(("s" + std::to_string(i)).c_str());
    for (int i = 0; i < curves; ++i) curves_.At(i).SetYInfo(Axis(i + 1.0));
    for (int i = 0; i < surfaces; ++i) surfaces_.At(i).SetZInfo(Axis(i + 1.0));
  }

  const auto& GetInputParamInfos() const { return params_; }
  const auto& GetInputStringInfos() const { return strings_; }
  const auto& GetInputCurveInfos() const { return curves_; }
  const auto& GetInputSurfaceInfos() const { return surfaces_; }
  const auto& GetInputCustomPropertyInfos() const { return customProperties_; }

 private:
  static Objects::CParamInfo Axis(double defaultValue) {
    return Objects::CParamInfo(2, "axis", "", "", nullptr, -100.0, 100.0, defaultValue);
  }

  TInfos<Objects::CParamInfo, Objects::IConstParamInfo> params_;
  TInfos<Objects::CStringInfo, Objects::IConstStringInfo> strings_;
  TInfos<Objects::CCurveInfo, Objects::IConstCurveInfo> curves_;
  TInfos<Objects::CSurfaceInfo, Objects::IConstSurfaceInfo> surfaces_;
  TInfos<Objects::CCustomPropertyInfo, Objects::IConstCustomPropertyInfo> customProperties_;
};

}  // namespace FilterPropertiesTesting
