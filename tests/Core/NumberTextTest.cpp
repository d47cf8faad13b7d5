/*
 * Checks that conversions between numbers and text ignore the process locale, keep enough digits
 * to restore the same value, and leave the target alone when the text is refused.
 */
#include "Vexlo/Core/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

#include "TestSupport/ScopedLocale.h"

using namespace Vexlo::Core;

TEST(NumberText, IgnoresACommaDecimalProcessLocale) {
  ScopedLocale german("de_DE.UTF-8");
  char buffer[64];
  NumberText::FormatDouble(buffer, sizeof buffer, 0.5);
  EXPECT_STREQ("0.5", buffer);
  NumberText::Format(buffer, sizeof buffer, "%.2f dB", -3.25);
  EXPECT_STREQ("-3.25 dB", buffer);
  EXPECT_DOUBLE_EQ(0.25, NumberText::ParseDouble("0.25"));
  double value = 0;
  EXPECT_TRUE(NumberText::TryParseDouble("1.5e3", value));
  EXPECT_DOUBLE_EQ(1500.0, value);
}

TEST(NumberText, DocumentPrecisionRoundTrips) {
  char buffer[64];
  const double samples[] = {0.1, 1.0 / 3.0, -1e-300, 123456789.125};
  // The comparison is exact: a double needs up to 17 significant digits to come back unchanged, a
  // float 9, so fewer digits would fail for 1/3.
  for (double d : samples) {
    NumberText::FormatDouble(buffer, sizeof buffer, d);
    EXPECT_EQ(d, NumberText::ParseDouble(buffer)) << buffer;
  }
  NumberText::FormatFloat(buffer, sizeof buffer, 0.1f);
  EXPECT_EQ(0.1f, NumberText::ParseFloat(buffer)) << buffer;
}

TEST(NumberText, WholeTextParsesRejectGarbageAndKeepTheTarget) {
  struct Case { const char* text; bool ok; };
  const Case cases[] = {{"12", true},   {"  -7 ", true}, {"", false},
                        {"1x", false},  {"x1", false},   {nullptr, false},
                        {"99999999999", false}};
  for (const Case& c : cases) {
    // A value no case parses to, so a write on failure shows. 99999999999 fails because it exceeds
    // the int32_t maximum of 2147483647.
    int32_t value = 42;
    EXPECT_EQ(c.ok, NumberText::TryParseInt(c.text, value)) << (c.text ? c.text : "null");
    if (!c.ok) {
      EXPECT_EQ(42, value);
    }
  }
  double d = 7;
  EXPECT_FALSE(NumberText::TryParseDouble("1,5", d));
  EXPECT_EQ(7, d);
}
