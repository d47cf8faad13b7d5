#include "VexloExt/VSTPlugin/VSTText.h"

#include <cstring>

namespace VexloExt::VSTPlugin {

namespace {

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

int CopyVSTText(char* destination, const char* text, int bytes) {
  if (destination == nullptr || bytes < 1) return 0;
  if (text == nullptr) text = "";
  int length = static_cast<int>(strnlen(text, static_cast<size_t>(bytes)));
  if (length > bytes - 1) {
    length = bytes - 1;
    // Back off to the lead byte of the character that does not fit whole.
    while (length > 0 && IsContinuationByte(text[length])) --length;
  }
  std::memcpy(destination, text, static_cast<size_t>(length));
  destination[length] = '\0';
  return length;
}

}  // namespace VexloExt::VSTPlugin
