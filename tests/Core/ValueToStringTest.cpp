/*
 * Checks that numbers give the same text under the C locale and a German one, whose decimal comma
 * must not slip in.
 */
#include "Vexlo/Core/ValueToString.h"

#include "TestSupport/ScopedLocale.h"

#include <gtest/gtest.h>

namespace {

using Vexlo::Core::CCharString;
using Vexlo::Core::ValueToString;

TEST(ValueToString, WritesClassicLocaleTextUnderAnyHostLocale) {
  for (const char* locale : {"C", "de_DE.UTF-8"}) {
    ScopedLocale scoped(locale);
    struct IntCase {
      int value;
      const char* text;
    } ints[] = {{-5, "-5"}, {0, "0"}, {1234567, "1234567"}, {-2147483647 - 1, "-2147483648"}};
    for (const IntCase& c : ints) {
      // Starts with text in it to show that the result replaces the content instead of being
      // appended.
      CCharString out("old");
      ValueToString(c.value, out);
      EXPECT_STREQ(c.text, out.GetString()) << locale;
    }

    CCharString out;
    ValueToString(4294967295u, out);
    EXPECT_STREQ("4294967295", out.GetString()) << locale;

    struct DoubleCase {
      double value;
      const char* text;
    } doubles[] = {
        {1.0, "1"}, {0.1, "0.10000000000000000555"}, {1e21, "1e+21"}, {-0.5, "-0.5"},
        {1234567.25, "1234567.25"},
    };
    for (const DoubleCase& c : doubles) {
      // With the last argument true, 0.1 appears with 20 significant digits, while 1.0 stays a
      // bare 1.
      ValueToString(c.value, out, true);
      EXPECT_STREQ(c.text, out.GetString()) << locale;
    }
  }
}

}  // namespace
