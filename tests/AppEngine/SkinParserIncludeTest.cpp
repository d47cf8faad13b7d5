// INCLUDE and INCLUDE_ONCE: where included files are found, what they see,
// and the files a skin may name without hanging or recursing the load.

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <vector>

#include "SkinParserTestSupport.h"
#include "TestSupport/TempFolder.h"

namespace SkinParserTest {
namespace {

// Each test writes its documents into a temporary folder and parses main.xml there, which makes
// that folder the root for included paths. The recorded events show which file's elements were
// read and in what order, and the log shows why a load failed.
class SkinParserIncludeTest : public SkinParserFixture {
 protected:
  // With the root name set, the top element of main.xml must be SKIN, and SKIN is refused anywhere
  // else, included files among them.
  void SetUp() override {
    parser.SetRootElementName("SKIN");
    Record({"SKIN", "A"});
  }
  bool ParseMain(const std::string& content) {
    return parser.ParseFile(folder.Write("main.xml", content).c_str());
  }
  TempFolder folder;
};

TEST_F(SkinParserIncludeTest, IncludesResolveAgainstTheRootFolderAndRestoreTheFileVariables) {
  ASSERT_EQ(mkdir((folder / "sub").c_str(), 0700), 0);
  // The nested include names other.xml without a folder. It is found beside main.xml, not in sub,
  // because paths start at the root folder and not at the including file.
  folder.Write("sub/inner.xml", "<A f='$_FILE_$' d='$_DIR_$'><INCLUDE file='other.xml'/></A>");
  folder.Write("other.xml", "<A n='other'/>");
  // The A after the include shows that $_FILE_$ names main.xml again once the included file has
  // ended.
  EXPECT_TRUE(ParseMain("<SKIN><INCLUDE file='sub/inner.xml'/><A f='$_FILE_$'/></SKIN>"));
  const std::string root = folder.Path() + "/";
  EXPECT_EQ(events, (std::vector<std::string>{"+SKIN", "+A(d=" + root + "sub/,f=" + root + "sub/inner.xml)",
                                              "+A(n=other)", "-A", "-A", "+A(f=" + root + "main.xml)", "-A",
                                              "-SKIN"}));
  // The root folder is set for the length of the parse and is empty afterwards.
  EXPECT_EQ(parser.GetRootDirectory(), std::string());
}

TEST_F(SkinParserIncludeTest, IncludeOnceReadsAFileOnce) {
  folder.Write("part.xml", "<A/>");
  EXPECT_TRUE(ParseMain("<SKIN><INCLUDE_ONCE file='part.xml'/><INCLUDE_ONCE file='part.xml'/></SKIN>"));
  EXPECT_EQ(events, (std::vector<std::string>{"+SKIN", "+A", "-A", "-SKIN"}));
  events.clear();
  // Plain INCLUDE keeps no such memory: naming the file twice gives two pairs of A events.
  EXPECT_TRUE(ParseMain("<SKIN><INCLUDE file='part.xml'/><INCLUDE file='part.xml'/></SKIN>"));
  EXPECT_EQ(events, (std::vector<std::string>{"+SKIN", "+A", "-A", "+A", "-A", "-SKIN"}));
}

TEST_F(SkinParserIncludeTest, AnIncludedTopElementMustNotBeTheRoot) {
  folder.Write("part.xml", "<SKIN><A/></SKIN>");
  // $_DIR_$ ends with a slash, so this expands to an absolute path, which is used without putting
  // the root folder in front.
  EXPECT_FALSE(ParseMain("<SKIN><INCLUDE file='$_DIR_$part.xml'/></SKIN>"));
  // The one SKIN pair belongs to main.xml. The included SKIN is held back, while its A is still
  // handled.
  EXPECT_EQ(events, (std::vector<std::string>{"+SKIN", "+A", "-A", "-SKIN"}));
  EXPECT_EQ(Messages("E: "), (std::vector<std::string>{"Invalid file: 'SKIN' is reserved for root element"}));
}

TEST_F(SkinParserIncludeTest, MissingAndUnusableFilesAreReportedWithTheirPath) {
  ASSERT_EQ(mkdir((folder / "folder.xml").c_str(), 0700), 0);
  // A FIFO would block the read forever if it were opened.
  ASSERT_EQ(mkfifo((folder / "fifo.xml").c_str(), 0600), 0);
  const std::string root = folder.Path() + "/";
  struct Case {
    const char* file;
    std::string error;
  };
  const Case cases[] = {
      {"missing.xml", root + "missing.xml: file does not exist"},
      {"folder.xml", root + "folder.xml: not a regular file"},
      {"fifo.xml", root + "fifo.xml: not a regular file"},
  };
  for (const Case& c : cases) {
    log.Clear();
    events.clear();
    // The A after the failed include must still be handled: the error makes the result false but
    // does not end the document.
    EXPECT_FALSE(ParseMain(std::string("<SKIN><INCLUDE file='") + c.file + "'/><A/></SKIN>")) << c.file;
    EXPECT_EQ(Messages("E: "), std::vector<std::string>{c.error});
    EXPECT_EQ(events, (std::vector<std::string>{"+SKIN", "+A", "-A", "-SKIN"}));
  }
  log.Clear();
  // The main file goes through the same test and gets the same message as an included one.
  EXPECT_FALSE(parser.ParseFile((folder / "absent.xml").c_str()));
  EXPECT_EQ(Messages("E: "), std::vector<std::string>{root + "absent.xml: file does not exist"});
}

TEST_F(SkinParserIncludeTest, RecursiveIncludesEndWithAnError) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;
  };
  // A file may not be included while it is still being read. In the last case main.xml reads
  // b.xml, which reads c.xml, which names b.xml again, and that request is refused.
  const Case cases[] = {
      {"self", {{"main.xml", "<SKIN><A/><INCLUDE file='main.xml'/></SKIN>"}}},
      {"self through another path", {{"main.xml", "<SKIN><A/><INCLUDE file='./x/../main.xml'/></SKIN>"}}},
      {"three files",
       {{"b.xml", "<A><INCLUDE file='c.xml'/></A>"},
        {"c.xml", "<A><INCLUDE file='b.xml'/></A>"},
        {"main.xml", "<SKIN><INCLUDE file='b.xml'/></SKIN>"}}},
  };
  // The path './x/../main.xml' can be followed by the file system only if x is a real directory.
  mkdir((folder / "x").c_str(), 0700);
  for (const Case& c : cases) {
    log.Clear();
    for (const auto& [name, content] : c.files) folder.Write(name, content);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(parser.ParseFile((folder / "main.xml").c_str())) << c.name;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << c.name;
    const std::vector<std::string> errors = Messages("E: ");
    // Exactly one error: the first repeated file is refused, and the files around it finish
    // without adding messages of their own.
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_NE(errors[0].find(": recursive INCLUDE, the file is already being read"), std::string::npos) << errors[0];
  }
}

TEST_F(SkinParserIncludeTest, IncludedXMLErrorsNameTheIncludedFile) {
  ASSERT_EQ(mkdir((folder / "sub").c_str(), 0700), 0);
  // The inner A opens on the second line and is closed there by the wrong end tag, which is a
  // fatal error.
  folder.Write("sub/bad.xml", "<A>\n<A></B>");
  EXPECT_FALSE(ParseMain("<SKIN><INCLUDE file='sub/bad.xml'/><A/></SKIN>"));
  const std::vector<std::string> errors = Messages("E: ");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Fatal error line 2: ", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find(" (sub/bad.xml)"), std::string::npos) << errors[0];
  // The including document goes on after the included one stopped.
  ASSERT_GE(events.size(), 2u);
  // Elements of the broken file may have been recorded before it stopped, so just the end of the
  // list is compared: the A of main.xml and its root.
  EXPECT_EQ(events[events.size() - 2], "-A");
  EXPECT_EQ(events.back(), "-SKIN");
}

}  // namespace
}  // namespace SkinParserTest
