#include "Vexlo/DataModel/Objects/LogPositionMapper.h"

#include "Vexlo/DataModel/Objects/SnapParamValue.h"

#include <cmath>

namespace Vexlo::DataModel::Objects {

CLogPositionMapper::CLogPositionMapper(uint32_t type, double minimum, double maximum)
    : type_(type), minimum_(minimum), maximum_(maximum), scale_(1.0) {
  if (minimum != 0.0 && minimum != maximum && !std::isnan(minimum)) scale_ = 1.0 / std::log(maximum / minimum);
}

double CLogPositionMapper::ValueToPosition(double value) const {
  if (minimum_ == 0.0) return value == maximum_ ? 1.0 : 0.0;
  const double snapped = SnapParamValue(type_, value, minimum_, maximum_);
  return std::log(snapped / minimum_) * scale_;
}

double CLogPositionMapper::PositionToValue(double position) const {
  // pow of a negative base is NaN for fractional positions: a range below
  // zero is mapped through the magnitudes of its bounds.
  const double sign = (minimum_ < 0 && maximum_ < 0) ? -1.0 : 1.0;
  const double value =
      sign * std::pow(sign * maximum_, position) * std::pow(sign * minimum_, 1.0 - position);
  return SnapParamValue(type_, value, minimum_, maximum_);
}

IParamPositionMapper* CLogPositionMapper::Clone() const { return new CLogPositionMapper(*this); }

}  // namespace Vexlo::DataModel::Objects
