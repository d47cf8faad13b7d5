// Parsers on several threads at once: each thread its own parser, sharing
// the XML library, the formula compiler and the process locale.

#include <string>
#include <thread>
#include <vector>

#include "SkinParserTestSupport.h"
#include "TestSupport/TempFolder.h"

namespace SkinParserTest {
namespace {

struct ParseRun {
  bool result = false;
  std::vector<std::string> events;
  std::vector<std::string> messages;
};

// Log and parser are built anew for each call, so two threads running this share only what the
// libraries share. The handlers write through a reference to run, which is declared before the
// parser and so outlives it.
ParseRun ParseOnce(const std::string& path) {
  ParseRun run;
  Vexlo::CoreUtilities::CMemMessageLog log;
  CSkinParser parser(&log);
  parser.SetRootElementName("SKIN");
  for (const char* name : {"SKIN", "X"}) {
    const std::string element(name);
    parser.AddStartElementHandler(name, new CFunctionStartHandler([&run, element](const auto& attributes) {
      run.events.push_back("+" + element + DescribeAttributes(attributes));
      return true;
    }));
  }
  run.result = parser.ParseFile(path.c_str());
  run.messages = LogMessages(log);
  return run;
}

TEST(SkinParserThreadsTest, TwoParsesAtOnceGiveTheSameResults) {
  TempFolder folder;
  folder.Write("part.xml", "<X part='$_FILE_$'/>");
  const std::string path = folder.Write(
      "skin.xml",
      "<SKIN><VARIABLE id='third' formula='1/3'/><DEFINE><D base_type='X' d='1'/></DEFINE>"
      "<TEMPLATE id='T' p='0'><D v='$p$ $third$'/><TEMPLATE_INNER_CONTENT/></TEMPLATE>"
      "<REPEAT count='20'><T p='$index$'><INCLUDE file='part.xml'/></T></REPEAT><UNKNOWN/></SKIN>");
  // This parse finishes before any thread starts, so it gives the single-threaded result to
  // compare with.
  const ParseRun reference = ParseOnce(path);
  ASSERT_TRUE(reference.result);
  // One event comes from SKIN and two from each of the 20 repeats, the template's D played as X
  // and the X in part.xml: 1 + 20 * 2 = 41.
  ASSERT_EQ(reference.events.size(), 41u);

  std::vector<ParseRun> runs(2);
  std::vector<std::thread> threads;
  for (ParseRun& run : runs)
    threads.emplace_back([&run, &path] {
      // Each thread writes its own element of runs, which is never resized while they work. Of the
      // five parses the last one is kept for comparison.
      for (int i = 0; i < 5; ++i) run = ParseOnce(path);
    });
  for (std::thread& thread : threads) thread.join();
  for (const ParseRun& run : runs) {
    EXPECT_TRUE(run.result);
    EXPECT_EQ(run.events, reference.events);
    EXPECT_EQ(run.messages, reference.messages);
  }
}

}  // namespace
}  // namespace SkinParserTest
