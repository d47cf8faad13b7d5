/*
 * Converts byte blocks to Base64 text and back. Encoding packs three bytes into one number and
 * looks up its four sextets; decoding runs the other way through a table built at compile time.
 * The decoders share one path: check the length, add up the decoded size, then let DecodeGroups
 * fill a new block or the caller's buffer.
 */
#include "Vexlo/Serialization/Base64.h"

#include <cstring>

namespace Vexlo::Serialization {
namespace {

constexpr char kAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

char* EncodeBase64(const void* data, size_t size) {
  if (!data) size = 0;
  const auto* in = static_cast<const unsigned char*>(data);
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters, and the terminator
  // takes one more.
  const size_t length = (size + 2) / 3 * 4;
  char* text = new char[length + 1];
  char* out = text;
  size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    const unsigned bits = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
    *out++ = kAlphabet[(bits >> 18) & 63];
    *out++ = kAlphabet[(bits >> 12) & 63];
    *out++ = kAlphabet[(bits >> 6) & 63];
    *out++ = kAlphabet[bits & 63];
  }
  // One or two bytes are left over. The single byte 0x41 gives bits 0x410000, sextets 16 and 16,
  // and so "QQ==".
  if (const size_t rest = size - i; rest > 0) {
    const unsigned bits = (in[i] << 16) | (rest == 2 ? in[i + 1] << 8 : 0);
    *out++ = kAlphabet[(bits >> 18) & 63];
    *out++ = kAlphabet[(bits >> 12) & 63];
    *out++ = rest == 2 ? kAlphabet[(bits >> 6) & 63] : '=';
    *out++ = '=';
  }
  *out = '\0';
  return text;
}

}  // namespace Vexlo::Serialization

namespace Vexlo::Core {
namespace {

// Sextet of each character; everything outside the alphabet (the padding
// included) counts as zero.
struct DecodeTable {
  unsigned char value[256] = {};
  constexpr DecodeTable() {
    for (int c = 'A'; c <= 'Z'; ++c) value[c] = static_cast<unsigned char>(c - 'A');
    for (int c = 'a'; c <= 'z'; ++c) value[c] = static_cast<unsigned char>(c - 'a' + 26);
    for (int c = '0'; c <= '9'; ++c) value[c] = static_cast<unsigned char>(c - '0' + 52);
    value[static_cast<unsigned char>('+')] = 62;
    value[static_cast<unsigned char>('/')] = 63;
  }
};
constexpr DecodeTable kDecode;

size_t GroupPadding(const char* group) {
  // A '=' in the third place counts only when the fourth is one too.
  if (group[3] != '=') return 0;
  return group[2] == '=' ? 2 : 1;
}

// The caller has checked the length; out has room for the decoded size.
void DecodeGroups(const char* text, size_t length, unsigned char* out) {
  for (size_t i = 0; i < length; i += 4) {
    const char* group = text + i;
    unsigned bits = 0;
    // "QQ==" gives sextets 16, 16, 0, 0 and bits 0x410000; with a padding of 2 only the top byte,
    // 0x41, is written.
    for (int k = 0; k < 4; ++k) bits = (bits << 6) | kDecode.value[static_cast<unsigned char>(group[k])];
    const size_t bytes = 3 - GroupPadding(group);
    *out++ = static_cast<unsigned char>(bits >> 16);
    if (bytes > 1) *out++ = static_cast<unsigned char>(bits >> 8);
    if (bytes > 2) *out++ = static_cast<unsigned char>(bits);
  }
}

}  // namespace

bool IsBase64Length(size_t length) { return length % 4 == 0; }

size_t GetBase64DecodedSize(const char* text, size_t length) {
  if (!text || length == 0 || !IsBase64Length(length)) return 0;
  size_t size = 0;
  for (size_t i = 0; i < length; i += 4) size += 3 - GroupPadding(text + i);
  return size;
}

unsigned char* Base64Decode(const char* text, size_t& size) {
  if (!text) return nullptr;
  const size_t length = std::strlen(text);
  if (!IsBase64Length(length)) return nullptr;
  const size_t decoded = GetBase64DecodedSize(text, length);
  // The empty text allocates zero bytes, which still gives a non-null block, so null is left to
  // mean failure.
  auto* block = new unsigned char[decoded];
  DecodeGroups(text, length, block);
  size = decoded;
  return block;
}

unsigned char* Base64DecodeWithIntSize(const char* text, int& size) {
  size_t decoded = 0;
  unsigned char* block = Base64Decode(text, decoded);
  size = block ? static_cast<int>(decoded) : 0;
  return block;
}

size_t Base64DecodeInto(void* buffer, size_t bufferSize, const char* text) {
  if (!buffer || !text) return 0;
  const size_t length = std::strlen(text);
  if (!IsBase64Length(length)) return 0;
  const size_t decoded = GetBase64DecodedSize(text, length);
  // Tested before any byte is written, because DecodeGroups does not know the buffer's size.
  if (decoded > bufferSize) return 0;
  DecodeGroups(text, length, static_cast<unsigned char*>(buffer));
  return decoded;
}

}  // namespace Vexlo::Core
