// Input through the X server: XTest presses, moves and types as a person
// would, and the widget's targets see the calls of the toolkit's routing.

#include "TestSupport/GUITestSupport.h"

#include <X11/keysym.h>
#include <algorithm>
#include "TestWidgets.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/X11/X11InputDispatch.h"

using namespace Vexlo::GUI;
using GUITest::CColorWidget;
using GUITest::CHostWindow;
using GUITest::PumpUntil;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DRectangle;
using Vexlo::Core::C2DSize;
using Calls = std::vector<std::string>;

namespace {

class InputFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(host.IsValid());
    root.SetSize(C2DSize(400, 300));
    ASSERT_TRUE(root.CreateInNativeView(GetViewOfXWindow(host.GetWindow())));
    ASSERT_TRUE(PumpUntil([&] { return root.TopLevel() != nullptr && root.TopLevel()->GetPaintCount() > 0; }));
    // The first press gives our window the keyboard and the root the focus.
    host.Click(1, 395, 295);
    ASSERT_TRUE(PumpUntil([&] { return Input().size() >= 3; }));
    root.calls.clear();
  }

  // The target calls of buttons, keys and the wheel, in order.
  Calls Input() const {
    Calls input;
    for (const std::string& call : root.calls)
      if (call.rfind("Enter", 0) != 0 && call.rfind("Leave", 0) != 0 && call != "FocusGained")
        input.push_back(call);
    return input;
  }
  Calls Expect(size_t count) {
    EXPECT_TRUE(PumpUntil([&] { return Input().size() >= count; })) << ::testing::PrintToString(Input());
    GUITest::Settle();
    Calls input = Input();
    root.calls.clear();
    return input;
  }

  CHostWindow host{400, 300};
  CColorWidget root{0xFF0000, true};
};

}  // namespace

TEST_F(InputFixture, DoubleAndTripleClicksCountPressesNearInTimeAndPlace) {
  host.Click(1, 40, 30);
  host.Click(1, 41, 31);
  EXPECT_EQ(Expect(5), (Calls{"LeftDown+ 40,30", "LeftUp 40,30", "LeftClick", "LeftUp 41,31", "LeftDouble"}));

  host.Click(1, 100, 100);
  host.Click(1, 100, 100);
  host.Click(1, 102, 98);
  EXPECT_EQ(Expect(8), (Calls{"LeftDown+ 100,100", "LeftUp 100,100", "LeftClick", "LeftUp 100,100", "LeftDouble",
                              "LeftDown+ 102,98", "LeftUp 102,98", "LeftClick"}));

  // A press elsewhere starts again from one.
  host.Click(1, 200, 200);
  host.Click(1, 260, 200);
  EXPECT_EQ(Expect(6), (Calls{"LeftDown+ 200,200", "LeftUp 200,200", "LeftClick", "LeftDown+ 260,200",
                              "LeftUp 260,200", "LeftClick"}));
}

TEST_F(InputFixture, RightClicksCountToFourAndDragsReportTheButtonHeld) {
  for (int i = 0; i < 4; ++i)
    host.Click(3, 150, 150);
  EXPECT_EQ(Expect(9), (Calls{"RightDown-", "RightUp", "RightClick", "RightUp", "RightDouble", "RightDown-",
                              "RightUp", "RightClick", "RightUp"}));

  host.MovePointer(300, 40);
  host.Press(3);
  host.MovePointer(310, 45);
  host.Release(3);
  EXPECT_EQ(Expect(4), (Calls{"RightDown-", "DragR", "RightUp", "RightClick"}));

  host.Click(4, 300, 40);
  host.Click(5, 300, 40);
  EXPECT_EQ(Expect(2), (Calls{"Wheel 1", "Wheel -1"}));
}

// A press starts the loop's tracking (posts marked to wait for it are held
// until the release); a widget that goes before the release must not leave
// the loop tracking for good.
TEST_F(InputFixture, AWidgetDestroyedWithAButtonHeldEndsTheTracking) {
  auto loop = CX11RunLoop::GetCurrent();
  host.MovePointer(100, 100);
  host.Press(1);
  ASSERT_TRUE(PumpUntil([&] { return loop->IsTracking(); }));
  root.Destroy();
  EXPECT_FALSE(loop->IsTracking());
  host.Release(1);
  GUITest::Settle();
  EXPECT_FALSE(loop->IsTracking());
}

TEST_F(InputFixture, KeysMapToTheKeyTableAndCharactersTruncateToSignedBytes) {
  host.Type(XK_a);
  host.Type(XK_Escape);
  host.Type(XK_BackSpace);
  host.Type(XK_Delete);
  host.Type(XK_Return);
  host.Type(XK_Left);
  EXPECT_EQ(Expect(6), (Calls{"Key 0 97", "Key 4 27", "Key 14 8", "Key 13 127", "Key 1 13", "Key 9 -1"}));

  ASSERT_NE(host.MapSpareKey(XK_eacute), 0);
  GUITest::Settle();
  host.Type(XK_eacute);
  EXPECT_EQ(Expect(1), (Calls{"Key 0 -23"}));
}

TEST_F(InputFixture, AHeldKeyRepeatsItsPressWithOneReleaseAtTheEnd) {
  host.KeyDown(XK_a);
  const auto presses = [&] {
    const Calls input = Input();
    return std::count(input.begin(), input.end(), "Key 0 97");
  };
  // The server's repeat starts after its delay (under a second).
  EXPECT_TRUE(PumpUntil([&] { return presses() >= 3; }, 3000)) << ::testing::PrintToString(Input());
  EXPECT_EQ(0, root.keyUps);
  host.KeyUp(XK_a);
  EXPECT_TRUE(PumpUntil([&] { return root.keyUps > 0; }));
  GUITest::Settle();
  EXPECT_EQ(1, root.keyUps);
}

TEST_F(InputFixture, ModifierPressesGiveFlagsEventsOptionBeforeShift) {
  host.KeyDown(XK_Shift_L);
  host.KeyDown(XK_Alt_L);
  host.KeyUp(XK_Alt_L);
  host.KeyUp(XK_Shift_L);
  EXPECT_EQ(Expect(4), (Calls{"Key 5 -1", "Key 6 -1", "ModifierUp 6", "ModifierUp 5"}));

  // Both changing in one flags change: Option first, then Shift.
  CX11InputEvent both;
  both.type = kX11FlagsChanged;
  both.modifierFlags = kX11OptionFlag | kX11ShiftFlag;
  CX11NativeEvent message(root.View(), EX11Selector::kFlagsChanged);
  message.SetInput(&both);
  root.View()->Send(message);
  EXPECT_EQ(root.calls, (Calls{"Key 6 -1", "Key 5 -1"}));
}

TEST_F(InputFixture, ClicksFallThroughAMouseDisabledChildAndDefaultTargetsPassThemUp) {
  CColorWidget disabled(0x00FF00, true), plain(0x0000FF, false);
  disabled.SetPosition(C2DPoint(300, 200));
  disabled.SetSize(C2DSize(50, 50));
  ASSERT_TRUE(disabled.Create(static_cast<IWidget&>(root)));
  disabled.SetMouseInputEnabled(false);
  plain.SetPosition(C2DPoint(20, 200));
  plain.SetSize(C2DSize(50, 50));
  ASSERT_TRUE(plain.Create(static_cast<IWidget&>(root)));

  host.Click(1, 320, 220);
  EXPECT_EQ(Expect(3), (Calls{"LeftDown+ 320,220", "LeftUp 320,220", "LeftClick"}));
  EXPECT_TRUE(disabled.calls.empty());
  EXPECT_FALSE(root.HitTest(C2DPoint(-1, 5)));
  EXPECT_TRUE(ViewHitTest(root.GetNativeView(), C2DPoint(320, 220)));

  // A child with the default targets hands the press up the responder
  // chain; its click passes the release a second time.
  host.Click(1, 40, 220);
  EXPECT_EQ(Expect(4), (Calls{"LeftDown+ 40,220", "LeftUp 40,220", "LeftClick", "LeftUp 40,220"}));
}
