// Tooltips over light widgets and native widgets in a host's window on the
// test X server: XTest moves the pointer and rests it, the tip's pop-up
// shows the text read at that moment.

#include <memory>

#include "TestSupport/GUITestSupport.h"
#include "LightTestWidgets.h"
#include "Vexlo/GUI/LightWidgetAdapter.h"
#include "Vexlo/GUI/Tooltip.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/X11/X11Tooltips.h"
#include "Vexlo/GUI/X11/X11Window.h"

using namespace Vexlo::GUI;
using GUITest::CColorWidget;
using GUITest::CFillLightWidget;
using GUITest::CHostWindow;
using GUITest::PumpUntil;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DRectangle;
using Vexlo::Core::C2DSize;

namespace {

constexpr int kRestMs = 40;

// The light root fills the adapter at (20, 20) of the host window; A has a
// child D that reaches out of A by half its size.
class TooltipFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(host.IsValid());
    SetToolTipDelayMs(kRestMs);
    root.SetSize(C2DSize(400, 300));
    ASSERT_TRUE(root.CreateInNativeView(GetViewOfXWindow(host.GetWindow())));
    light = new CFillLightWidget(0xFFFFFF, C2DRectangle(0, 0, 360, 260));
    a = new CFillLightWidget(0xFF0000, C2DRectangle(50, 50, 60, 60));
    b = new CFillLightWidget(0x00FF00, C2DRectangle(150, 50, 60, 60));
    d = new CFillLightWidget(0x0000FF, C2DRectangle(40, 40, 40, 40));
    light->AddChild(a, true);
    light->AddChild(b, true);
    a->AddChild(d, true);
    adapter = std::make_unique<CLightWidgetAdapter>(light, true);
    adapter->SetPosition(C2DPoint(20, 20));
    ASSERT_TRUE(adapter->Create(static_cast<IWidget&>(root)));
    ASSERT_TRUE(PumpUntil([&] { return host.GetPixel(80, 80) == 0xFF0000u; }));
  }
  void TearDown() override {
    host.MovePointer(395, 295);
    PumpUntil([] { return !IsToolTipShown(); }, 1000);
    SetToolTipDelayMs(500);
  }

  // Rests the pointer at a point of the light root, coming from outside
  // every tip; answers whether a tip shows.
  bool RestAt(int x, int y) {
    host.MovePointer(395, 295);
    if (!PumpUntil([] { return !IsToolTipShown(); }, 1000))
      return false;
    host.MovePointer(20 + x, 20 + y);
    return PumpUntil([] { return IsToolTipShown(); }, 8 * kRestMs + 200);
  }
  std::string Shown() { return GetShownToolTipText(); }

  CHostWindow host{400, 300};
  CColorWidget root{0x000080};
  CFillLightWidget* light = nullptr;
  CFillLightWidget* a = nullptr;
  CFillLightWidget* b = nullptr;
  CFillLightWidget* d = nullptr;
  std::unique_ptr<CLightWidgetAdapter> adapter;
};

TEST_F(TooltipFixture, ATipShowsAfterARestOverAShownLightWidgetWithTheTextOfThatMoment) {
  Widgets::CTooltip tip;
  tip.SetText("Gain");
  b->Show(false);
  EXPECT_TRUE(tip.CreateInLightWidget(*b));
  EXPECT_EQ(tip.GetTooltipTag(), -1);  // hidden: nothing registered
  EXPECT_FALSE(RestAt(180, 80));

  b->Show(true);
  ASSERT_NE(tip.GetTooltipTag(), -1);
  ASSERT_TRUE(RestAt(180, 80));
  EXPECT_EQ(Shown(), "Gain");
  // The pop-up lies below the pointer, where it cannot cover it.
  CX11Window* window = GetShownToolTipWindow();
  ASSERT_NE(window, nullptr);
  const C2DPoint pointer = GetMouseScreenPosition();
  EXPECT_GT(window->GetFrame().origin.y, pointer.y);

  // The text is read when the tip shows: a new one shows next time.
  tip.SetText("Gain (dB)");
  EXPECT_EQ(Shown(), "Gain");
  ASSERT_TRUE(RestAt(185, 85));
  EXPECT_EQ(Shown(), "Gain (dB)");

  // A press hides it.
  host.Press(1);
  host.Release(1);
  EXPECT_TRUE(PumpUntil([] { return !IsToolTipShown(); }));

  // Outside every registered area, nothing shows.
  EXPECT_FALSE(RestAt(300, 200));
}

TEST_F(TooltipFixture, AClippedLightWidgetTipsOnlyWhereItIsVisible) {
  Widgets::CTooltip tip;
  tip.SetText("Child");
  ASSERT_TRUE(tip.CreateInLightWidget(*d));
  // D lies at (90, 90) of the root, 40 x 40; A cuts it at (110, 110).
  const C2DRectangle area = tip.GetRegisteredRect();
  EXPECT_EQ(area.origin.x, 90);
  EXPECT_EQ(area.origin.y, 90);
  EXPECT_EQ(area.size.width, 20);
  EXPECT_EQ(area.size.height, 20);
  EXPECT_TRUE(RestAt(100, 100));
  EXPECT_FALSE(RestAt(120, 120));

  // Hiding the parent takes the area away; showing it brings it back.
  a->Show(false);
  EXPECT_EQ(tip.GetTooltipTag(), -1);
  EXPECT_FALSE(RestAt(100, 100));
  a->Show(true);
  EXPECT_TRUE(RestAt(100, 100));
}

TEST_F(TooltipFixture, ANewOwnerDropsTheOldAreaAndAWidgetsAreaFollowsItsSize) {
  const int before = CountToolTipRects();
  Widgets::CTooltip tip;
  tip.SetText("Here");
  ASSERT_TRUE(tip.CreateInLightWidget(*a));
  EXPECT_EQ(CountToolTipRects(), before + 1);
  ASSERT_TRUE(RestAt(60, 60));

  // Moved to a native widget: its whole area tips, A's no more.
  CColorWidget native(0x808000);
  native.SetPosition(C2DPoint(0, 280));  // below the adapter, in root
  native.SetSize(C2DSize(100, 20));
  ASSERT_TRUE(native.Create(static_cast<IWidget&>(root)));
  ASSERT_TRUE(tip.CreateNative(native));
  EXPECT_EQ(tip.GetOwnerLightWidget(), nullptr);
  EXPECT_EQ(CountToolTipRects(), before + 1);
  EXPECT_FALSE(RestAt(60, 60));
  EXPECT_TRUE(RestAt(30, 265));  // root (50, 285)

  // Sized to nothing, the widget has no area; sized back, it has again.
  native.SetSize(C2DSize(0, 0));
  EXPECT_EQ(tip.GetTooltipTag(), -1);
  native.SetSize(C2DSize(100, 20));
  EXPECT_NE(tip.GetTooltipTag(), -1);

  tip.Detach();
  EXPECT_EQ(CountToolTipRects(), before);
  EXPECT_FALSE(RestAt(30, 265));

  // An owner deleted first takes its area with it; the tooltip goes later.
  auto doomed = std::make_unique<CColorWidget>(0x808000);
  doomed->SetSize(C2DSize(100, 20));
  ASSERT_TRUE(doomed->Create(static_cast<IWidget&>(root)));
  ASSERT_TRUE(tip.CreateNative(*doomed));
  EXPECT_EQ(CountToolTipRects(), before + 1);
  doomed.reset();
  EXPECT_EQ(tip.GetOwnerWidget(), nullptr);
  EXPECT_EQ(CountToolTipRects(), before);

  // So does a light owner; a rest over its old place and the tooltip's own
  // end touch nothing of it.
  ASSERT_TRUE(tip.CreateInLightWidget(*b));
  EXPECT_EQ(CountToolTipRects(), before + 1);
  delete b;  // unlinks itself from its parent
  b = nullptr;
  EXPECT_EQ(tip.GetOwnerLightWidget(), nullptr);
  EXPECT_EQ(CountToolTipRects(), before);
  EXPECT_FALSE(RestAt(180, 80));
}

}  // namespace
