#pragma once
// Typed reads of attributes, for skin code taking numbers, colours, paths
// and choices out of texts, and the expansion of references to attributes
// inside texts ("$name$" in skins).

#include <cstdint>

#include "Vexlo/Containers/NamedAttributes.h"
#include "Vexlo/Core/CharString.h"

namespace Vexlo::Containers {

// Present and equal to the text (a null text counts as the empty text).
bool AttributeEquals(const IConstNamedAttributes& set, const char* name, const char* text);

// The number that begins the text; the default when the attribute is absent
// or begins with no number.
double GetDoubleAttribute(const IConstNamedAttributes& set, const char* name,
                          double defaultValue);
float GetFloatAttribute(const IConstNamedAttributes& set, const char* name, float defaultValue);
int GetIntAttribute(const IConstNamedAttributes& set, const char* name, int defaultValue);

// A colour written "#RRGGBB": false when the attribute is absent or holds no
// "#"; otherwise the hexadecimal number after the first character split into
// its bytes (bits 16-23 red, 8-15 green, 0-7 blue).
bool GetColorAttributeComponents(const IConstNamedAttributes& set, const char* name,
                                 uint8_t& red, uint8_t& green, uint8_t& blue);

// The same for any colour record built from its red, green and blue bytes
// (TColor{red, green, blue}); the default when there is no colour.
template <class TColor>
TColor GetColorAttribute(const IConstNamedAttributes& set, const char* name,
                         const TColor& defaultColor) {
  uint8_t red = 0, green = 0, blue = 0;
  if (!GetColorAttributeComponents(set, name, red, green, blue)) return defaultColor;
  return TColor{red, green, blue};
}

// A new[] path text (the caller deletes it), null when the attribute is
// absent. Relative paths are taken from the base folder; the result is
// normalised (backslashes become slashes, repeated slashes collapse).
char* GetPathAttribute(const IConstNamedAttributes& set, const char* name,
                       const char* baseFolder);

// Replaces every delimiter + name + delimiter that names an attribute of the
// set by the attribute's text. Delimiters pair up from the left and a
// closing delimiter also opens the next candidate, so with a = 1 and b = 2
// "$a$b$" becomes "12". True when something was replaced; the text is
// changed only then.
bool ExpandAttributeReferences(const IConstNamedAttributes& set, Core::CCharString& text,
                               char delimiter);

// Expands the references in every text of the target from the reference
// set; true when any text changed.
bool ExpandAttributeReferencesInSet(const IConstNamedAttributes& references,
                                    INamedAttributes& target, char delimiter);

}  // namespace Vexlo::Containers
