/*
 * Turns text of mixed encoding into UTF-8 in one pass, either copying the whole sequence found at
 * the current byte or converting that single byte and moving on.
 */
#include "Vexlo/DataModel/Objects/DisplayText.h"

namespace Vexlo::DataModel::Objects {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at s, or 0 when there is
// none (overlong forms, surrogates and code points above U+10FFFF are not
// well formed).
int Utf8SequenceLength(const unsigned char* s) {
  const unsigned char c = s[0];
  if (c < 0x80) return 1;
  // The terminating zero never passes as a continuation byte, so the checks stop there and do not
  // read beyond the text.
  if (c >= 0xC2 && c <= 0xDF) return IsContinuation(s[1]) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    // The narrower second byte rules out overlong forms after 0xE0 and surrogates after 0xED.
    const unsigned char low = c == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = c == 0xED ? 0x9F : 0xBF;
    if (s[1] < low || s[1] > high) return 0;
    return IsContinuation(s[2]) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    const unsigned char low = c == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = c == 0xF4 ? 0x8F : 0xBF;
    if (s[1] < low || s[1] > high) return 0;
    return IsContinuation(s[2]) && IsContinuation(s[3]) ? 4 : 0;
  }
  return 0;
}

}  // namespace

void AppendDisplayText(const char* text, Core::CCharString& out) {
  if (!text) return;
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  while (*s != 0) {
    const int length = Utf8SequenceLength(s);
    if (length > 0) {
      out.AppendChars(reinterpret_cast<const char*>(s), length);
      s += length;
      continue;
    }
    // For 0xE9 the top two bits give 0xC3 and the low six give 0xA9, which is U+00E9.
    const char latin1[2] = {static_cast<char>(0xC0 | (*s >> 6)), static_cast<char>(0x80 | (*s & 0x3F))};
    out.AppendChars(latin1, 2);
    ++s;
  }
}

char* MakeDisplayText(const char* text) {
  Core::CCharString result;
  AppendDisplayText(text, result);
  return result.Duplicate();
}

}  // namespace Vexlo::DataModel::Objects
