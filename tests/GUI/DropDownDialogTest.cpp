// The drop-down dialog on the test X server: a timer of its modal run plays
// the user with XTest once the dialog shows, and the run's answer is read
// after it ends.

#include "TestSupport/GUITestSupport.h"

#include <X11/keysym.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Vexlo/GUI/DropDownDialog.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"
#include "Vexlo/GUI/X11/X11Window.h"

using namespace Vexlo::GUI;
using GUITest::CHostWindow;
using Vexlo::GUI::Dialogs::CDropDownDialog;

using GUITest::CScript;

namespace {

class DropDownDialogFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(host.IsValid());
    dialog.SetTitle("VST Plug-In Shell - Select");
    dialog.SetText("Please select the plug-in to insert:");
    dialog.AddItem("First");
    dialog.AddItem("Second");
    dialog.AddItem("Third");
  }
  // Shown and holding the keyboard (nobody else hands it to a new window
  // on this server), with the list focused.
  std::function<bool()> Shown() {
    return [this] {
      CX11Window* native = CX11Window::FromHandle(dialog.GetNativeHandle());
      if (native == nullptr || !dialog.GetList().HasFocus())
        return false;
      if (dialog.HasFocus())
        return true;
      XWindowAttributes attributes{};
      if (XGetWindowAttributes(host.GetDisplay(), native->GetXWindow(), &attributes) &&
          attributes.map_state == IsViewable)
        XSetInputFocus(host.GetDisplay(), native->GetXWindow(), RevertToParent, CurrentTime);
      XSync(host.GetDisplay(), False);
      return false;
    };
  }
  std::function<bool()> Type(KeySym keysym) {
    return [this, keysym] {
      host.Type(keysym);
      return true;
    };
  }
  std::function<bool()> Click(Widgets::CButton& button) {
    return [&button] {
      button.Click();
      return true;
    };
  }
  std::function<bool()> Choose(int index) {
    return [this, index] {
      // As the list's menu does with the user's pick.
      dialog.GetList().SelectItem(index);
      return true;
    };
  }

  GUITest::CTestResponder responder{4000};
  CHostWindow host{50, 50};
  CDropDownDialog dialog;
};

}  // namespace

TEST_F(DropDownDialogFixture, OkAndCancelReportTheSelectionEscapeReportsNothing) {
  struct Case {
    const char* name;
    std::function<std::vector<std::function<bool()>>()> steps;
    bool accepted;
    int index;
  };
  const Case cases[] = {
      {"Ok without a change gives the first entry", [&] { return std::vector{Shown(), Click(dialog.GetOkButton())}; }, true, 0},
      {"Return clicks Ok", [&] { return std::vector{Shown(), Choose(2), Type(XK_Return)}; }, true, 2},
      {"Cancel gives the selection, not accepted", [&] { return std::vector{Shown(), Choose(1), Click(dialog.GetCancelButton())}; }, false, 1},
      {"Escape gives -1, not accepted", [&] { return std::vector{Shown(), Choose(1), Type(XK_Escape)}; }, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CScript script(c.steps());
    int index = 99;
    EXPECT_EQ(dialog.DoModal(&index), c.accepted);
    EXPECT_EQ(index, c.index);
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(dialog.IsCreated());
    // Accepted once, the same dialog closed with Escape is not accepted:
    // -1 must never come back as a choice.
    if (c.accepted) {
      CScript escape({Shown(), Type(XK_Escape)});
      EXPECT_FALSE(dialog.DoModal(&index));
      EXPECT_EQ(index, -1);
    }
  }
}

TEST_F(DropDownDialogFixture, TabMovesTheFocusRoundAndReturnClicksTheFocusedButton) {
  auto focused = [](IWidget& widget) { return [&widget] { return widget.HasFocus(); }; };
  CScript script({Shown(), Type(XK_Tab), focused(dialog.GetOkButton()), Type(XK_Tab),
                  focused(dialog.GetCancelButton()), Type(XK_Tab), focused(dialog.GetList()),
                  [this] {
                    host.KeyDown(XK_Shift_L);
                    host.Type(XK_Tab);
                    host.KeyUp(XK_Shift_L);
                    return true;
                  },
                  focused(dialog.GetCancelButton()), Type(XK_Return)});
  int index = 99;
  EXPECT_FALSE(dialog.DoModal(&index));  // Cancel took the default with the focus
  EXPECT_EQ(index, 0);
  EXPECT_TRUE(script.Finished());
}

TEST_F(DropDownDialogFixture, TheContentIsLaidOutOnceAndTheWindowTakesItsSize) {
  Vexlo::Core::C2DRectangle list, ok, cancel, text;
  Vexlo::Core::C2DSize window;
  CScript script({Shown(), [&] {
                    auto frame = [](IWidget& widget) {
                      return Vexlo::Core::C2DRectangle(widget.GetParentPosition(), widget.GetSize());
                    };
                    list = frame(dialog.GetList());
                    ok = frame(dialog.GetOkButton());
                    cancel = frame(dialog.GetCancelButton());
                    window = dialog.GetSize();
                    EXPECT_EQ(dialog.GetList().GetItemCount(), 3);
                    EXPECT_EQ(dialog.GetList().GetSelectedIndex(), 0);
                    EXPECT_STREQ(dialog.GetOkButton().GetText(), "Ok");
                    EXPECT_TRUE(dialog.GetOkButton().IsWindowDefault());
                    if (const std::string shots = GUITest::ScreenshotFolder(); !shots.empty()) {
                      GUITest::Settle();
                      EXPECT_TRUE(GUITest::SaveWindowScreenshot(
                          host.GetDisplay(), CX11Window::FromHandle(dialog.GetNativeHandle())->GetXWindow(),
                          shots + "/drop-down-dialog.png"));
                    }
                    return true;
                  },
                  Type(XK_Escape)});
  dialog.DoModal(nullptr);
  ASSERT_TRUE(script.Finished());
  // Margins 20 and 10; the list spans the inner width under the text.
  EXPECT_EQ(list.origin.x, 20);
  EXPECT_EQ(list.size.width, window.width - 40);
  EXPECT_GT(list.origin.y, 10);
  // The buttons in a row at the right, Ok first, 10 apart, below the list
  // with one more gap of 5 before them.
  EXPECT_EQ(cancel.origin.x + cancel.size.width, window.width - 20);
  EXPECT_EQ(ok.origin.x + ok.size.width + 10, cancel.origin.x);
  EXPECT_EQ(ok.origin.y, list.origin.y + list.size.height + 10);
  EXPECT_EQ(window.height, ok.origin.y + ok.size.height + 10);
  // A text wider than the list widens the dialog.
  EXPECT_GT(window.width, 200);
}

TEST_F(DropDownDialogFixture, TheResponderAnswersFirstAndAnUnansweredRunEndsAtTheDeadline) {
  responder.AnswerWith(2);
  int index = -5;
  EXPECT_TRUE(dialog.DoModal(&index));
  EXPECT_EQ(index, 2);
  ASSERT_EQ(responder.GetRequests().size(), 1u);
  EXPECT_EQ(responder.GetRequests()[0], EModalKind::kDialog);
  EXPECT_FALSE(dialog.IsCreated());

  responder.LetShow();
  GUITest::CTestResponder capped(200);
  EXPECT_FALSE(dialog.DoModal(&index));
  EXPECT_EQ(index, -1);
  EXPECT_FALSE(dialog.IsCreated());
}

// A shell's plug-in name longer than the prompt widens the list and the
// dialog: the selected name is drawn whole, clear of the list's left edge
// and of its arrow.
TEST_F(DropDownDialogFixture, ALongEntryWidensTheListSoItsNameShowsWhole) {
  dialog.AddItem("A Plug-in Of The Shell With A Rather Long Name (64-bit)");
  int listWidth = 0, fitting = 0, inkAtEdges = 0, inkInside = 0;
  CScript script({Shown(), Choose(3), [&] {
                    Widgets::CDropDownList& list = dialog.GetList();
                    listWidth = list.GetSize().width;
                    fitting = list.GetFittingWidth();
                    GUITest::Settle();
                    const Window window = CX11Window::FromHandle(dialog.GetNativeHandle())->GetXWindow();
                    const Vexlo::Core::C2DPoint at = list.GetParentPosition();
                    const Vexlo::Core::C2DSize size = list.GetSize();
                    XImage* image = XGetImage(host.GetDisplay(), window, at.x, at.y, static_cast<unsigned>(size.width),
                                              static_cast<unsigned>(size.height), AllPlanes, ZPixmap);
                    if (image == nullptr) return false;
                    // Inside the border: the strips next to the left edge
                    // and before the arrow stay the list's white.
                    const int arrow = size.width - 16;
                    int rightmost = 0;
                    inkAtEdges = inkInside = 0;
                    for (int y = 2; y < size.height - 2; ++y)
                      for (int x = 2; x < arrow; ++x) {
                        const bool ink = (XGetPixel(image, x, y) & 0xFFFFFF) != 0xFFFFFF;
                        if (!ink) continue;
                        rightmost = std::max(rightmost, x);
                        if (x < 5 || x >= arrow - 3) ++inkAtEdges; else ++inkInside;
                      }
                    XDestroyImage(image);
                    // Until the long name replaces the first, short one.
                    if (rightmost < size.width / 2) return false;
                    if (const std::string shots = GUITest::ScreenshotFolder(); !shots.empty()) {
                      EXPECT_TRUE(GUITest::SaveWindowScreenshot(host.GetDisplay(), window,
                                                                shots + "/drop-down-dialog-long-name.png"));
                    }
                    return true;
                  },
                  Type(XK_Escape)});
  dialog.DoModal(nullptr);
  ASSERT_TRUE(script.Finished());
  EXPECT_GE(listWidth, fitting);
  EXPECT_GT(fitting, 300);
  EXPECT_GT(inkInside, 0);
  EXPECT_EQ(inkAtEdges, 0);
}
