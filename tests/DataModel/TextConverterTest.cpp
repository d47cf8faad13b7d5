// The full parameter text converter and the enumeration list string through
// which a parameter's value names are replaced at run time.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Vexlo/DataModel/Objects/EnumToText.h"
#include "Vexlo/DataModel/Objects/ParamEnumerationListString.h"
#include "Vexlo/DataModel/Objects/ParamInfo.h"
#include "Vexlo/DataModel/Objects/ParamTextConverter.h"
#include "tests/TestSupport/FunctionCommand.h"

namespace {

using namespace Vexlo::DataModel::Objects;
using TestSupport::CFunctionCommand;

// ToText hands back an array that the caller must release with delete[], so the text is copied
// before it is freed. The pointer must have been set by then, as a std::string cannot be built
// from null.
std::string Text(const IParamValueToText& converter, double value) {
  char* out = nullptr;
  converter.ToText(&out, value);
  std::string text = out;
  delete[] out;
  return text;
}

// Has no converter of its own, so its {text_value} comes from the default for the type, with two
// decimals.
CParamInfo GainInfo() {
  return CParamInfo(2, "Gain", "dB", "Output level", nullptr, -60.0, 6.0, 0.0);
}

TEST(ParamDataToTextTest, TemplatePlaceholdersComeFromTheDescription) {
  struct Case {
    const char* templ;
    double value;
    const char* expected;
  };
  // {value} uses the format given to the converter, "%.1f", while {text_value} uses the
  // description's own conversion: -6.0 against -6.00. Unknown placeholders and a lone brace are
  // copied unchanged.
  const Case cases[] = {
      {"{text_value} {unit}", -6.0, "-6.00 dB"},
      {"{value}{unit}", -6.0, "-6.0dB"},
      {"{name}: {min} to {max}, default {default}", 1.0, "Gain: -60.0 to 6.0, default 0.0"},
      {"{comment}", 1.0, "Output level"},
      {"{value} {other} {", 2.5, "2.5 {other} {"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templ);
    CParamDataToText converter("%.1f", false, c.templ);
    converter.SetParamInfo(GainInfo());
    EXPECT_EQ(Text(converter, c.value), c.expected);
  }
}

TEST(ParamDataToTextTest, WithoutADescriptionUnitAndNamesAreEmpty) {
  CParamDataToText converter("%.1f", false, "[{name}|{unit}] {text_value}");
  EXPECT_EQ(Text(converter, 3.0), "[|] 3.00");
}

TEST(ParamDataToTextTest, ReadsThroughTheDescriptionsConverterThenByType) {
  CParamInfo info(0, "Bypass", nullptr, nullptr, new CEnumToText("Off;On", 0), 0.0, 1.0, 0.0);
  CParamDataToText converter("%.1f", false, "{text_value}");
  converter.SetParamInfo(info);
  // Starts at a value no name stands for, so a successful read shows as a change. Further down, it
  // shows that a failed read leaves the output untouched.
  double value = -1.0;
  EXPECT_TRUE(converter.FromText("ON", &value));
  EXPECT_EQ(value, 1.0);
  // Neither a name nor an integer: the boolean reading of the type.
  EXPECT_TRUE(converter.FromText("no", &value));
  EXPECT_EQ(value, 0.0);
  value = -1.0;
  EXPECT_FALSE(converter.FromText("maybe", &value));
  EXPECT_EQ(value, -1.0);
}

TEST(ParamDataToTextTest, SettingTheDescriptionNotifiesAndClonesStartEmpty) {
  CParamDataToText converter("%.1f", true, "{value} {unit}");
  int changes = 0;
  CFunctionCommand count([&] { ++changes; });
  converter.GetChangedEvent().AddListener(count);
  converter.SetParamInfo(GainInfo());
  EXPECT_EQ(changes, 1);
  EXPECT_STREQ(converter.GetParamInfo().GetUnit(), "dB");
  converter.GetChangedEvent().RemoveListenerAll(&count);

  std::unique_ptr<IParamValueToText> clone(converter.Clone());
  // The reference cast throws if the clone is of another type.
  auto& copy = dynamic_cast<CParamDataToText&>(*clone);
  EXPECT_STREQ(copy.GetFormat(), "%.1f");
  EXPECT_TRUE(copy.GetUseUnitPrefixes());
  EXPECT_STREQ(copy.GetParamInfo().GetUnit(), "");
  // The clone keeps the format and the prefix setting but not the description. 1500 becomes 1.5k,
  // and the space before the empty unit remains.
  EXPECT_EQ(Text(copy, 1500.0), "1.5k ");
}

class EnumListStringTest : public ::testing::Test {
protected:
  // The minimum is 1 rather than 0, so a name's index and its value differ, and a mix-up between
  // them would show.
  EnumListStringTest() : info(1, "Mode", nullptr, nullptr, nullptr, 1.0, 3.0, 1.0) {}

  CParamInfo info;
};

TEST_F(EnumListStringTest, NamesReplaceTheSavedConverterWhileTheListIsNotEmpty) {
  CParamTextEnumValueBuilderString names(&info, new CParamValueToText("%.1f", false, "{value}"));
  EXPECT_EQ(Text(info.GetValueToText(), 2.0), "2.0");

  int changes = 0;
  CFunctionCommand count([&] { ++changes; });
  names.GetValueChangedEvent().AddListener(count);
  names.SetValue("Off;Low;High");
  EXPECT_EQ(changes, 1);
  // Counted from the minimum.
  EXPECT_EQ(Text(info.GetValueToText(), 1.0), "Off");
  EXPECT_EQ(Text(info.GetValueToText(), 3.0), "High");

  // Names follow the description's minimum as it changes: value 2 was the second name with minimum
  // 1 and is the third with minimum 0.
  info.SetMinValue(0.0);
  EXPECT_EQ(Text(info.GetValueToText(), 0.0), "Off");
  EXPECT_EQ(Text(info.GetValueToText(), 2.0), "High");

  names.SetValue("");
  EXPECT_EQ(Text(info.GetValueToText(), 2.0), "2.0");
  names.GetValueChangedEvent().RemoveListenerAll(&count);
}

TEST_F(EnumListStringTest, WithoutASavedConverterAnEmptyListShowsNoNames) {
  CParamTextEnumValueBuilderString names(&info, nullptr);
  names.SetValue("A;B");
  EXPECT_EQ(Text(info.GetValueToText(), 2.0), "B");
  names.SetValue("");
  // With no saved converter to return to, the empty name list stays in use, and every value falls
  // outside it.
  EXPECT_EQ(Text(info.GetValueToText(), 2.0), "Out Of Bounds");
}

TEST_F(EnumListStringTest, CaseSensitivityReachesTheNames) {
  CParamTextEnumValueBuilderString names(&info, nullptr);
  names.SetValue("Off;Low;High");
  double value = 0.0;
  // "low" matches "Low" at index 1, and adding the minimum of 1 gives 2.
  EXPECT_TRUE(info.GetValueToText().FromText("low", &value));
  EXPECT_EQ(value, 2.0);
  // Takes effect on the names already set, without setting the text again.
  names.SetCaseSensitive(true);
  EXPECT_FALSE(info.GetValueToText().FromText("low", &value));
  EXPECT_TRUE(info.GetValueToText().FromText("Low", &value));
}

TEST_F(EnumListStringTest, WithoutADescriptionItIsAPlainString) {
  CParamTextEnumValueBuilderString names(nullptr, new CParamValueToText("%.1f", false, "{value}"));
  // With no description to update, setting names must still store the text.
  names.SetValue("A;B");
  EXPECT_STREQ(names.GetValue(), "A;B");
}

// The skin model that owns the string goes before the parameter it names:
// the description must not be left borrowing converters that died with it.
TEST_F(EnumListStringTest, DescriptionKeepsItsTextsAfterTheStringGoes) {
  {
    // The inner scope destroys the string while the description lives on, still holding the names.
    CParamTextEnumValueBuilderString names(&info, new CParamValueToText("%.1f", false, "{value}"));
    names.SetValue("Off;Low;High");
  }
  EXPECT_EQ(Text(info.GetValueToText(), 2.0), "Low");
  {
    // No names are set this time, so what must outlive the string is the saved converter, which
    // gives 2.0.
    CParamTextEnumValueBuilderString names(&info, new CParamValueToText("%.1f", false, "{value}"));
  }
  EXPECT_EQ(Text(info.GetValueToText(), 2.0), "2.0");

  CParamTextEnumValueBuilderString names(&info, nullptr);
  names.SetValue("X;Y;Z");
  names.Disconnect();
  info.SetMinValue(0.0);
  // After disconnecting, names keep counting from the old minimum: 1 - 1 = 0 gives "X". A list
  // still following the description would give "Y".
  EXPECT_EQ(Text(info.GetValueToText(), 1.0), "X");
}

}  // namespace
