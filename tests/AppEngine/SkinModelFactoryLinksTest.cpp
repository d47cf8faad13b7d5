/*
 * Feeds small MODEL documents with link elements to the model factory and checks how values then
 * travel between the joined objects. The usual path is Parse, which writes the document and runs
 * the factory, then Find to fetch objects by identifier, then a write to a source and a look at
 * its target. Broken links are judged by the message log instead. Model, factory and log last for
 * a whole test, so a test that parses more than once resets the factory between the runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "SkinModelFactoryTestSupport.h"

namespace {

using namespace Vexlo::AppEngine;
using SkinModelFactoryTest::ModelFile;

using WParam = ParamKind::W;
using RParam = ParamKind::R;

// ToText hands back an array that the caller must release with delete[], so the text is copied
// into a string first. A null result becomes an empty string, and delete[] accepts null.
std::string Text(const Vexlo::DataModel::Objects::IConstParamInfo& info, double value) {
  char* text = nullptr;
  info.GetValueToText().ToText(&text, value);
  std::string result(text ? text : "");
  delete[] text;
  return result;
}

// Adds nothing to the fixture but gives these tests a suite name of their own. GoogleTest builds a
// new fixture for every TEST_F, so no model or log carries over from one test to the next.
class ModelLinks : public ModelFile {};

TEST_F(ModelLinks, LinksConnectAtTheLinkStep) {
  // Links stand before the objects they join.
  ASSERT_TRUE(Parse(
      "<PARAM_LINK from=\"a\" to=\"copy\"/>"
      "<PARAM_LINK from=\"a\" to=\"modify\" trigger_condition=\"modify\"/>"
      "<PARAM_LINK from=\"a\" to=\"half\" formula=\"x / 2\" response_curve=\"log\"/>"
      "<PARAM_TO_STRING_LINK from=\"a\" to=\"text\" value_format=\".2\" content=\"{value} {unit}\"/>"
      "<PARAM id=\"a\" max=\"10\" default=\"3\" unit=\"dB\"/>"
      "<PARAM id=\"copy\" max=\"10\" default=\"1\"/>"
      "<PARAM id=\"modify\" max=\"10\" default=\"1\"/>"
      "<PARAM id=\"half\" max=\"10\"/>"
      "<STRING id=\"text\"/>"));
  WParam* a = Find<WParam>("a");
  // The plain link carried a's default over while the document was read: copy was declared with 1
  // and now holds 3.
  EXPECT_DOUBLE_EQ(Find<WParam>("copy")->GetValue(), 3.0);
  // With trigger_condition="modify" the link leaves the target's own default alone at first; the
  // later write of 5 to a is what moves it.
  EXPECT_DOUBLE_EQ(Find<WParam>("modify")->GetValue(), 1.0);
  // A formula beats the response curve.
  EXPECT_DOUBLE_EQ(Find<WParam>("half")->GetValue(), 1.5);
  // The format ".2" gives two decimals, and {unit} is filled from the source parameter: 3 becomes
  // "3.00 dB".
  EXPECT_STREQ(Find<StringKind::W>("text")->GetValue(), "3.00 dB");
  a->SetValue(5.0);
  EXPECT_DOUBLE_EQ(Find<WParam>("modify")->GetValue(), 5.0);
  EXPECT_DOUBLE_EQ(Find<WParam>("half")->GetValue(), 2.5);

  // Links follow the model: disabled, nothing moves.
  model->Enable(false);
  a->SetValue(7.0);
  // The earlier write of 5 did reach copy, so a 7 here would mean that the link still ran after
  // the model was disabled.
  EXPECT_DOUBLE_EQ(Find<WParam>("copy")->GetValue(), 5.0);
}

TEST_F(ModelLinks, MissingEndsAreReportedInBothPasses) {
  EXPECT_FALSE(Parse("<PARAM_LINK from=\"a\"/><PARAM_CONNECTION id2=\"b\"/>"));
  const std::string file = folder / "model.xml";
  // The text must match the whole message, file path included. A count of one also shows that the
  // two passes did not both report the same fault.
  EXPECT_EQ(CountLogged(file + ": invalid link, missing to attribute."), 1);
  EXPECT_EQ(CountLogged(file + ": invalid connection, missing id1 attribute."), 1);

  log.Clear();
  // A new factory reads the file that the first Parse left in the folder, so the same messages
  // must arise again from a cleared log.
  factory.reset();
  EXPECT_FALSE(Factory().ParseModelFile(file.c_str(), true));
  // Only the pre-pass ran: it failed and the main pass did not start.
  EXPECT_EQ(CountLogged(file + ": invalid link, missing to attribute."), 1);
  log.Clear();
  factory.reset();
  model->GetRequiredObjects().Add("*");
  // With the pre-pass switched off, the message has to come from the main pass. The return value
  // is ignored because the log alone is checked here.
  Parse("<PARAM_MULTI_LINK to=\"a\"/><PARAM id=\"a\"/>", false);
  EXPECT_EQ(CountLogged(file + ": invalid link, missing from attribute."), 1);
}

TEST_F(ModelLinks, MultiLinkFunctions) {
  struct Case {
    const char* function;
    double expected;
  };
  // "<" is written as XML wants it in an attribute.
  const Case cases[] = {{"&lt;", 0.0},  {"&lt;=", 1.0},  {">", 0.0},       {">=", 0.0}, {"=", 0.0},
                        {"max", 2.0}, {"min", 1.0}, {"mean", 5.0 / 3}, {"-max", -2.0}, {"-min", -1.0},
                        {"-mean", -5.0 / 3}, {"median", 5.0 / 3}, {"", 5.0 / 3}};
  for (const Case& c : cases) {
    // Every round declares the same identifiers again, so the objects of the previous round have
    // to go before the next document is parsed.
    model->Clear();
    factory.reset();
    // The targets start at 4, a value that no case expects, so a link that never wrote would fail
    // the check. Their range reaches down to -5 to leave room for the negated results. Both t and
    // u are listed to show that one link feeds several targets.
    ASSERT_TRUE(Parse(std::string("<PARAM id=\"s1\" max=\"5\" default=\"1\"/>"
                                  "<PARAM id=\"s2\" max=\"5\" default=\"2\"/>"
                                  "<PARAM id=\"s3\" max=\"5\" default=\"2\"/>"
                                  "<PARAM id=\"t\" min=\"-5\" max=\"5\" default=\"4\"/>"
                                  "<PARAM id=\"u\" min=\"-5\" max=\"5\" default=\"4\"/>"
                                  "<PARAM_MULTI_LINK from=\"s1;s2;s3\" to=\"t;u\" mux_function=\"") +
                          c.function + "\"/>",
                      false))
        << c.function;
    EXPECT_NEAR(Find<WParam>("t")->GetValue(), c.expected, 1e-12) << c.function;
    EXPECT_NEAR(Find<WParam>("u")->GetValue(), c.expected, 1e-12) << c.function;
  }
}

TEST_F(ModelLinks, CurveStringAndConnectionLinks) {
  ASSERT_TRUE(Parse(
      "<CURVE id=\"c1\" y_min=\"-9\" y_max=\"9\" y_default=\"1\"/><CURVE id=\"c2\" y_default=\"2\"/>"
      "<CURVE id=\"sum\"/><CURVE_MULTI_LINK from=\"c1;c2\" to=\"sum\" mux_function=\"*\"/>"
      "<STRING id=\"s1\" default=\"a\"/><STRING id=\"s2\" default=\"b\"/><STRING id=\"joined\"/>"
      "<STRING_MULTI_LINK from=\"s1;s2\" to=\"joined\" separator=\", \"/>"
      "<STRING id=\"echo\"/><STRING_LINK from=\"s1\" to=\"echo\"/>"
      "<PARAM id=\"p\" max=\"10\" default=\"2\"/><PARAM id=\"q\" max=\"10\"/>"
      "<PARAM_CONNECTION id1=\"p\" id2=\"q\"/>",
      false));
  // The factors are the constant curves 1 and 2, so their product is 2 at x = 0.5.
  EXPECT_DOUBLE_EQ(Find<CurveKind::W>("sum")->GetValue().GetValue(0.5), 2.0);
  EXPECT_STREQ(Find<StringKind::W>("joined")->GetValue(), "a, b");
  EXPECT_STREQ(Find<StringKind::W>("echo")->GetValue(), "a");
  // A connection also works backwards: the write goes to id2 and must show up in id1.
  Find<WParam>("q")->SetValue(6.0);
  EXPECT_DOUBLE_EQ(Find<WParam>("p")->GetValue(), 6.0);
}

TEST_F(ModelLinks, ControlParameters) {
  ASSERT_TRUE(Parse(
      "<PARAM id=\"a\" max=\"10\"/><PARAM id=\"b\" max=\"10\"/>"
      "<PARAM_LINK id=\"l\" from=\"a\" to=\"b\" mode=\"diff\" reverse=\"true\"/>"
      "<TIMER id=\"t\" refresh_time_ms=\"100\" enabled=\"no\"/>"
      "<CURVE_FROM_PARAM_OVER_TIME id=\"h\" param_id=\"a\" paused=\"true\" refresh_time_ms=\"20\"/>",
      false));
  // A negative value marks a path that must not exist; its texts are null and are never compared,
  // because the loop moves on before reaching them.
  struct Case {
    const char* path;
    double value;
    const char* off;
    const char* on;
  };
  const Case cases[] = {{"l.enabled", 1, "disabled", "enabled"}, {"l.reverse", 1, "normal", "reverse"},
                        {"l.mode", 1, "normal", "diff"},         {"t.enabled", 1, "disabled", "enabled"},
                        {"h.paused", 1, "running", "paused"},    {"h.enabled", -1, nullptr, nullptr}};
  for (const Case& c : cases) {
    WParam* param = Find<WParam>(c.path);
    if (c.value < 0) {
      EXPECT_EQ(param, nullptr) << c.path;
      continue;
    }
    ASSERT_NE(param, nullptr) << c.path;
    EXPECT_DOUBLE_EQ(param->GetValue(), c.value) << c.path;
    // These switches report their present state as their default too, unlike the timer period
    // below, which holds 100 but has a default of 0.
    EXPECT_DOUBLE_EQ(param->GetInfo().GetDefaultValue(), c.value) << c.path;
    EXPECT_EQ(param->GetInfo().GetType(), 0u) << c.path;
    EXPECT_STREQ(param->GetInfo().GetName(), c.path);
    EXPECT_EQ(Text(param->GetInfo(), 0.0), c.off) << c.path;
    EXPECT_EQ(Text(param->GetInfo(), 1.0), c.on) << c.path;
  }
  WParam* period = Find<WParam>("t.refresh_time_ms");
  ASSERT_NE(period, nullptr);
  EXPECT_DOUBLE_EQ(period->GetValue(), 100.0);
  EXPECT_DOUBLE_EQ(period->GetInfo().GetDefaultValue(), 0.0);
  EXPECT_STREQ(period->GetInfo().GetUnit(), "ms");
  EXPECT_DOUBLE_EQ(period->GetInfo().GetMaxValue(), 1000000.0);
  EXPECT_DOUBLE_EQ(Find<WParam>("h.refresh_time_ms")->GetValue(), 20.0);

  // The link's mode follows its parameter: 0.5 is on, and every write
  // notifies.
  WParam* mode = Find<WParam>("l.mode");
  // Attached before the first write so that it sees all three: the mode goes from 1 to 0, then to
  // 1, then stays at 1, and the last write counts although the value did not change.
  SkinModelTest::EventCounter changes(mode->GetValueChangedEvent());
  mode->SetValue(0.0);
  EXPECT_DOUBLE_EQ(mode->GetValue(), 0.0);
  mode->SetValue(0.5);
  EXPECT_DOUBLE_EQ(mode->GetValue(), 1.0);
  mode->SetValue(0.5);
  EXPECT_EQ(changes.count, 3);
  Find<WParam>("l.enabled")->SetValue(0.0);
  EXPECT_DOUBLE_EQ(Find<WParam>("l.enabled")->GetValue(), 0.0);
}

}  // namespace
