/*
 * Checks two colour maps through the pixels they paint and the stretch calls recorded by a test
 * canvas. The surface map samples z over a grid, colours the cells and stretches the grid over the
 * widget. The map over time samples a curve on timer ticks, writes columns into a ring as the
 * clock advances, and draws the ring with the newest column at the right edge. Clock and timers
 * are moved by hand, so elapsed time is exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <vector>

#include "TestSupport/LinkTestSupport.h"
#include "Vexlo/DataModel/GUIWidgets/CurveOverTimeColorMap.h"
#include "Vexlo/DataModel/GUIWidgets/SurfaceColorMap.h"
#include "Vexlo/DataModel/Objects/CaptureSurface.h"
#include "Vexlo/Math/IBinaryFunction.h"
#include "tests/Controls/PlotTestSupport.h"

using namespace Vexlo::DataModel::GUIWidgets;
using PlotTest::CCurve;
using PlotTest::CPlotCanvas;
using PlotTest::PixelAt;
using Vexlo::Core::C2DSize;
using Vexlo::Graphics::CColor;

namespace ColorMapsTest {
namespace {

using PlotTest::CLambdaSurface;

constexpr uint32_t kBlack = 0xff000000u;
constexpr uint32_t kWhite = 0xffffffffu;

// Opaque grey with v in all three channels; v must lie in 0..255 or it spills into its neighbours.
// 25 gives 0xff191919.
uint32_t Grey(int v) { return 0xff000000u | v << 16 | v << 8 | v; }

// z = f(x, y), all three axes real over 0..1 unless changed.
struct CSurfaceMap {
  CSurfaceMap(std::function<double(double, double)> f, int width, int height)
      : function(std::move(f)), capture(&function), widget(capture) {
    auto& info = capture.GetInfo();
    CCurve::SetRange(info.EditXInfo(), 0, 1);
    CCurve::SetRange(info.EditYInfo(), 0, 1);
    CCurve::SetRange(info.EditZInfo(), 0, 1);
    widget.GetViewer().SetSurface(capture);
    widget.GetDrawer().SetSize(C2DSize(width, height));
  }
  // Each call replaces the canvas, so a reference from an earlier Draw dangles afterwards; use the
  // newly returned one.
  CPlotCanvas& Draw() {
    canvas = std::make_unique<CPlotCanvas>(widget.GetDrawer().GetSize().width, widget.GetDrawer().GetSize().height);
    widget.GetDrawer().Draw(canvas->surface, nullptr);
    return *canvas;
  }
  // The declaration order is needed: capture points at function, and widget is built on capture.
  CLambdaSurface function;
  Vexlo::DataModel::Objects::CConstCaptureSurface capture;
  CGUISurfaceColorMap widget;
  std::unique_ptr<CPlotCanvas> canvas;
};

TEST(SurfaceColorMap, SamplesItsGridAndStretchesItOverTheWidget) {
  CSurfaceMap map([](double x, double) { return x; }, 100, 50);
  // Half the rate turns the 100 x 50 widget into a 50 x 25 grid, the source rectangle expected
  // below.
  map.widget.GetDrawer().SetSampleRate(0.5f);
  CPlotCanvas& canvas = map.Draw();
  ASSERT_EQ(1u, canvas.surface.stretches.size());
  EXPECT_EQ("0,0,50,25", canvas.surface.RectText(canvas.surface.stretches[0].source));
  EXPECT_EQ("0,0,100,50", canvas.surface.RectText(canvas.surface.stretches[0].destination));
  EXPECT_EQ(kBlack, PixelAt(canvas.bitmap, 0, 20));  // the low colour at the left
  EXPECT_EQ(kWhite, PixelAt(canvas.bitmap, 99, 20));

  // Vertical: the surface's x runs up the widget.
  map.widget.GetDrawer().SetVertical(1);
  CPlotCanvas& vertical = map.Draw();
  // x = 0 is now at the bottom row, 49, and x = 1 at the top.
  EXPECT_EQ(kBlack, PixelAt(vertical.bitmap, 50, 49));
  EXPECT_EQ(kWhite, PixelAt(vertical.bitmap, 50, 0));
}

TEST(SurfaceColorMap, PaintsOneBandPerPositionOfAStepwiseAxis) {
  CSurfaceMap map([](double x, double) { return x / 3; }, 100, 20);
  CCurve::SetRange(map.capture.GetInfo().EditXInfo(), 0, 3, 1);  // 4 positions
  CPlotCanvas& canvas = map.Draw();
  // The stepwise x gets one cell per position, while the continuous y keeps a row per pixel.
  EXPECT_EQ("0,0,4,20", canvas.surface.RectText(canvas.surface.stretches[0].source));
  std::vector<uint32_t> bands;
  // Collects the colour at each change along one row, so four entries mean four unbroken bands.
  for (int x = 0; x < 100; ++x)
    if (bands.empty() || bands.back() != PixelAt(canvas.bitmap, x, 10))
      bands.push_back(PixelAt(canvas.bitmap, x, 10));
  ASSERT_EQ(4u, bands.size());
  EXPECT_EQ(kBlack, bands.front());
  EXPECT_EQ(kWhite, bands.back());
  // Position 1 has z = 1/3, and 255 / 3 = 85.
  EXPECT_NEAR(85, int(bands[1] & 0xff), 1);
}

TEST(SurfaceColorMap, GivesValuesThatAreNotFiniteTheLowColourAndBoundsItsGrid) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  CSurfaceMap map([&](double x, double) { return x > 0.5 ? nan : 1.0; }, 20, 4);
  map.widget.GetDrawer().SetLowColor(CColor(0, 0, 255));
  map.widget.GetDrawer().SetHighColor(CColor(255, 255, 0));
  CPlotCanvas& canvas = map.Draw();
  // Pixel 2 lies near x = 0.1, where z = 1 gives the high colour; pixel 18 lies near 0.9, where z
  // is NaN.
  EXPECT_EQ(0xffffff00u, PixelAt(canvas.bitmap, 2, 2));
  EXPECT_EQ(0xff0000ffu, PixelAt(canvas.bitmap, 18, 2));

  // A published positions count can ask for any number of cells.
  map.widget.GetViewer().GetXViewerConfig().SetPositionsCount(1 << 30);
  CPlotCanvas& huge = map.Draw();
  EXPECT_LE(huge.surface.stretches[0].source.size.width, 4096);
}

// A 250 x 20 map over 5000 ms (20 ms a column) on a clock and timers moved
// by hand; the curve is level everywhere.
class CurveOverTimeColorMap : public ::testing::Test {
 protected:
  // The lambda reads level at each evaluation, so a test changes the next sample by assigning the
  // member.
  CurveOverTimeColorMap() : curve([this](double) { return level; }), map(curve.capture, &timers, &clock) {
    Drawer().SetSize(C2DSize(250, 20));
    timers.Tick();  // finds the grid: the history starts here
  }
  CGUICurveOverTimeColorMapDrawer& Drawer() { return map.GetDrawer(); }
  // The clock moves first, so the timer callback already sees the new time.
  void Tick(double ms) {
    clock.AdvanceMs(ms);
    timers.Tick();
  }
  // x is an index into the ring, not a position on the screen.
  uint32_t Column(int x) { return PixelAt(Drawer().GetRing(), x, 10); }
  // Zero marks an unwritten column. Painted colours are opaque, so even black is 0xff000000 and
  // cannot be mistaken for empty.
  bool RingIsEmpty() {
    for (int x = 0; x < Drawer().GetGridWidth(); ++x)
      if (Column(x) != 0)
        return false;
    return true;
  }

  double level = 0.0;
  TestSupport::CManualClock clock;
  TestSupport::CManualTimerProvider timers;
  CCurve curve;
  CGUICurveOverTimeColorMap map;
};

TEST_F(CurveOverTimeColorMap, RunsOnA50MsTimerThatGoesWithIt) {
  EXPECT_EQ(50, timers.GetOnlyPeriod());
  {
    CCurve other([](double x) { return x; });
    CGUICurveOverTimeColorMap second(other.capture, &timers, &clock);
    EXPECT_EQ(2, timers.GetCount());
  }
  // Destroying the second map must take its timer away, or the provider would go on calling a dead
  // object.
  EXPECT_EQ(1, timers.GetCount());
}

TEST_F(CurveOverTimeColorMap, WritesAColumnOnceHalfOfItsTimeHasPassed) {
  Tick(0);
  Tick(0);
  EXPECT_TRUE(RingIsEmpty());  // a clock standing still writes nothing
  level = 1.0;
  // A column lasts 20 ms. After 9 ms the time still rounds to column 0; one more millisecond makes
  // 10, which rounds up to column 1.
  Tick(9);
  EXPECT_TRUE(RingIsEmpty());
  Tick(1);
  EXPECT_EQ(kWhite, Column(1));
  EXPECT_EQ(1, Drawer().GetCurrentIndex());
}

TEST_F(CurveOverTimeColorMap, FillsTheColumnsOfAStallBetweenItsTwoSamples) {
  Tick(20);  // column 1: level 0
  level = 1.0;
  // 220 ms in all reach column 11. The ten steps from column 1 rise by 25.5 each, cut to whole
  // numbers: 25 for j = 1, 229 for j = 9.
  Tick(200);
  EXPECT_EQ(11, Drawer().GetCurrentIndex());
  EXPECT_EQ(kBlack, Column(1));
  for (int j = 1; j <= 9; ++j)
    EXPECT_EQ(Grey(static_cast<int>(25.5 * j)), Column(1 + j)) << j;
  EXPECT_EQ(kWhite, Column(11));
  EXPECT_EQ(0u, Column(12));

  // Newest at the right edge: columns 0 .. 11 into the last 12 pixels.
  CPlotCanvas canvas(250, 20);
  Drawer().Draw(canvas.surface, nullptr);
  // The ring is drawn in two pieces. Columns 0 to 11 go to x = 250 - 12 = 238, and the older part,
  // from column 12 on, fills the 238 pixels to their left.
  ASSERT_EQ(2u, canvas.surface.stretches.size());
  EXPECT_EQ("0,0,12,20", canvas.surface.RectText(canvas.surface.stretches[0].source));
  EXPECT_EQ("238,0,12,20", canvas.surface.RectText(canvas.surface.stretches[0].destination));
  EXPECT_EQ("12,0,238,20", canvas.surface.RectText(canvas.surface.stretches[1].source));
  EXPECT_EQ("0,0,238,20", canvas.surface.RectText(canvas.surface.stretches[1].destination));
}

TEST_F(CurveOverTimeColorMap, RewritesEachColumnOnceAfterAStallLongerThanTheMap) {
  Tick(20);
  level = 1.0;
  // An hour is 180000 columns, or 720 turns of the ring; the second stall is 1.5e11 columns, more
  // than a 32-bit int holds.
  for (double stall : {3600.0 * 1000, 3.0e12}) {  // an hour, then a century
    Tick(stall);
    // Setting the lowest bit of each channel lets 254 pass as 255, since the last 250 columns of
    // the rise from black are not quite white.
    for (int x = 0; x < 250; ++x)
      ASSERT_EQ(kWhite, Column(x) | 0x00010101u) << x;  // all but the last step of the way
  }
  // A stall of exactly one turn is no stall of nothing: the newest sample shows.
  level = 0.0;
  // 250 columns bring the index back to where it was, so comparing indices alone would suggest
  // that no time had passed.
  Tick(5000);
  EXPECT_EQ(kBlack, Column(Drawer().GetCurrentIndex()));
}

TEST_F(CurveOverTimeColorMap, PauseKeepsTheImageAndResumeStartsAfresh) {
  level = 1.0;
  Tick(100);
  const int index = Drawer().GetCurrentIndex();
  Drawer().SetPaused(true);
  EXPECT_TRUE(Drawer().IsPaused());
  level = 0.0;
  Tick(100);
  EXPECT_EQ(index, Drawer().GetCurrentIndex());
  EXPECT_EQ(kWhite, Column(index));
  // Resuming drops the old columns, so the ring holds no picture that spans the pause.
  Drawer().SetPaused(false);
  EXPECT_EQ(-1, Drawer().GetCurrentIndex());
  EXPECT_TRUE(RingIsEmpty());

  // A resize or a new duration clears the history too.
  for (const std::function<void()>& change :
       {std::function<void()>([&] { Drawer().SetSize(C2DSize(200, 20)); }),
        std::function<void()>([&] { Drawer().SetDuration(1000); })}) {
    level = 1.0;
    Tick(100);
    // Makes sure that there is a history to clear, or the check after the change would prove
    // nothing.
    ASSERT_GE(Drawer().GetCurrentIndex(), 0);
    change();
    // The clock stands still here, so the map meets its new grid without any elapsed time that
    // could write a column.
    timers.Tick();
    EXPECT_TRUE(RingIsEmpty());
  }
}

TEST_F(CurveOverTimeColorMap, AMapOnePixelHighNeverSamples) {
  int evaluations = 0;
  // The comma operator counts the call and then yields 1.0.
  CCurve counted([&](double) { return ++evaluations, 1.0; });
  map.GetViewer().SetCurve(counted.capture);
  Drawer().SetSize(C2DSize(250, 1));
  // Would be worth 50 columns on a map of normal height.
  Tick(1000);
  EXPECT_EQ(0, evaluations);
  EXPECT_EQ(-1, Drawer().GetCurrentIndex());
  // The local curve dies before the fixture's map, so the map is pointed back at the fixture's
  // curve first.
  map.GetViewer().SetCurve(curve.capture);
}

}  // namespace
}  // namespace ColorMapsTest
