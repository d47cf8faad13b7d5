/*
 * Checks UTF-8 text byte by byte and finds character boundaries by stepping back over bytes of the
 * form 10xxxxxx.
 */
#include "Vexlo/Graphics/Utf8.h"

#include <cstdint>

namespace Vexlo::Graphics {

bool IsValidUtf8(const char* text) {
  if (text == nullptr)
    return false;
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  while (*p != 0) {
    const uint8_t lead = *p++;
    if (lead < 0x80)
      continue;
    int more;
    uint32_t code;
    // 0xc0 and 0xc1 could only begin overlong two-byte forms; refusing them here is why the
    // overlong test below has no case for a single further byte.
    if (lead >= 0xc2 && lead <= 0xdf) {
      more = 1;
      code = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
      more = 2;
      code = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
      more = 3;
      code = lead & 0x07;
    } else {
      return false;
    }
    for (int i = 0; i < more; ++i, ++p) {
      if ((*p & 0xc0) != 0x80)
        return false;  // also stops at the terminating zero
      code = code << 6 | (*p & 0x3f);
    }
    const bool overlong = (more == 2 && code < 0x800) || (more == 3 && code < 0x10000);
    if (overlong || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff)
      return false;
  }
  return true;
}

}  // namespace Vexlo::Graphics

namespace Vexlo::Graphics {

int GetUtf8CharacterStart(const char* text, int index) {
  if (text == nullptr || index <= 0)
    return 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text);
  // The byte at index itself is read, so index may be at most the length of the text, where the
  // terminating zero ends the walk at once.
  while (index > 0 && (bytes[index] & 0xc0) == 0x80)
    --index;
  return index;
}

int GetUtf8LengthWithoutLast(const char* text, int length) {
  return length <= 1 ? 0 : GetUtf8CharacterStart(text, length - 1);
}

}  // namespace Vexlo::Graphics
