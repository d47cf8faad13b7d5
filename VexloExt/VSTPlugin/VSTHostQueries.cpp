/*
 * Answers host queries with functions that share no state, so they may be called in any order.
 * Only the version takes real work: ComputeVendorVersion has ReadToken cut the text at its dots
 * and adds each token with a falling weight. The rest are a table lookup, two special cases and a
 * string match.
 */
#include "VexloExt/VSTPlugin/VSTHostQueries.h"

#include <cstring>
#include <iterator>

namespace VexloExt::VSTPlugin {

namespace {

// One '.'-separated token: its value and its leading zeros.
struct CVersionToken {
  int64_t value = 0;
  int leadingZeros = 0;
};

// Returns the start of the next token, or null at the end of the text. Characters other than
// digits and dots are skipped, so "7b2" reads as 72.
const char* ReadToken(const char* text, CVersionToken& token) {
  token = {};
  bool leading = true;
  for (; *text != '\0' && *text != '.'; ++text) {
    if (*text < '0' || *text > '9') continue;
    if (leading && *text == '0') ++token.leadingZeros;
    else leading = false;
    // Versions are short; a runaway token stops growing instead of
    // overflowing.
    if (token.value < 100000000) token.value = token.value * 10 + (*text - '0');
  }
  return *text == '.' ? text + 1 : nullptr;
}

int DigitCount(int64_t value) {
  int digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

int64_t PowerOfTen(int exponent) {
  int64_t result = 1;
  for (int i = 0; i < exponent && i < 18; ++i) result *= 10;
  return result;
}

}  // namespace

int32_t ComputeVendorVersion(const char* version) {
  if (version == nullptr || *version == '\0') return 0;
  CVersionToken token;
  const char* rest = ReadToken(version, token);
  int64_t result = token.value * 1000;
  int64_t weight = 100;
  while (rest != nullptr && weight >= 1) {
    rest = ReadToken(rest, token);
    // A token counts as decimal places: "74" has exponent 1 and adds 74 * 100 / 10 = 740; "05"
    // also has exponent 1, through its leading zero, and adds 50. After "74" the weight is 1, so
    // "1.74.2" gives 1742.
    const int exponent = token.leadingZeros - 1 + DigitCount(token.value);
    const int64_t p = exponent > 0 ? PowerOfTen(exponent) : 1;
    result += token.value * weight / p;
    weight = weight / 10 / p;
  }
  return static_cast<int32_t>(result);
}

int32_t MapPlugCategory(int32_t productCategory) {
  static constexpr int32_t kCategories[] = {3, 4, 1, 4, 1, 1, 6, 6, 1, 0, 2, 11, 0, 0, 0};
  if (productCategory < 0 || productCategory >= static_cast<int32_t>(std::size(kCategories)))
    return 0;
  return kCategories[productCategory];
}

// Other lengths pass unchanged, so a tail of 1 reads like none.
int32_t TranslateTailSize(int32_t tail) {
  if (tail == 0) return 1;
  if (tail == -1) return 0;
  return tail;
}

intptr_t AnswerCanDo(const char* text, bool hasEditor) {
  if (text == nullptr) return 0;
  static constexpr const char* kCapabilities[] = {
      "sizeWindow",         "conformsToWindowRules", "sendVstEvents",      "sendVstMidiEvent",
      "receiveVstEvents",   "receiveVstMidiEvent",   "receiveVstTimeInfo", "bypass"};
  for (const char* capability : kCapabilities)
    if (std::strcmp(text, capability) == 0) return 1;
  if (std::strcmp(text, "hasCockosViewAsConfig") == 0)
    return hasEditor ? static_cast<intptr_t>(0xbeef0000u) : 0;
  return 0;
}

}  // namespace VexloExt::VSTPlugin
