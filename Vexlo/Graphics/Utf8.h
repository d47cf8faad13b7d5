#pragma once

namespace Vexlo::Graphics {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF. cairo
// puts a context into a lasting error state for invalid text, so text is
// checked before it reaches cairo. Null is not valid.
bool IsValidUtf8(const char* text);

// The start of the character that holds the byte at index (index itself when
// it starts one): cutting a text to that length never leaves part of a
// character behind. Walks back over continuation bytes only, so any text
// gives an answer; 0 for an index at or below 0.
int GetUtf8CharacterStart(const char* text, int index);

// The length of the text without its last character; 0 for a length at or
// below 1.
int GetUtf8LengthWithoutLast(const char* text, int length);

}  // namespace Vexlo::Graphics
