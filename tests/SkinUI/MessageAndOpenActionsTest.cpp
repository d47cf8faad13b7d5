// The message box action (what the box shows, what its answer sets and
// runs) and the actions that hand paths and addresses to the open utility.

#include "CustomActionsTestSupport.h"

using namespace CustomActionsTest;

namespace {

// Each test parses a small model, runs an action by its id and compares what was shown, set,
// logged or opened. The fixture puts a counting action named "count" into the model before the
// parse, so that a button can refer to it and the test can tell whether it ran. Tests with a table
// of box cases clear the model and register the actions again for each case, so nothing carries
// over. The open tests read a record file back and delete it between runs, because an old entry
// would look like a new one.
class MessageAndOpenActions : public ActionsModel {
 protected:
  // The lambda keeps a pointer to the fixture, and runs is declared before counter, so it is
  // already zero when the command is built.
  MessageAndOpenActions() : counter([this] { ++runs; }) {
    model->AddObject("count",
                     static_cast<Vexlo::DataModel::Objects::IConstActionWrapper*>(
                         new Vexlo::DataModel::Objects::CAction(&counter)),
                     nullptr, 1);
  }
  // The answer parameter starts at 3, a value that no test expects, so a box that never reported
  // its answer cannot pass for one that did.
  bool ParseBox(const std::string& attributes) {
    return Parse("<PARAM id=\"answer\" min=\"-1\" max=\"3\" default=\"3\"/>"
                 "<ACTION type=\"DisplayMessageBox\" id=\"box\" exposed=\"true\" result_param_id=\"answer\" " +
                 attributes + "/>");
  }

  int runs = 0;
  TestSupport::CFunctionCommand counter;
};

TEST_F(MessageAndOpenActions, TheButtonClickedIsReportedAndItsActionRun) {
  ASSERT_TRUE(ParseBox("title=\"Replace?\" message=\"The file exists.\" style=\"warning\" button0=\"Yes\" "
                       "button1=\"No\" button1_action_id=\"count\" button3=\"Never\""));
  // One answer for each run: 1 clicks "No", whose action is "count", and 0 clicks "Yes", which has
  // none, so runs goes to 1 and stays there.
  boxes.answers = {1, 0};
  Run("box");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, "Replace?");
  EXPECT_EQ(boxes.shown[0].message, "The file exists.");
  // "button3" after a missing "button2" is no button.
  EXPECT_EQ(boxes.shown[0].buttons, (std::vector<std::string>{"Yes", "No"}));
  EXPECT_EQ(boxes.shown[0].style, Vexlo::GUI::kMessageBoxWarning);
  EXPECT_EQ(boxes.shown[0].timeout, -1);
  EXPECT_EQ(Value("answer"), 1.0);
  EXPECT_EQ(runs, 1);
  Run("box");
  EXPECT_EQ(Value("answer"), 0.0);
  EXPECT_EQ(runs, 1);
}

TEST_F(MessageAndOpenActions, ABoxClosedByItsTimeOutReportsTheCloseButton) {
  // Closing by time-out counts as a click on the button named by close_button, its action
  // included. With no such attribute, or a name that fits no button of the box, the answer is -1
  // and nothing runs.
  const struct {
    const char* close;
    double answer;
    int runs;
  } cases[] = {{"close_button=\"button1\"", 1, 1}, {"", -1, 0}, {"close_button=\"button9\"", -1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.close);
    runs = 0;
    model->Clear();
    factory.reset();
    Vexlo::AppEngine::RegisterBuiltInCustomActions(Factory());
    // Clearing the model took "count" away as well. It has to be back before the parse, since a
    // button's unknown action id fails the link.
    model->AddObject("count",
                     static_cast<Vexlo::DataModel::Objects::IConstActionWrapper*>(
                         new Vexlo::DataModel::Objects::CAction(&counter)),
                     nullptr, 1);
    ASSERT_TRUE(ParseBox(std::string("timeout=\"5\" button0=\"Yes\" button1=\"No\" button1_action_id=\"count\" ") +
                         c.close));
    Run("box");  // no answer: the box closed by itself
    EXPECT_EQ(boxes.shown.back().timeout, 5);
    EXPECT_EQ(Value("answer"), c.answer);
    EXPECT_EQ(runs, c.runs);
  }
}

TEST_F(MessageAndOpenActions, StylesShowAsTheirAlertsAndAnyOtherInforms) {
  // An unknown style such as "warnign" does not fail the parse; it shows as information, like
  // "none" and a missing style.
  const struct {
    const char* style;
    int shown;
  } cases[] = {{"style=\"error\"", Vexlo::GUI::kMessageBoxError},
               {"style=\"info\"", Vexlo::GUI::kMessageBoxInformation},
               {"style=\"none\"", Vexlo::GUI::kMessageBoxInformation},
               {"style=\"warnign\"", Vexlo::GUI::kMessageBoxInformation},
               {"", Vexlo::GUI::kMessageBoxInformation}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    model->Clear();
    factory.reset();
    Vexlo::AppEngine::RegisterBuiltInCustomActions(Factory());
    ASSERT_TRUE(ParseBox(c.style));
    // A box without buttons still reports its answer: 0 replaces the default 3.
    boxes.answers = {0};
    Run("box");
    EXPECT_EQ(boxes.shown.back().style, c.shown);
    EXPECT_TRUE(boxes.shown.back().buttons.empty());
    EXPECT_EQ(Value("answer"), 0.0);
  }
}

TEST_F(MessageAndOpenActions, AButtonsMissingActionFailsTheLink) {
  // The action id of button1 is not looked up, because there is no "button1" label and so no such
  // button.
  EXPECT_FALSE(ParseBox("button0=\"Go\" button0_action_id=\"nowhere\" button1_action_id=\"ignored\""));
  EXPECT_TRUE(Logged("nowhere: Unknown identifier (object does not exist)."));
  EXPECT_FALSE(Logged("ignored: Unknown identifier (object does not exist)."));
}

TEST_F(MessageAndOpenActions, UrlsOpenWithTheirApplicationUnlessEmptyOrControlled) {
  const std::string record = RecordOpens();
  ASSERT_TRUE(Parse("<STRING id=\"url\" default=\"\"/><STRING id=\"app\" default=\"\"/>"
                    "<ACTION type=\"OpenUrl\" id=\"web\" exposed=\"true\" url=\"https://example.org/a b\"/>"
                    "<ACTION type=\"OpenUrl\" id=\"bound\" exposed=\"true\" url=\"https://example.org\" "
                    "url_string_id=\"url\" application_string_id=\"app\"/>"));
  Run("web");
  EXPECT_EQ(Opened(record), "https://example.org/a b\n");

  // The string replaces the url: empty, nothing opens.
  std::filesystem::remove(record);
  Run("bound");
  EXPECT_EQ(Opened(record), "<nothing>");
  // The line feed is a control character, which is enough to stop the whole address from being
  // opened.
  SetText("url", "https://example.org/?q=1\nrm -rf ~");
  Run("bound");
  EXPECT_EQ(Opened(record), "<nothing>");
}

TEST_F(MessageAndOpenActions, FoldersOpenThemselvesFilesTheirFolder) {
  const std::string record = RecordOpens();
  // The roots are tried beyond the first: "kits" exists only in B, the second entry of the list
  // joined by ";".
  const std::string a = Folder("A"), b = Folder("B");
  Folder("B/kits");
  folder.Write("B/kits/kick.wav", "");
  ASSERT_TRUE(Parse("<STRING id=\"where\" default=\"\"/>"
                    "<ACTION type=\"OpenDirectory\" id=\"show\" exposed=\"true\" url_string_id=\"where\" "
                    "root_path=\"" + a + ";" + b + "\"/>"));
  // A file opens the folder that holds it. The absolute path with a doubled slash and a backslash
  // comes out in the same clean form as the relative ones.
  const struct {
    std::string url, opened;
  } cases[] = {{"kits", b + "/kits\n"},
               {"kits/kick.wav", b + "/kits\n"},
               {b + "//kits\\kick.wav", b + "/kits\n"},
               {"", "<nothing>"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    std::filesystem::remove(record);
    SetText("where", c.url.c_str());
    Run("show");
    EXPECT_EQ(Opened(record), c.opened);
  }
}

TEST_F(MessageAndOpenActions, OpenActionsAttachWithoutWhatIsMissing) {
  const std::string record = RecordOpens();
  // The parse result is left unchecked. Both bad references are logged, and the action still runs
  // with its own url.
  Parse("<PARAM id=\"p\"/><ACTION type=\"OpenUrl\" id=\"web\" exposed=\"true\" url=\"https://x.org\" "
        "url_string_id=\"p\" root_path_index_param_id=\"gone\"/>");
  EXPECT_TRUE(Logged("p: Unknown string identifier (wrong object type)."));
  EXPECT_TRUE(Logged("gone: Unknown identifier (object does not exist)."));
  Run("web");
  EXPECT_EQ(Opened(record), "https://x.org\n");
}

}  // namespace
