#pragma once
// Text of parameter values by parameter type (0 boolean, 1 integer, 2 real,
// 3 two-state, 4 and above read and written like real). Numbers are read and
// written in the classic "C" locale whatever locale the host has set, so that
// typed values and hosted parameters behave the same everywhere.

#include <cstdint>

namespace Vexlo::DataModel::Objects {

// Reads the leading number of text, skipping leading white space; the rest of
// the text is ignored ("12xyz" reads as 12). Real types read a double, the
// integer type a 32-bit integer (saturated at its limits), and the boolean
// and two-state types an integer or, failing that, exactly "true" or "yes"
// (1) and "false" or "no" (0). *value is written only when the answer is
// true; a null text answers false.
bool ParseParamValue(const char* text, double* value, uint32_t type);

// A new text (delete[]) of value: "%.2f" for real types, "%.0f" for the
// boolean, integer and two-state types.
char* FormatParamValue(uint32_t type, double value);

// Rounds x to n significant digits, counted from the truncated decimal
// logarithm (so values below 0.1 keep fewer digits: 0.0123 with n = 2 gives
// 0.01); n <= 0 rounds to an integer. Halves go away from zero. NaN and
// infinities come back unchanged.
double RoundToSignificantDigits(int n, double x);

}  // namespace Vexlo::DataModel::Objects
