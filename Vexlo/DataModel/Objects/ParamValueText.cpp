/*
 * Converts parameter values to and from text by type, and rounds numbers to significant digits.
 * ParseParamValue picks a real or an integer reading and tries the switch words only after the
 * integer reading has found no number. The helpers write the result only on success, so a failed
 * attempt leaves the caller's value untouched.
 */
#include "Vexlo/DataModel/Objects/ParamValueText.h"

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/NumberText.h"
#include "Vexlo/Core/StringFunctions.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace Vexlo::DataModel::Objects {
namespace {

bool IsRealType(uint32_t type) { return type == 2 || type > 3; }
bool IsSwitchType(uint32_t type) { return type == 0 || type == 3; }

bool ParseInteger(const char* text, double* value) {
  char* end = nullptr;
  const long long parsed = Core::NumberText::ParseLongLong(text, &end, 10);
  if (end == text) return false;
  // A long overflows differently on each platform; the parameter is 32-bit.
  constexpr long long kMin = std::numeric_limits<int32_t>::min();
  // "3000000000" is accepted and reads as 2147483647.
  constexpr long long kMax = std::numeric_limits<int32_t>::max();
  *value = static_cast<double>(parsed < kMin ? kMin : (parsed > kMax ? kMax : parsed));
  return true;
}

// The whole text must match, case and white space included: "Yes" and " yes" are refused.
bool ParseSwitchWord(const char* text, double* value) {
  if (std::strcmp(text, "true") == 0 || std::strcmp(text, "yes") == 0) {
    *value = 1.0;
    return true;
  }
  if (std::strcmp(text, "false") == 0 || std::strcmp(text, "no") == 0) {
    *value = 0.0;
    return true;
  }
  return false;
}

}  // namespace

bool ParseParamValue(const char* text, double* value, uint32_t type) {
  if (!text || !value) return false;
  if (IsRealType(type)) {
    char* end = nullptr;
    const double parsed = Core::NumberText::ParseDouble(text, &end);
    if (end == text) return false;
    *value = parsed;
    return true;
  }
  if (ParseInteger(text, value)) return true;
  return IsSwitchType(type) && ParseSwitchWord(text, value);
}

char* FormatParamValue(uint32_t type, double value) {
  Core::CCharString text;
  text.Format(IsRealType(type) ? "%.2f" : "%.0f", value);
  return text.Duplicate();
}

double RoundToSignificantDigits(int n, double x) {
  if (std::isnan(x) || std::isinf(x)) return x;
  // Rounding the magnitude sends halves away from zero: -2.5 with n = 0 becomes -3, where
  // floor(-2.5 + 0.5) would give -2.
  if (x < 0) return -RoundToSignificantDigits(n, -x);
  // Zero has no finite logarithm, so it must leave before log10.
  if (x == 0) return 0.0;
  if (n <= 0) return std::floor(x + 0.5);
  // For 1234.5 and n = 2 the logarithm 3.09 gives 4 integer digits and the exponent -2; 12.345
  // then rounds to 12 and scales back to 1200.
  const double exponent = n - std::trunc(std::log10(x) + 1.0);
  const double scale = std::pow(10.0, exponent);
  const double scaled = x * scale;
  // Near the ends of the double range the scale or the scaled value
  // overflows; such a value cannot carry fewer digits than it has.
  if (std::isinf(scale) || std::isinf(scaled)) return x;
  return std::floor(scaled + 0.5) / scale;
}

}  // namespace Vexlo::DataModel::Objects
