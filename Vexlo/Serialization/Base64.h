#pragma once
// Base64 (RFC 4648 standard alphabet, '=' padding, no line breaks): how the
// text streams store byte blocks.
//
// Decoding works group by group: each group of four characters gives three
// bytes, less one for each of its (at most two) trailing '='. Characters
// outside the alphabet are not detected; they decode as zero bits.

#include <cstddef>

namespace Vexlo::Serialization {

// A new[] NUL-terminated text of 4 * ceil(size / 3) characters; size 0 (or no
// data) gives the empty text.
char* EncodeBase64(const void* data, size_t size);

}  // namespace Vexlo::Serialization

namespace Vexlo::Core {

// True when the text's length is a multiple of four (the empty text too).
bool IsBase64Length(size_t length);

// The number of bytes the text decodes to; 0 for a null text or a length
// that is 0 or not a multiple of four.
size_t GetBase64DecodedSize(const char* text, size_t length);

// A new[] block of the decoded bytes and its size. Null, with the size left
// as it was, for a null text or a length that is not a multiple of four; the
// empty text gives a zero-length block.
unsigned char* Base64Decode(const char* text, size_t& size);
// The same with an int size, which is 0 when decoding fails.
unsigned char* Base64DecodeWithIntSize(const char* text, int& size);

// Decodes into the caller's buffer of bufferSize bytes and returns the
// decoded size. Returns 0 and writes nothing for an invalid length or when
// the decoded bytes would not fit.
size_t Base64DecodeInto(void* buffer, size_t bufferSize, const char* text);

}  // namespace Vexlo::Core
