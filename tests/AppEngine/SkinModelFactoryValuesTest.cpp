/*
 * Parses documents that declare parameters, curves, surfaces, strings, properties and formula
 * objects, and checks the descriptions, values and messages that come out. Most tests switch the
 * pre-pass off, so what they see stems from the main pass alone. Objects are fetched by identifier
 * through the fixture, and formula objects are then driven by writing to the parameters that they
 * name. Refused input is recognised by exact message texts, which makes the wording of those
 * messages part of what is tested.
 */
#include <gtest/gtest.h>

#include <string>

#include "SkinModelFactoryTestSupport.h"
#include "Vexlo/DataModel/Objects/ParamValueToText.h"

namespace {

using namespace Vexlo::AppEngine;
using SkinModelFactoryTest::ModelFile;

using WParam = ParamKind::W;
using RParam = ParamKind::R;

// Returns the parameter's own text for a value. The array from ToText belongs to the caller and is
// released after copying; null turns into an empty string.
std::string Text(const Vexlo::DataModel::Objects::IConstParamInfo& info, double value) {
  char* text = nullptr;
  info.GetValueToText().ToText(&text, value);
  std::string result(text ? text : "");
  delete[] text;
  return result;
}

class ModelValues : public ModelFile {};

TEST_F(ModelValues, ParameterDescriptions) {
  ASSERT_TRUE(Parse(
      "<PARAM id=\"flag\" type=\"boolean\" default=\"1\"/>"
      "<PARAM id=\"mode\" type=\"enumeration\" min=\"0\" max=\"3\" enum_values=\"Off;Low;High\"/>"
      "<PARAM id=\"list\" type=\"enumeration\" min=\"1\" enum_values=\"A;B\"/>"
      "<PARAM id=\"gain\" min=\"-60\" max=\"6\" default=\"-6\" unit=\"dB\" name=\"Gain\" comment=\"c\" "
      "value_format=\".2\"/>",
      false));
  WParam* flag = Find<WParam>("flag");
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->GetInfo().GetType(), 0u);
  // The document gives no range for this parameter, so 0 to 1 comes from the boolean type.
  EXPECT_DOUBLE_EQ(flag->GetInfo().GetMinValue(), 0.0);
  EXPECT_DOUBLE_EQ(flag->GetInfo().GetMaxValue(), 1.0);
  EXPECT_DOUBLE_EQ(flag->GetValue(), 1.0);

  // The list wins over an explicit range that disagrees with it.
  WParam* mode = Find<WParam>("mode");
  // Three names counted from min 0 end at 2, so the stated max of 3 is overruled and one message
  // logged.
  EXPECT_DOUBLE_EQ(mode->GetInfo().GetMaxValue(), 2.0);
  EXPECT_EQ(Text(mode->GetInfo(), 1.0), "Low");
  EXPECT_EQ(CountLogged("the number of values in the enumeration list is different from specified min/max range"), 1);
  WParam* list = Find<WParam>("list");
  // Names count from min, not from zero: with min 1 and two names the range is 1 to 2, and the
  // value 1 reads "A". No max was given, so there is nothing to disagree with and the message
  // count above stays at one.
  EXPECT_DOUBLE_EQ(list->GetInfo().GetMaxValue(), 2.0);
  EXPECT_EQ(Text(list->GetInfo(), 1.0), "A");

  WParam* gain = Find<WParam>("gain");
  EXPECT_DOUBLE_EQ(gain->GetValue(), -6.0);
  EXPECT_STREQ(gain->GetInfo().GetUnit(), "dB");
  EXPECT_STREQ(gain->GetInfo().GetName(), "Gain");
  EXPECT_STREQ(gain->GetInfo().GetDescription(), "c");
  EXPECT_EQ(Text(gain->GetInfo(), -1.5), "-1.50");
}

TEST_F(ModelValues, ValueFormatsFromDocumentsAreChecked) {
  ASSERT_TRUE(Parse(
      "<PARAM id=\"a\" value_format=\"+08.3\"/>"
      "<PARAM id=\"b\" value_format=\"s%n\"/>"
      "<PARAM id=\"c\" value_format=\".2.3\"/>",
      false));
  // A sign, zero padding to a width of 8 and three decimals: 1.5 becomes "+001.500", eight
  // characters with the sign and the point.
  EXPECT_EQ(Text(Find<WParam>("a")->GetInfo(), 1.5), "+001.500");
  // Refused formats keep the reader's default.
  EXPECT_EQ(Text(Find<WParam>("b")->GetInfo(), 1.5), "1.5");
  const std::string file = folder / "model.xml";
  EXPECT_TRUE(Logged(file + ", 's%n' : Invalid value format. Using default."));
  EXPECT_TRUE(Logged(file + ", '.2.3' : Invalid value format. Using default."));
  // The log may hold other messages too, so the severity is checked just for those about formats:
  // a refused format is a warning, and the parse above still succeeded.
  for (int i = 0; i < int(log.GetCount()); ++i) {
    if (std::string(log.GetMessageText(i)).find("Invalid value format") != std::string::npos) {
      EXPECT_EQ(log.GetMessageType(i), Vexlo::Core::IMessageLog::kWarning);
    }
  }
}

TEST_F(ModelValues, MissingIdentifiersAndFormulas) {
  struct Case {
    const char* element;
    const char* message;
  };
  // Texts are compared whole, and their wording differs between elements: PARAM says "parameter"
  // where FORMULA_PARAM says "param".
  const Case cases[] = {
      {"<PARAM/>", "Cannot create parameter, id field is empty."},
      {"<FORMULA_PARAM formula=\"1\"/>", "Cannot create param, id field is empty."},
      {"<FORMULA_PARAM id=\"f\" formula=\"1+\"/>", "Cannot create param, invalid formula."},
      {"<CURVE/>", "Cannot create curve, id field is empty."},
      {"<FORMULA_CURVE id=\"f\" formula=\"x+\"/>", "Cannot create curve, invalid formula."},
      {"<SURFACE id=\"\"/>", "Cannot create surface, id field is empty."},
      {"<FORMULA_SURFACE id=\"f\" formula=\"(\"/>", "Cannot create surface, invalid formula."},
      {"<STRING/>", "Cannot create string, id field is empty."},
      {"<PROPERTY/>", "Cannot create property, id field is empty."},
  };
  for (const Case& c : cases) {
    // Without a cleared log, the fatal error of an earlier row would satisfy the check for this
    // one.
    log.Clear();
    model->Clear();
    factory.reset();
    EXPECT_FALSE(Parse(c.element, false)) << c.element;
    EXPECT_TRUE(Logged(c.message)) << c.element;
    EXPECT_TRUE(Logged("Fatal error: model parsing failed")) << c.element;
  }
  // The pre-pass reports a bad formula by the element's identifier.
  log.Clear();
  model->Clear();
  factory.reset();
  // Parse runs the pre-pass unless told otherwise, and this call relies on that default.
  EXPECT_FALSE(Parse("<FORMULA_CURVE id=\"f\" formula=\"x+\"/>"));
  EXPECT_TRUE(Logged("f: cannot create object (invalid formula)"));
}

TEST_F(ModelValues, CurvesSurfacesStringsAndFormulaObjects) {
  ASSERT_TRUE(Parse(
      "<CURVE id=\"c\" x_min=\"0\" x_max=\"10\" x_unit=\"Hz\" y_default=\"0.25\"/>"
      "<SURFACE id=\"s\" z_default=\"3\"/>"
      "<STRING id=\"t\" default=\"hello\" name=\"Title\"/>"
      "<PARAM id=\"k\" max=\"10\" default=\"2\"/>"
      "<FORMULA_CURVE id=\"fc\" variable=\"t\" formula=\"t * k\"/>"
      "<FORMULA_SURFACE id=\"fs\" formula=\"x + y + c(x)\"/>"
      "<PROPERTY id=\"p\" name=\"Plug\"/>",
      false));
  auto* curve = Find<CurveKind::W>("c");
  ASSERT_NE(curve, nullptr);
  EXPECT_STREQ(curve->GetInfo().GetXInfo().GetUnit(), "Hz");
  EXPECT_DOUBLE_EQ(curve->GetInfo().GetXInfo().GetMaxValue(), 10.0);
  // A curve with nothing but y_default is constant, so 0.25 is expected at x = 5 as anywhere else
  // in its range.
  EXPECT_DOUBLE_EQ(curve->GetValue().GetValue(5.0), 0.25);
  EXPECT_DOUBLE_EQ(Find<SurfaceKind::W>("s")->GetValue().GetValue(1.0, 2.0), 3.0);
  auto* string = Find<StringKind::W>("t");
  EXPECT_STREQ(string->GetValue(), "hello");
  EXPECT_STREQ(string->GetInfo().GetDefaultValue(), "hello");
  EXPECT_STREQ(string->GetInfo().GetName(), "Title");
  EXPECT_STREQ(Find<CustomPropertyKind::W>("p")->GetInfo().GetName(), "Plug");

  auto* formulaCurve = Find<CurveKind::R>("fc");
  ASSERT_NE(formulaCurve, nullptr);
  // The variable attribute makes t the curve's argument, although a string with the identifier t
  // exists as well. With k at 2, the value at 3 is 3 * 2 = 6.
  EXPECT_DOUBLE_EQ(formulaCurve->GetValue().GetValue(3.0), 6.0);
  SkinModelTest::EventCounter changes(formulaCurve->GetValueChangedEvent());
  // The formula curve is never written itself; it has to notice the change of k, notify once and
  // give 3 * 3 = 9 from then on.
  Find<WParam>("k")->SetValue(3.0);
  EXPECT_EQ(changes.count, 1);
  EXPECT_DOUBLE_EQ(formulaCurve->GetValue().GetValue(3.0), 9.0);
  // A call of an unknown function is the curve of that identifier.
  EXPECT_DOUBLE_EQ(Find<SurfaceKind::R>("fs")->GetValue().GetValue(1.0, 2.0), 3.25);
}

TEST_F(ModelValues, FormulaCapturesAreCounted) {
  ASSERT_TRUE(Parse(
      "<PARAM id=\"a\"/><PARAM id=\"b\"/><FORMULA_PARAM id=\"sum\" formula=\"a + b\"/>", false));
  RParam* sum = Find<RParam>("sum");
  // Must be attached before the first capture, or the single begin expected below would be missed.
  TestSupport::CGestureLog gestures(*sum);
  Find<WParam>("a")->BeginCapture();
  Find<WParam>("b")->BeginCapture();
  Find<WParam>("a")->EndCapture();
  // Two captures began and one ended, so the formula is still held by b. It reports a begin for
  // the first source and an end after the last one, which makes one of each for two overlapping
  // gestures.
  EXPECT_TRUE(sum->IsCaptured());
  EXPECT_EQ(gestures.ends, 0);
  Find<WParam>("b")->EndCapture();
  EXPECT_FALSE(sum->IsCaptured());
  EXPECT_EQ(gestures.begins, 1);
  EXPECT_EQ(gestures.ends, 1);

  // Once the model disconnected, sources no longer reach the formula.
  SkinModelTest::EventCounter changes(sum->GetValueChangedEvent());
  model->DisconnectObjects();
  Find<WParam>("a")->SetValue(0.5);
  EXPECT_EQ(changes.count, 0);
}

}  // namespace
