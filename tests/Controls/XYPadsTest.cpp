/*
 * Checks two pads that turn mouse input into parameter values. The first writes the pointer's
 * place directly while it hovers; the scratch pad moves x and y by the distance dragged, steps z
 * on the wheel, and also takes keys, resets and requests for an edit dialog. CAxis pairs each
 * parameter with counters for its capture begin and end events, so the tests can check that values
 * change and that every gesture opened is also closed. Input goes in through the pads' own mouse
 * and keyboard targets.
 */
#include <gtest/gtest.h>

#include "Controls/KnobTestSupport.h"
#include "Vexlo/DataModel/GUIWidgets/XYPads.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "tests/Controls/ControlsTestSupport.h"

using namespace Vexlo::DataModel::GUIWidgets;
using namespace ControlsTest;
using Vexlo::Core::C2DSize;
using Vexlo::DataModel::Objects::CCaptureParam;

namespace {

// A parameter 0..1 with its gestures counted.
struct CAxis {
  explicit CAxis(double value = 0.5, double defaultValue = 0.0) {
    SetUpParam(param, 2, 0, 1, value, defaultValue);
  }
  CCaptureParam param;
  // The counters must be declared after the parameter, since their initialisers take its events.
  CEventCounter begins{param.GetCaptureBeginEvent()};
  CEventCounter ends{param.GetCaptureEndEvent()};
};

TEST(XYPad, WritesThePointersPlaceWhileItHovers) {
  CAxis x, y;
  CGUIParamMouseCoordinates pad(x.param, y.param);
  pad.GetGraphics()->SetSize(C2DSize(101, 51));
  Vexlo::GUI::IMouseTarget& mouse = *pad.GetMouseTarget();
  // A pad of 101 x 51 has 100 steps across and 50 down. Column 50 gives 50 / 100 = 0.5, and row 50
  // is the bottom and gives 0, because y grows upwards.
  mouse.OnMouseMove(CMouse(50, 50));
  EXPECT_DOUBLE_EQ(0.5, x.param.GetValue());
  EXPECT_DOUBLE_EQ(0.0, y.param.GetValue());  // the bottom row
  mouse.OnMouseMove(CMouse(100, 0));
  EXPECT_DOUBLE_EQ(1.0, x.param.GetValue());
  EXPECT_DOUBLE_EQ(1.0, y.param.GetValue());
  // Leaving keeps the last values; hovering begins no gesture.
  mouse.OnMouseMove(CMouse(101, 20));
  mouse.OnMouseMove(CMouse(-1, 20));
  EXPECT_DOUBLE_EQ(1.0, x.param.GetValue());
  EXPECT_EQ(0, x.begins.count);

  CAxis flatY(0.3);
  CGUIParamMouseCoordinates flat(x.param, flatY.param);
  // One row leaves no vertical distance to measure against, so y must keep its 0.3 while x still
  // gets 25 / 100.
  flat.GetGraphics()->SetSize(C2DSize(101, 1));
  flat.GetMouseTarget()->OnMouseMove(CMouse(25, 0));
  EXPECT_DOUBLE_EQ(0.25, x.param.GetValue());
  EXPECT_DOUBLE_EQ(0.3, flatY.param.GetValue());
}

class ScratchPad : public ::testing::Test {
 protected:
  ScratchPad() : pad(x.param, y.param, z.param) { pad.GetGraphics()->SetSize(C2DSize(100, 100)); }
  Vexlo::GUI::IMouseTarget& Mouse() { return *pad.GetMouseTarget(); }
  Vexlo::GUI::IKeyboardTarget& Keys() { return *pad.GetKeyboardTarget(); }
  // Sends a complete key press. The release matters because it ends the gesture that the key
  // began.
  void Press(const CKey& key) {
    Keys().OnKeyDown(key);
    Keys().OnKeyUp(key);
  }
  CAxis x, y, z;
  CParamScratchPad pad;
};

TEST_F(ScratchPad, DragsXAndYByThePointersTravel) {
  // The press itself sets no value; only the travel counts. On this pad 40 pixels cover a whole
  // range, and moving up raises y.
  Mouse().OnLeftButtonDown(CMouse(30, 30));
  Mouse().OnMouseDrag(CMouse(50, 20));
  EXPECT_DOUBLE_EQ(1.0, x.param.GetValue());   // 0.5 + 20 / 40
  EXPECT_DOUBLE_EQ(0.75, y.param.GetValue());  // 0.5 + 10 / 40
  Mouse().OnLeftButtonUp(CMouse(50, 20));
  EXPECT_EQ(1, x.begins.count);
  EXPECT_EQ(1, y.ends.count);
  EXPECT_EQ(0, z.begins.count);

  x.param.SetValue(0.5);
  y.param.SetValue(0.5);
  // Shift makes the travel ten times finer: 20 / 400 = 0.05 on x and 10 / 400 = 0.025 on y.
  Mouse().OnLeftButtonDown(CMouse(30, 30, kShift));
  Mouse().OnMouseDrag(CMouse(50, 20, kShift));
  EXPECT_DOUBLE_EQ(0.55, x.param.GetValue());
  EXPECT_DOUBLE_EQ(0.525, y.param.GetValue());
  // Releasing Shift mid-drag continues from there, without a jump.
  Mouse().OnMouseDrag(CMouse(50, 20));
  EXPECT_DOUBLE_EQ(0.55, x.param.GetValue());
  // Four pixels at the normal rate add 4 / 40 = 0.1 to the 0.55 reached so far.
  Mouse().OnMouseDrag(CMouse(54, 20));
  EXPECT_DOUBLE_EQ(0.65, x.param.GetValue());
  Mouse().OnLeftButtonUp(CMouse(54, 20));
  EXPECT_EQ(x.begins.count, x.ends.count);
}

TEST_F(ScratchPad, StepsZOnTheWheelAndResetsEachAxisInOneGesture) {
  z.param.SetValue(0.0);
  // On a continuous parameter each notch is 1 / 40 of the range, so three notches give 0.075, all
  // within one gesture.
  Mouse().OnMouseWheel(CWheel(3));
  EXPECT_NEAR(0.075, z.param.GetValue(), 1e-12);
  EXPECT_EQ(1, z.ends.count);
  CCaptureParam stepped;
  SetUpParam(stepped, 1, 0, 4);  // 5 positions
  pad.GetZControl().SetParam(stepped);
  // With discrete positions a notch moves one whole position, so three notches go from 0 to 3.
  Mouse().OnMouseWheel(CWheel(3));
  EXPECT_DOUBLE_EQ(3.0, stepped.GetValue());
  // The stepped parameter is local to this test while the pad belongs to the fixture, so z goes
  // back before the local one is destroyed.
  pad.GetZControl().SetParam(z.param);

  Mouse().OnRightButtonDown(CMouse(10, 10));
  Mouse().OnRightButtonUp(CMouse(10, 10));
  for (CAxis* axis : {&x, &y, &z}) {
    EXPECT_DOUBLE_EQ(0.0, axis->param.GetValue());
    EXPECT_EQ(axis->begins.count, axis->ends.count);
  }
  // The right click opened a single gesture on x, which had none before it in this test.
  EXPECT_EQ(1, x.begins.count);

  // The reset modifier's click: a reset, no drag.
  x.param.SetValue(0.7);
  Mouse().OnLeftButtonDown(CMouse(10, 10, kAlt));
  EXPECT_FALSE(pad.GetMouseControl().IsDragging());
  EXPECT_DOUBLE_EQ(0.0, x.param.GetValue());
  Mouse().OnLeftButtonUp(CMouse(10, 10, kAlt));
  EXPECT_EQ(x.begins.count, x.ends.count);
}

TEST_F(ScratchPad, KeysStepTheAxesInGesturesThatTheReleaseEnds) {
  Press(CKey(Vexlo::GUI::kKeyRight));
  EXPECT_DOUBLE_EQ(0.525, x.param.GetValue());
  Press(CKey(Vexlo::GUI::kKeyPageDown));
  EXPECT_DOUBLE_EQ(0.375, y.param.GetValue());  // five steps of 1 / 40
  // A held key repeats its press: one gesture.
  Keys().OnKeyDown(CKey(Vexlo::GUI::kKeyUp));
  Keys().OnKeyDown(CKey(Vexlo::GUI::kKeyUp));
  Keys().OnKeyUp(CKey(Vexlo::GUI::kKeyUp));
  EXPECT_DOUBLE_EQ(0.425, y.param.GetValue());
  EXPECT_EQ(2, y.begins.count);
  // Returns all three axes to their default of 0.0 and leaves no gesture open.
  Press(CKey::Char('d'));
  for (CAxis* axis : {&x, &y, &z}) {
    EXPECT_DOUBLE_EQ(0.0, axis->param.GetValue());
    EXPECT_EQ(axis->begins.count, axis->ends.count);
  }
  EXPECT_FALSE(Keys().AcceptsKey(CKey::Char('q')));
  EXPECT_TRUE(Keys().AcceptsKey(CKey::Char('E')));

  // "+" raises z's value also when its view runs the other way.
  z.param.SetValue(0.5);
  pad.GetZControl().SetReverse(true);
  Press(CKey::Char('+'));
  EXPECT_DOUBLE_EQ(0.525, z.param.GetValue());
}

TEST_F(ScratchPad, OpensTheFineEditDialogOnlyWithAZ) {
  CRecordingDialogFactory dialogs;
  Press(CKey::Char('e'));
  Press(CKey::Char('e'));
  EXPECT_EQ(1, dialogs.Alive());  // the second replaced the first
  // The double click's dialog does not replace the one opened by the key: three openings in total,
  // two still alive.
  Mouse().OnLeftDoubleClick(CMouse(5, 5));
  EXPECT_EQ(3u, dialogs.openings.size());
  EXPECT_EQ(2, dialogs.Alive());
  // Without a z neither the key nor the double click may open anything, so the total stays at 3.
  pad.SetZEnabled(false);
  Press(CKey::Char('e'));
  Mouse().OnLeftDoubleClick(CMouse(5, 5));
  EXPECT_EQ(3u, dialogs.openings.size());
}

}  // namespace
