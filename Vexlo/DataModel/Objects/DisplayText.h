#pragma once
// Texts of the model may carry single ISO 8859-1 bytes (the micro prefix
// 0xB5 of the numeric converter) next to UTF-8 from skins and hosted
// plug-ins. The display and the hosts take UTF-8 only, so every converter
// text handed to them passes through here.

#include "Vexlo/Core/CharString.h"

namespace Vexlo::DataModel::Objects {

// Appends text to out as UTF-8: well-formed UTF-8 sequences are kept, and
// every other byte is read as ISO 8859-1 (0xB5 becomes U+00B5, "\xC2\xB5").
// A null text appends nothing.
void AppendDisplayText(const char* text, Core::CCharString& out);

// The same as a new text (delete[]); never null.
char* MakeDisplayText(const char* text);

}  // namespace Vexlo::DataModel::Objects
