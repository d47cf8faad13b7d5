// VARIABLE, LOCAL_VARIABLE, REPEAT, DEFINE and UNDEFINE.

#include <chrono>
#include <string>
#include <vector>

#include "SkinParserTestSupport.h"

namespace SkinParserTest {
namespace {

using SkinParserDirectivesTest = SkinParserFixture;

// Each formula is read back through an attribute of X. Results carry up to 20 significant digits
// without trailing zeros, so 1/3 shows the rounding of a double while 6/2 is plain '3'. When both
// attributes are present the formula wins over the value.
TEST_F(SkinParserDirectivesTest, VariableValuesAndFormulas) {
  struct Case {
    const char* attributes;
    const char* expected;
  };
  const Case cases[] = {
      {"formula='1/3'", "0.33333333333333331483"},
      {"formula='6/2'", "3"},
      {"formula='2.5*2'", "5"},
      {"formula='-7'", "-7"},
      {"formula='1/10000000'", "9.9999999999999995475e-08"},
      {"value='v' formula='1+1'", "2"},
      {"value='$w$'", "W"},
      {"", ""},
  };
  Record("X");
  for (const Case& c : cases) {
    events.clear();
    parser.SetVariable("w", "W");
    // The brackets around $v$ make an empty value visible: the case without value or formula must
    // give '[]', not the unreplaced '$v$'.
    EXPECT_TRUE(Parse(std::string("<_><VARIABLE id='v' ") + c.attributes + "/><X v='[$v$]'/></_>")) << c.attributes;
    EXPECT_EQ(events, (std::vector<std::string>{std::string("+X(v=[") + c.expected + "])", "-X"})) << c.attributes;
  }
}

TEST_F(SkinParserDirectivesTest, VariableMessages) {
  struct Case {
    const char* document;
    bool result;
    std::vector<std::string> messages;
    const char* value;  // of $v$ afterwards
  };
  // Errors make Parse return false, warnings do not. An unset variable leaves '$v$' in the text as
  // it stands, and a failed formula keeps the earlier value, here 1. Only the lower-case 'true'
  // counts as an override: 'TRUE' still overwrites but also warns.
  const Case cases[] = {
      {"<VARIABLE value='1'/>", false, {"E: mandatory id for VARIABLE attribute empty or missing"}, "$v$"},
      {"<VARIABLE id='' value='1'/>", false, {"E: mandatory id for VARIABLE attribute empty or missing"}, "$v$"},
      {"<VARIABLE id='v' value='1'/><VARIABLE id='v' value='2'/>", true,
       {"W: v variable already in use. New definition will overwrite previous one."}, "2"},
      {"<VARIABLE id='v' value='1'/><VARIABLE id='v' value='2' override='true'/>", true, {}, "2"},
      {"<VARIABLE id='v' value='1'/><VARIABLE id='v' value='2' override='TRUE'/>", true,
       {"W: v variable already in use. New definition will overwrite previous one."}, "2"},
      {"<VARIABLE id='v' value='1'/><VARIABLE id='v' override='true' formula='1+'/>", false,
       {"E: v:'1+' is an invalid formula."}, "1"},
      // Numbers no 32-bit integer holds are refused, the variable kept.
      {"<VARIABLE id='v' formula='3000000000'/>", true,
       {"W: v:'3000000000' gives a number beyond 32 bits, the variable is not set."}, "$v$"},
      {"<VARIABLE id='v' formula='log(-1)'/>", true,
       {"W: v:'log(-1)' gives no number, the variable is not set."}, "$v$"},
  };
  Record("X");
  // The cases share one parser, yet a first definition of v never brings the already-in-use
  // warning: variables defined in one document are gone in the next.
  for (const Case& c : cases) {
    log.Clear();
    events.clear();
    EXPECT_EQ(Parse(std::string("<_>") + c.document + "<X v='$v$'/></_>"), c.result) << c.document;
    EXPECT_EQ(Problems(), c.messages) << c.document;
    // X follows the directives under test and is handled even after an error, so there is a first
    // event to look at.
    EXPECT_EQ(events.front(), std::string("+X(v=") + c.value + ")") << c.document;
  }
}

TEST_F(SkinParserDirectivesTest, LocalVariablesEndWithTheirElement) {
  // E is recorded as well, so the events show on which side of its end each X falls.
  Record({"X", "E"});
  EXPECT_TRUE(Parse("<_><VARIABLE id='g' value='1'/>"
                    "<E><LOCAL_VARIABLE id='l' value='L'/><LOCAL_VARIABLE id='g' value='2' override='true'/>"
                    "<X a='$l$$g$'/></E>"
                    "<X a='$l$$g$'/></_>"));
  // l ends with E; g existed, so the local assignment is a lasting one.
  EXPECT_EQ(events, (std::vector<std::string>{"+E", "+X(a=L2)", "-X", "-E", "+X(a=$l$2)", "-X"}));
}

TEST_F(SkinParserDirectivesTest, RepeatPasses) {
  struct Case {
    const char* attributes;
    std::vector<std::string> shown;  // $index$ and $k$ in each pass
  };
  // A list item may be empty, so 'a;' makes two passes, the second with nothing in it. index_name
  // replaces the default name, which leaves '$index$' unresolved. Without count or list there are
  // no passes. The index may run past 32 bits: starting at 2147483647, the second pass shows
  // 2147483648 and does not wrap round.
  const Case cases[] = {
      {"count='3' start='1'", {"1|$k$", "2|$k$", "3|$k$"}},
      {"count='$n$'", {"0|$k$", "1|$k$"}},
      {"count='2+1' start='-1'", {"-1|$k$", "0|$k$", "1|$k$"}},
      {"count='0'", {}},
      {"", {}},
      {"index_list='a;b;c' index_name='k'", {"$index$|a", "$index$|b", "$index$|c"}},
      {"index_list='a;;b'", {"a|$k$", "|$k$", "b|$k$"}},
      {"index_list='a;'", {"a|$k$", "|$k$"}},
      {"count='2' start='2147483647'", {"2147483647|$k$", "2147483648|$k$"}},
  };
  Record("X");
  for (const Case& c : cases) {
    events.clear();
    // Read by the case with count='$n$', which must therefore make two passes, with indices 0 and
    // 1.
    parser.SetVariable("n", "2");
    EXPECT_TRUE(Parse(std::string("<_><REPEAT ") + c.attributes + "><X i='$index$|$k$'/></REPEAT></_>"))
        << c.attributes;
    std::vector<std::string> expected;
    for (const std::string& shown : c.shown) {
      expected.push_back("+X(i=" + shown + ")");
      expected.push_back("-X");
    }
    EXPECT_EQ(events, expected) << c.attributes;
  }
}

TEST_F(SkinParserDirectivesTest, RepeatRefusesBadCounts) {
  struct Case {
    const char* attributes;
    bool result;
    std::string message;
  };
  // A formula that cannot be parsed is an error and fails the document. One that gives an unusable
  // number, such as -2 or 0/0, is a warning: 0 takes its place and Parse still succeeds.
  const Case cases[] = {
      {"count='1+'", false, "E: Line 1:'1+' is an invalid formula."},
      {"count='-2'", true, "W: Line 1: REPEAT count '-2' is not a whole number from 0 to 2147483647, 0 is used"},
      {"count='0/0'", true, "W: Line 1: REPEAT count '0/0' is not a whole number from 0 to 2147483647, 0 is used"},
      {"count='99999999999'", true,
       "W: Line 1: REPEAT count '99999999999' is not a whole number from 0 to 2147483647, 0 is used"},
      {"count='1' start='-3000000000'", true,
       "W: Line 1: REPEAT start '-3000000000' is not a whole number within 32 bits, 0 is used"},
      {"count='1' index_list='a'", true, "W: REPEAT: index_list attribute overrides count attribute"},
  };
  Record("X");
  for (const Case& c : cases) {
    log.Clear();
    events.clear();
    EXPECT_EQ(Parse(std::string("<_><REPEAT ") + c.attributes + "><X/></REPEAT></_>"), c.result) << c.attributes;
    // Exactly one message is expected, so a bad count must not be reported a second time.
    EXPECT_EQ(Problems(), std::vector<std::string>{c.message}) << c.attributes;
  }
}

// Two passes of two give 00, 01, 10 and 11: the outer index changes slowest. The override lets
// each pass set v again without the already-in-use warning.
TEST_F(SkinParserDirectivesTest, NestedRepeatsAndDirectivesInsideABody) {
  Record("X");
  // The outer pass substitutes the inner body before the inner REPEAT
  // records it: the default index name is the outer one's inside.
  EXPECT_TRUE(Parse("<_><REPEAT count='2'><REPEAT count='2' index_name='j'>"
                    "<VARIABLE id='v' value='$index$$j$' override='true'/><X v='$v$'/>"
                    "</REPEAT></REPEAT></_>"));
  EXPECT_EQ(events, (std::vector<std::string>{"+X(v=00)", "-X", "+X(v=01)", "-X", "+X(v=10)", "-X", "+X(v=11)",
                                              "-X"}));
}

TEST_F(SkinParserDirectivesTest, WorkIsBoundedForRepeatsAndPlayedElements) {
  int handled = 0;
  // Counts instead of recording, since storing an event for every one of these elements would fill
  // memory with strings.
  parser.AddStartElementHandler("X", new CFunctionStartHandler([&](const auto&) {
    ++handled;
    return true;
  }));
  const auto started = std::chrono::steady_clock::now();
  // Two thousand million passes are cut to 100000; the cut is an error, so Parse returns false
  // although the allowed passes were played.
  EXPECT_FALSE(Parse("<_><REPEAT count='2000000000'><X/></REPEAT></_>"));
  EXPECT_EQ(handled, CSkinParser::kMaxRepeatPasses);
  EXPECT_EQ(Messages("E: "),
            std::vector<std::string>{"Line 1: REPEAT of 2000000000 passes, only the first 100000 are played"});

  log.Clear();
  handled = 0;
  Record("Y");
  std::string body;
  // 1001 passes over 1000 elements ask for 1001000 X, just above the limit of 1000000 played
  // elements, while 1001 passes stay far below the limit on passes. Only the second guard can stop
  // this document.
  for (int i = 0; i < 1000; ++i) body += "<X/>";
  EXPECT_FALSE(Parse("<_><TEMPLATE id='T'>" + body + "</TEMPLATE><REPEAT count='1001'><T/></REPEAT><Y/></_>"));
  // The rest of the document is still handled.
  EXPECT_GT(handled, 990000);
  // Fewer X than the limit, because other played elements use up part of it.
  EXPECT_LT(handled, CSkinParser::kMaxPlayedElements);
  EXPECT_EQ(events, (std::vector<std::string>{"+Y", "-Y"}));
  EXPECT_EQ(Messages("E: "), std::vector<std::string>{
                                 "More than 1000000 elements played from templates and repeats: the rest is not played"});
  // A guard against unbounded work, not a speed figure: generous enough for
  // an unoptimised sanitizer build on a loaded machine.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(240));
}

TEST_F(SkinParserDirectivesTest, DefinitionsBecomeTheirBaseElement) {
  Record("BUTTON");
  parser.SetVariable("c", "red");
  // Attributes are merged along the chain and the outer element wins: RED_BUTTON's empty size
  // replaces 1, and BIG_RED gets red from RED_BUTTON but keeps its own size 9. The base_type shown
  // is the one nearest the element used, while the event carries the final name, BUTTON.
  EXPECT_TRUE(Parse("<_><DEFINE><RED_BUTTON base_type='BUTTON' color='$c$' size='1'/>"
                    "<BIG_RED base_type='RED_BUTTON' size='9'/></DEFINE>"
                    "<RED_BUTTON size=''/><BIG_RED x='$c$'/>"
                    "<UNDEFINE><BIG_RED/></UNDEFINE><BIG_RED/></_>"));
  EXPECT_EQ(events, (std::vector<std::string>{"+BUTTON(base_type=BUTTON,color=red,size=)", "-BUTTON",
                                              "+BUTTON(base_type=RED_BUTTON,color=red,size=9,x=red)", "-BUTTON"}));
  // After UNDEFINE the name is an unknown tag, which is skipped with an information message and
  // does not fail the document.
  EXPECT_EQ(Messages(), std::vector<std::string>{"I: Skipping 'BIG_RED': unknown tag"});
}

TEST_F(SkinParserDirectivesTest, DefinitionMessages) {
  struct Case {
    const char* definitions;
    std::vector<std::string> messages;
    bool result;
  };
  // Only the reserved name fails the document, though the other refusals are logged as errors too.
  // In the last case the second D, lacking a base_type, still replaces the valid first one, so D
  // no longer becomes X and no event follows.
  const Case cases[] = {
      {"<VARIABLE base_type='X'/>",
       {"E: VARIABLE: you cannot redefine reserved elements. Please choose another name for your definition"}, false},
      {"<D/>", {"E: D: invalid definition, the mandatory 'base_type' attribute is not defined"}, true},
      {"<D base_type='D'/>", {"E: D: base_type cannot be the same as the defined element name."}, true},
      {"<D base_type='X'/><D/>",
       {"E: D: invalid definition, the mandatory 'base_type' attribute is not defined",
        "W: D: this element has already been defined. The new definition overrides the previous one."},
       true},
  };
  Record("X");
  for (const Case& c : cases) {
    log.Clear();
    events.clear();
    EXPECT_EQ(Parse(std::string("<_><DEFINE>") + c.definitions + "</DEFINE><D/></_>"), c.result) << c.definitions;
    std::vector<std::string> messages = Messages();
    // Drops the notice about the D used after the definitions, leaving the messages of the
    // definitions themselves; if there is none, nothing is removed.
    std::erase(messages, "I: Skipping 'D': unknown tag");
    EXPECT_EQ(messages, c.messages) << c.definitions;
    EXPECT_TRUE(events.empty()) << c.definitions;
  }
}

TEST_F(SkinParserDirectivesTest, DefinitionCyclesAndEndlessChainsEndWithAnError) {
  Record("X");
  // A leads to B and B back to A. The use of A is dropped with an error, and the X after it is
  // still handled.
  EXPECT_FALSE(Parse("<_><DEFINE><A base_type='B'/><B base_type='A'/></DEFINE><A/><X/></_>"));
  EXPECT_EQ(Messages("E: "), std::vector<std::string>{"A: definition cycle, its base_type leads back to it"});
  EXPECT_EQ(events, (std::vector<std::string>{"+X", "-X"}));

  log.Clear();
  std::string chain = "<_><DEFINE>";
  // Builds D0 to D99, each based on the next; D100 ends the chain at X.
  for (int i = 0; i < 100; ++i) chain += "<D" + std::to_string(i) + " base_type='D" + std::to_string(i + 1) + "'/>";
  chain += "<D100 base_type='X'/></DEFINE><D50/><D0/></_>";
  events.clear();
  EXPECT_FALSE(Parse(chain));
  // D0 needs 101 steps to reach X and is stopped at D64, whereas D50 needs only 51 and succeeds.
  // Its event shows D51, the base_type of the definition it started from.
  EXPECT_EQ(Messages("E: "), std::vector<std::string>{"D64: definitions based on definitions more than 64 deep"});
  EXPECT_EQ(events, (std::vector<std::string>{"+X(base_type=D51)", "-X"}));
}

}  // namespace
}  // namespace SkinParserTest
