/*
 * Converts both ways with snapping by type; value to position multiplies by a cached reciprocal of
 * the width, refreshed whenever a bound changes.
 */
#include "Vexlo/DataModel/Objects/LinearPositionMapper.h"

#include "Vexlo/DataModel/Objects/SnapParamValue.h"

#include <cmath>

namespace Vexlo::DataModel::Objects {

CLinearPositionMapper::CLinearPositionMapper(uint32_t type, double minimum, double maximum)
    : type_(type), minimum_(minimum), maximum_(maximum) {
  UpdateScale();
}

double CLinearPositionMapper::ValueToPosition(double value) const {
  return (SnapParamValue(type_, value, minimum_, maximum_) - minimum_) * scale_;
}

double CLinearPositionMapper::PositionToValue(double position) const {
  // With bounds 0 and 10, position 0.25 gives 2.5, and only that result is snapped.
  return SnapParamValue(type_, (maximum_ - minimum_) * position + minimum_, minimum_, maximum_);
}

IParamPositionMapper* CLinearPositionMapper::Clone() const { return new CLinearPositionMapper(*this); }

void CLinearPositionMapper::SetMinValue(double minimum) {
  minimum_ = minimum;
  UpdateScale();
}

void CLinearPositionMapper::SetMaxValue(double maximum) {
  maximum_ = maximum;
  UpdateScale();
}

void CLinearPositionMapper::UpdateScale() {
  const double width = maximum_ - minimum_;
  // Bounds 2 and 6 give 0.25, so a snapped 3 lands at 0.25; reversed bounds give a negative scale.
  scale_ = (width != 0.0 && !std::isnan(width)) ? 1.0 / width : 1.0;
}

}  // namespace Vexlo::DataModel::Objects
