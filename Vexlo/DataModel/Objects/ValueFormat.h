#pragma once
// The printf format of a numeric converter comes from skins and stored
// documents, so it is checked before it ever reaches printf: a stray %s or
// %n, or a second conversion, would read arguments that are not there.

namespace Vexlo::DataModel::Objects {

// The format used when a given one is refused.
inline constexpr const char* kDefaultValueFormat = "%.2f";

// Where the one conversion of an accepted format lies, and the text around
// it (literal characters, "%%" standing for "%").
struct SValueFormatLayout {
  int conversionStart = -1;  // index of its '%'
  int conversionEnd = -1;    // index just past its conversion character
};

// True when format is literal text (with "%%" for "%") around exactly one
// conversion of a double: '%', flags among "-+ #0", an optional width, an
// optional '.' and precision, then one of f F e E g G. Width and precision
// are at most 511 (longer number texts are cut anyway); '*' and length
// modifiers are refused. layout (may be null) receives where the conversion
// lies.
bool ParseValueFormat(const char* format, SValueFormatLayout* layout = nullptr);

}  // namespace Vexlo::DataModel::Objects
