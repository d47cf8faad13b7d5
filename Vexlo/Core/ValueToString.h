#pragma once
// Writes numbers as text in the classic "C" locale: no digit grouping and a
// full stop as the decimal mark, whatever locale the host has set.

#include "Vexlo/Core/CharString.h"

namespace Vexlo::Core {

// Assigns the text of value to out (with AssignString and the shrink flag);
// out is left as it was when the value could not be written. Defined for
// int, unsigned int (decimal) and double (20 significant digits, "%.20g").
template <typename T>
void ValueToString(const T& value, CCharString& out, bool shrink = false);

template <>
void ValueToString<int>(const int& value, CCharString& out, bool shrink);
template <>
void ValueToString<unsigned int>(const unsigned int& value, CCharString& out, bool shrink);
template <>
void ValueToString<double>(const double& value, CCharString& out, bool shrink);

}  // namespace Vexlo::Core
