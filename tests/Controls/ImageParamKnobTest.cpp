// The image knob without a window: its frames drawn into a bitmap, and its
// mouse and keyboard controls driven with events made by hand. The same
// gestures through the X server are in the knob's Xvfb test.

#include <gtest/gtest.h>

#include "Controls/KnobTestSupport.h"
#include "Vexlo/DataModel/GUIWidgets/ImageParamKnob.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "tests/Controls/ControlsTestSupport.h"

using namespace Vexlo::DataModel::GUIWidgets;
using namespace ControlsTest;
using GraphicsTesting::CCanvas;
using Vexlo::DataModel::Objects::CCaptureParam;
using Vexlo::GUI::kKeyDown;
using Vexlo::GUI::kKeyPageUp;
using Vexlo::GUI::kKeyShift;
using Vexlo::GUI::kKeyUp;

namespace {

// Frames are square, so the 4 in the tests' mouse positions is the middle of the knob.
constexpr int kFrameSize = 8;

// A knob of the given frames on a parameter; the normal strip has tag 0,
// the pushed strip tag 200.
class KnobTest : public ::testing::Test {
 protected:
  // The parameter gets its range and value before the knob is bound to it, and the counters are
  // attached last, so that nothing done while building counts as a gesture.
  void Build(int frames, unsigned type, double minimum, double maximum, double value, double defaultValue = 0) {
    SetUpParam(param, type, minimum, maximum, value, defaultValue);
    knob = std::make_unique<CGUIImageParamKnob>(param);
    normal = FilmStrip(frames, kFrameSize, kFrameSize, 0);
    pushed = FilmStrip(frames, kFrameSize, kFrameSize, 200);
    CParamKnobGraphics& graphics = knob->GetKnobGraphics();
    // The strip is one image with its frames in a row; the count tells the graphics how to divide
    // it, so it is set before the size is taken from a single frame.
    graphics.SetImagesCount(frames);
    graphics.SetStateImage(PushableWidget::kNormal, *normal, nullptr);
    graphics.SetStateImage(PushableWidget::kPushed, *pushed, nullptr);
    graphics.FitSizeToImages();
    begins = std::make_unique<CEventCounter>(param.GetCaptureBeginEvent());
    ends = std::make_unique<CEventCounter>(param.GetCaptureEndEvent());
  }
  // The counters listen to the parameter's events and go first. The knob then goes before the
  // strips, which plain member destruction would release ahead of it.
  void TearDown() override {
    begins.reset();
    ends.reset();
    knob.reset();
  }

  // The frame shown and the strip's tag, read from the drawn pixels.
  std::pair<int, int> Shown() {
    CCanvas canvas(kFrameSize, kFrameSize);
    knob->GetGraphics()->Draw(*canvas.surface, nullptr);
    const uint32_t pixel = canvas.At(kFrameSize / 2, kFrameSize / 2);
    // Red rises by 4 from one frame to the next, so a red of 120 means frame 30, and the 61st
    // frame's 240 still fits in a byte. Blue carries the strip's tag unchanged.
    return {static_cast<int>(pixel >> 16 & 0xff) / 4, static_cast<int>(pixel & 0xff)};
  }
  Vexlo::GUI::IMouseTarget& Mouse() { return *knob->GetMouseTarget(); }
  Vexlo::GUI::IKeyboardTarget& Keys() { return *knob->GetKeyboardTarget(); }
  // One press, one move and one release, all with the same modifiers. A toY smaller than fromY is
  // an upward drag and raises the value.
  void Drag(int fromY, int toY, int modifiers = 0) {
    Mouse().OnLeftButtonDown(CMouse(4, fromY, modifiers));
    Mouse().OnMouseDrag(CMouse(4, toY, modifiers));
    Mouse().OnLeftButtonUp(CMouse(4, toY, modifiers));
  }
  // The release matters: a key's gesture stays open until it, and repeated downs without one count
  // as a single gesture.
  void Press(const CKey& key) {
    Keys().OnKeyDown(key);
    Keys().OnKeyUp(key);
  }
  // Counts the captures begun. Tests compare ends->count as well, to see that each one was closed.
  int Gestures() const { return begins->count; }

  CCaptureParam param;
  std::unique_ptr<CGUIImageParamKnob> knob;
  Owned<Vexlo::Graphics::ISharedImage> normal;
  Owned<Vexlo::Graphics::ISharedImage> pushed;
  std::unique_ptr<CEventCounter> begins;
  std::unique_ptr<CEventCounter> ends;
};

TEST_F(KnobTest, ShowsTheFrameOfThePositionAndThePushedStripWhileDragging) {
  Build(61, 2, 0, 1, 0.5);
  // 61 frames make 60 steps, so 0.5 is frame 30.
  EXPECT_EQ(std::make_pair(30, 0), Shown());
  EXPECT_EQ(kFrameSize, knob->GetKnobGraphics().GetSize().height);
  Mouse().OnLeftButtonDown(CMouse(4, 4));
  EXPECT_EQ(std::make_pair(30, 200), Shown());
  Mouse().OnLeftButtonUp(CMouse(4, 4));
  EXPECT_EQ(std::make_pair(30, 0), Shown());
}

TEST_F(KnobTest, TwoFramesShowABooleanParameter) {
  Build(2, 0, 0, 1, 0);
  EXPECT_EQ(0, Shown().first);
  param.SetValue(1);
  EXPECT_EQ(1, Shown().first);
}

TEST_F(KnobTest, DragsMoveByTheTravelOverThePixelRangeInOneGesture) {
  Build(61, 2, 0, 1, 0.2);
  Drag(40, 10);
  // The full range takes 60 pixels, so 30 pixels up add 0.5 to the starting 0.2.
  EXPECT_NEAR(0.7, param.GetValue(), 1e-12);
  EXPECT_EQ(1, Gestures());
  EXPECT_EQ(1, ends->count);

  // Fine mode: a tenth of the travel, on ten times the positions.
  param.SetValue(0.2);
  Mouse().OnLeftButtonDown(CMouse(4, 40, kShift));
  // Ten times the 60 steps, plus the end position, gives 601.
  EXPECT_EQ(601, knob->GetControl().GetPositionsCount());
  Mouse().OnMouseDrag(CMouse(4, 10, kShift));
  // 30 / 60 / 10 = 0.05 on top of 0.2.
  EXPECT_NEAR(0.25, param.GetValue(), 1e-12);
  // Releasing Shift mid-drag continues from there, at the coarse step.
  Mouse().OnMouseDrag(CMouse(4, 10));
  EXPECT_NEAR(0.25, param.GetValue(), 1e-12);
  Mouse().OnMouseDrag(CMouse(4, 4));
  // The drag was measured anew from y = 10 when Shift was let go, so only the last 6 pixels count
  // at the coarse rate: 0.25 + 6 / 60.
  EXPECT_NEAR(0.35, param.GetValue(), 1e-12);
  Mouse().OnLeftButtonUp(CMouse(4, 4));
  EXPECT_EQ(61, knob->GetControl().GetPositionsCount());
  // The change of step in mid-drag neither closed the capture nor opened another.
  EXPECT_EQ(2, Gestures());
}

TEST_F(KnobTest, HorizontalDragsAndAZeroPixelRange) {
  Build(61, 2, 0, 1, 0.5);
  knob->SetHorizontalDrag(true);
  Mouse().OnLeftButtonDown(CMouse(10, 4));
  // The 6 pixels to the right add 6 / 60 = 0.1; the 26 pixels downward must have no effect.
  Mouse().OnMouseDrag(CMouse(16, 30));
  Mouse().OnLeftButtonUp(CMouse(16, 30));
  EXPECT_NEAR(0.6, param.GetValue(), 1e-12);
  // A range of 0 has to disable dragging rather than be divided by.
  knob->SetPixelRange(0);
  Drag(40, 0);
  EXPECT_NEAR(0.6, param.GetValue(), 1e-12);
  // A stepped view still steps; a continuous one has no step left.
  Mouse().OnMouseWheel(CWheel(3));
  // The 61 positions are still there, so three ticks add 3 / 60 = 0.05.
  EXPECT_NEAR(0.65, param.GetValue(), 1e-12);
  // -1 makes the view continuous. Its step then comes from the pixel range, which is still 0, so
  // neither the wheel nor the arrow key moves the value.
  knob->GetControl().SetPositionsCount(-1);
  Mouse().OnMouseWheel(CWheel(3));
  Press(CKey(kKeyUp));
  EXPECT_NEAR(0.65, param.GetValue(), 1e-12);
}

TEST_F(KnobTest, WheelTicksStepOnePositionEach) {
  Build(11, 2, 0, 1, 0.3);
  Mouse().OnMouseWheel(CWheel(2));
  EXPECT_NEAR(0.5, param.GetValue(), 1e-12);
  Mouse().OnMouseWheel(CWheel(-1));
  EXPECT_NEAR(0.4, param.GetValue(), 1e-12);
  // One wheel event is one gesture, however many ticks it carries: +2 and -1 make two.
  EXPECT_EQ(2, Gestures());
  EXPECT_EQ(2, ends->count);
}

TEST_F(KnobTest, ResetsByModifierClickAndRightClickInOneGestureEach) {
  Build(61, 2, 0, 1, 0.9, 0.25);
  Mouse().OnLeftButtonDown(CMouse(4, 4, kAlt));
  // The reset happens on the press, before any release, and starts no drag.
  EXPECT_DOUBLE_EQ(0.25, param.GetValue());
  EXPECT_FALSE(knob->GetMouseControl().IsDragging());
  Mouse().OnLeftButtonUp(CMouse(4, 4, kAlt));
  EXPECT_EQ(1, Gestures());

  param.SetValue(0.9);
  Mouse().OnRightButtonDown(CMouse(4, 4));
  EXPECT_DOUBLE_EQ(0.25, param.GetValue());
  Mouse().OnRightButtonUp(CMouse(4, 4));
  EXPECT_EQ(2, Gestures());
  EXPECT_EQ(2, ends->count);

  // With Control as the reset modifier, an Alt click drags.
  knob->GetMouseControl().SetResetModifierKeys(Vexlo::GUI::kModifierControl);
  param.SetValue(0.5);
  Drag(30, 24, kAlt);
  // Alt no longer resets, so the 6 pixels up are an ordinary drag from 0.5 to 0.6.
  EXPECT_NEAR(0.6, param.GetValue(), 1e-12);
  Mouse().OnLeftButtonDown(CMouse(4, 4, kControl));
  Mouse().OnLeftButtonUp(CMouse(4, 4, kControl));
  EXPECT_DOUBLE_EQ(0.25, param.GetValue());
}

TEST_F(KnobTest, KeysStepPositionsAndValues) {
  Build(11, 2, 0, 1, 0.5, 0.1);
  knob->GetControl().SetReverse(true);
  // The arrow moves the position, "+" the value, whichever way they run.
  Press(CKey(kKeyUp));
  // Up raises the position, which on a reversed control lowers the value from 0.5 to 0.4. The "+"
  // that follows raises the value itself, back to 0.5.
  EXPECT_NEAR(0.4, param.GetValue(), 1e-12);
  Press(CKey::Char('+'));
  EXPECT_NEAR(0.5, param.GetValue(), 1e-12);
  Press(CKey::Char('-'));
  Press(CKey(kKeyDown));
  EXPECT_NEAR(0.5, param.GetValue(), 1e-12);
  EXPECT_EQ(4, Gestures());
  EXPECT_EQ(4, ends->count);
  Press(CKey::Char('d'));
  EXPECT_DOUBLE_EQ(0.1, param.GetValue());
  EXPECT_TRUE(Keys().AcceptsKey(CKey::Char('e')));
  EXPECT_FALSE(Keys().AcceptsKey(CKey::Char('x')));
}

TEST_F(KnobTest, PageStepsOnAContinuousViewMoveFiveFinePixelSteps) {
  Build(61, 2, 0, 1, 0.5);
  knob->GetControl().SetPositionsCount(-1);
  Press(CKey(kKeyPageUp));
  // With no positions to count, a step is one pixel of the 60 pixel range, and a page is five of
  // them.
  EXPECT_NEAR(0.5 + 5.0 / 60, param.GetValue(), 1e-12);
}

TEST_F(KnobTest, AHeldKeyIsOneGestureAndShiftEndsNoGestureItDidNotBegin) {
  Build(11, 2, 0, 1, 0);
  // Downs without an up between them are what auto-repeat sends: four steps of 0.1 in one capture.
  for (int repeat = 0; repeat < 4; ++repeat) Keys().OnKeyDown(CKey(kKeyUp));
  Keys().OnKeyUp(CKey(kKeyUp));
  EXPECT_NEAR(0.4, param.GetValue(), 1e-12);
  EXPECT_EQ(1, Gestures());
  EXPECT_EQ(1, ends->count);

  Mouse().OnLeftButtonDown(CMouse(4, 30));
  // Shift goes down and up while the mouse holds the capture. Its release must not end the
  // gesture, which belongs to the drag.
  Keys().OnKeyDown(CKey(kKeyShift, -1, kShift));
  Keys().OnKeyUp(CKey(kKeyShift));
  EXPECT_TRUE(param.IsCaptured());
  Mouse().OnLeftButtonUp(CMouse(4, 30));
  EXPECT_EQ(2, Gestures());
  EXPECT_EQ(2, ends->count);
}

TEST_F(KnobTest, EachFineEditOpeningReplacesTheDialogBefore) {
  CRecordingDialogFactory dialogs;
  Build(61, 2, 0, 1, 0.5);
  Press(CKey::Char('e'));
  Press(CKey::Char('E'));
  ASSERT_EQ(2u, dialogs.openings.size());
  EXPECT_FALSE(dialogs.openings[0]->alive);
  // Without a host the widget's origin is the screen's.
  EXPECT_EQ(0, dialogs.openings[1]->at.x);
  Mouse().OnLeftDoubleClick(CMouse(5, 6));
  ASSERT_EQ(3u, dialogs.openings.size());
  EXPECT_EQ(6, dialogs.openings[2]->at.y);
  // The second dialog opened from the keyboard is still alive beside the one from the double
  // click; only the first was replaced.
  EXPECT_EQ(2, dialogs.Alive());
  // The knob goes while the dialog factory, a local of this test, still exists. Destroying it has
  // to close the dialogs it opened.
  knob.reset();
  EXPECT_EQ(0, dialogs.Alive());
}

}  // namespace
