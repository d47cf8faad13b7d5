// TEMPLATE: parameters, the content placeholder, recursion, content
// recording and the public state that hands templates to sub-skins.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "SkinParserTestSupport.h"
#include "Vexlo/Serialization/MemoryDataObject.h"

namespace SkinParserTest {
namespace {

using SkinTemplatesTest = SkinParserFixture;

TEST_F(SkinTemplatesTest, ParametersOverrideDefaultsAndComeBeforeVariables) {
  Record("X");
  parser.SetVariable("other", "variable");
  parser.SetVariable("size", "variable");
  // Each attribute takes a different route: size is 20 from the call, ahead of the default 10 and
  // the variable, color falls back to the default, extra exists only in the call, and other is no
  // parameter, so the variable supplies it.
  EXPECT_TRUE(Parse("<_><TEMPLATE id='T' size='10' color='red'><X s='$size$' c='$color$' e='$extra$' o='$other$'/>"
                    "</TEMPLATE><T size='20' extra='1'/></_>"));
  EXPECT_EQ(events, (std::vector<std::string>{"+X(c=red,e=1,o=variable,s=20)", "-X"}));
}

TEST_F(SkinTemplatesTest, TheCallingElementsChildrenGoWhereThePlaceholderIs) {
  Record({"A", "B", "C", "D", "E"});
  // In T the placeholder stands between A and B, so C and D are played there in their written
  // order. In N it is nested, so C must fall between the start and end of E.
  EXPECT_TRUE(Parse("<_><TEMPLATE id='T'><A/><TEMPLATE_INNER_CONTENT/><B/></TEMPLATE>"
                    "<TEMPLATE id='N'><E><TEMPLATE_INNER_CONTENT/></E></TEMPLATE>"
                    "<T><C/><D/></T><N><C/></N></_>"));
  EXPECT_EQ(events, (std::vector<std::string>{"+A", "-A", "+C", "-C", "+D", "-D", "+B", "-B",  //
                                              "+E", "+C", "-C", "-E"}));
}

TEST_F(SkinTemplatesTest, ASecondPlaceholderIsAnOrdinaryElement) {
  Record({"A", "C"});
  // The first placeholder takes the content, so C is played once. The second stays in the body
  // and, having no handler, ends in the unknown tag message when played; neither message fails the
  // parse.
  EXPECT_TRUE(Parse("<_><TEMPLATE id='T'><TEMPLATE_INNER_CONTENT/><A/><TEMPLATE_INNER_CONTENT/></TEMPLATE>"
                    "<T><C/></T></_>"));
  EXPECT_EQ(events, (std::vector<std::string>{"+C", "-C", "+A", "-A"}));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"W: TEMPLATE_INNER_CONTENT: cannot be used multiple times within a "
                                                  "TEMPLATE",
                                                  "I: Skipping 'TEMPLATE_INNER_CONTENT': unknown tag"}));
}

TEST_F(SkinTemplatesTest, DefinitionErrors) {
  Record("X");
  // An error fails the parse without stopping it: T is still played after both bad definitions.
  // The first definition of T is the one kept, hence a=1 in the events.
  EXPECT_FALSE(Parse("<_><TEMPLATE size='1'><X/></TEMPLATE><TEMPLATE id='T'><X a='1'/></TEMPLATE>"
                     "<TEMPLATE id='T'><X a='2'/></TEMPLATE><T/></_>"));
  EXPECT_EQ(Messages("E: "), (std::vector<std::string>{"id attribute missing in template definition.",
                                                       "'T': template already defined."}));
  EXPECT_EQ(events, (std::vector<std::string>{"+X(a=1)", "-X"}));
}

TEST_F(SkinTemplatesTest, TemplatesInsideBodiesAreDefinedWhenPlayed) {
  Record("X");
  EXPECT_FALSE(Parse("<_><TEMPLATE id='O'><TEMPLATE id='I'><X/></TEMPLATE><I/></TEMPLATE><I/><O/><O/></_>"));
  EXPECT_EQ(events, (std::vector<std::string>{"+X", "-X", "+X", "-X"}));
  EXPECT_EQ(Messages("E: "), std::vector<std::string>{"'I': template already defined."});
}

TEST_F(SkinTemplatesTest, SelfCallingTemplatesStopWithTheRecursionWarning) {
  int played = 0;
  parser.AddStartElementHandler("X", new CFunctionStartHandler([&](const auto&) {
    ++played;
    return true;
  }));
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(Parse("<_><TEMPLATE id='T'><X/><T/></TEMPLATE><T/></_>"));
  // X stands before the nested call, so played counts the bodies that were entered. With the limit
  // of 128 that the warning quotes, the outermost call and 128 nested ones run, which makes 129.
  EXPECT_EQ(played, CSkinParser::kMaxTemplateInstances + 1);
  EXPECT_EQ(Messages("W: "), std::vector<std::string>{"Recursion detected: 'T has been recursively instantiated "
                                                      "more than 128 times."});
  // Twice per body doubles on every level: the played-elements limit ends
  // it, and the log takes a bounded number of the warnings.
  log.Clear();
  // The depth limit alone would not end this in reasonable time, because two calls per body allow
  // a number of bodies exponential in the depth.
  EXPECT_FALSE(Parse("<_><TEMPLATE id='T'><X/><T/><T/></TEMPLATE><T/></_>"));
  EXPECT_EQ(Messages("E: "), (std::vector<std::string>{
                                 "More than 10000 messages while reading this document: the rest are not logged",
                                 "More than 1000000 elements played from templates and repeats: the rest is not played"}));
  // The two limit errors are logged on top of the capped messages, hence the 2.
  EXPECT_EQ(log.GetCount(), Vexlo::AppEngine::CSkinParserMessageLog::kMaxMessagesPerParse + 2);
  // A guard against unbounded work, not a speed figure: generous enough for
  // an unoptimised sanitizer build on a loaded machine.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(240));
}

TEST_F(SkinTemplatesTest, ExpandTextSeesTheParametersOfTheInnermostCall) {
  std::vector<std::string> expanded;
  parser.AddStartElementHandler("X", new CFunctionStartHandler([&](const auto&) {
    // ExpandText hands over a char array that the caller must release, so it goes straight into a
    // unique_ptr.
    const std::unique_ptr<char[]> text(parser.ExpandText("$p$ $index$ $v$"));
    expanded.emplace_back(text.get());
    return true;
  }));
  EXPECT_TRUE(Parse("<_><VARIABLE id='v' value='V'/><TEMPLATE id='T' p='P'><REPEAT count='2'><X/></REPEAT></TEMPLATE>"
                    "<T/><X/></_>"));
  // The first two entries come from the repeat inside T, where p has its default and index counts
  // from 0. The last comes from the X after the call: parameter and index are gone there and stay
  // as literal text, while the variable still resolves.
  EXPECT_EQ(expanded, (std::vector<std::string>{"P 0 V", "P 1 V", "$p$ $index$ V"}));
}

TEST_F(SkinTemplatesTest, ContentRecordingKeepsTheExpandedContent) {
  std::unique_ptr<Vexlo::AppEngine::IParsedTemplate> recorded;
  // The parser keeps the address of this object from the start handler to the end handler and
  // gives the same pointer back, so it must outlive the whole parse.
  Vexlo::Containers::CNamedAttributes handed;
  Vexlo::Containers::CNamedAttributes* returned = nullptr;
  parser.AddStartElementHandler("COLLECTION", new CFunctionStartHandler([&](const auto&) {
    parser.StartContentRecording(&handed);
    return true;
  }));
  parser.AddEndElementHandler("COLLECTION", new CFunctionEndHandler([&] {
    // StopContentRecording returns a template that the caller owns, and sets returned to the
    // attributes passed in at the start.
    recorded.reset(parser.StopContentRecording(&returned));
    return true;
  }));
  Record("X");
  EXPECT_TRUE(Parse("<_><DEFINE><D base_type='X' d='1'/></DEFINE><TEMPLATE id='T'><X t='$p$'/></TEMPLATE>"
                    "<COLLECTION><D v='$v$'/><T p='P'/><VARIABLE id='v' value='1'/></COLLECTION>"
                    "<X v='$v$'/></_>"));
  // Recorded, not handled: the VARIABLE inside did not run.
  EXPECT_EQ(events, (std::vector<std::string>{"+X(v=$v$)", "-X"}));
  EXPECT_EQ(returned, &handed);
  ASSERT_TRUE(recorded);
  // Played back into a handler of its own, as a collection plays its items.
  struct CRecordingHandler : Vexlo::AppEngine::IParserElementHandler {
    bool StartElement(const char* name, Vexlo::Containers::INamedAttributes& attributes) override {
      seen.push_back("+" + std::string(name) + DescribeAttributes(attributes));
      return true;
    }
    bool EndElement(const char* name) override {
      seen.push_back("-" + std::string(name));
      return true;
    }
    std::vector<std::string> seen;
  } handler;
  // The handler is declared before the instance, so it is still alive when the instance is
  // destroyed.
  const std::unique_ptr<Vexlo::AppEngine::IParsedTemplateInstance> instance(
      recorded->Instantiate(Vexlo::Containers::CNamedAttributes(), handler));
  EXPECT_TRUE(instance->Continue());
  // The definition D is already resolved to X with its attributes merged in, and the call to T is
  // replaced by its body with p filled in. $v$ stays literal because its VARIABLE was recorded as
  // a plain element instead of being run.
  EXPECT_EQ(handler.seen, (std::vector<std::string>{"+X(base_type=X,d=1,v=$v$)", "-X", "+X(t=P)", "-X",
                                                    "+VARIABLE(id=v,value=1)", "-VARIABLE"}));
}

TEST_F(SkinTemplatesTest, PublicStateCarriesTemplatesDefinitionsAndVariables) {
  Record({"A", "B", "C", "D", "X"});
  std::unique_ptr<Vexlo::Serialization::CMemDataObject> stored;
  // The state is taken while the document is still being parsed, so it holds what was defined
  // ahead of SAVE. Serialising into stored lets it outlive both the state object and this parse.
  parser.AddStartElementHandler("SAVE", new CFunctionStartHandler([&](const auto&) {
    stored = std::make_unique<Vexlo::Serialization::CMemDataObject>();
    const std::unique_ptr<CSkinParser::CPublicState> state(parser.CreatePublicState(CSkinParser::CPublicState::kEverything));
    return state->Serialize(*stored);
  }));
  ASSERT_TRUE(Parse("<_><VARIABLE id='v' value='V'/><DEFINE><XD base_type='X' d='1'/></DEFINE>"
                    "<TEMPLATE id='T'><A/><TEMPLATE_INNER_CONTENT/><B/></TEMPLATE><SAVE/></_>"));
  ASSERT_TRUE(stored);

  Vexlo::CoreUtilities::CMemMessageLog childLog;
  CSkinParser child(&childLog);
  for (const char* name : {"A", "B", "C", "D", "X"}) {
    const std::string element(name);
    // The child's handlers append to the fixture's events, so its output can be checked in the
    // same way as that of the fixture's parser.
    child.AddStartElementHandler(name, new CFunctionStartHandler([this, element](const auto& attributes) {
      events.push_back("+" + element + DescribeAttributes(attributes));
      return true;
    }));
    child.AddEndElementHandler(name, new CFunctionEndHandler([this, element] {
      events.push_back("-" + element);
      return true;
    }));
  }
  // The child starts with a value of its own for v, so the later v=V shows that the restored state
  // replaces a variable that already exists.
  child.SetVariable("v", "own");
  const std::unique_ptr<CSkinParser::CPublicState> state(child.CreatePublicState(CSkinParser::CPublicState::kEverything));
  // Reading into a state created from the child changes the child itself: T, XD and v are usable
  // in the next parse without being defined there.
  ASSERT_TRUE(state->DeSerialize(*stored));
  events.clear();
  EXPECT_TRUE(child.ParseString("<_><T><C/><D/></T><XD v='$v$'/></_>"));
  // The placeholder survives the trip: A, C, D, B.
  EXPECT_EQ(events, (std::vector<std::string>{"+A", "-A", "+C", "-C", "+D", "-D", "+B", "-B",
                                              "+X(base_type=X,d=1,v=V)", "-X"}));
}

}  // namespace
}  // namespace SkinParserTest
