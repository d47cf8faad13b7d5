/*
 * Checks the strokes a curve graph draws for a given function, widget size and axis setup. Each
 * test builds a graph around a lambda, changes the axes or drawing options, and draws into a
 * canvas that records strokes instead of judging pixels. The sizes are mostly one more than a
 * round number, so that a width of 11 puts its columns at exact tenths of the axis. Row 0 is the
 * top, so larger values normally have smaller y coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Vexlo/DataModel/GUIWidgets/CurveGraph.h"
#include "tests/Controls/ControlsTestSupport.h"
#include "tests/Controls/PlotTestSupport.h"

using Vexlo::DataModel::GUIWidgets::CCurveGraphics;
using Vexlo::DataModel::GUIWidgets::CGUICurveViewer;
using PlotTest::CCurve;
using PlotTest::CPlotCanvas;
using TestSupport::CStroke;

using Vexlo::Core::C2DSize;

namespace {

// A curve and the widget that shows it, drawn on demand. The widget is built on the curve's
// capture object, so curve must stay declared before widget: it is then constructed first and
// destroyed last.
struct CGraph {
  CGraph(std::function<double(double)> f, int width, int height) : curve(std::move(f)), widget(curve.capture) {
    graphics().SetSize(C2DSize(width, height));
  }
  CCurveGraphics& graphics() { return widget.GetCurveGraphics(); }
  std::vector<CStroke> Draw() {
    // The canvas is kept at least one pixel each way so that a graph of no width can be drawn too.
    CPlotCanvas canvas(std::max(1, graphics().GetSize().width), std::max(1, graphics().GetSize().height));
    graphics().Draw(canvas.surface, nullptr);
    return canvas.surface.strokes;
  }
  CCurve curve;
  CGUICurveViewer widget;
};

std::vector<float> Xs(const CStroke& stroke) {
  std::vector<float> xs;
  for (const auto& p : stroke.points)
    xs.push_back(p.x);
  return xs;
}

// Includes the upper end when a step lands on it. The whole-number steps used here are exact in a
// float, so the results can be compared for equality.
std::vector<float> Steps(float from, float to, float step) {
  std::vector<float> xs;
  for (float x = from; x <= to; x += step)
    xs.push_back(x);
  return xs;
}

TEST(CurveGraph, SamplesAContinuousAxisAtTheSampleRateAndReachesTheRightEdge) {
  CGraph graph([](double x) { return x; }, 200, 101);
  std::vector<CStroke> strokes = graph.Draw();
  ASSERT_EQ(1u, strokes.size());
  EXPECT_EQ(CStroke::kPolyline, strokes[0].kind);
  EXPECT_EQ(Steps(0, 199, 1), Xs(strokes[0]));
  EXPECT_EQ(100.0f, strokes[0].points.front().y);  // the bottom row
  EXPECT_EQ(0.0f, strokes[0].points.back().y);

  // Half a sample per pixel means a point every 2 pixels, the last at 198. The right edge at 199
  // is off that grid, so a separate line closes the gap.
  graph.graphics().SetSampleRate(0.5f);
  strokes = graph.Draw();
  ASSERT_EQ(2u, strokes.size());
  EXPECT_EQ(Steps(0, 198, 2), Xs(strokes[0]));
  EXPECT_EQ(CStroke::kLine, strokes[1].kind);
  EXPECT_EQ(198.0f, strokes[1].points[0].x);
  EXPECT_EQ(199.0f, strokes[1].points[1].x);
  EXPECT_EQ(0.0f, strokes[1].points[1].y);
}

TEST(CurveGraph, SamplesAStepwiseAxisOncePerVisiblePosition) {
  CGraph graph([](double x) { return x / 10; }, 201, 51);
  // Eleven integer positions over 201 pixels lie 200 / 10 = 20 pixels apart, and no points are
  // sampled between them.
  CCurve::SetRange(graph.curve.capture.GetInfo().EditXInfo(), 0, 10, 1);
  std::vector<CStroke> strokes = graph.Draw();
  ASSERT_EQ(1u, strokes.size());
  EXPECT_EQ(Steps(0, 200, 20), Xs(strokes[0]));

  // One visible position, or no width, draws nothing.
  graph.widget.GetViewer().GetXViewerConfig().SetPositionsCount(1);
  EXPECT_TRUE(graph.Draw().empty());
  CGraph empty([](double x) { return x; }, 0, 50);
  EXPECT_TRUE(empty.Draw().empty());
}

TEST(CurveGraph, DrawsBarsFromTheDefaultValue) {
  // The curve equals the axis default everywhere, so each bar would have no length and is left
  // out.
  CGraph flat([](double) { return 0.25; }, 20, 11);
  CCurve::SetRange(flat.curve.capture.GetInfo().EditYInfo(), 0, 1, 2, 0.25);
  flat.graphics().SetBarGraph(true);
  EXPECT_TRUE(flat.Draw().empty());

  // Columns 0 to 10 carry the values 0 to 1 in tenths. The default 0.5 lies on row 5, and the bar
  // in column i runs from there to row 10 - i.
  CGraph bars([](double x) { return x; }, 11, 11);
  CCurve::SetRange(bars.curve.capture.GetInfo().EditYInfo(), 0, 1, 2, 0.5);
  bars.graphics().SetBarGraph(true);
  const std::vector<CStroke> strokes = bars.Draw();
  ASSERT_EQ(10u, strokes.size());  // every column but the middle, where the curve is at its default
  for (const CStroke& bar : strokes) {
    EXPECT_EQ(5.0f, bar.points[0].y);  // from the default value's row
    EXPECT_EQ(bar.points[0].x, bar.points[1].x);
    EXPECT_EQ(10.0f - bar.points[1].x, bar.points[1].y);
  }
}

TEST(CurveGraph, DrawsReversedValuesLowerAndOutOfRangeValuesOutsideTheWidget) {
  CGraph reversed([](double x) { return x; }, 11, 101);
  reversed.widget.GetViewer().GetYViewerConfig().SetReverse(true);
  std::vector<CStroke> strokes = reversed.Draw();
  ASSERT_EQ(1u, strokes.size());
  EXPECT_EQ(0.0f, strokes[0].points.front().y);
  EXPECT_EQ(100.0f, strokes[0].points.back().y);

  // Clipped by the surface, never clamped to the edge.
  CGraph high([](double) { return 2.0; }, 5, 101);
  // Twice the axis maximum lands at 100 - 2 * 100 = -100, above the top row.
  strokes = high.Draw();
  ASSERT_EQ(1u, strokes.size());
  EXPECT_EQ(-100.0f, strokes[0].points[0].y);
  // A value far beyond what a float can hold must still give a point high above the widget, so
  // only a bound is checked.
  CGraph huge([](double) { return 1e300; }, 5, 101);
  strokes = huge.Draw();
  ASSERT_EQ(1u, strokes.size());
  EXPECT_LT(strokes[0].points[0].y, -1e6f);
}

TEST(CurveGraph, LeavesAGapWhereTheCurveIsNotFinite) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Column i samples x = i / 10, so column 4 gets NaN and column 5 gets infinity. The polyline
  // must break there into two, with neither column joined to its neighbours.
  CGraph graph([&](double x) { return x >= 0.4 && x < 0.6 ? (x < 0.5 ? nan : inf) : x; }, 11, 11);
  // Both drawing modes must leave the same gap.
  for (bool antiAlias : {false, true}) {
    graph.graphics().SetAntiAlias(antiAlias);
    const std::vector<CStroke> strokes = graph.Draw();
    ASSERT_EQ(2u, strokes.size()) << antiAlias;
    EXPECT_EQ(std::vector<float>({0, 1, 2, 3}), Xs(strokes[0]));
    EXPECT_EQ(std::vector<float>({6, 7, 8, 9, 10}), Xs(strokes[1]));
  }
  graph.graphics().SetBarGraph(true);
  EXPECT_EQ(8u, graph.Draw().size());  // no bar at 4 and 5; none at 0, where the curve is at its default
  CGraph never([&](double) { return nan; }, 11, 11);
  EXPECT_TRUE(never.Draw().empty());
  // A curve with no finite point has nothing that can be hit.
  EXPECT_FALSE(never.graphics().HitTest(Vexlo::Core::C2DPoint(5, 5)));
}

TEST(CurveGraph, DrawsRealCoordinatesAndVerticalGraphs) {
  CGraph graph([](double x) { return x * x; }, 5, 5);
  graph.graphics().SetAntiAlias(true);
  std::vector<CStroke> strokes = graph.Draw();
  ASSERT_EQ(1u, strokes.size());
  EXPECT_TRUE(strokes[0].real);
  EXPECT_FLOAT_EQ(3.75f, strokes[0].points[1].y);  // x = 1/4: y = 1/16 of 4 px above the bottom row

  // The sample count follows the axis's own direction: a vertical graph takes one point per row,
  // 21 here, not one per column.
  CGraph vertical([](double x) { return x; }, 11, 21);
  vertical.widget.GetViewer().SetVertical(true);
  strokes = vertical.Draw();
  ASSERT_EQ(1u, strokes.size());
  ASSERT_EQ(21u, strokes[0].points.size());  // along the height
  EXPECT_EQ(0.0f, strokes[0].points[0].x);   // values run to the right from the left edge
  EXPECT_EQ(0.0f, strokes[0].points[0].y);   // the x axis runs down from the top
  EXPECT_EQ(10.0f, strokes[0].points[20].x);
  EXPECT_EQ(20.0f, strokes[0].points[20].y);
}

TEST(CurveGraph, ReportsThePixelsTheZoomAddsAndRepaintsOnChanges) {
  CGraph graph([](double x) { return x; }, 100, 40);
  ControlsTest::CEventCounter extra(graph.graphics().GetExtraPixelsChangedEvent());
  // Zoom 3 makes the axis 3 * 100 = 300 pixels long, 200 more than the widget shows. At width 50
  // the same zoom leaves 150 - 50 = 100, so resizing must announce a change as well.
  graph.widget.GetViewer().GetXViewerConfig().SetZoom(3);
  EXPECT_EQ(200.0, graph.graphics().GetXExtraPixels());
  EXPECT_EQ(0.0, graph.graphics().GetYExtraPixels());
  EXPECT_EQ(1, extra.count);
  graph.graphics().SetSize(C2DSize(50, 40));
  EXPECT_EQ(2, extra.count);
  EXPECT_EQ(100.0, graph.graphics().GetXExtraPixels());
}

}  // namespace
