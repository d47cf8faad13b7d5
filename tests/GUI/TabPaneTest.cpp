// Tab widgets and scrollable panes in a window on the test X server: XTest
// clicks tabs and turns the wheel, the back buffer shows what is shown.

#include <X11/keysym.h>

#include <algorithm>
#include <string>

#include "TestSupport/GUITestSupport.h"
#include "TestWidgets.h"
#include "Vexlo/GUI/ScrollablePane.h"
#include "Vexlo/GUI/TabWidget.h"
#include "Vexlo/GUI/Window.h"
#include "Vexlo/GUI/X11/X11TopLevel.h"
#include "Vexlo/GUI/X11/X11Utilities.h"
#include "Vexlo/GUI/X11/X11View.h"

using namespace Vexlo::GUI;
using GUITest::CColorWidget;
using GUITest::CHostWindow;
using GUITest::PumpUntil;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DRectangle;
using Vexlo::Core::C2DSize;

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kThumb = 0x9A9A9A;

// The window background, 0xRRGGBB.
uint32_t Background() {
  const uint32_t packed = GetSystemColorValue(kSystemColorWindowBackground);
  return ((packed & 0xff) << 16) | (packed & 0xff00) | ((packed >> 16) & 0xff);
}

// Tells when it goes.
class CDoomedWidget : public CColorWidget {
public:
  CDoomedWidget(uint32_t rgb, bool& gone) : CColorWidget(rgb), m_gone(gone) {}
  ~CDoomedWidget() override { m_gone = true; }

private:
  bool& m_gone;
};

class TabPaneFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(host.IsValid());
    window.SetPosition(C2DPoint(600, 120));
    window.SetSize(C2DSize(260, 240));
    ASSERT_TRUE(window.Create());
    content.SetSize(C2DSize(260, 240));
    ASSERT_TRUE(content.Create(window));
  }

  CX11TopLevel* TopLevel() { return static_cast<CX11View*>(content.GetNativeView())->GetTopLevel(); }
  bool Shown() {
    return PumpUntil([&] { return TopLevel() != nullptr && TopLevel()->GetPaintCount() > 0 && window.IsShown(); });
  }
  uint32_t Pixel(int x, int y) {
    GUITest::Settle();
    return TopLevel()->GetBufferPixel(x, y);
  }
  bool PixelBecomes(int x, int y, uint32_t rgb) {
    return PumpUntil([&] { return TopLevel()->GetBufferPixel(x, y) == rgb; });
  }
  // XTest at a point of the window's client area.
  void MoveTo(int x, int y) {
    const C2DPoint at = window.GetPosition();
    XTestFakeMotionEvent(host.GetDisplay(), -1, at.x + x, at.y + y, CurrentTime);
    XSync(host.GetDisplay(), False);
  }
  void ClickAt(int x, int y) {
    MoveTo(x, y);
    host.Press(1);
    host.Release(1);
  }
  void Wheel(unsigned button) {
    host.Press(button);
    host.Release(button);
  }

  CHostWindow host{50, 50};
  CFrameWindow window;
  CCustomWidget content;
};

// Tabs at (10, 10): the page area starts one pixel inside the frame, under
// the bar.
constexpr int kTabsLeft = 10;
constexpr int kTabsTop = 10;
constexpr int kPageX = kTabsLeft + 20;
constexpr int kPageY = kTabsTop + Widgets::CTabWidget::kTabBarHeight + 20;

TEST_F(TabPaneFixture, TheFirstPageIsSelectedAndTheUsersSwitchIsReadBack) {
  Widgets::CTabWidget tabs;
  CColorWidget one(kRed), two(kGreen);
  tabs.SetPosition(C2DPoint(kTabsLeft, kTabsTop));
  EXPECT_EQ(tabs.GetSelectedTab(), -1);
  ASSERT_TRUE(tabs.Create(content));
  tabs.AddTab(one, "One");
  tabs.AddTab(two, "Two");
  ASSERT_EQ(tabs.GetTabCount(), 2);
  EXPECT_EQ(tabs.GetSelectedTab(), 0);
  // Pages fill the area under the bar, at its corner.
  EXPECT_EQ(one.GetPosition().x, 0);
  EXPECT_EQ(one.GetPosition().y, 0);
  EXPECT_EQ(two.GetSize().width, tabs.GetPageRect().size.width);
  EXPECT_TRUE(one.IsShown());
  EXPECT_FALSE(two.IsShown());
  ASSERT_TRUE(Shown());
  EXPECT_TRUE(PixelBecomes(kPageX, kPageY, kRed));

  const C2DRectangle second = tabs.GetTabRect(1);
  ClickAt(kTabsLeft + second.origin.x + second.size.width / 2, kTabsTop + second.origin.y + second.size.height / 2);
  ASSERT_TRUE(PumpUntil([&] { return tabs.GetSelectedTab() == 1; }));
  EXPECT_TRUE(PixelBecomes(kPageX, kPageY, kGreen));
  EXPECT_FALSE(one.IsShown());

  // A click beside the tabs changes nothing.
  ClickAt(kTabsLeft + 190, kTabsTop + 10);
  GUITest::Settle();
  EXPECT_EQ(tabs.GetSelectedTab(), 1);

  // The last index stays after the tabs go.
  tabs.RemoveAllTabs();
  EXPECT_EQ(tabs.GetTabCount(), 0);
  EXPECT_EQ(tabs.GetSelectedTab(), 1);
  EXPECT_FALSE(two.IsCreated());  // its view went with its tab
}

TEST_F(TabPaneFixture, ASelectionMadeBeforeCreationShowsWhenTheTabsAreCreated) {
  Widgets::CTabWidget tabs;
  CColorWidget one(kRed), two(kGreen), three(kBlue);
  tabs.SetPosition(C2DPoint(kTabsLeft, kTabsTop));
  tabs.AddTab(one, "One");
  tabs.AddTab(two, "Two");
  tabs.AddTab(three, "Three");
  tabs.SelectTab(2);
  EXPECT_EQ(tabs.GetTabCount(), 0);
  EXPECT_EQ(tabs.GetSelectedTab(), 2);
  ASSERT_TRUE(tabs.Create(content));
  EXPECT_EQ(tabs.GetTabCount(), 3);
  EXPECT_EQ(tabs.GetSelectedTab(), 2);
  ASSERT_TRUE(Shown());
  EXPECT_TRUE(PixelBecomes(kPageX, kPageY, kBlue));

  // The program's selection shows; one out of range only is stored, and the
  // tab shown stays the answer.
  tabs.SelectTab(0);
  EXPECT_TRUE(PixelBecomes(kPageX, kPageY, kRed));
  tabs.SelectTab(7);
  EXPECT_EQ(tabs.GetSelectedTab(), 0);

  // Arrow keys move the selection of the focused tabs.
  tabs.SetFocus(true);
  ASSERT_TRUE(PumpUntil([&] { return tabs.HasFocus(); }));
  host.Type(XK_Right);
  ASSERT_TRUE(PumpUntil([&] { return tabs.GetSelectedTab() == 1; }));
}

TEST_F(TabPaneFixture, AnOwnedContentIsDestroyedWhenReplacedOrWithThePaneButKeptWhenSetAgain) {
  bool firstGone = false, secondGone = false, borrowedGone = false;
  auto* first = new CDoomedWidget(kRed, firstGone);
  auto* second = new CDoomedWidget(kGreen, secondGone);
  CDoomedWidget borrowed(kBlue, borrowedGone);
  {
    Widgets::CScrollablePane pane;
    pane.SetSize(C2DSize(100, 100));
    ASSERT_TRUE(pane.Create(content));
    ASSERT_TRUE(first->Create(pane));
    pane.SetContent(first, true);
    pane.SetContent(first, true);
    EXPECT_FALSE(firstGone);
    EXPECT_EQ(pane.GetContent(), first);
    ASSERT_TRUE(second->Create(pane));
    pane.SetContent(second, true);
    EXPECT_TRUE(firstGone);
    EXPECT_FALSE(secondGone);
    // A borrowed content stays its owner's.
    ASSERT_TRUE(borrowed.Create(pane));
    pane.SetContent(&borrowed, false);
    EXPECT_TRUE(secondGone);
  }
  EXPECT_FALSE(borrowedGone);
}

// Content filled out to what the pane shows brings no bar of its own: a
// tall page keeps to the width beside the vertical bar, a wide one to the
// height above the horizontal bar.
TEST_F(TabPaneFixture, FilledContentBringsOnlyTheBarsItsOwnOverflowNeeds) {
  struct SCase {
    C2DSize natural;
    bool vertical, horizontal;
  };
  constexpr int kBar = Widgets::CScrollablePane::kScrollerWidth;
  const SCase cases[] = {
      {C2DSize(100, 400), true, false},
      {C2DSize(400, 100), false, true},
      {C2DSize(50, 50), false, false},
      {C2DSize(150 - kBar / 2, 400), true, true},  // wider than beside the vertical bar
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.natural.width) + " x " + std::to_string(c.natural.height));
    Widgets::CScrollablePane pane;
    pane.SetSize(C2DSize(150, 150));
    ASSERT_TRUE(pane.Create(content));
    pane.ShowVerticalScroller(true);
    pane.ShowHorizontalScroller(true);
    CColorWidget page(kRed);
    page.SetSize(pane.GetFillingSize(c.natural));
    ASSERT_TRUE(page.Create(pane));
    pane.SetContent(&page, false);
    EXPECT_EQ(pane.IsVerticalScrollerVisible(), c.vertical);
    EXPECT_EQ(pane.IsHorizontalScrollerVisible(), c.horizontal);
    // Never smaller than laid out, and no gap beside it where it fits.
    const C2DSize filled = page.GetSize(), shown = pane.GetClipRect().size;
    EXPECT_EQ(filled.width, std::max(c.natural.width, shown.width));
    EXPECT_EQ(filled.height, std::max(c.natural.height, shown.height));
  }
}

TEST_F(TabPaneFixture, TallContentShowsItsTopAndTheWheelScrollsItByLines) {
  Widgets::CScrollablePane pane;
  pane.SetPosition(C2DPoint(20, 20));
  pane.SetSize(C2DSize(150, 150));
  ASSERT_TRUE(pane.Create(content));
  pane.ShowVerticalScroller(true);
  pane.ShowHorizontalScroller(true);
  pane.SetVerticalLineScroll(30);
  CColorWidget tall(kRed), top(kGreen);
  tall.SetSize(C2DSize(120, 400));
  ASSERT_TRUE(tall.Create(pane));
  top.SetSize(C2DSize(120, 20));
  ASSERT_TRUE(top.Create(tall));
  pane.SetContent(&tall, false);

  // Only the vertical bar is needed: the content is narrower than the pane.
  EXPECT_TRUE(pane.IsVerticalScrollerVisible());
  EXPECT_FALSE(pane.IsHorizontalScrollerVisible());
  ASSERT_TRUE(Shown());
  EXPECT_TRUE(PixelBecomes(25, 25, kGreen));
  const int barX = 20 + 150 - Widgets::CScrollablePane::kScrollerWidth / 2;
  EXPECT_EQ(Pixel(barX, 25), kThumb);
  EXPECT_NE(Pixel(barX, 160), kThumb);  // the thumb is a third of the track
  // The clip view cuts the content at the pane's edge.
  EXPECT_NE(Pixel(25, 175), kRed);

  MoveTo(60, 100);
  Wheel(5);  // one step down
  ASSERT_TRUE(PumpUntil([&] { return pane.GetScrollOffset().y == 30; }));
  EXPECT_TRUE(PixelBecomes(25, 25, kRed));
  Wheel(4);
  Wheel(4);  // up again, and no further than the top
  ASSERT_TRUE(PumpUntil([&] { return pane.GetScrollOffset().y == 0; }));
  EXPECT_TRUE(PixelBecomes(25, 25, kGreen));

  // A drag of the thumb to the bottom shows the end of the content.
  MoveTo(barX, 30);
  host.Press(1);
  MoveTo(barX, 300);
  host.Release(1);
  ASSERT_TRUE(PumpUntil([&] { return pane.GetScrollOffset().y == 400 - 150; }));

  // Content that fits needs no bars and shows from its corner.
  tall.SetSize(C2DSize(100, 100));
  EXPECT_FALSE(pane.IsVerticalScrollerVisible());
  EXPECT_EQ(pane.GetScrollOffset().y, 0);
  EXPECT_TRUE(PixelBecomes(barX, 25, Background()));
}

// A pane that fills itself when its view is made, as a page of settings
// does: its content goes into the clip view and its bars follow the content.
class CSelfFilledPane : public Widgets::CScrollablePane, public CWidgetEventsTarget {
public:
  CSelfFilledPane() : CWidgetEventsTarget(&CWidget::GetEventsTarget()) {}
  IWidgetEventsTarget& GetEventsTarget() override { return *this; }
  bool OnCreate(const IWindowCreateEvent& event) override {
    CWidgetEventsTarget::OnCreate(event);
    tall.SetSize(C2DSize(120, 400));
    if (!tall.Create(*this) || !top.Create(tall))
      return true;
    SetContent(&tall, false);
    ShowVerticalScroller(true);
    return true;
  }
  CColorWidget tall{kRed};
  CColorWidget top{kGreen};
};

TEST_F(TabPaneFixture, AContentSetWhileThePaneIsMadeScrolls) {
  CSelfFilledPane pane;
  pane.top.SetSize(C2DSize(120, 20));
  pane.SetPosition(C2DPoint(20, 20));
  pane.SetSize(C2DSize(150, 150));
  ASSERT_TRUE(pane.Create(content));
  EXPECT_TRUE(pane.IsVerticalScrollerVisible());
  ASSERT_TRUE(Shown());
  EXPECT_TRUE(PixelBecomes(25, 25, kGreen));
  EXPECT_NE(Pixel(25, 175), kRed);
  pane.ScrollTo(C2DPoint(0, 30));
  EXPECT_EQ(pane.GetScrollOffset().y, 30);
  EXPECT_TRUE(PixelBecomes(25, 25, kRed));
}

}  // namespace
