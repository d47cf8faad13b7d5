/*
 * Converts between controller positions and parameter values. Both directions first build a
 * CMapping from the setting, which holds the curve pair and the range ends as mapper positions.
 * One then applies curve, range and mapper in that order, and the other undoes them in reverse.
 */
#include "Vexlo/Audio/Plugin/MIDICCMapping.h"

#include <algorithm>
#include <cmath>

#include "Vexlo/Audio/Plugin/MIDICCSetting.h"
#include "Vexlo/DataModel/Objects/IParamInfo.h"
#include "Vexlo/DataModel/Objects/IParamPositionMapper.h"
#include "Vexlo/DataModel/Objects/ParamValueCurve.h"
#include "Vexlo/Math/IFunction.h"

namespace Vexlo::Audio::Plugin {

namespace {

struct CMapping {
  const Math::IFunction* curve = nullptr;
  const Math::IFunction* inverse = nullptr;
  const DataModel::Objects::IParamPositionMapper* mapper = nullptr;
  double low = 0.0;
  double high = 0.0;
};

CMapping MakeMapping(const DataModel::Objects::IConstParamInfo& info,
                     const IMIDICCSetting& setting) {
  CMapping mapping;
  const int32_t curve = setting.GetCurve();
  // A negative code is outside the table like any code above 12.
  Math::GetCurveFunctions(curve < 0 ? 0xffffffffu : static_cast<uint32_t>(curve), mapping.curve,
                          mapping.inverse);
  mapping.mapper = &info.GetPositionMapper();
  // The ends are converted to positions because the range is interpolated there, not between the
  // values themselves.
  mapping.low = mapping.mapper->ValueToPosition(setting.GetMin());
  mapping.high = mapping.mapper->ValueToPosition(setting.GetMax());
  return mapping;
}

}  // namespace

double GetParamValueFromNormalized(const DataModel::Objects::IConstParamInfo& info,
                                   const IMIDICCSetting& setting, double position) {
  // With low 0.2 and high 0.8, a curve result of 0.5 gives position 0.2 + 0.6 * 0.5 = 0.5, which
  // the mapper turns into the value.
  const CMapping mapping = MakeMapping(info, setting);
  return mapping.mapper->PositionToValue(mapping.low + (mapping.high - mapping.low) *
                                                           mapping.curve->GetValue(position));
}

double GetNormalizedParamValue(const DataModel::Objects::IConstParamInfo& info,
                               const IMIDICCSetting& setting, double value) {
  const CMapping mapping = MakeMapping(info, setting);
  const double position = mapping.mapper->ValueToPosition(value);
  const double span = mapping.high - mapping.low;
  double t = position - mapping.low;
  // A range with low above high works too: low 0.8, high 0.2 and position 0.5 give -0.3 / -0.6 =
  // 0.5. An empty range skips the division and leaves the plain distance from low.
  if (span != 0.0 && !std::isnan(span)) t /= span;
  // NaN has to be tested first: it would pass through std::min and come out of the std::max below
  // as 0 instead of 1.
  t = std::isnan(t) ? 1.0 : std::min(t, 1.0);
  t = std::max(0.0, t);
  return mapping.inverse->GetValue(t);
}

}  // namespace Vexlo::Audio::Plugin
