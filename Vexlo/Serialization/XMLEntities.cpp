/*
 * Converts text to and from a form in which markup characters and control bytes are written as
 * references. Both directions share one table of named entities and one digit reader. Encoding and
 * decoding each make a single pass into a buffer sized beforehand for the worst case, so neither
 * checks for space as it goes.
 */
#include "Vexlo/Serialization/XMLEntities.h"

#include <cstring>

#include "Vexlo/Core/NumberText.h"

namespace Vexlo::Core {
namespace {

struct NamedEntity {
  const char* text;
  char character;
};

// An entity longer than six characters would overrun the buffer that EncodeXMLEntities allocates.
constexpr NamedEntity kNamedEntities[] = {
    {"&quot;", '"'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'},
};

const char* NamedEntityFor(char c) {
  for (const NamedEntity& entity : kNamedEntities)
    if (entity.character == c) return entity.text;
  return nullptr;
}

// Gives -1 for anything that is no digit of the base: 'a' is 10 in base 16 but -1 in base 10. The
// terminator gives -1 too, which stops the callers' loops at the end of the text.
int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// Length of a well-formed "&#x<hex digits>;" at text, else 0.
size_t HexReferenceLength(const char* text) {
  if (std::strncmp(text, "&#x", 3) != 0) return 0;
  size_t i = 3;
  while (DigitValue(text[i], 16) >= 0) ++i;
  // For "&#x41;" the scan stops at index 5, the semicolon, and the length is 6. "&#x;" has no
  // digits and gives 0.
  return (i > 3 && text[i] == ';') ? i + 1 : 0;
}

}  // namespace

char* EncodeXMLEntities(const char* text) {
  if (!text) text = "";
  // Six characters ("&quot;", "&#x1F;") is the longest replacement.
  char* encoded = new char[std::strlen(text) * 6 + 1];
  char* out = encoded;
  for (const char* p = text; *p;) {
    // Unsigned, because a byte above 127 could be negative as a plain char and pass for a control
    // character below.
    const auto byte = static_cast<unsigned char>(*p);
    // Tested before the named entities, or the ampersand of a kept reference would itself be
    // replaced.
    if (size_t kept = HexReferenceLength(p); kept > 0) {
      std::memcpy(out, p, kept);
      out += kept;
      p += kept;
      continue;
    }
    if (const char* entity = NamedEntityFor(*p)) {
      const size_t length = std::strlen(entity);
      std::memcpy(out, entity, length);
      out += length;
    } else if (byte < 32) {
      // The limit of 7 is six characters and a terminator, which the next output overwrites. Byte
      // 10 gives "&#x0A;".
      out += NumberText::Format(out, 7, "&#x%02X;", byte);
    } else {
      *out++ = *p;
    }
    ++p;
  }
  *out = '\0';
  return encoded;
}

int DecodeXMLEntity(const char* text, char& character) {
  if (!text || text[0] != '&') return 0;
  if (text[1] == '#') {
    const int base = text[2] == 'x' ? 16 : 10;
    int i = base == 16 ? 3 : 2;
    const int firstDigit = i;
    unsigned value = 0;
    for (; text[i] != ';'; ++i) {
      const int digit = DigitValue(text[i], base);
      if (digit < 0) return -1;  // also the end of the text
      // Masking at each step keeps long numbers from overflowing and does not change the low byte:
      // "&#321;" runs through 3, 32 and 321, which leaves 65, the letter A.
      value = (value * base + digit) & 0xFF;
    }
    if (i == firstDigit) return -1;
    character = static_cast<char>(value);
    return i + 1;
  }
  for (const NamedEntity& entity : kNamedEntities) {
    const size_t length = std::strlen(entity.text);
    if (std::strncmp(text, entity.text, length) == 0) {
      character = entity.character;
      return static_cast<int>(length);
    }
  }
  return 0;
}

char* DecodeXMLEntities(const char* text) {
  if (!text) text = "";
  // Decoding never lengthens the text, as a reference spans several characters and yields one.
  char* decoded = new char[std::strlen(text) + 1];
  char* out = decoded;
  for (const char* p = text; *p;) {
    char character = 0;
    const int length = *p == '&' ? DecodeXMLEntity(p, character) : 0;
    if (length < 0) break;
    if (length == 0) {
      *out++ = *p++;
    } else {
      *out++ = character;
      // Skips the whole reference, so its result is not decoded again: "&amp;lt;" becomes "&lt;".
      p += length;
    }
  }
  *out = '\0';
  return decoded;
}

}  // namespace Vexlo::Core
