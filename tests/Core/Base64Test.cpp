/*
 * Checks Base64 encoding and the decoders that undo it: two that return a new block with its size,
 * one that fills a buffer given by the caller, and a helper that works out the decoded size. The
 * tests compare known texts, round trips and malformed input. Blocks returned by the encoder and
 * the allocating decoders are released by the caller with delete[].
 */
#include "Vexlo/Serialization/Base64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using Vexlo::Serialization::EncodeBase64;
namespace Core = Vexlo::Core;

// Copies the zero-terminated text into a string, so the block can be freed here and the tests need
// not manage it.
std::string Encoded(const std::string& bytes) {
  char* text = EncodeBase64(bytes.data(), bytes.size());
  std::string result(text);
  delete[] text;
  return result;
}

TEST(Base64Test, EncodesRfc4648Vectors) {
  const struct {
    const char* plain;
    const char* encoded;
  } cases[] = {
      {"", ""},         {"f", "Zg=="},       {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
      {"\xff\xfe\xfd", "//79"},
  };
  for (const auto& c : cases) EXPECT_EQ(Encoded(c.plain), c.encoded) << c.plain;
}

// The size is three bytes per group of four characters, less one per padding sign: 8 / 4 * 3 - 2 =
// 4. A null text or a length that is not a multiple of four gives 0.
TEST(Base64Test, DecodedSizeCountsPadding) {
  EXPECT_EQ(Core::GetBase64DecodedSize(nullptr, 4), 0u);
  EXPECT_EQ(Core::GetBase64DecodedSize("", 0), 0u);
  EXPECT_EQ(Core::GetBase64DecodedSize("Zm9vY", 5), 0u);
  EXPECT_EQ(Core::GetBase64DecodedSize("Zm9v", 4), 3u);
  EXPECT_EQ(Core::GetBase64DecodedSize("Zm8=", 4), 2u);
  EXPECT_EQ(Core::GetBase64DecodedSize("Zm9vYg==", 8), 4u);
}

TEST(Base64Test, DecodeRoundTripsEveryByteValueAndLength) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  // Lengths 1, 2 and 3 end in two, one and no padding signs; 256 takes in every byte value, zero
  // included.
  for (size_t length : {size_t{1}, size_t{2}, size_t{3}, size_t{4}, size_t{256}}) {
    const std::string plain = bytes.substr(0, length);
    size_t size = 0;
    unsigned char* block = Core::Base64Decode(Encoded(plain).c_str(), size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), size), plain);
    delete[] block;
  }
}

TEST(Base64Test, DecodeEdgeCases) {
  // An arbitrary value that no decode here produces, so a write to it by a rejected call would
  // show.
  size_t size = 77;
  EXPECT_EQ(Core::Base64Decode(nullptr, size), nullptr);
  EXPECT_EQ(Core::Base64Decode("QQ==Q", size), nullptr);
  EXPECT_EQ(size, 77u) << "a rejected text leaves the size alone";

  // Empty text is valid and yields a block of size 0, which still has to be freed; null is kept
  // for rejected text.
  unsigned char* empty = Core::Base64Decode("", size);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(size, 0u);
  delete[] empty;

  unsigned char* one = Core::Base64Decode("QQ==", size);
  ASSERT_NE(one, nullptr);
  ASSERT_EQ(size, 1u);
  EXPECT_EQ(one[0], 0x41);
  delete[] one;

  int intSize = 5;
  // Unlike the size_t form, this one sets the size to 0 when it rejects a text.
  EXPECT_EQ(Core::Base64DecodeWithIntSize("abcde", intSize), nullptr);
  EXPECT_EQ(intSize, 0);
  unsigned char* two = Core::Base64DecodeWithIntSize("Zm8=", intSize);
  EXPECT_EQ(intSize, 2);
  delete[] two;
}

TEST(Base64Test, DecodeIntoNeverWritesPastTheBuffer) {
  unsigned char buffer[8];
  // The fill pattern makes any stray write visible.
  std::memset(buffer, 0xAA, sizeof buffer);
  // "Zm9vYmFy" decodes to six bytes: a four-byte buffer must stay untouched.
  EXPECT_EQ(Core::Base64DecodeInto(buffer, 4, "Zm9vYmFy"), 0u);
  for (unsigned char b : buffer) EXPECT_EQ(b, 0xAA);

  EXPECT_EQ(Core::Base64DecodeInto(buffer, 6, "Zm9vYmFy"), 6u);
  EXPECT_EQ(std::memcmp(buffer, "foobar", 6), 0);
  // The byte after the six decoded ones is untouched, so no terminator is added.
  EXPECT_EQ(buffer[6], 0xAA);

  EXPECT_EQ(Core::Base64DecodeInto(buffer, sizeof buffer, "Zm9"), 0u);
}

TEST(Base64Test, CharactersOutsideTheAlphabetDecodeWithoutFault) {
  size_t size = 0;
  // The size follows from length and padding alone, 3 - 2 = 1. The value of the byte is left
  // unchecked.
  unsigned char* block = Core::Base64Decode("**==", size);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(size, 1u);
  delete[] block;
}

}  // namespace
