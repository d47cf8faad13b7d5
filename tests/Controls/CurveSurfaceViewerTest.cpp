/*
 * Checks how curve and surface viewers turn positions in the view, from 0 to 1, into values of the
 * bound object and back into view positions. A position goes through the x axis (and y for a
 * surface) to a parameter value, the function is evaluated there, and the value axis maps the
 * result back to the view. The other tests count events, to show which changes a viewer passes on
 * and how often. Ranges are set on the captured object's own axis infos, while reverse, zoom and
 * log scale belong to the viewer.
 */
#include <gtest/gtest.h>

#include "Vexlo/DataModel/Controls/CurveViewer.h"
#include "Vexlo/DataModel/Controls/SurfaceViewer.h"
#include "Vexlo/DataModel/Objects/CaptureCurve.h"
#include "Vexlo/DataModel/Objects/CaptureSurface.h"
#include "Vexlo/Math/Constants.h"
#include "Vexlo/Math/UnaryFunctions.h"
#include "tests/Controls/ControlsTestSupport.h"

using Vexlo::DataModel::Controls::CCurveViewer;
using Vexlo::DataModel::Controls::CSurfaceViewer;
using Vexlo::DataModel::Objects::CCaptureCurve;
using Vexlo::DataModel::Objects::CConstCaptureCurve;
using Vexlo::DataModel::Objects::CConstCaptureSurface;
using Vexlo::DataModel::Objects::CParamInfo;
using ControlsTest::CEventCounter;

namespace {

// Sets only the ends of the range; type and default value stay as they were.
void SetRange(CParamInfo& info, double minimum, double maximum) {
  info.SetMinValue(minimum);
  info.SetMaxValue(maximum);
}

TEST(CurveViewer, MapsTheCurveIntoTheViewSquare) {
  CConstCaptureCurve identity(&Vexlo::Math::GetIdentityFunction());
  SetRange(identity.GetInfo().EditXInfo(), 0, 1);
  SetRange(identity.GetInfo().EditYInfo(), 0, 1);
  CCurveViewer viewer(identity);
  EXPECT_DOUBLE_EQ(0.25, viewer.GetViewValueAt(0.25, true));
  viewer.GetYViewerConfig().SetReverse(true);
  // The identity gives 0.25 again, and the reversed value axis turns it into 1 - 0.25.
  EXPECT_DOUBLE_EQ(0.75, viewer.GetViewValueAt(0.25, true));

  // Both axes on a log scale: the middle of the view is the curve at the
  // geometric middle of the range.
  SetRange(identity.GetInfo().EditXInfo(), 20, 20000);
  SetRange(identity.GetInfo().EditYInfo(), 20, 20000);
  viewer.GetYViewerConfig().SetReverse(false);
  viewer.GetXViewerConfig().SetLogScale(true);
  // The geometric middle is sqrt(20 * 20000) = 632.456, where a linear axis would give 10010.
  EXPECT_NEAR(632.456, viewer.GetXViewerConfig().PositionToValue(0.5), 1e-3);
  viewer.GetYViewerConfig().SetLogScale(true);
  // With the value axis logarithmic as well, 632.456 lies in the middle of that axis, so the
  // identity is a straight diagonal again.
  EXPECT_NEAR(0.5, viewer.GetViewValueAt(0.5, true), 1e-12);
}

TEST(CurveViewer, ValuesAboveTheAxisClampOnlyWhenAsked) {
  // Declared before the curve that points to it, so it outlives the curve.
  Vexlo::Math::CConstantFunction twice(2);
  CConstCaptureCurve curve(&twice);
  SetRange(curve.GetInfo().EditXInfo(), 0, 1);
  SetRange(curve.GetInfo().EditYInfo(), 0, 1);
  CCurveViewer viewer(curve);
  // The constant 2 on an axis from 0 to 1 has the view position 2; the flag decides whether it is
  // cut to 1.
  EXPECT_DOUBLE_EQ(1, viewer.GetViewValueAt(0.5, true));
  EXPECT_DOUBLE_EQ(2, viewer.GetViewValueAt(0.5, false));
}

TEST(CurveViewer, AnnouncesEachChangeOnce) {
  CCaptureCurve curve;
  SetRange(curve.GetInfo().EditYInfo(), 0, 1);
  CCurveViewer viewer(curve);
  CEventCounter changed(viewer.GetChangedEvent());
  CEventCounter configChanged(viewer.GetConfigChangedEvent());
  CEventCounter zoomed(viewer.GetAxesZoomChangedEvent());
  CEventCounter begin(viewer.GetCaptureBeginEvent());
  viewer.GetYViewerConfig().SetZoom(3);
  // One zoom raises three events, once each: the specific zoom event, the configuration event and
  // the general change.
  EXPECT_EQ(1, zoomed.count);
  EXPECT_EQ(1, configChanged.count);
  EXPECT_EQ(1, changed.count);
  viewer.SetVertical(true);
  // Setting the same orientation again must stay silent, so the count moves from 1 to 2 and not to
  // 3.
  viewer.SetVertical(true);
  EXPECT_EQ(2, configChanged.count);
  curve.SetValue(Vexlo::Math::GetSquareFunction());
  // The three changes are the zoom, the orientation and the new curve.
  EXPECT_EQ(3, changed.count);
  curve.BeginCapture();
  EXPECT_TRUE(viewer.IsCaptured());
  EXPECT_EQ(1, begin.count);
  curve.EndCapture();
}

TEST(CurveViewer, RebindingTakesTheNewAxes) {
  CCaptureCurve first;
  CCaptureCurve second;
  SetRange(second.GetInfo().EditXInfo(), 0, 8);
  SetRange(second.GetInfo().EditYInfo(), -4, 4);
  CCurveViewer viewer(first);
  viewer.SetCurve(second);
  EXPECT_DOUBLE_EQ(8, viewer.GetXViewerConfig().PositionToValue(1));
  // Zero is halfway between -4 and 4, so the axis has taken the second curve's range.
  EXPECT_DOUBLE_EQ(0.5, viewer.GetYViewerConfig().ValueToPosition(0, true));
  // Only the bound curve is followed.
  CEventCounter changed(viewer.GetChangedEvent());
  first.SetValue(Vexlo::Math::GetSquareFunction());
  EXPECT_EQ(0, changed.count);
  second.SetValue(Vexlo::Math::GetSquareFunction());
  EXPECT_EQ(1, changed.count);
}

TEST(SurfaceViewer, MapsTheSurfaceThroughThreeAxes) {
  // The default surface is (x + y) / 2.
  CConstCaptureSurface surface;
  SetRange(surface.GetInfo().EditXInfo(), 0, 10);
  SetRange(surface.GetInfo().EditYInfo(), 0, 10);
  SetRange(surface.GetInfo().EditZInfo(), 0, 10);
  CSurfaceViewer viewer(surface);
  // Positions 0.2 and 0.8 are 2 and 8 on axes from 0 to 10; their mean 5 is 0.5 of the z axis.
  EXPECT_DOUBLE_EQ(0.5, viewer.GetViewValueAt(0.2, 0.8, true));
  CEventCounter zoomed(viewer.GetAxesZoomChangedEvent());
  viewer.GetZViewerConfig().SetReverse(true);
  // Here the surface gives (2 + 4) / 2 = 3, position 0.3, which the reversed z axis turns into
  // 0.7.
  EXPECT_DOUBLE_EQ(0.7, viewer.GetViewValueAt(0.2, 0.4, true));
  viewer.GetXViewerConfig().SetZoom(2);
  // The reversal above was already being listened to, so a count of 1 also shows that it is no
  // zoom change.
  EXPECT_EQ(1, zoomed.count);
}

}  // namespace
