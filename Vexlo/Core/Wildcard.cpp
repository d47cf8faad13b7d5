#include "Vexlo/Core/Wildcard.h"

#include <cstring>

namespace Vexlo::Core {
namespace {

char FoldAsciiCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool HasWildcard(const char* text) { return text && std::strchr(text, '*'); }

bool WildcardMatch(const char* text, const char* pattern, bool caseSensitive, char terminator) {
  if (!text) text = "";
  if (!pattern) pattern = "";
  const auto ends = [terminator](char c) { return c == '\0' || c == terminator; };
  const auto same = [caseSensitive](char a, char b) {
    return a == b || (!caseSensitive && FoldAsciiCase(a) == FoldAsciiCase(b));
  };

  const char* t = text;
  const char* p = pattern;
  // After the last star met: the pattern just past it, and the text position
  // from which that star's run is tried next.
  const char* afterStar = nullptr;
  const char* starRunEnd = nullptr;
  while (!ends(*t)) {
    if (*p == '*') {
      // A star is always a wildcard, even against a '*' in the text.
      ++p;
      if (ends(*p)) return true;
      afterStar = p;
      starRunEnd = t;
    } else if (!ends(*p) && same(*p, *t)) {
      ++p;
      ++t;
    } else if (afterStar) {
      // Let the last star take one more character and retry the rest of the
      // pattern from there; earlier stars never need to take more.
      p = afterStar;
      t = ++starRunEnd;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  return ends(*p);
}

}  // namespace Vexlo::Core
