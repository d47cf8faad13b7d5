/*
 * Checks a pad on which dragging a rectangle sets two zoom and two offset parameters so that the
 * selected part fills the view. A press starts the selection, drags move its free corner and the
 * position parameters, and the release computes the zooms and offsets. The position controls need
 * the current zoom and offset to turn a pixel into a place in the whole range, so tests that
 * change these parameters before a click call Bind first. Further cases cover clamping,
 * recentring, resets and the drawn outline.
 */
#include <gtest/gtest.h>

#include "Controls/KnobTestSupport.h"
#include "Vexlo/DataModel/GUIWidgets/XYZoomPad.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "tests/Controls/ControlsTestSupport.h"
#include "tests/Controls/PlotTestSupport.h"

using namespace Vexlo::DataModel::GUIWidgets;
using namespace ControlsTest;
using Vexlo::Core::C2DSize;
using Vexlo::DataModel::Objects::CCaptureParam;

namespace {

// The starting value is also the default, so a reset returns the zooms to 1 and the offsets to
// 0.5.
struct CZoomParam {
  CZoomParam(double minimum, double maximum, double value) { SetUpParam(param, 2, minimum, maximum, value, value); }
  CCaptureParam param;
  CEventCounter begins{param.GetCaptureBeginEvent()};
  CEventCounter ends{param.GetCaptureEndEvent()};
};

// A 201 x 101 pad at zoom 1 whose position controls see the zoom and
// offset parameters as a skin would bind them.
class ZoomPad : public ::testing::Test {
 protected:
  ZoomPad() : pad(xPosition, yPosition, xZoom.param, yZoom.param, xOffset.param, yOffset.param) {
    pad.GetGraphics()->SetSize(C2DSize(201, 101));
    SetUpParam(xPosition, 2, 0, 1);
    SetUpParam(yPosition, 2, 0, 1);
  }
  // Copies the parameter values once. After a test changes a zoom or an offset it has to call this
  // again, or the position controls keep mapping with the old view.
  void Bind() {
    pad.GetXPositionControl().SetZoom(xZoom.param.GetValue());
    pad.GetXPositionControl().SetOffset(xOffset.param.GetValue());
    pad.GetYPositionControl().SetZoom(yZoom.param.GetValue());
    pad.GetYPositionControl().SetOffset(yOffset.param.GetValue());
  }
  // Performs a whole gesture by way of the midpoint. With equal start and end points it amounts to
  // a click.
  void Drag(int x0, int y0, int x1, int y1, int modifiers = 0) {
    Mouse().OnLeftButtonDown(CMouse(x0, y0, modifiers));
    Mouse().OnMouseDrag(CMouse((x0 + x1) / 2, (y0 + y1) / 2, modifiers));
    Mouse().OnMouseDrag(CMouse(x1, y1, modifiers));
    Mouse().OnLeftButtonUp(CMouse(x1, y1, modifiers));
  }
  Vexlo::GUI::IMouseTarget& Mouse() { return *pad.GetMouseTarget(); }
  Vexlo::Core::C2DRectangle Selection() { return pad.GetSelectorGraphics().GetSelection(); }

  CCaptureParam xPosition, yPosition;
  CZoomParam xZoom{1, 10, 1}, yZoom{1, 10, 1};
  CZoomParam xOffset{0, 1, 0.5}, yOffset{0, 1, 0.5};
  CGUIXYZoomSelector pad;
};

TEST_F(ZoomPad, ZoomsIntoTheDraggedRectangleInOneGesturePerParameter) {
  Mouse().OnLeftButtonDown(CMouse(50, 20));
  Mouse().OnMouseDrag(CMouse(150, 70));
  // The text reads x, y, width, height: from (50, 20) to (150, 70) is 100 x 50.
  EXPECT_EQ("50,20,100,50", TestSupport::CRecordingSurface::RectText(Selection()));
  EXPECT_DOUBLE_EQ(0.75, xPosition.GetValue());  // the position follows the drag
  Mouse().OnLeftButtonUp(CMouse(150, 70));

  // The zoom is the pad's size over the selection's: 201 / 100 = 2.01 and 101 / 50 = 2.02.
  EXPECT_DOUBLE_EQ(2.01, xZoom.param.GetValue());
  EXPECT_DOUBLE_EQ(2.02, yZoom.param.GetValue());
  // The offset is (centre * zoom - 0.5) / (zoom - 1). Across, the centre is 100 / 200 = 0.5, which
  // gives 0.505 / 1.01 = 0.5. Down, row 45 is 0.55 from the bottom, which gives about 0.599.
  EXPECT_NEAR(0.5, xOffset.param.GetValue(), 1e-12);
  EXPECT_NEAR(((1 - 45.0 / 100) * 2.02 - 0.5) / 1.02, yOffset.param.GetValue(), 1e-12);
  for (CZoomParam* p : {&xZoom, &yZoom, &xOffset, &yOffset}) {
    EXPECT_EQ(1, p->begins.count);
    EXPECT_EQ(1, p->ends.count);
  }
  EXPECT_EQ(0, Selection().size.width);  // the rectangle is gone
  EXPECT_FALSE(pad.GetMouseControl().IsDragging());
}

TEST_F(ZoomPad, ClampsAReleaseOutsideThePadToTheWholeRange) {
  Drag(50, 20, 400, -300);
  // Released at (200, 0): 150 x 20 pixels.
  EXPECT_DOUBLE_EQ(201.0 / 150, xZoom.param.GetValue());
  // The release above the pad counts as row 0, so the height is 20 and the zoom 101 / 20 = 5.05.
  EXPECT_DOUBLE_EQ(101.0 / 20, yZoom.param.GetValue());
}

TEST_F(ZoomPad, AClickRecentresAZoomedViewAndKeepsItsZoom) {
  xZoom.param.SetValue(2);
  yZoom.param.SetValue(2);
  Bind();
  // At zoom 2 and offset 0.5 the view shows 0.25 to 0.75 of the range. Column 50 is a quarter of
  // the way across, so it stands for 0.25 + 0.25 * 0.5 = 0.375, and centring it needs an offset of
  // 0.25.
  Drag(50, 50, 50, 50);
  EXPECT_DOUBLE_EQ(2.0, xZoom.param.GetValue());
  // The click's place, 0.375 of the whole x range, moves to the centre.
  EXPECT_DOUBLE_EQ((0.375 * 2 - 0.5) / 1, xOffset.param.GetValue());
  EXPECT_DOUBLE_EQ(0.5, yOffset.param.GetValue());  // the middle row stays in the middle

  // At zoom 1 a click changes nothing.
  xZoom.param.SetValue(1);
  xOffset.param.SetValue(0.3);
  Bind();
  // The whole range is already visible, and the offset formula would divide by zoom - 1 = 0, so
  // the offset has to keep its 0.3.
  Drag(10, 10, 10, 10);
  EXPECT_DOUBLE_EQ(1.0, xZoom.param.GetValue());
  EXPECT_DOUBLE_EQ(0.3, xOffset.param.GetValue());
}

TEST_F(ZoomPad, AZoomThatCannotGrowKeepsTheOffsets) {
  // A range of 1 to 1 pins both zooms, so the drag selects a rectangle that cannot be zoomed into.
  CZoomParam fixedX(1, 1, 1), fixedY(1, 1, 1);
  pad.GetXZoomControl().SetParam(fixedX.param);
  pad.GetYZoomControl().SetParam(fixedY.param);
  xOffset.param.SetValue(0.2);
  Drag(50, 20, 150, 70);
  EXPECT_DOUBLE_EQ(0.2, xOffset.param.GetValue());
  EXPECT_DOUBLE_EQ(0.5, yOffset.param.GetValue());
  // The pinned parameters are local, so the pad gets the fixture's own back before they are
  // destroyed.
  pad.GetXZoomControl().SetParam(xZoom.param);
  pad.GetYZoomControl().SetParam(yZoom.param);
}

TEST_F(ZoomPad, ResetsWithTheResetKeyOrARightClick) {
  // Moves all four parameters off their defaults, so that a reset which misses one is noticed.
  const auto zoomed = [&] {
    xZoom.param.SetValue(3);
    yZoom.param.SetValue(4);
    xOffset.param.SetValue(0.1);
    yOffset.param.SetValue(0.9);
  };
  zoomed();
  Mouse().OnLeftButtonDown(CMouse(10, 10, kAlt));
  EXPECT_FALSE(pad.GetMouseControl().IsDragging());
  Mouse().OnLeftButtonUp(CMouse(10, 10, kAlt));
  EXPECT_EQ(1.0, xZoom.param.GetValue());
  EXPECT_EQ(1.0, yZoom.param.GetValue());
  EXPECT_EQ(0.5, xOffset.param.GetValue());
  EXPECT_EQ(0.5, yOffset.param.GetValue());

  // With Control as the reset key, Alt starts a drag and Control resets.
  zoomed();
  pad.GetMouseControl().SetResetModifierKeys(Vexlo::GUI::kModifierControl);
  Mouse().OnLeftButtonDown(CMouse(10, 10, kAlt));
  EXPECT_TRUE(pad.GetMouseControl().IsDragging());
  // Ends the drag before the next press. Whatever this click changed is overwritten by the zoomed
  // call that follows.
  Mouse().OnLeftButtonUp(CMouse(10, 10, kAlt));
  zoomed();
  Mouse().OnLeftButtonDown(CMouse(10, 10, kControl));
  EXPECT_FALSE(pad.GetMouseControl().IsDragging());
  EXPECT_EQ(1.0, xZoom.param.GetValue());

  zoomed();
  // Earlier steps have already opened gestures on this parameter, so the right click is checked
  // against this count, not against 1.
  const int begins = yOffset.begins.count;
  Mouse().OnRightButtonDown(CMouse(10, 10));
  Mouse().OnRightButtonUp(CMouse(10, 10));
  EXPECT_EQ(1.0, yZoom.param.GetValue());
  EXPECT_EQ(0.5, yOffset.param.GetValue());
  EXPECT_EQ(begins + 1, yOffset.begins.count);
  // A release whose press went elsewhere resets nothing.
  zoomed();
  Mouse().OnRightButtonUp(CMouse(10, 10));
  EXPECT_EQ(3.0, xZoom.param.GetValue());
  for (CZoomParam* p : {&xZoom, &yZoom, &xOffset, &yOffset})
    EXPECT_EQ(p->begins.count, p->ends.count);
}

TEST_F(ZoomPad, DrawsOnlyTheSelectionRectangle) {
  pad.GetSelectorGraphics().SetColor(Vexlo::Graphics::CColor(255, 0, 0));
  PlotTest::CPlotCanvas idle(201, 101);
  pad.GetGraphics()->Draw(idle.surface, nullptr);
  // With no selection the pad must not make a single drawing call, not even for a background.
  EXPECT_TRUE(idle.surface.calls.empty());

  Mouse().OnLeftButtonDown(CMouse(150, 70));
  Mouse().OnMouseDrag(CMouse(50, 20));  // dragged up and left: still a proper rectangle
  PlotTest::CPlotCanvas dragging(201, 101);
  pad.GetGraphics()->Draw(dragging.surface, nullptr);
  bool drawn = false;
  for (const std::string& call : dragging.surface.calls)
    drawn |= call == "DrawRectangle 0,0,100,50";
  EXPECT_TRUE(drawn);
  // The recorded call starts at 0,0, so it says nothing about where the rectangle ends up; this
  // pixel does. The mask keeps alpha, red and the top bit of green and blue, which accepts any
  // strong red that smoothing has lightened by less than half.
  const uint32_t corner = PlotTest::PixelAt(dragging.bitmap, 50, 20);
  EXPECT_EQ(0xffff0000u, corner & 0xffff8080u) << std::hex << corner;  // red, whatever its edge smoothing
  // A point inside the rectangle stays white, so only the outline is drawn.
  EXPECT_EQ(0xffffffffu, PlotTest::PixelAt(dragging.bitmap, 100, 40));
  Mouse().OnLeftButtonUp(CMouse(50, 20));
}

}  // namespace
