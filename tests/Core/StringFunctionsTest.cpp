/*
 * Checks the text helpers for length, equality, upper case, searching and number parsing, with
 * emphasis on null, empty and out-of-range arguments. The search and parsing tests are table
 * driven. Parsing runs under a German locale to show that the decimal point does not depend on it.
 */
#include "Vexlo/Core/StringFunctions.h"

#include "TestSupport/ScopedLocale.h"

#include <gtest/gtest.h>

namespace {

using namespace Vexlo::Core;

TEST(StringFunctions, LengthEqualityAndCaseAcceptNull) {
  EXPECT_EQ(0, StrLen(nullptr));
  EXPECT_EQ(3, StrLen("abc"));
  EXPECT_TRUE(StrEqual(nullptr, nullptr));
  EXPECT_FALSE(StrEqual(nullptr, ""));
  EXPECT_FALSE(StrEqual("", nullptr));
  EXPECT_TRUE(StrEqual("ab", "ab"));
  EXPECT_FALSE(StrEqual("ab", "aB"));

  char text[] = "mixed Case 1";
  StrToUpperFirst(text);
  EXPECT_STREQ("Mixed Case 1", text);
  StrToUpper(text);
  EXPECT_STREQ("MIXED CASE 1", text);
  char empty[] = "";
  StrToUpperFirst(empty);
  // The calls on null have no result to compare; they pass by returning.
  StrToUpper(nullptr);
  StrToUpperFirst(nullptr);
}

// The last argument is the start index. StrFind and the character searches answer an index into
// the whole text, whereas StrFindFirstOf counts from the start: in "key=value" from 2, the "=" is
// 1 further on. With no match it gives the length of the rest, 8 from index 1. StrFindChar can
// find the terminator, at index 3 in "xyz".
TEST(StringFunctions, Searches) {
  struct Case {
    int result, expected;
  } cases[] = {
      {StrFindChar("xyz", '\0', 0), 3},     {StrFindChar("xyz", 'z', 1), 2},
      {StrFindChar("xyz", 'x', 1), -1},     {StrFindChar("xyz", 'x', 4), -1},
      {StrFindChar("xyz", 'x', -1), -1},    {StrFindChar(nullptr, 'x', 0), -1},
      {StrReverseFindChar("aza", 'a', 0), 2},  // 0 starts at the terminator too
      {StrReverseFindChar("aza", 'a', -1), 2}, {StrReverseFindChar("aza", 'a', 1), 0},
      {StrReverseFindChar("aza", 'a', 7), 2},  {StrReverseFindChar("aza", 'q', 2), -1},
      {StrReverseFindChar(nullptr, 'a', 0), -1},
      {StrFind("abcabc", "bc", 2), 4},      {StrFind("abcabc", "bc", 0), 1},
      {StrFind("abcabc", "", 3), 3},        {StrFind("abcabc", nullptr, 3), 3},
      {StrFind("abcabc", "bc", 6), -1},     {StrFind("abcabc", "bc", -1), -1},
      {StrFind("", "", 0), -1},             {StrFind(nullptr, "a", 0), -1},
      {StrFindFirstOf("key=value", "=:", 0), 3}, {StrFindFirstOf("key=value", "=:", 2), 1},
      {StrFindFirstOf("key=value", ";", 1), 8},  {StrFindFirstOf("key", "=", 3), -1},
      {StrFindFirstOf(nullptr, "=", 0), -1},     {StrFindFirstOf("key", nullptr, 1), 2},
  };
  int line = 0;
  for (const Case& c : cases) EXPECT_EQ(c.expected, c.result) << "case " << line++;
}

TEST(StringFunctions, NumberParsingCountsConsumedCharacters) {
  // German writes a decimal comma, yet "0.5" must be read in full and "0,5" must stop after the
  // zero.
  ScopedLocale german("de_DE.UTF-8");
  // Consumed characters include leading blanks, so "  42xyz" gives 4. Base 0 takes the base from
  // the prefix, and octal 777 is 448 + 56 + 7 = 511.
  struct IntCase {
    const char* text;
    int base, consumed, value;
  } ints[] = {
      {"  42xyz", 10, 4, 42}, {"xyz", 10, 0, 0}, {"-8", 10, 2, -8},
      {"0x10", 0, 4, 16},     {"777", 8, 3, 511},
  };
  for (const IntCase& c : ints) {
    // Starting from 99 proves that unreadable text such as "xyz" still sets the value to 0,
    // although nothing is consumed.
    int value = 99;
    EXPECT_EQ(c.consumed, StrToInt(c.text, value, c.base)) << c.text;
    EXPECT_EQ(c.value, value) << c.text;
  }
  struct DoubleCase {
    const char* text;
    int consumed;
    double value;
  } doubles[] = {{"0.5", 3, 0.5}, {"0,5", 1, 0.0}, {" 1e2;", 4, 100.0}, {"-", 0, 0.0}};
  for (const DoubleCase& c : doubles) {
    double value = 99;
    EXPECT_EQ(c.consumed, StrToDouble(c.text, value)) << c.text;
    EXPECT_EQ(c.value, value) << c.text;
  }

  // Null differs from unreadable text: it also returns 0, but leaves the value alone.
  int untouched = 7;
  double untouchedDouble = 7;
  EXPECT_EQ(0, StrToInt(nullptr, untouched));
  EXPECT_EQ(0, StrToDouble(nullptr, untouchedDouble));
  EXPECT_EQ(7, untouched);
  EXPECT_EQ(7.0, untouchedDouble);
}

}  // namespace
