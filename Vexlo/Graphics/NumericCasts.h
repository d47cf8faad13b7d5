#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Vexlo::Graphics {

// Truncation toward zero into an int that never overflows: platform values
// (transforms, extents of unbounded clips, text advances) may be out of
// range or not a number, which a plain cast would leave undefined.
inline int32_t TruncToInt(double value) {
  if (std::isnan(value))
    return 0;
  if (value >= 2147483647.0)
    return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0)
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

inline int32_t CeilToInt(double value) { return TruncToInt(std::ceil(value)); }

// A colour channel as cairo takes it: the byte times 1/255 in single
// precision.
inline double ChannelToUnit(uint8_t channel) {
  return static_cast<double>(static_cast<float>(channel) * (1.0f / 255.0f));
}

}  // namespace Vexlo::Graphics
