#pragma once
// The interface's texts are zero-terminated UTF-16; ours are UTF-8.

#include <string>

#include "Platform/VST3/VST3Base.h"

namespace Platform::VST3 {

// Reads at most maxChars code units (stops at the first zero). Unpaired
// surrogates become U+FFFD.
std::string ToUTF8(const char16* text, int maxChars = 128);
// Malformed UTF-8 bytes become U+FFFD.
std::u16string ToUTF16(const char* text);
// Copies into a fixed buffer of capacity code units, the terminating zero
// included, cutting at a whole character; answers the units copied.
int CopyToUTF16(const char* text, char16* buffer, int capacity);
// Copies at most capacity - 1 code units of a UTF-16 text and a zero.
int CopyUTF16(const char16* text, char16* buffer, int capacity);
// The length up to the first zero, at most maxChars.
int UTF16Length(const char16* text, int maxChars);

} // namespace Platform::VST3
