// Menus: items bound to actions, sub-menus and their ownership, and pop-ups
// tracked on the test X server, where a timer of the nested loop plays the
// user with XTest once the menu holds the grab.

#include "TestSupport/GUITestSupport.h"

#include <X11/keysym.h>
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "TestWidgets.h"
#include "Vexlo/DataModel/Objects/Action.h"
#include "Vexlo/GUI/DropDownList.h"
#include "Vexlo/GUI/Menu.h"
#include "Vexlo/GUI/Window.h"
#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"
#include "Vexlo/GUI/X11/X11TopLevel.h"
#include "Vexlo/GUI/X11/X11Utilities.h"
#include "Vexlo/GUI/X11/X11View.h"
#include "Vexlo/GUI/X11/X11Window.h"

using namespace Vexlo::GUI;
using GUITest::CCount;
using GUITest::CHostWindow;
using Vexlo::Core::C2DPoint;
using Vexlo::DataModel::Objects::CAction;
using Log = std::vector<std::string>;

using GUITest::CScript;

namespace {

class CNamedAction : public CAction {
public:
  // CAction gets the address of runs before runs is constructed, as a base comes first, so its
  // constructor may store the address but must not use the object. Afterwards runs.count tells how
  // often the action ran.
  explicit CNamedAction(const char* name, int* destroyed = nullptr) : CAction(&runs), m_destroyed(destroyed) {
    GetInfo().SetName(name);
  }
  ~CNamedAction() override {
    if (m_destroyed != nullptr)
      ++*m_destroyed;
  }
  CCount runs;

private:
  int* m_destroyed;
};

// Holds the log by reference, so the log must outlive the command; the text is copied.
class CLogCommand : public Vexlo::Core::ICommand {
public:
  CLogCommand(Log& log, const char* text) : m_log(log), m_text(text) {}
  void Execute() override { m_log.push_back(m_text); }

private:
  Log& m_log;
  std::string m_text;
};

class MenuFixture : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(host.IsValid()); }

  // Whether another client (the menu) holds the pointer grab. The server
  // serves each connection in turn: what the menu's connection sent (a grab
  // or its release) is made to have been handled before the host asks.
  bool MenuHoldsTheGrab() {
    XSync(CX11Display::Get().GetDisplay(), False);
    Display* display = host.GetDisplay();
    // The host asks for the grab over its own connection. The server answers AlreadyGrabbed while
    // another client holds it; a failure of another kind does not count as an open menu.
    const int result = XGrabPointer(display, host.GetWindow(), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                                    None, None, CurrentTime);
    // A probe that succeeds has taken the grab, so it is given back at once. The sync below makes
    // sure the server has done so before the menu tries for its own.
    if (result == GrabSuccess)
      XUngrabPointer(display, CurrentTime);
    XSync(display, False);
    return result == AlreadyGrabbed;
  }
  // The menu's end flushes its ungrab without waiting for the server, so
  // another client sees it once the server has read it.
  bool GrabReleasedSoon() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // The deadline is looked at after a probe, so the grab is tested at least once.
    while (MenuHoldsTheGrab())
      if (std::chrono::steady_clock::now() > end)
        return false;
    return true;
  }
  // Steps are made now and run later, inside the menu's nested loop. This one answers false until
  // the grab is there, so that no key or click is sent before the menu can receive it.
  std::function<bool()> WaitForGrab() {
    return [this] { return MenuHoldsTheGrab(); };
  }
  std::function<bool()> Type(KeySym keysym) {
    return [this, keysym] {
      host.Type(keysym);
      return true;
    };
  }
  // The coordinates are those of the screen, and -1 means the screen the pointer is on. The sync
  // has the server take the motion before the next step.
  std::function<bool()> MoveTo(int x, int y) {
    return [this, x, y] {
      XTestFakeMotionEvent(host.GetDisplay(), -1, x, y, CurrentTime);
      XSync(host.GetDisplay(), False);
      return true;
    };
  }
  // The top-level of the open menu whose window starts there.
  static CX11TopLevel* MenuAt(const C2DPoint& topLeft) {
    // A top-level may have no window, hence the check. A null result means that no menu is open at
    // that place, and the steps that use it then answer false.
    for (CX11TopLevel* topLevel : CX11TopLevel::GetAll()) {
      CX11Window* window = topLevel->GetRoot().GetWindow();
      if (window != nullptr && window->GetFrame().origin.x == topLeft.x && window->GetFrame().origin.y == topLeft.y)
        return topLevel;
    }
    return nullptr;
  }

  // Sets a limit on a menu that no step has ended, so a script that gets stuck does not hang the
  // run.
  GUITest::CTestResponder responder{4000};
  CHostWindow host{50, 50};
  // Far from (20, 20), where tests put the pointer to have it outside the menu.
  const C2DPoint at{400, 300};
};

}  // namespace

// Item texts live in place up to a length and on the heap beyond it; every
// switch between the two keeps the text whole.
TEST(MenuTextTest, TextsOfEveryLengthSurviveAssignmentAndCopies) {
  const std::string shortText = "Param 12";
  const std::string edge(39, 'e');  // the longest kept in place
  const std::string longText(300, 'l');
  // The nine pairs cover both switches between the two kinds of storage as well as staying in
  // either.
  for (const std::string* first : {&shortText, &edge, &longText})
    for (const std::string* second : {&shortText, &edge, &longText}) {
      CMenuText text(first->c_str());
      CMenuText copy(text);
      text = second->c_str();
      EXPECT_EQ(copy.GetString(), *first);
      EXPECT_EQ(text.GetString(), *second);
      // The source lies in the memory being replaced, so it has to be read before that memory is
      // overwritten or freed.
      text = text.GetString();  // from its own buffer
      EXPECT_EQ(text.GetString(), *second);
      copy = text;
      // Null gives an empty text, and the copy must keep the value it took just before.
      text = nullptr;
      EXPECT_EQ(copy.GetString(), *second);
      EXPECT_TRUE(text == "");
    }
  std::vector<CMenuItemModel> items(3);
  items[2].title = longText.c_str();
  items.resize(100);  // moved as the vector grows
  EXPECT_EQ(items[2].title.GetString(), longText);
}

TEST_F(MenuFixture, ActionItemsFollowTheirActionUntilDisconnected) {
  CNamedAction cut("Cut");
  CPopupMenu menu;
  // Disabled before it is added, so the item has to take its state from the action at once and not
  // just follow later changes.
  cut.Enable(false);
  const int index = menu.AddActionItem(&cut, 0, nullptr);
  EXPECT_EQ(index, 0);
  const CMenuItemModel& item = menu.GetModel().items[0];
  EXPECT_STREQ(item.title.GetString(), "Cut");
  EXPECT_STREQ(item.keyEquivalent.GetString(), "");
  EXPECT_FALSE(item.enabled);
  cut.Enable(true);
  EXPECT_TRUE(menu.GetModel().items[0].enabled);
  // From here on the item no longer follows the action but still knows it, as GetItemAction shows.
  menu.DisconnectItems(false);
  cut.Enable(false);
  EXPECT_TRUE(menu.GetModel().items[0].enabled);  // keeps its last state
  EXPECT_EQ(menu.GetItemAction(0), &cut);

  // Outside the items nothing happens.
  EXPECT_EQ(menu.AddSeparator(), 1);
  // With two items the valid indices are 0 and 1. The setters ignore others, and GetItemAction
  // answers null for them, as it does for the separator.
  menu.SetItemChecked(7, true);
  menu.SetItemEnabled(-1, false);
  EXPECT_EQ(menu.GetItemAction(1), nullptr);
  EXPECT_EQ(menu.GetItemAction(2), nullptr);
  EXPECT_EQ(menu.GetItemAction(-1), nullptr);
}

TEST_F(MenuFixture, RemovingAllItemsReachesSubMenusOnlyWhenRecursiveAndDestroysOnlyWhatIsOwned) {
  // Declared before the kept action, whose destructor still adds to it as the function ends, after
  // the last check.
  int destroyed = 0;
  CNamedAction kept("Kept", &destroyed);
  CMenu unowned("Unowned");
  unowned.AddTextItem("a", nullptr);
  unowned.AddActionItem(new CNamedAction("Owned", &destroyed), 1, "Ctrl+O");
  CPopupMenu menu;
  // The 0 leaves the action with the caller; a 1 hands it to the menu. AddSubMenu takes the same
  // flag.
  menu.AddActionItem(&kept, 0, nullptr);
  menu.AddSubMenu(&unowned, 0);
  auto* owned = new CMenu("Owned menu");
  owned->AddActionItem(new CNamedAction("In owned menu", &destroyed), 1, nullptr);
  menu.AddSubMenu(owned, 1);
  EXPECT_STREQ(menu.GetModel().items[2].title.GetString(), "Owned menu");

  // The unowned menu is merely taken out, with its two items untouched, while the owned one is
  // destroyed.
  menu.RemoveAllItems(false);
  EXPECT_EQ(menu.GetItemCount(), 0);
  EXPECT_EQ(unowned.GetItemCount(), 2);  // left in place
  EXPECT_EQ(destroyed, 1);               // the owned menu, with its owned action

  menu.AddSubMenu(&unowned, 0);
  // Now the emptying goes on into the unowned menu. The action that menu owns dies, but the menu
  // itself and the kept action do not.
  menu.RemoveAllItems(true);
  EXPECT_EQ(unowned.GetItemCount(), 0);
  EXPECT_EQ(destroyed, 2);  // the owned action of the unowned menu
}

TEST_F(MenuFixture, ATextItemChosenWithTheKeysAnswersItsIndexAndRunsNothing) {
  CNamedAction first("First");
  CPopupMenu menu;
  menu.AddActionItem(&first, 0, nullptr);
  menu.AddSeparator();
  menu.AddTextItem("Second", "Ctrl+S");
  // The script is set up first because PopupAtInView does not return until the menu has ended. The
  // first Down lands on item 0; the second passes the separator at 1 and lands on item 2.
  CScript script({WaitForGrab(), Type(XK_Down), Type(XK_Down), Type(XK_Return)});
  EXPECT_EQ(menu.PopupAtInView(nullptr, at), 2);  // the separator is stepped over
  EXPECT_EQ(first.runs.count, 0);
  EXPECT_TRUE(script.Finished());
  EXPECT_TRUE(GrabReleasedSoon());
}

TEST_F(MenuFixture, DismissalByEscapeOrAClickOutsideRunsNothing) {
  CNamedAction first("First");
  CPopupMenu menu;
  menu.AddActionItem(&first, 0, nullptr);
  Log log;
  CLogCommand selected(log, "selected");
  menu.GetItemSelectedEvent().AddListener(selected);
  {
    // Down comes first so that an item is highlighted: Escape must drop it rather than choose it.
    CScript script({WaitForGrab(), Type(XK_Down), Type(XK_Escape)});
    EXPECT_EQ(menu.PopupAtInView(nullptr, at), -1);
  }
  {
    CScript script({WaitForGrab(), MoveTo(20, 20), [this] {
                      host.Press(1);
                      host.Release(1);
                      return true;
                    }});
    EXPECT_EQ(menu.PopupAtInView(nullptr, at), -1);
  }
  EXPECT_EQ(first.runs.count, 0);
  EXPECT_TRUE(log.empty());
}

TEST_F(MenuFixture, ASubMenuChoiceRunsItsActionAndNotifiesInnermostFirst) {
  CNamedAction go("Go");
  CMenu more("More");
  CPopupMenu menu;
  more.AddActionItem(&go, 0, nullptr);
  Log log;
  CLogCommand inner(log, "sub-menu"), outer(log, "pop-up");
  more.GetItemSelectedEvent().AddListener(inner);
  menu.GetItemSelectedEvent().AddListener(outer);
  menu.AddTextItem("A", nullptr);
  menu.AddSubMenu(&more, 0);
  // Down highlights the text item, then the sub-menu's. Right opens the sub-menu with its first
  // item highlighted, so Return chooses that one.
  CScript script({WaitForGrab(), Type(XK_Down), Type(XK_Down), Type(XK_Right), Type(XK_Return)});
  // The same answer as for a dismissal; the run count and the log tell the two apart.
  EXPECT_EQ(menu.PopupAtInView(nullptr, at), -1);
  EXPECT_EQ(go.runs.count, 1);
  EXPECT_EQ(log, (Log{"sub-menu", "pop-up"}));
}

TEST_F(MenuFixture, TheMenuOpensAtThePointAndHighlightsTheItemUnderThePointer) {
  CPopupMenu menu;
  menu.AddTextItem("Zero", nullptr);
  menu.AddTextItem("One", nullptr);
  menu.SetItemChecked(1, true);
  uint32_t lit = 0, unlit = 0;
  bool found = false;
  const C2DPoint topLeft(at.x - 3, at.y - 3);  // the first item's row at the point
  // Rows are 20 high below a border of 3. The pointer's at.y + 25 is 28 in the window and 25
  // within the rows, which is item 1.
  CScript script({WaitForGrab(), MoveTo(at.x + 60, at.y + 25),
                  [&] {
                    CX11TopLevel* topLevel = MenuAt(topLeft);
                    // False until the menu has a window and has been painted once; before that its
                    // buffer tells nothing.
                    if (topLevel == nullptr || topLevel->GetPaintCount() == 0)
                      return false;
                    found = true;
                    // Row 26 is 3 pixels into item 1, and row 6 in the next line is 3 pixels into
                    // item 0. Column 90 keeps clear of the short titles.
                    lit = topLevel->GetBufferPixel(90, 3 + 20 + 3);
                    unlit = topLevel->GetBufferPixel(90, 3 + 3);
                    // The highlight may come with a later paint than the first, so the step also
                    // waits for its colour.
                    return lit == 0x3070D0;
                  },
                  Type(XK_Escape)});
  EXPECT_EQ(menu.PopupAtInView(nullptr, at), -1);
  EXPECT_TRUE(found);
  EXPECT_EQ(lit, 0x3070D0u);
  EXPECT_NE(unlit, 0x3070D0u);
  EXPECT_TRUE(menu.GetModel().items[1].checked);  // the pop-up leaves the marks alone
}

// A pop-up paints its own background: the window's is left out under it,
// and the buffer kept from the last menu of that size must not show through.
TEST_F(MenuFixture, AMenuOpenedAgainShowsNothingOfTheLastOnesHighlight) {
  CPopupMenu menu;
  menu.AddTextItem("Zero", nullptr);
  menu.AddTextItem("One", nullptr);
  const C2DPoint topLeft(at.x - 3, at.y - 3);
  // Makes a step that reads a pixel in item 1. With wantLit it answers false until the highlight
  // shows; without it the first painted menu gives the value, lit or not. The pixel is held by
  // reference and must outlive the script.
  auto rowPixel = [&](uint32_t& pixel, bool wantLit) {
    return [&pixel, wantLit, topLeft] {
      CX11TopLevel* topLevel = MenuAt(topLeft);
      if (topLevel == nullptr || topLevel->GetPaintCount() == 0)
        return false;
      pixel = topLevel->GetBufferPixel(90, 3 + 20 + 3);
      return !wantLit || pixel == 0x3070D0;
    };
  };
  uint32_t first = 0, second = 0;
  {
    CScript script({WaitForGrab(), MoveTo(at.x + 60, at.y + 25), rowPixel(first, true), Type(XK_Escape)});
    EXPECT_EQ(menu.PopupAtInView(nullptr, at), -1);
  }
  {
    // The pointer still rests over item 1 from the first round, so it is moved away before the
    // wait for the menu; otherwise a highlight would be correct.
    CScript script({MoveTo(20, 20), WaitForGrab(), rowPixel(second, false), Type(XK_Escape)});
    EXPECT_EQ(menu.PopupAtInView(nullptr, at), -1);
  }
  EXPECT_EQ(first, 0x3070D0u);
  EXPECT_NE(second, 0x3070D0u);
  // Zero would mean a row left unpainted, which the check above would let pass.
  EXPECT_NE(second, 0u);
}

TEST_F(MenuFixture, AClickOnAnItemChoosesIt) {
  CPopupMenu menu;
  menu.AddTextItem("Zero", nullptr);
  menu.AddTextItem("One", nullptr);
  CScript script({WaitForGrab(), MoveTo(at.x + 20, at.y + 25), [this] {
                    host.Press(1);
                    host.Release(1);
                    return true;
                  }});
  EXPECT_EQ(menu.PopupAtInView(nullptr, at), 1);
}

// The menu's windows leave the screen as the menu ends, not at the loop's
// next pass: what the choice runs may take long.
TEST_F(MenuFixture, AnEndedMenuIsGoneForOtherClientsBeforeTheLoopRunsAgain) {
  CPopupMenu menu;
  menu.AddTextItem("Zero", nullptr);
  Window shown = 0;
  CScript script({WaitForGrab(),
                  [&] {
                    CX11TopLevel* topLevel = MenuAt(C2DPoint(at.x - 3, at.y - 3));
                    if (topLevel == nullptr)
                      return false;
                    // The id is kept while the menu is open, since its top-level cannot be asked
                    // for it after the end.
                    shown = topLevel->GetRoot().GetWindow()->GetXWindow();
                    return true;
                  },
                  Type(XK_Escape)});
  EXPECT_EQ(menu.PopupAtInView(nullptr, at), -1);
  // No window has the id 0, so without this check the search below would find it gone at once.
  ASSERT_NE(shown, 0u);
  // Asked of the server by the host, without our loop running: gone once
  // the server has read our requests.
  Display* display = host.GetDisplay();
  bool gone = false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!gone && std::chrono::steady_clock::now() < end) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    // Lists the direct children of the root window over the host's connection. The menu is gone
    // when its id is not among them.
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    gone = std::find(children, children + count, shown) == children + count;
    if (children != nullptr)
      XFree(children);
    if (!gone)
      usleep(10000);
  }
  EXPECT_TRUE(gone);
  EXPECT_TRUE(GrabReleasedSoon());
}

TEST_F(MenuFixture, TheResponderAnswersFirstAndAnUnansweredMenuEndsAtTheDeadline) {
  CPopupMenu menu;
  menu.AddTextItem("Zero", nullptr);
  // The answer set beforehand is returned in place of a user's choice, so no script is needed.
  responder.AnswerWith(0);
  EXPECT_EQ(menu.PopupAtInView(nullptr, at), 0);
  ASSERT_EQ(responder.GetRequests().size(), 1u);
  EXPECT_EQ(responder.GetRequests()[0], EModalKind::kMenu);

  // With no answer waiting, the menu runs to the limit of the newest responder. An end within 2000
  // ms shows that its 200 applied and not the fixture's 4000.
  GUITest::CTestResponder capped(200);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(menu.PopupAtInView(nullptr, at), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
  EXPECT_TRUE(GrabReleasedSoon());
}

TEST_F(MenuFixture, AMenuTallerThanTheScreenFitsItAndScrollsToTheHighlight) {
  CPopupMenu menu;
  // At 20 pixels a row, 500 items would need 10000 pixels.
  for (int i = 0; i < 500; ++i)
    menu.AddTextItem(("Item " + std::to_string(i)).c_str(), nullptr);
  bool fits = false;
  CScript script({WaitForGrab(),
                  [&] {
                    // The height above 1000 picks out the long menu, whose bottom edge must also
                    // lie on the screen. The step answers true either way, and the result is
                    // checked after the menu has ended.
                    for (CX11TopLevel* topLevel : CX11TopLevel::GetAll())
                      if (CX11Window* window = topLevel->GetRoot().GetWindow())
                        if (window->GetFrame().size.height > 1000 &&
                            window->GetFrame().origin.y + window->GetFrame().size.height <= GetScreenSize().height)
                          fits = true;
                    return true;
                  },
                  Type(XK_Up), Type(XK_Return)});
  EXPECT_EQ(menu.PopupAtInView(nullptr, at), 499);  // Up wraps to the last item
  EXPECT_TRUE(fits);
}

// The pop-up measures titles character by character; the window must still
// be as wide as the widest title measured whole, non-ASCII and key
// equivalents included.
TEST_F(MenuFixture, AMenuIsAsWideAsItsWidestTitleMeasuredWhole) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> items;
  } cases[] = {
      {{{"Go", nullptr}, {"A wider title, with punctuation: [x] {y} ~ 100%!", nullptr}}},
      {{{"Gr\xC3\xB6\xC3\x9F" "e des Fensters \xE2\x80\x94 breit genug", nullptr}, {"Save", nullptr}}},
      {{{"Open a file somewhere", "Ctrl+Shift+O"}, {"WWWWWWWWWWWWWWWW", nullptr}}},
  };
  // One pixel is enough, as the surface serves just to measure text.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* context = cairo_create(scratch);
  cairo_select_font_face(context, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  // Face and size have to be those the menu draws with, or the widths could not match to the
  // pixel.
  cairo_set_font_size(context, 12);
  auto advance = [&](const char* text) {
    cairo_text_extents_t extents{};
    cairo_text_extents(context, text, &extents);
    // The fraction is cut off for the title and the key equivalent separately, before the sum is
    // made.
    return static_cast<int>(extents.x_advance);
  };
  for (const Case& c : cases) {
    CPopupMenu menu;
    int expected = 100;
    for (const auto& [title, key] : c.items) {
      menu.AddTextItem(title, key);
      // The 22 and 12 apply to each row, the 24 just to one with a key equivalent. With advances
      // of 130 and 70 a row needs 22 + 130 + 70 + 24 + 12 = 258. The 100 set above stays the
      // minimum for short titles.
      expected = std::max(expected, 22 + advance(title) + (key != nullptr ? advance(key) + 24 : 0) + 12);
    }
    SCOPED_TRACE(c.items.back().first);
    int width = 0;
    CScript script({WaitForGrab(),
                    [&] {
                      // The last top-level with a window sets the width, so this relies on the
                      // menu being the only one open.
                      for (CX11TopLevel* topLevel : CX11TopLevel::GetAll())
                        if (CX11Window* window = topLevel->GetRoot().GetWindow())
                          width = window->GetFrame().size.width;
                      return true;
                    },
                    Type(XK_Escape)});
    EXPECT_EQ(menu.PopupAtInView(nullptr, at), -1);
    EXPECT_EQ(width, expected);
  }
  cairo_destroy(context);
  cairo_surface_destroy(scratch);
}

namespace {

// The list is its own events handler. It inherits the handler privately, so GetEventsHandler is
// the way to reach the three calls from outside.
class CGestureList : public Widgets::CDropDownListWidgetBase, private IDropDownListEventsHandler {
public:
  IDropDownListEventsHandler& GetEventsHandler() override { return *this; }
  Log log;

private:
  void OnSelectionBegin() override { log.push_back("begin"); }
  void OnSelectionChanged(int index) override { log.push_back("change " + std::to_string(index)); }
  void OnSelectionEnd() override { log.push_back("end"); }
};

}  // namespace

TEST_F(MenuFixture, ADropDownListChosenAgainStillRunsBeginChangeAndEnd) {
  CFrameWindow window;
  window.SetPosition(C2DPoint(620, 100));
  window.SetSize(Vexlo::Core::C2DSize(200, 100));
  ASSERT_TRUE(window.Create());
  // Declared after the window, as the list is after this, so each child is destroyed before its
  // parent.
  CCustomWidget content;
  content.SetSize(Vexlo::Core::C2DSize(200, 100));
  ASSERT_TRUE(content.Create(window));
  CGestureList list;
  EXPECT_EQ(list.AddItem("before"), -1);  // no native list yet
  list.SetPosition(C2DPoint(10, 10));
  ASSERT_TRUE(list.Create(content));
  EXPECT_EQ(list.AddItem("Low"), 0);
  EXPECT_EQ(list.AddItem("High"), 1);
  // The second item is thus already selected when the user picks it, and the gesture has to report
  // index 1 although nothing changes.
  list.SelectItem(1);
  EXPECT_TRUE(list.log.empty());  // selecting tells nobody
  // With two items, index 5 lies outside the list and comes back as its own id.
  EXPECT_EQ(list.GetItemId(5), 5);
  ASSERT_TRUE(GUITest::PumpUntil([&] { return window.IsShown(); }));
  // Ready before the click, because the list's pop-up opens and runs inside the PumpUntil below,
  // where the click arrives.
  CScript script({WaitForGrab(), Type(XK_Down), Type(XK_Down), Type(XK_Return)});
  // MoveTo merely makes a step; the second pair of parentheses runs it at once. The point is (30,
  // 20) in the content, inside the list that starts at (10, 10).
  MoveTo(620 + 30, 100 + 20)();
  host.Press(1);
  host.Release(1);
  ASSERT_TRUE(GUITest::PumpUntil([&] { return list.log.size() == 3; }));
  EXPECT_EQ(list.log, (Log{"begin", "change 1", "end"}));
  EXPECT_EQ(list.GetSelectedIndex(), 1);
}
