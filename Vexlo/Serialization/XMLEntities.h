#pragma once
// Character references for texts that the text streams keep in XML-like form.

namespace Vexlo::Core {

// A new[] text with ", &, ', <, > replaced by their entities and every byte
// below 32 by "&#xHH;". A well-formed hexadecimal reference already in the
// text ("&#x41;") is copied unchanged, so encoding twice changes nothing. A
// null text gives the empty text.
char* EncodeXMLEntities(const char* text);

// Decodes the reference at the start of text (which begins with '&') into
// character. Returns the number of characters it spans; 0 when the text
// begins no reference (a plain ampersand); -1 for a numeric reference that
// lacks its digits or semicolon or holds a digit outside its base. A numeric
// reference gives the low 8 bits of its value.
int DecodeXMLEntity(const char* text, char& character);

// A new[] text with every reference decoded; a plain ampersand stays. A
// broken numeric reference ends the decoding: the text decoded up to it is
// returned. A null text gives the empty text.
char* DecodeXMLEntities(const char* text);

}  // namespace Vexlo::Core
