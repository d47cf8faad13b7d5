/*
 * Checks how parameter values become text and how text is read back into values. Tables of inputs
 * and expected results run through short loops, some of them again under a locale with a decimal
 * comma, where the same results must come out. The converters hand out arrays that the caller has
 * to free, so results pass through TextOf or Owned, which copy and delete them. Other tests cover
 * the check of value formats, lists of names, rounding to significant digits and the final step to
 * UTF-8 for display.
 */
#include "Vexlo/CoreUtilities/MemMessageLog.h"
#include "Vexlo/DataModel/Objects/DisplayText.h"
#include "Vexlo/DataModel/Objects/EnumToText.h"
#include "Vexlo/DataModel/Objects/ParamValueText.h"
#include "Vexlo/DataModel/Objects/ParamValueToText.h"
#include "Vexlo/DataModel/Objects/ValueFormat.h"

#include "TestSupport/FunctionCommand.h"
#include "TestSupport/ScopedLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

using namespace Vexlo::DataModel::Objects;

namespace {

// ToText allocates the array and leaves it to the caller to delete. A null result becomes
// "(null)", so it differs from an empty text and fails a comparison instead of crashing it.
std::string TextOf(const IParamValueToText& converter, double value) {
  char* text = nullptr;
  converter.ToText(&text, value);
  std::string result = text ? text : "(null)";
  delete[] text;
  return result;
}

// Takes over an array from a function that returns it directly; the pointer must not be used
// afterwards.
std::string Owned(char* text) {
  std::string result = text ? text : "(null)";
  delete[] text;
  return result;
}

struct NumberCase {
  // Must hold exactly one conversion for a double. Literal text around it is kept, so "%+.1f dB"
  // turns 3 into "+3.0 dB".
  const char* format;
  // Scales by thousands and adds a letter: 1500 becomes 1.50k. 999, negative values, infinity and
  // 2e15 stay as they are. On the small side 0.0005 becomes 0.50m but 0.005 takes no letter, and
  // 2e-6 still takes m, so one decimal shows 0.0m.
  bool prefixes;
  // Each "{value}" is replaced, so it may occur twice or not at all. A doubled brace gives a
  // literal one, and other names, including "{Value}" with a capital, are left as they stand.
  const char* templ;
  // -1 leaves the value unrounded. Otherwise the value is rounded before the format is applied:
  // 1234.5 to 3 digits is 1230, which "%.2f" prints as 1230.00.
  int significantDigits;
  // Removes zeros at the end of the decimals, and the point if nothing is left after it: 3.000
  // becomes 3. Zeros before the point and in an exponent stay, as in 100 and 1.5e+10. With 3
  // significant digits asked for, 1.5 keeps one zero and reads 1.50.
  bool dropZeros;
  // Puts the space between the number and the unit prefix, as in "1.50 kHz".
  bool space;
  double value;
  const char* expected;
};

const double kInf = std::numeric_limits<double>::infinity();

// The expected texts do not depend on the locale, because two tests share this table.
const NumberCase kNumberCases[] = {
    // Defaults of real and integer parameters.
    {"%.2f", false, "{value}", -1, false, false, 100, "100.00"},
    {"%.0f", false, "{value}", -1, false, false, 3, "3"},
    {"%.0f", false, "{value}", -1, false, false, 2.5, "2"},  // printf rounds to even
    // Unit prefixes by thousands.
    {"%.2f", true, "{value}Hz", -1, false, false, 1500, "1.50kHz"},
    {"%.2f", true, "{value}Hz", -1, false, true, 1500, "1.50 kHz"},
    {"%.2f", true, "{value}Hz", -1, false, false, 0.0005, "0.50mHz"},
    {"%.2f", true, "{value}Hz", -1, false, false, 0.005, "0.01Hz"},
    {"%.2f", true, "{value}Hz", -1, false, false, -1500, "-1500.00Hz"},
    {"%.2f", true, "{value}", -1, false, false, 999, "999.00"},
    {"%.2f", true, "{value}", -1, false, false, 4.5e6, "4.50M"},
    {"%.2f", true, "{value}", -1, false, false, 3e9, "3.00G"},
    {"%.2f", true, "{value}", -1, false, false, 7e12, "7.00T"},
    {"%.0f", true, "{value}", -1, false, false, 2e15, "2000000000000000"},
    {"%.1f", true, "{value}", -1, false, false, 5e-7, "0.5\xB5"},
    {"%.1f", true, "{value}", -1, false, false, 2e-6, "0.0m"},
    {"%.1f", true, "{value}", -1, false, false, 5e-10, "0.5p"},
    {"%.1f", true, "{value}", -1, false, false, 5e-13, "0.0"},
    {"%.2f", true, "{value}", -1, false, false, 0, "0.00"},
    {"%.2f", true, "{value}", -1, false, false, kInf, "inf"},
    // Rounding and trailing zeros.
    {"%.4f", false, "{value}", 2, false, false, 0.0456, "0.0500"},
    {"%.2f", false, "{value}", 3, false, false, 1234.5, "1230.00"},
    {"%.3f", false, "{value}", -1, true, false, 3, "3"},
    {"%.4f", false, "{value}", -1, true, false, 1.25, "1.25"},
    {"%.3f", false, "{value}", 3, true, false, 1.5, "1.50"},
    {"%.2f", false, "{value}", -1, true, false, 100, "100"},
    {"%.2f", true, "{value}Hz", -1, true, true, 1500, "1.5 kHz"},
    // Exponents keep their digits when zeros are dropped.
    {"%.3e", false, "{value}", -1, true, false, 1.5e10, "1.5e+10"},
    {"%g", false, "{value}", -1, true, false, 1.5e10, "1.5e+10"},
    // Literal text in the format.
    {"%+.1f dB", false, "{value}", -1, false, false, 3, "+3.0 dB"},
    {"%.0f%%", false, "{value}", -1, true, false, 50, "50%"},
    // Templates.
    {"%.2f", false, "{{value}", -1, false, false, 1, "{value}"},
    {"%.2f", false, "a{b", -1, false, false, 1, "a{b"},
    {"%.2f", false, "{other} {value}", -1, false, false, 2, "{other} 2.00"},
    {"%.2f", false, "{value} / {value}", -1, false, false, 2, "2.00 / 2.00"},
    {"%.2f", false, "{Value}", -1, false, false, 2, "{Value}"},
    {"%.2f", false, "", -1, false, false, 2, ""},
};

// Shared by the plain test and the locale test, so both hold the converter to the same texts.
void ExpectNumberTexts() {
  for (const NumberCase& c : kNumberCases) {
    CParamValueToText converter(c.format, c.prefixes, c.templ);
    converter.SetSignificantDigits(c.significantDigits);
    converter.SetDropTrailingZeros(c.dropZeros);
    converter.SetAddSpaceAfterValue(c.space);
    EXPECT_EQ(c.expected, TextOf(converter, c.value))
        << c.format << " " << c.templ << " on " << c.value;
  }
}

TEST(ParamValueToText, FormatsNumbers) { ExpectNumberTexts(); }

// Under this locale printf writes a decimal comma by itself, yet the texts must keep the point.
TEST(ParamValueToText, FormatsNumbersUnderACommaDecimalLocale) {
  ScopedLocale locale("de_DE.UTF-8");
  ExpectNumberTexts();
}

TEST(ParamValueToText, ReadsTheLeadingNumberInAnyLocale) {
  for (const char* name : {"C", "de_DE.UTF-8"}) {
    ScopedLocale locale(name);
    CParamValueToText converter("%.2f", true, "{value}Hz");
    double value = 0;
    // Reading stops after the number. The k is not applied even though prefixes are switched on
    // for output, so the result is 1.5 and not 1500.
    EXPECT_TRUE(converter.FromText("1.5 kHz", &value)) << name;
    EXPECT_DOUBLE_EQ(1.5, value) << name;
    EXPECT_TRUE(converter.FromText(" -2e-3", &value)) << name;
    EXPECT_DOUBLE_EQ(-0.002, value) << name;
    // A value that no text here contains, to show that a failed read leaves the output untouched.
    value = 7;
    EXPECT_FALSE(converter.FromText("kHz", &value)) << name;
    EXPECT_FALSE(converter.FromText(nullptr, &value)) << name;
    EXPECT_DOUBLE_EQ(7, value) << name;
  }
}

// Flags, width, precision and literal percent signs may surround the conversion. 511 is the
// largest width and precision tried here; 512 is refused in the next test.
TEST(ValueFormat, AcceptsOneDoubleConversionAmongLiteralText) {
  for (const char* format : {"%.2f", "%f", "%+.1f dB", "%08.3e", "%G", "%-10.4g", "%.0f%%",
                             "x %% %5.2F", "%#.0f", "% .3E", "%.f", "%511.511f"}) {
    EXPECT_TRUE(ParseValueFormat(format)) << format;
  }
  SValueFormatLayout layout;
  ASSERT_TRUE(ParseValueFormat("x %% %5.2f dB", &layout));
  // The positions count from 0 and the end is one past the conversion letter: "x %% " takes 0 to 4
  // and "%5.2f" takes 5 to 9. The doubled percent sign is not mistaken for the conversion.
  EXPECT_EQ(5, layout.conversionStart);
  EXPECT_EQ(10, layout.conversionEnd);
}

// A single double is formatted, so anything that would need another argument or another type is
// refused: a second conversion, a star, %s, %d or %n. Length modifiers, positional arguments and
// unfinished conversions are refused too, and so is a text without a conversion.
TEST(ValueFormat, RefusesAnythingElse) {
  for (const char* format : {"", "abc", "%", "100%", "%s", "%n", "%.2f%n", "%.2f %f", "%d", "%x",
                             "%*.2f", "%.*f", "%lf", "%Lf", "%.2", "%1$f", "%a", "%512f", "%.9999f",
                             "%%"}) {
    EXPECT_FALSE(ParseValueFormat(format)) << format;
  }
  EXPECT_FALSE(ParseValueFormat(nullptr));
}

TEST(ParamValueToText, RefusedFormatsFallBackWithAWarning) {
  Vexlo::CoreUtilities::CMemMessageLog log;
  // A constructor cannot report failure by a return value, so it takes the default format and
  // writes a warning that quotes the refused one.
  CParamValueToText fromDocument("%s%n", false, "{value}", &log);
  EXPECT_STREQ(kDefaultValueFormat, fromDocument.GetFormat());
  EXPECT_EQ("1.50", TextOf(fromDocument, 1.5));
  ASSERT_EQ(1u, log.GetMessagesCount(Vexlo::Core::IMessageLog::kWarning));
  EXPECT_STREQ("'%s%n' : Invalid value format. Using default.", log.GetMessageText(0));

  CParamValueToText converter("%.1f", false, "{value}");
  int changes = 0;
  TestSupport::CFunctionCommand listener([&] { ++changes; });
  converter.GetChangedEvent().AddListener(listener);
  // The setter keeps the format it had instead of falling back to the default, returns false and
  // does not notify.
  EXPECT_FALSE(converter.SetFormat("%.1f %f", &log));
  EXPECT_FALSE(converter.SetFormat("%s"));  // no log: refused all the same
  EXPECT_STREQ("%.1f", converter.GetFormat());
  EXPECT_EQ(0, changes);
  // One warning comes from the constructor above and one from this setter; the call without a log
  // adds none.
  EXPECT_EQ(2u, log.GetCount());
  EXPECT_TRUE(converter.SetFormat("%.3f", &log));
  EXPECT_EQ(1, changes);
  EXPECT_EQ("1.500", TextOf(converter, 1.5));
  Vexlo::Core::ICommand* command = &listener;
  // The listener is declared after the converter and goes first, so it is detached here.
  converter.GetChangedEvent().RemoveListener(command, false);
}

TEST(ParamValueToText, SettersNotifyOnlyOnChange) {
  CParamValueToText converter("%.2f", false, "{value}");
  int changes = 0;
  TestSupport::CFunctionCommand listener([&] { ++changes; });
  converter.GetChangedEvent().AddListener(listener);
  // These six calls repeat what the constructor was given or the defaults it chose, so none of
  // them is a change.
  converter.SetTemplate("{value}");
  converter.SetFormat("%.2f");
  converter.SetUseUnitPrefixes(false);
  converter.SetSignificantDigits(-1);
  converter.SetDropTrailingZeros(false);
  converter.SetAddSpaceAfterValue(false);
  EXPECT_EQ(0, changes);
  converter.SetTemplate("{value} Hz");
  converter.SetFormat("%.1f");
  converter.SetUseUnitPrefixes(true);
  converter.SetSignificantDigits(3);
  converter.SetDropTrailingZeros(true);
  converter.SetAddSpaceAfterValue(true);
  // Six setters, each with a new value, give one notification apiece.
  EXPECT_EQ(6, changes);
  Vexlo::Core::ICommand* command = &listener;
  converter.GetChangedEvent().RemoveListener(command, false);
}

TEST(ParamValueToText, ClonesCopyEverySettingButNotTheListeners) {
  CParamValueToText converter("%.3f", true, "{value}s");
  converter.SetSignificantDigits(2);
  converter.SetDropTrailingZeros(true);
  converter.SetAddSpaceAfterValue(true);
  int changes = 0;
  TestSupport::CFunctionCommand listener([&] { ++changes; });
  converter.GetChangedEvent().AddListener(listener);
  std::unique_ptr<IParamValueToText> clone(converter.Clone());
  auto* copy = dynamic_cast<CParamValueToText*>(clone.get());
  ASSERT_NE(nullptr, copy);
  // All settings act together: 1234 is rounded to 1200, shown in thousands as 1.200, loses its
  // zeros and gets the space before the k.
  EXPECT_EQ("1.2 ks", TextOf(*clone, 1234));
  // Changes the clone after copying. The listener on the original must stay silent, and the
  // original must still format as before.
  copy->SetFormat("%.1f");
  EXPECT_EQ(0, changes);
  EXPECT_EQ("1.2 ks", TextOf(converter, 1234));
  Vexlo::Core::ICommand* command = &listener;
  converter.GetChangedEvent().RemoveListener(command, false);
}

TEST(EnumToText, NamesRoundedValues) {
  // The values are rounded to the nearest integer and then looked up: 1.4 is 1, 2.49 is 2, and
  // -0.6 is -1, which has no name. NaN, infinity and numbers far beyond an int have no name
  // either.
  CEnumToText converter("Off;Low;High", 0);
  const struct {
    double value;
    const char* expected;
  } cases[] = {{0, "Off"},           {1.4, "Low"},          {1.5, "High"},
               {2.49, "High"},       {3, "Out Of Bounds"},  {-0.4, "Off"},
               {-0.6, "Out Of Bounds"}, {1e300, "Out Of Bounds"}, {-1e300, "Out Of Bounds"},
               {std::nan(""), "Out Of Bounds"}, {kInf, "Out Of Bounds"}};
  for (const auto& c : cases) EXPECT_EQ(c.expected, TextOf(converter, c.value)) << c.value;
}

TEST(EnumToText, ListsSplitAtEverySeparator) {
  // Two neighbouring separators enclose an empty name, which still takes up a number, so b is 12
  // and not 11.
  CEnumToText converter("a;;b", 10);
  EXPECT_EQ("a", TextOf(converter, 10));
  EXPECT_EQ("", TextOf(converter, 11));
  EXPECT_EQ("b", TextOf(converter, 12));
  EXPECT_EQ("Out Of Bounds", TextOf(converter, 13));
  EXPECT_EQ("Out Of Bounds", TextOf(converter, 9));
  // Replaces the names and the first value together. An empty list has no names at all, so even
  // the first value is out of bounds.
  converter.SetList("", -2);
  EXPECT_EQ(-2, converter.GetFirstValue());
  EXPECT_EQ("Out Of Bounds", TextOf(converter, -2));
  // A separator at the end opens one more, empty name: 1 gives an empty text, while 2 is out of
  // bounds.
  converter.SetList("x;", 0);
  EXPECT_EQ("", TextOf(converter, 1));
  EXPECT_EQ("Out Of Bounds", TextOf(converter, 2));
}

TEST(EnumToText, ReadsNamesAndTypedIntegers) {
  for (const char* name : {"C", "de_DE.UTF-8"}) {
    ScopedLocale locale(name);
    // The names stand for 5, 6 and 7.
    CEnumToText converter("Off;Low;High", 5);
    double value = 0;
    EXPECT_TRUE(converter.FromText("low", &value));
    EXPECT_DOUBLE_EQ(6, value);
    EXPECT_TRUE(converter.FromText("HIGH", &value));
    EXPECT_DOUBLE_EQ(7, value);
    // Names are tried first. A typed integer is taken as it is, even though 2 lies outside 5 to 7.
    EXPECT_TRUE(converter.FromText("2", &value));  // no name: a typed integer
    EXPECT_DOUBLE_EQ(2, value);
    // The beginning of a name is not enough, and the text is no number either.
    EXPECT_FALSE(converter.FromText("Lo", &value));
    EXPECT_FALSE(converter.FromText(nullptr, &value));
    converter.SetCaseSensitive(true);
    EXPECT_FALSE(converter.FromText("low", &value));
    EXPECT_TRUE(converter.FromText("Low", &value));
    EXPECT_DOUBLE_EQ(6, value);
    std::unique_ptr<IParamValueToText> clone(converter.Clone());
    EXPECT_FALSE(clone->FromText("low", &value));  // the flag is copied
    EXPECT_EQ("High", TextOf(*clone, 7));
  }
}

TEST(EnumToText, CaseFoldingIsAsciiOnly) {
  ScopedLocale locale("de_DE.UTF-8");
  CEnumToText converter("\xC3\xA4nderung;Ende", 0);  // "änderung" in UTF-8
  double value = -1;
  // The first letter differs in its second byte, 84 against A4. Folding leaves bytes outside ASCII
  // alone, so the names do not match. In the next call that letter is the same and the ASCII
  // capitals are folded.
  EXPECT_FALSE(converter.FromText("\xC3\x84NDERUNG", &value));
  EXPECT_TRUE(converter.FromText("\xC3\xA4NDERUNG", &value));
  EXPECT_DOUBLE_EQ(0, value);
  EXPECT_TRUE(converter.FromText("ende", &value));
  EXPECT_DOUBLE_EQ(1, value);
}

struct ParseCase {
  const char* text;
  // Selects how the text is read. In this table 0, 1 and 3 read integers, with the words yes, no,
  // true and false known to 0 and 3 but not to 1; 2 and 7 read reals.
  uint32_t type;
  // False means that nothing usable was found; the value column is then ignored.
  bool read;
  double value;
};

// Reading takes the longest number at the start and ignores the rest: "12xyz" is 12, and "1e3" is
// 1000 as a real but 1 as an integer. A comma ends the number, so "1,5" is 1. Integers too large
// for 32 bits stop at the limits. The words must be in lower case.
const ParseCase kParseCases[] = {
    {"yes", 0, true, 1},      {"true", 3, true, 1},     {"no", 3, true, 0},
    {"false", 0, true, 0},    {"no", 1, false, 0},      {"Yes", 0, false, 0},
    {"2", 0, true, 2},        {" 7", 1, true, 7},       {"12xyz", 1, true, 12},
    {"2.7", 1, true, 2},      {"-3", 3, true, -3},      {"1e3", 2, true, 1000},
    {"1e3", 1, true, 1},      {"  -0.25dB", 2, true, -0.25}, {"1.5", 7, true, 1.5},
    {"1,5", 2, true, 1},      {"abc", 2, false, 0},     {"", 2, false, 0},
    {"", 0, false, 0},        {"99999999999", 1, true, 2147483647},
    {"-99999999999", 0, true, -2147483648.0},
};

void ExpectParsedValues() {
  for (const ParseCase& c : kParseCases) {
    // No row reads -42, so finding it afterwards proves that the output was not written.
    double value = -42;
    EXPECT_EQ(c.read, ParseParamValue(c.text, &value, c.type)) << "'" << c.text << "' as " << c.type;
    EXPECT_DOUBLE_EQ(c.read ? c.value : -42, value) << "'" << c.text << "' as " << c.type;
  }
  double value = -42;
  EXPECT_FALSE(ParseParamValue(nullptr, &value, 2));
  EXPECT_DOUBLE_EQ(-42, value);
}

TEST(ParseParamValue, ReadsByType) { ExpectParsedValues(); }

// The comma row matters most here: "1,5" must still read as 1, although the locale would accept
// the comma as a decimal sign.
TEST(ParseParamValue, ReadsByTypeUnderACommaDecimalLocale) {
  ScopedLocale locale("de_DE.UTF-8");
  ExpectParsedValues();
}

TEST(FormatParamValue, FormatsByType) {
  for (const char* name : {"C", "de_DE.UTF-8"}) {
    ScopedLocale locale(name);
    EXPECT_EQ("1", Owned(FormatParamValue(0, 1)));
    // Types 0, 1 and 3 print a rounded integer, so 3.7 gives 4, whereas ParseParamValue cuts "2.7"
    // down to 2. The other types here print two decimals.
    EXPECT_EQ("4", Owned(FormatParamValue(1, 3.7)));
    EXPECT_EQ("2.50", Owned(FormatParamValue(2, 2.5)));
    EXPECT_EQ("0", Owned(FormatParamValue(3, 0.2)));
    EXPECT_EQ("-1.25", Owned(FormatParamValue(4, -1.25)));
    EXPECT_EQ("1000000.00", Owned(FormatParamValue(9, 1e6)));
  }
}

// The logarithm is cut towards zero, so small numbers keep fewer digits than asked for: 0.0123 has
// a logarithm of about -1.9, cut to -1, and two digits give 0.01.
TEST(RoundToSignificantDigits, CountsDigitsFromTheTruncatedLogarithm) {
  const struct {
    int n;
    double x;
    double expected;
  } cases[] = {{3, 1234.5, 1230},  {2, 0.0123, 0.01},  {2, 0.0456, 0.05}, {3, 9.876, 9.88},
               {-1, -2.5, -3},     {0, 2.5, 3},        {-1, 2.49, 2},     {4, -98765, -98770},
               {3, 0, 0},          {20, 1e300, 1e300}, {3, 1e-320, 1e-320}, {400, 5.0, 5.0}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(c.expected, RoundToSignificantDigits(c.n, c.x)) << c.n << " " << c.x;
  }
  // NaN is unequal to itself, so it needs its own check instead of a row in the table.
  EXPECT_TRUE(std::isnan(RoundToSignificantDigits(3, std::nan(""))));
  EXPECT_EQ(kInf, RoundToSignificantDigits(3, kInf));
  EXPECT_EQ(-kInf, RoundToSignificantDigits(-1, -kInf));
}

TEST(DisplayText, MakesModelTextsUtf8) {
  // Well-formed UTF-8 passes through. Any other byte is taken as Latin-1 and becomes two bytes, so
  // a lone B5 turns into C2 B5, and the three bytes of a surrogate are converted one by one. The
  // literals with "C" are split because C is a hex digit and would otherwise be read as part of
  // the escape before it.
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"0.5\xB5", "0.5\xC2\xB5"},                         // micro prefix of the model
      {"0.5\xB5s", "0.5\xC2\xB5s"},
      {"20 \xC2\xB0" "C", "20 \xC2\xB0" "C"},             // UTF-8 from a skin stays
      {"1.5\xB5\xE2\x84\xA6", "1.5\xC2\xB5\xE2\x84\xA6"}, // prefix before a UTF-8 unit
      {"\xC3(", "\xC3\x83("},                             // broken sequence
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},       // surrogate
      {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                   // overlong
      {"\xF0\x9F\x8E\xB9", "\xF0\x9F\x8E\xB9"},
      {"plain", "plain"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, Owned(MakeDisplayText(c.text))) << c.text;
  // Null gives an empty text that still has to be freed, not a null pointer; Owned would show that
  // as "(null)".
  EXPECT_EQ("", Owned(MakeDisplayText(nullptr)));

  CParamValueToText converter("%.1f", true, "{value}s");
  char* text = nullptr;
  // Goes the whole way from value to display: the converter writes the micro prefix as the single
  // byte B5, and MakeDisplayText widens it.
  converter.ToText(&text, 5e-7);
  EXPECT_EQ("0.5\xC2\xB5s", Owned(MakeDisplayText(text)));
  // The display text is an array of its own, already freed by Owned, so the converter's text has
  // to be freed separately.
  delete[] text;
}

}  // namespace
