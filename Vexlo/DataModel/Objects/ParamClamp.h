#pragma once

#include <cmath>

namespace Vexlo::DataModel::Objects::Detail {

// Clamps into [min, max] with the maximum winning when min > max. Written as
// two comparisons so that a NaN passes through both unchanged and is then
// rejected by ShouldStoreParamValue.
inline double ClampParamValue(double value, double min, double max) {
  const double a = min > value ? min : value;
  return max < a ? max : a;
}

// Exact comparison: +0.0 and -0.0 are the same value.
inline bool ShouldStoreParamValue(double clamped, double current) {
  return !std::isnan(clamped) && !std::isnan(current) && clamped != current;
}

}  // namespace Vexlo::DataModel::Objects::Detail
