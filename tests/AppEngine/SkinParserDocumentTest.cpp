// The document level of the skin language: references, built-in variables,
// the root checks, results and the XML reader's messages.

#include <memory>
#include <string>
#include <vector>

#include "SkinParserTestSupport.h"
#include "TestSupport/TempFolder.h"
#include "Vexlo/AppEngine/SkinXMLReader.h"
#include "Vexlo/System/StandardFolders.h"

namespace SkinParserTest {
namespace {

using SkinParserDocumentTest = SkinParserFixture;

// The value is scanned once and inserted text is not scanned again: "$c$" gives "$b$" and stays
// so, although b is "2". An unset name keeps its dollar signs, and its closing one does not open
// the next reference, so "$x$ and $b$" becomes "$x$ and 2".
TEST_F(SkinParserDocumentTest, ReferencesExpandOnceFromTheLeft) {
  struct Case {
    const char* value;
    const char* expected;
  };
  const Case cases[] = {
      {"$a$ and $b$", "1 and 2"},   {"$x$ and $b$", "$x$ and 2"}, {"$$", "$$"},
      {"$ missing $", "$ missing $"}, {"$c$", "$b$"},            {"no reference", "no reference"},
  };
  Record("X");
  for (const Case& c : cases) {
    events.clear();
    // Set anew for each case, because a parse discards the variables when it ends.
    parser.SetVariable("a", "1");
    parser.SetVariable("b", "2");
    parser.SetVariable("c", "$b$");
    EXPECT_TRUE(Parse(std::string("<X v='") + c.value + "'/>")) << c.value;
    EXPECT_EQ(events, (std::vector<std::string>{std::string("+X(v=") + c.expected + ")", "-X"})) << c.value;
  }
}

TEST_F(SkinParserDocumentTest, BuiltInVariablesLastForTheParse) {
  std::string seen;
  parser.AddStartElementHandler("X", new CFunctionStartHandler([&](const auto& attributes) {
    seen = DescribeAttributes(attributes);
    return true;
  }));
  // The document comes from a string, not from a file, so $_FILE_$ has no value and must arrive as
  // written.
  ASSERT_TRUE(Parse("<X s='$_SYSTEM_TYPE_$' p='$_PROCESSOR_ARCHITECTURE_$' d='$_USER_DOCUMENTS_PATH_$' "
                    "f='$_PROGRAM_FILES_PATH_$' f64='$_PROGRAM_FILES_PATH_X64_$' f86='$_PROGRAM_FILES_PATH_X86_$' "
                    "file='$_FILE_$'/>"));
  // The caller owns both arrays and frees them with delete[]. A null result is expected to appear
  // as an empty attribute value.
  const std::unique_ptr<char[]> documents(Vexlo::System::GetUserDocumentsFolder());
  const std::unique_ptr<char[]> programs(Vexlo::System::GetProgramFilesFolder());
  const std::string folder = programs ? programs.get() : "";
  // DescribeAttributes sorts whole "name=value" strings. Digits sort before "=", which sorts
  // before letters, hence the order f64, f86, f, file.
  EXPECT_EQ(seen, "(d=" + std::string(documents ? documents.get() : "") + ",f64=" + folder + ",f86=" + folder +
                      ",f=" + folder + ",file=$_FILE_$,p=x64,s=Mac)");
  // Variables end with the parse; handlers survive it.
  seen.clear();
  ASSERT_TRUE(Parse("<X s='$_SYSTEM_TYPE_$'/>"));
  EXPECT_EQ(seen, "(s=Mac)");
  // The first parse uses up the variable. The handler overwrites seen each time, so the check
  // below sees just the second parse, where the reference is left unexpanded.
  parser.SetVariable("mine", "1");
  ASSERT_TRUE(Parse("<X a='$mine$'/>"));
  ASSERT_TRUE(Parse("<X a='$mine$'/>"));
  EXPECT_EQ(seen, "(a=$mine$)");
}

TEST_F(SkinParserDocumentTest, RootElementIsChecked) {
  struct Case {
    const char* root;
    const char* document;
    bool result;
    std::vector<std::string> events;
    std::vector<std::string> errors;
  };
  // An empty root name turns the check off, so MODEL may stand inside A. With a name set, a nested
  // SKIN is treated like a wrong root: neither its start nor its end reaches the handlers, but the
  // A inside it does.
  const Case cases[] = {
      {"SKIN", "<SKIN><A/></SKIN>", true, {"+SKIN", "+A", "-A", "-SKIN"}, {}},
      {"MODEL", "<MODEL><A/></MODEL>", true, {"+MODEL", "+A", "-A", "-MODEL"}, {}},
      // A wrong root is refused, its content still read, its end skipped.
      {"SKIN", "<MODEL><A/></MODEL>", false, {"+A", "-A"}, {"Invalid file: root element must be 'SKIN'"}},
      {"SKIN", "<SKIN><SKIN><A/></SKIN></SKIN>", false, {"+SKIN", "+A", "-A", "-SKIN"},
       {"Invalid file: 'SKIN' is reserved for root element"}},
      {"", "<A><MODEL/></A>", true, {"+A", "+MODEL", "-MODEL", "-A"}, {}},
  };
  // All three names have handlers, so an element absent from the events was held back by the
  // parser and not merely unknown to it.
  Record({"SKIN", "MODEL", "A"});
  for (const Case& c : cases) {
    events.clear();
    // The log keeps growing across parses. Without this, the errors of earlier cases would count
    // against the current one.
    log.Clear();
    parser.SetRootElementName(c.root);
    EXPECT_EQ(Parse(c.document), c.result) << c.document;
    EXPECT_EQ(events, c.events) << c.document;
    EXPECT_EQ(Messages("E: "), c.errors) << c.document;
  }
}

// A start handler that answers false decides the result but stops nothing: the end handler of NO
// still runs, and so do those of the A after it.
TEST_F(SkinParserDocumentTest, FalseHandlerFailsTheParseWhileTheRestIsRead) {
  Record("A");
  Record("NO", false);
  EXPECT_FALSE(Parse("<A><NO/><A/></A>"));
  EXPECT_EQ(events, (std::vector<std::string>{"+A", "+NO", "-NO", "+A", "-A", "-A"}));
  // The next parse starts afresh.
  EXPECT_TRUE(Parse("<A/>"));
}

// An element without a handler is no failure. It leaves one information message, and its children
// are handled as if they stood in its place.
TEST_F(SkinParserDocumentTest, UnknownElementsAreSkippedWithTheirContentHandled) {
  Record("A");
  EXPECT_TRUE(Parse("<A><UNKNOWN x='1'><A/></UNKNOWN></A>"));
  EXPECT_EQ(events, (std::vector<std::string>{"+A", "+A", "-A", "-A"}));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"I: Skipping 'UNKNOWN': unknown tag"}));
}

TEST_F(SkinParserDocumentTest, NullTextAnswersFalseSilently) {
  EXPECT_FALSE(parser.ParseString(nullptr));
  EXPECT_EQ(log.GetCount(), 0u);
}

TEST_F(SkinParserDocumentTest, XMLErrorsAreLoggedWithLineAndFile) {
  TempFolder folder;
  // B is still open when the end tag of A arrives, so the reader stops on the third line. A and B
  // have no handlers here, which is why just the errors are picked from the log.
  const std::string path = folder.Write("broken.xml", "<A>\n<B>\n</A>");
  EXPECT_FALSE(parser.ParseFile(path.c_str()));
  const std::vector<std::string> errors = Messages("E: ");
  // An assertion, since errors[0] is read below and must exist.
  ASSERT_EQ(errors.size(), 1u);
  // The file is named relative to the skin's folder.
  EXPECT_EQ(errors[0].rfind("Fatal error line 3: ", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find(" (broken.xml)"), std::string::npos) << errors[0];
}

TEST_F(SkinParserDocumentTest, TextCommentsAndInstructionsAreIgnored) {
  Record("A");
  EXPECT_TRUE(Parse("<?xml version='1.0' encoding='UTF-8'?><!-- c --><A>text<?pi x?>&amp;</A>"));
  EXPECT_EQ(events, (std::vector<std::string>{"+A", "-A"}));
}

// The element name must match the registered name byte for byte. The character reference lies
// above U+FFFF and arrives as the four bytes F0 9F 98 80, the euro sign as three.
TEST_F(SkinParserDocumentTest, NamesAndValuesReachHandlersAsUTF8) {
  Record("\xC3\x84");
  EXPECT_TRUE(Parse("<\xC3\x84 v='\xE2\x82\xAC &#x1F600;'/>"));
  EXPECT_EQ(events, (std::vector<std::string>{"+\xC3\x84(v=\xE2\x82\xAC \xF0\x9F\x98\x80)", "-\xC3\x84"}));
}

// Every encoded length at its bounds, a text longer than one chunk of the
// encoder, and the unpaired surrogates it refuses.
TEST(SkinXMLTranscoding, LibraryStringsBecomeUTF8) {
  struct Case {
    const char* name;
    std::u16string text;
    bool ok;
    // Empty when ok is false: a refused text must leave neither a converted beginning nor the
    // previous content in the output.
    std::string utf8;
  };
  // U+007F is the last code point of one byte, U+0080 and U+07FF bound two bytes, U+0800 and
  // U+FFFF three, U+10000 and U+10FFFF four. The seven together make 19 bytes.
  const Case cases[] = {
      {"bounds", u"\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF", true,
       "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
      {"long", std::u16string(300, u'\u20AC') + u"x", true, [] {
         std::string text;
         // Three bytes for each of the 300 euro signs, so with the final x the result has 901
         // bytes.
         for (int i = 0; i < 300; ++i) text += "\xE2\x82\xAC";
         return text + "x";
       }()},
      {"lone lead", u"a\xD83D", false, ""},
      {"lead before a plain unit", std::u16string(u"a") + char16_t(0xD83D) + u"b", false, ""},
      {"lone trail", std::u16string(u"a") + char16_t(0xDE00), false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with a text, so that output left untouched by the call would show up as "old".
    Vexlo::Core::CCharString out("old");
    EXPECT_EQ(Vexlo::AppEngine::SkinXML::TranscodeToUTF8(c.text.c_str(), out), c.ok);
    EXPECT_EQ(std::string(out.GetString() ? out.GetString() : ""), c.utf8);
  }
  Vexlo::Core::CCharString out("old");
  // A null text counts as an empty one: the call succeeds and clears the output.
  EXPECT_TRUE(Vexlo::AppEngine::SkinXML::TranscodeToUTF8(nullptr, out));
  EXPECT_EQ(out.GetLength(), 0);
}

TEST_F(SkinParserDocumentTest, CurrentElementAndLineFollowTheReader) {
  std::vector<std::string> seen;
  parser.AddStartElementHandler("B", new CFunctionStartHandler([&](const auto&) {
    seen.push_back(std::string(parser.GetCurrentElementName()) + "@" + std::to_string(parser.GetCurrentLine()));
    return true;
  }));
  // The B inside TEMPLATE is only recorded when the second line is read and gives no entry then.
  // It runs when T is called on the third line.
  EXPECT_TRUE(Parse("<A>\n<TEMPLATE id='T'><B/></TEMPLATE>\n<T/>\n<B/></A>"));
  // The played B reports the calling element, the read one itself.
  EXPECT_EQ(seen, (std::vector<std::string>{"T@3", "B@4"}));
  // Outside a parse there is no current line, and the answer is 0.
  EXPECT_EQ(parser.GetCurrentLine(), 0);
}

}  // namespace
}  // namespace SkinParserTest
