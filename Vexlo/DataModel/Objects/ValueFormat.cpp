#include "Vexlo/DataModel/Objects/ValueFormat.h"

#include <cstring>

namespace Vexlo::DataModel::Objects {
namespace {

constexpr int kMaxFieldValue = 511;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the digits of a width or precision at format[i]; false when the
// value is too large.
bool SkipNumber(const char* format, int& i) {
  int value = 0;
  while (IsDigit(format[i])) {
    value = value * 10 + (format[i] - '0');
    if (value > kMaxFieldValue) return false;
    ++i;
  }
  return true;
}

// Reads one conversion whose '%' is at format[i] (not "%%"); i ends past it.
bool ParseConversion(const char* format, int& i) {
  ++i;
  while (format[i] != '\0' && std::strchr("-+ #0", format[i])) ++i;
  if (!SkipNumber(format, i)) return false;
  if (format[i] == '.') {
    ++i;
    if (!SkipNumber(format, i)) return false;
  }
  if (format[i] == '\0' || !std::strchr("fFeEgG", format[i])) return false;
  ++i;
  return true;
}

}  // namespace

bool ParseValueFormat(const char* format, SValueFormatLayout* layout) {
  if (!format) return false;
  SValueFormatLayout found;
  int i = 0;
  while (format[i] != '\0') {
    if (format[i] != '%') {
      ++i;
      continue;
    }
    if (format[i + 1] == '%') {
      i += 2;
      continue;
    }
    if (found.conversionStart >= 0) return false;
    found.conversionStart = i;
    if (!ParseConversion(format, i)) return false;
    found.conversionEnd = i;
  }
  if (found.conversionStart < 0) return false;
  if (layout) *layout = found;
  return true;
}

}  // namespace Vexlo::DataModel::Objects
