/*
 * Checks that XML special characters and control characters are turned into references and back.
 * The tables compare whole strings, and a last test looks at the decoder for a single reference,
 * whose result tells the caller how far to advance.
 */
#include "Vexlo/Serialization/XMLEntities.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace Core = Vexlo::Core;

// Encode and decode return a new array, even for null input; this copies it and frees it with
// delete[].
std::string Take(char* text) {
  std::string result(text);
  delete[] text;
  return result;
}

TEST(XMLEntitiesTest, Encode) {
  const struct {
    const char* plain;
    const char* encoded;
  } cases[] = {
      {"", ""},
      {"a\"b&c'd<e>f", "a&quot;b&amp;c&apos;d&lt;e&gt;f"},
      {"\t", "&#x09;"},
      {"\x01\x1f ", "&#x01;&#x1F; "},
      {"&#x41;", "&#x41;"},
      {"\xc3\xa9", "\xc3\xa9"},
      // Only a well-formed reference is kept; anything else is escaped.
      {"&#x", "&amp;#x"},
      {"&#x4<", "&amp;#x4&lt;"},
      {"&#65;", "&amp;#65;"},
  };
  for (const auto& c : cases) EXPECT_EQ(Take(Core::EncodeXMLEntities(c.plain)), c.encoded) << c.plain;
  EXPECT_EQ(Take(Core::EncodeXMLEntities(nullptr)), "");
}

TEST(XMLEntitiesTest, EncodingTwiceChangesNothing) {
  // The tab and the control character become "&#x09;" and "&#x02;". The second pass must recognise
  // both as finished references and leave their "&" alone.
  const std::string once = Take(Core::EncodeXMLEntities("tab\there\x02"));
  EXPECT_EQ(Take(Core::EncodeXMLEntities(once.c_str())), once);
}

TEST(XMLEntitiesTest, Decode) {
  const struct {
    const char* encoded;
    const char* plain;
  } cases[] = {
      {"a &b", "a &b"},
      {"&#65;&#x42;&lt;", "AB<"},
      {"&quot;&amp;&apos;&gt;", "\"&'>"},
      {"&#x1FF;", "\xff"},  // low 8 bits
      {"x&#65", "x"},       // no semicolon ends the decoding
      {"x&#6A;y", "x"},     // digit outside the base
      {"x&#xG;y", "x"},
      {"x&#;y", "x"},
      {"&", "&"},
  };
  for (const auto& c : cases) EXPECT_EQ(Take(Core::DecodeXMLEntities(c.encoded)), c.plain) << c.encoded;
  EXPECT_EQ(Take(Core::DecodeXMLEntities(nullptr)), "");
}

// The result is the number of characters used, 0 if the text is no known reference, or -1 for a
// numeric one that is broken.
TEST(XMLEntitiesTest, DecodeOneReportsItsLength) {
  char c = 0;
  EXPECT_EQ(Core::DecodeXMLEntity("&lt;rest", c), 4);
  EXPECT_EQ(c, '<');
  EXPECT_EQ(Core::DecodeXMLEntity("&#x41;", c), 6);
  EXPECT_EQ(c, 'A');
  EXPECT_EQ(Core::DecodeXMLEntity("&nbsp;", c), 0);
  EXPECT_EQ(Core::DecodeXMLEntity("&#12", c), -1);
}

}  // namespace
