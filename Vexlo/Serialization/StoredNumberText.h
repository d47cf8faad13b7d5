#pragma once
// How the text data objects (XML, INI) store numbers and read them back.
//
// Reading is like a stream extraction in the "C" locale: leading blanks
// skipped, the longest valid prefix taken. A text with no number at its
// start, or out of the type's range, does not parse and the variable keeps
// its value, so that a damaged document cannot pass for a good one.
// Writing uses the document precisions: floats with 11 significant digits,
// doubles with 20.

#include <cstddef>
#include <cstdint>

namespace Vexlo::Serialization::StoredNumberText {

constexpr size_t kTextSize = 40;
using TText = char[kTextSize];

// A bool is stored as an integer: only 0 and 1 parse.
bool Parse(const char* text, bool& value);
bool Parse(const char* text, int32_t& value);
bool Parse(const char* text, int64_t& value);
// Overflow fails; an underflow to a subnormal or zero value is kept, as
// printing the smallest values and reading them back must round-trip.
bool Parse(const char* text, float& value);
bool Parse(const char* text, double& value);

void Format(TText& text, int32_t value);
void Format(TText& text, int64_t value);
void Format(TText& text, float value);
void Format(TText& text, double value);

}  // namespace Vexlo::Serialization::StoredNumberText
