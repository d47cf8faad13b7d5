#pragma once
// The fixed conversions between a published member and the value that
// wrappers publish: every wrapper, whatever its owner, converts a member type
// the same way, so that skins and scripts see one meaning per type.

#include <climits>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace Vexlo::DataModel {

// Reading.
inline double ToPublishedValue(double value) { return value; }
inline double ToPublishedValue(float value) { return value; }
inline double ToPublishedValue(int value) { return value; }
inline double ToPublishedValue(bool value) { return value ? 1.0 : 0.0; }
// Enumerations are stored in documents and skins by their unsigned number.
template <class E>
  requires std::is_enum_v<E>
double ToPublishedValue(E value) {
  return static_cast<uint32_t>(static_cast<std::underlying_type_t<E>>(value));
}
// Texts stay the owner's.
inline const char* ToPublishedValue(const char* value) { return value; }

// Truncation toward zero; a value outside the int range gives the nearest
// end of the range and NaN gives 0, as the plain conversion would be
// undefined there.
inline int TruncateToInt(double value) {
  if (std::isnan(value))
    return 0;
  if (value >= static_cast<double>(INT_MAX))
    return INT_MAX;
  if (value <= static_cast<double>(INT_MIN))
    return INT_MIN;
  return static_cast<int>(value);
}

// Writing: the published value to the setter's argument. Enumeration
// setters take int. Nothing is clamped to a description's range: the owner's
// setter decides what the value means.
template <class SetT, class V>
SetT FromPublishedValue(V value) {
  if constexpr (std::is_same_v<SetT, bool>)
    return value != 0.0 && !std::isnan(value);
  else if constexpr (std::is_same_v<SetT, int>)
    return TruncateToInt(value);
  else if constexpr (std::is_same_v<SetT, float>)
    return static_cast<float>(value);  // to nearest
  else {
    static_assert(std::is_same_v<SetT, double> || std::is_same_v<SetT, const char*>,
                  "no published conversion for this setter type");
    return value;
  }
}

}  // namespace Vexlo::DataModel
