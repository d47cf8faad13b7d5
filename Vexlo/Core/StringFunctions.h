#pragma once
// Functions on plain C texts that accept null pointers.
//
// Indices count from 0; -1 means not found or an index outside the text.
// Case mapping is per byte with the C library's toupper.

namespace Vexlo::Core {

// strlen; 0 for null.
int StrLen(const char* text);
// Equal by strcmp when both are given, or both null; false when only one is.
bool StrEqual(const char* a, const char* b);
void StrToUpper(char* text);
void StrToUpperFirst(char* text);
// First index >= start holding c, among start..strlen (c = 0 finds the NUL).
int StrFindChar(const char* text, char c, int start = 0);
// Last index <= start holding c; a start <= 0 or past the length starts at
// the terminator.
int StrReverseFindChar(const char* text, char c, int start = -1);
// Index of the first occurrence of pattern at or after start; -1 when start
// is outside 0..strlen - 1. A null or empty pattern is found at start.
int StrFind(const char* text, const char* pattern, int start = 0);
// strcspn from start: the offset from start of the first of the characters,
// or the number of characters left after start when none is there.
int StrFindFirstOf(const char* text, const char* characters, int start = 0);
// strtol / strtod in the "C" locale into value; returns the number of
// characters consumed (0 when nothing could be read, value then 0). A null
// text returns 0 and leaves value alone.
int StrToInt(const char* text, int& value, int base = 10);
int StrToDouble(const char* text, double& value);

}  // namespace Vexlo::Core
