#pragma once

namespace Vexlo::Graphics {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF. cairo
// puts a context into a lasting error state for invalid text, so text is
// checked before it reaches cairo. Null is not valid.
bool IsValidUtf8(const char* text);

}  // namespace Vexlo::Graphics
