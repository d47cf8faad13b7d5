#pragma once
// Whole-text matching of patterns in which '*' stands for any run of
// characters, possibly empty.

namespace Vexlo::Core {

// True when text contains '*'; false for null.
bool HasWildcard(const char* text);

// True when text matches pattern as a whole. terminator ends text and pattern
// like their NUL; without caseSensitive, A..Z equal a..z. Null is the empty
// text.
bool WildcardMatch(const char* text, const char* pattern, bool caseSensitive = true,
                   char terminator = '\0');

}  // namespace Vexlo::Core
