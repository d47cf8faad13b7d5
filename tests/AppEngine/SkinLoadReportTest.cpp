// The report of a skin load: which alert shows what, and the line of
// success added to the log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Vexlo/AppEngine/SkinLoadReport.h"
#include "Vexlo/AppEngine/SkinMessageBoxes.h"

namespace {

using Vexlo::Core::IMessageLog;

// The alerts the report asked for, installed for one test.
class CFakeMessageBoxes : public Vexlo::AppEngine::ISkinMessageBoxes {
 public:
  // Installing returns the boxes that were set before; they are kept and put back by the
  // destructor, so nested or consecutive fakes leave the global setting as they found it.
  CFakeMessageBoxes() : m_previous(Vexlo::AppEngine::SetSkinMessageBoxes(this)) {}
  ~CFakeMessageBoxes() override { Vexlo::AppEngine::SetSkinMessageBoxes(m_previous); }

  void ShowInformationMessageBox(void* owner, const char* text, const char* title) override {
    Add("information", owner, text, title);
  }
  void ShowWarningMessageBox(void* owner, const char* text, const char* title) override {
    Add("warning", owner, text, title);
  }
  void ShowCriticalMessageBox(void* owner, const char* text, const char* title) override {
    Add("critical", owner, text, title);
  }

  // One line per alert in the form "style | title | text", in the order shown.
  std::vector<std::string> shown;
  // The owner passed with the last alert; stays null as long as none is shown.
  void* owner = nullptr;

 private:
  // Expects text and title to be non-null, since both are appended to a string.
  void Add(const char* style, void* boxOwner, const char* text, const char* title) {
    owner = boxOwner;
    shown.push_back(std::string(style) + " | " + title + " | " + text);
  }
  Vexlo::AppEngine::ISkinMessageBoxes* m_previous;
};

// One row of the table: the messages already in the log, the two display switches and the path go
// in; the alerts expected and whether the success line is appended come out. The path may be null.
struct ReportCase {
  const char* name;
  std::vector<std::pair<int, const char*>> messages;
  bool showWarnings;
  bool showInformation;
  const char* path;
  std::vector<std::string> shown;
  bool successLogged;
};

class SkinLoadReportTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(SkinLoadReportTest, ShowsTheRightAlert) {
  const ReportCase& c = GetParam();
  CFakeMessageBoxes boxes;
  Vexlo::CoreUtilities::CMemMessageLog log;
  // Messages go in at level 0 and in table order, which is the order the alert lists them in.
  for (const auto& [type, text] : c.messages) log.AddMessage(type, text, 0);
  // Only the address matters: it is an opaque token to recognise in the alert.
  int owner = 0;
  Vexlo::AppEngine::ShowSkinLoadReport(log, &owner, c.showWarnings, c.showInformation, c.path);
  EXPECT_EQ(boxes.shown, c.shown);
  // Without an alert the fake never received an owner, so there is nothing to compare.
  if (!boxes.shown.empty()) {
    EXPECT_EQ(boxes.owner, &owner);
  }
  // The success line has to be the single addition and the last entry. The count is compared
  // first, which also guarantees at least one message before the index count - 1 is used.
  const bool logged = log.GetCount() == c.messages.size() + 1 &&
                      std::string(log.GetMessageText(static_cast<int>(log.GetCount()) - 1)) == "Skin loading successful" &&
                      log.GetMessageType(static_cast<int>(log.GetCount()) - 1) == IMessageLog::kInformation &&
                      log.GetMessageLevel(static_cast<int>(log.GetCount()) - 1) == 0;
  EXPECT_EQ(logged, c.successLogged);
}

// Errors outrank warnings, and warnings outrank information. A hidden kind is left out of the
// text, and hidden warnings do not prevent the success line, while shown ones do. The name in the
// text is the last part of the path, even with a trailing slash: "/skins/dir/" gives "dir"; a null
// path gives "the skin". The type prefix is dropped in the pure information alert.
const ReportCase kReportCases[] = {
    {"ErrorWithWarningHidden",
     {{IMessageLog::kError, "e1"}, {IMessageLog::kWarning, "w1"}, {IMessageLog::kInformation, "i1"}},
     false, false, "/skins/My Skin/default.xml",
     {"critical | ORMEL Loading Error | There were errors while loading default.xml:\n- error: e1"},
     false},
    {"ErrorWithEverythingShown",
     {{IMessageLog::kWarning, "w1"}, {IMessageLog::kError, "e1"}, {IMessageLog::kInformation, "i1"}},
     true, true, "/skins/a.xml",
     {"critical | ORMEL Loading Error | There were errors while loading a.xml:\n- warning: w1\n- error: e1\n- info: i1"},
     false},
    {"WarningsHiddenAreASuccess",
     {{IMessageLog::kWarning, "w1"}, {IMessageLog::kInformation, "i1"}},
     false, true, nullptr,
     {"information | ORMEL Info | Information logged while loading the skin:\n- i1\n- Skin loading successful"},
     true},
    {"WarningsShown",
     {{IMessageLog::kInformation, "i1"}, {IMessageLog::kWarning, "w1"}},
     true, true, "/skins/dir/",
     {"warning | ORMEL Warning | There were warnings while loading dir:\n- info: i1\n- warning: w1"},
     false},
    {"WarningsShownInformationHidden",
     {{IMessageLog::kInformation, "i1"}, {IMessageLog::kWarning, "w1"}},
     true, false, "x.xml",
     {"warning | ORMEL Warning | There were warnings while loading x.xml:\n- warning: w1"},
     false},
    {"EmptyLogShowsNothing", {}, true, false, nullptr, {}, true},
    {"EmptyLogWithInformation", {}, true, true, nullptr,
     {"information | ORMEL Info | Information logged while loading the skin:\n- Skin loading successful"}, true},
};

// The row's name becomes part of the test name, so it must be unique and made of characters that
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Cases, SkinLoadReportTest, ::testing::ValuesIn(kReportCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SkinLoadReportWithoutBoxesTest, LogsTheSuccessAndShowsNothing) {
  // Holds only if no other test left its boxes installed, which the fake's destructor ensures.
  ASSERT_EQ(Vexlo::AppEngine::GetSkinMessageBoxes(), nullptr);
  Vexlo::CoreUtilities::CMemMessageLog log;
  log.AddMessage(IMessageLog::kError, "e1", 0);
  Vexlo::AppEngine::ShowSkinLoadReport(log, nullptr, true, true, "/a.xml");
  // The one message is the error itself: with an error in the log no success line is added, even
  // though nothing can be shown.
  EXPECT_EQ(log.GetCount(), 1u);
  Vexlo::AppEngine::ShowSkinLoadReport(log, nullptr, true, true, "/a.xml");
  log.Clear();
  Vexlo::AppEngine::ShowSkinLoadReport(log, nullptr, true, true, "/a.xml");
  // After clearing, the one message is the success line, added without boxes as well.
  EXPECT_EQ(log.GetCount(), 1u);
}

}  // namespace
