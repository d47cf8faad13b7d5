#pragma once
// Shortening labels to a length in bytes: by closing spaces, then removing
// punctuation, inner vowels, doubled letters and finally lower-case letters
// of each word, so that "Low Cut Frequency" in 10 bytes reads "LwCtFreqnc".
// First letters and parentheses stay. Only ASCII is ever removed; a cut at
// the end takes whole UTF-8 characters, so a result may fall short of the
// target by the rest of a character.

#include "Vexlo/Core/CharString.h"

namespace Vexlo::Graphics {

// The text itself when it is shorter than the target length.
Core::CCharString AbbreviateText(const char* text, int targetLength);

// The text with its rightmost spaces removed until it has the target
// length, or until no space is left.
Core::CCharString SqueezeSpaces(const char* text, int targetLength);

}  // namespace Vexlo::Graphics
