/*
 * Each specialization formats its number into a local buffer through NumberText, and AssignWritten
 * hands the text to the caller's string only if it fitted.
 */
#include "Vexlo/Core/ValueToString.h"

#include "Vexlo/Core/NumberText.h"

namespace Vexlo::Core {
namespace {

// Room for any 64-bit integer and any "%.20g" double.
constexpr int kNumberTextSize = 40;

void AssignWritten(const char* text, int written, CCharString& out, bool shrink) {
  // A count below zero or from 40 up leaves out untouched; 39 characters plus the terminating zero
  // is the most the buffer holds.
  if (written < 0 || written >= kNumberTextSize) return;
  out.AssignString(text, shrink);
}

}  // namespace

template <>
void ValueToString<int>(const int& value, CCharString& out, bool shrink) {
  char text[kNumberTextSize];
  AssignWritten(text, NumberText::FormatInt(text, sizeof text, value), out, shrink);
}

template <>
void ValueToString<unsigned int>(const unsigned int& value, CCharString& out, bool shrink) {
  char text[kNumberTextSize];
  AssignWritten(text, NumberText::FormatInt(text, sizeof text, value), out, shrink);
}

template <>
void ValueToString<double>(const double& value, CCharString& out, bool shrink) {
  char text[kNumberTextSize];
  AssignWritten(text, NumberText::FormatDouble(text, sizeof text, value, 20), out, shrink);
}

}  // namespace Vexlo::Core
