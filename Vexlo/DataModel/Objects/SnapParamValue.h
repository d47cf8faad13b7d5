#pragma once

#include <cstdint>

namespace Vexlo::DataModel::Objects {

// The value a parameter of the given type can hold: the boolean and
// two-state types (0, 3) go to the nearer end of [minimum, maximum] (the
// minimum at the midpoint and for NaN), the integer type (1) to the nearest
// integer, halves away from zero; other types keep the value. Nothing is
// clamped: an integer above the maximum stays above it.
double SnapParamValue(uint32_t type, double value, double minimum, double maximum);

}  // namespace Vexlo::DataModel::Objects
