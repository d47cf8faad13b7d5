/*
 * Searches, compares, upper-cases and parses C texts, handling null before the C library sees it.
 * The searches check start against StrLen first, and the two parsers go through NumberText,
 * turning its end pointer into a count of characters consumed.
 */
#include "Vexlo/Core/StringFunctions.h"

#include "Vexlo/Core/NumberText.h"

#include <cctype>
#include <cstring>

namespace Vexlo::Core {

int StrLen(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

bool StrEqual(const char* a, const char* b) {
  if (!a || !b) return a == b;
  return std::strcmp(a, b) == 0;
}

void StrToUpper(char* text) {
  // toupper is undefined for negative values other than EOF, hence the unsigned char cast for
  // bytes above 127.
  for (; text && *text; ++text) {
    *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
  }
}

void StrToUpperFirst(char* text) {
  if (text && *text) *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

int StrFindChar(const char* text, char c, int start) {
  const int length = StrLen(text);
  if (!text || start < 0 || start > length) return -1;
  // The bound includes the terminator, so start may equal length.
  for (int i = start; i <= length; ++i) {
    if (text[i] == c) return i;
  }
  return -1;
}

int StrReverseFindChar(const char* text, char c, int start) {
  if (!text) return -1;
  const int length = StrLen(text);
  // For '.' in "a.b.c", the default start of -1 becomes 5 and the scan down stops at 3.
  if (start <= 0 || start > length) start = length;
  for (int i = start; i >= 0; --i) {
    if (text[i] == c) return i;
  }
  return -1;
}

int StrFind(const char* text, const char* pattern, int start) {
  if (!text || start < 0 || start >= StrLen(text)) return -1;
  const char* match = std::strstr(text + start, pattern ? pattern : "");
  return match ? static_cast<int>(match - text) : -1;
}

int StrFindFirstOf(const char* text, const char* characters, int start) {
  if (!text || start < 0 || start >= StrLen(text)) return -1;
  // For "a,b;c" with ",;" and start 2 the result is 1, not the index 3.
  return static_cast<int>(std::strcspn(text + start, characters ? characters : ""));
}

int StrToInt(const char* text, int& value, int base) {
  if (!text) return 0;
  char* end = nullptr;
  value = static_cast<int>(NumberText::ParseLong(text, &end, base));
  return static_cast<int>(end - text);
}

int StrToDouble(const char* text, double& value) {
  if (!text) return 0;
  char* end = nullptr;
  value = NumberText::ParseDouble(text, &end);
  return static_cast<int>(end - text);
}

}  // namespace Vexlo::Core
