/*
 * Turns numbers into stored text and back through the NumberText helpers. The bool and integer
 * overloads of Parse share ParseInteger, each passing its own bounds, and the floating ones share
 * ParseReal. Both parse into a local and assign it only after the checks.
 */
#include "Vexlo/Serialization/StoredNumberText.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <type_traits>

#include "Vexlo/Core/NumberText.h"

namespace Vexlo::Serialization::StoredNumberText {
namespace {

namespace NumberText = Core::NumberText;

bool ParseInteger(const char* text, long long minimum, long long maximum, long long& value) {
  if (!text) return false;
  char* end = nullptr;
  // Cleared first, since a successful parse need not reset errno and a stale ERANGE would reject a
  // good number.
  errno = 0;
  const long long parsed = NumberText::ParseLongLong(text, &end, 10);
  // errno catches what overflows long long itself, the bounds what overflows only the narrower
  // type: 2147483648 fails for int32_t.
  if (end == text || errno == ERANGE || parsed < minimum || parsed > maximum) return false;
  value = parsed;
  return true;
}

template <typename T>
bool ParseSigned(const char* text, T& value) {
  long long parsed = 0;
  if (!ParseInteger(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), parsed))
    return false;
  value = static_cast<T>(parsed);
  return true;
}

template <typename T>
bool ParseReal(const char* text, T& value) {
  if (!text) return false;
  char* end = nullptr;
  errno = 0;
  T parsed;
  // Parsing at the target's own precision makes 1e39 overflow as a float yet pass as a double.
  if constexpr (std::is_same_v<T, float>) parsed = NumberText::ParseFloat(text, &end);
  else parsed = NumberText::ParseDouble(text, &end);
  if (end == text || (errno == ERANGE && std::isinf(parsed))) return false;
  value = parsed;
  return true;
}

}  // namespace

bool Parse(const char* text, bool& value) {
  long long parsed = 0;
  if (!ParseInteger(text, 0, 1, parsed)) return false;
  value = parsed == 1;
  return true;
}

bool Parse(const char* text, int32_t& value) { return ParseSigned(text, value); }
bool Parse(const char* text, int64_t& value) { return ParseSigned(text, value); }
bool Parse(const char* text, float& value) { return ParseReal(text, value); }
bool Parse(const char* text, double& value) { return ParseReal(text, value); }

// The reference to an array keeps sizeof at 40; a pointer parameter would yield the pointer's
// size.
void Format(TText& text, int32_t value) { NumberText::FormatInt(text, sizeof text, value); }
void Format(TText& text, int64_t value) { NumberText::FormatInt(text, sizeof text, value); }
void Format(TText& text, float value) { NumberText::FormatFloat(text, sizeof text, value, 11); }
void Format(TText& text, double value) { NumberText::FormatDouble(text, sizeof text, value, 20); }

}  // namespace Vexlo::Serialization::StoredNumberText
