/*
 * Checks the layer between a parameter and a widget: a viewer turns the parameter's value into a
 * position from 0 to 1, through range, reverse and zoom, and a control adds writing, capture
 * gestures, enabling and fine steps. Tests change one side and read the other, with event counters
 * showing whether a change was announced once, or not at all. Each counter is created just before
 * the actions it is to count, so earlier setup stays out of its total.
 */
#include "Vexlo/DataModel/Controls/ParamControl.h"

#include <gtest/gtest.h>

#include "Vexlo/DataModel/Controls/ParamViewer.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "tests/Controls/ControlsTestSupport.h"

using Vexlo::DataModel::Controls::CParamControl;
using Vexlo::DataModel::Controls::CParamViewer;
using Vexlo::DataModel::Objects::CCaptureParam;
using ControlsTest::CEventCounter;
using ControlsTest::SetUpParam;

namespace {

TEST(ParamViewer, FollowsValueReverseAndZoom) {
  CCaptureParam param;
  SetUpParam(param, 2, 0, 10, 2.5);
  CParamViewer viewer(param);
  EXPECT_DOUBLE_EQ(0.25, viewer.GetPosition());
  CEventCounter moved(viewer.GetPositionChangedEvent());
  viewer.SetReverse(true);
  EXPECT_DOUBLE_EQ(0.75, viewer.GetPosition());
  EXPECT_EQ(1, moved.count);
  viewer.SetReverse(false);
  // Zoom multiplies the position: 2.5 of 10 is 0.25, doubled to 0.5. The three moves counted are
  // reverse on, reverse off and zoom.
  viewer.SetZoom(2);
  EXPECT_DOUBLE_EQ(0.5, viewer.GetPosition());
  EXPECT_EQ(3, moved.count);
  param.SetValue(5);
  EXPECT_DOUBLE_EQ(1, viewer.GetPosition());
}

TEST(ParamViewer, SetParamRebindsValueAndDescription) {
  CCaptureParam first;
  CCaptureParam second;
  SetUpParam(first, 2, 0, 10, 1);
  SetUpParam(second, 1, 0, 4, 2);
  CParamViewer viewer(first);
  CEventCounter described(viewer.GetParamInfoChangedEvent());
  viewer.SetParam(second);
  EXPECT_EQ(1, described.count);
  EXPECT_DOUBLE_EQ(0.5, viewer.GetPosition());
  // The second parameter is an integer from 0 to 4, which gives five positions, and its value 2
  // sits at 0.5.
  EXPECT_EQ(5, viewer.GetPositionsCount());
  CEventCounter moved(viewer.GetPositionChangedEvent());
  // Neither the value nor the range of the parameter left behind may move the viewer any more.
  first.SetValue(9);
  first.GetInfo().SetMaxValue(20);
  EXPECT_EQ(0, moved.count);
  second.SetValue(4);
  EXPECT_DOUBLE_EQ(1, viewer.GetPosition());
  EXPECT_EQ(1, moved.count);
}

TEST(ParamControl, GesturesAreBalancedAndMirrored) {
  CCaptureParam param;
  SetUpParam(param, 2, 0, 1);
  CParamControl control(param);
  CParamControl other(param);
  CEventCounter paramBegin(param.GetCaptureBeginEvent());
  CEventCounter paramEnd(param.GetCaptureEndEvent());
  CEventCounter ownBegin(control.GetCaptureBeginEvent());
  control.BeginCapture();
  // A repeated begin, matched by a repeated end, must reach the parameter as a single gesture.
  control.BeginCapture();
  EXPECT_TRUE(control.IsCaptured());
  // The other control sees the gesture only through its mirrored capture.
  EXPECT_FALSE(other.IsCaptured());
  EXPECT_TRUE(other.GetParamCapture().IsCaptured());
  control.EndCapture();
  control.EndCapture();
  EXPECT_EQ(1, paramBegin.count);
  EXPECT_EQ(1, paramEnd.count);
  EXPECT_EQ(1, ownBegin.count);
  EXPECT_FALSE(other.GetParamCapture().IsCaptured());
}

TEST(ParamControl, SetsPositionsThroughTheMapping) {
  CCaptureParam param;
  SetUpParam(param, 1, 0, 10, 0, 7);
  CParamControl control(param);
  control.SetReverse(true);
  // Reversed, 0.26 becomes 0.74 of the range, or 7.4, which the integer parameter takes as 7. The
  // -3 below is clamped to 0, the reversed maximum of 10.
  control.SetPosition(0.26);
  EXPECT_DOUBLE_EQ(7, param.GetValue());
  control.SetPosition(-3);
  EXPECT_DOUBLE_EQ(10, param.GetValue());
  // Puts the value at 5, away from the default of 7, so that the reset has something to change.
  control.SetPosition(0.5);
  control.ResetToDefault();
  EXPECT_DOUBLE_EQ(7, param.GetValue());
}

TEST(ParamControl, DisabledControlIgnoresEditsButKeepsGestures) {
  CCaptureParam param;
  SetUpParam(param, 2, 0, 1, 0.2, 0.9);
  CParamControl control(param);
  CEventCounter enabled(control.GetEnabledChangedEvent());
  control.SetEnabled(false);
  // Setting the same state again raises no second event.
  control.SetEnabled(false);
  EXPECT_EQ(1, enabled.count);
  CEventCounter paramBegin(param.GetCaptureBeginEvent());
  control.BeginCapture();
  control.SetPosition(0.5);
  control.ResetToDefault();
  control.EndCapture();
  EXPECT_DOUBLE_EQ(0.2, param.GetValue());
  EXPECT_EQ(1, paramBegin.count);
}

TEST(ParamControl, FineModeMultipliesPositionsWhereTheParameterAllows) {
  CCaptureParam real;
  SetUpParam(real, 2, 0, 1);
  CParamControl control(real);
  control.SetPositionsCount(11);
  control.SetFineMode(true);
  EXPECT_TRUE(control.IsFineMode());
  // Eleven positions have ten intervals, each split by the default factor of 10: 10 * 10 + 1 =
  // 101.
  EXPECT_EQ(101, control.GetPositionsCount());
  CEventCounter changed(control.GetChangedEvent());
  control.SetFineMode(false);
  EXPECT_EQ(11, control.GetPositionsCount());
  EXPECT_EQ(0, changed.count);

  CCaptureParam integer;
  SetUpParam(integer, 1, 0, 10);
  CParamControl discrete(integer);
  discrete.SetFineMode(true);
  EXPECT_FALSE(discrete.IsFineMode());
  EXPECT_EQ(11, discrete.GetPositionsCount());
  // The refusal leaves no count asked for: the own count follows the range.
  integer.GetInfo().SetMaxValue(20);
  EXPECT_EQ(21, discrete.GetPositionsCount());

  // A new factor while in fine mode refines the steps again.
  control.SetFineMode(true);
  control.SetFineFactor(4);
  // The factor applies to the count of 11 that was asked for, not to the refined one: 10 * 4 + 1 =
  // 41. A factor of 0 is raised to 1, which brings back 11 even in fine mode.
  EXPECT_EQ(41, control.GetPositionsCount());
  control.SetFineFactor(0);
  EXPECT_EQ(1, control.GetFineFactor());
  EXPECT_EQ(11, control.GetPositionsCount());
}

}  // namespace
