/*
 * Checks a graph that takes samples at values of t from 0 to 1 and plots one function as x against
 * another as y. CXYGraph joins two test curves to a viewer and draws on a recording canvas, so the
 * tests compare strokes and point coordinates instead of pixels. They cover the dot and line
 * styles, the gaps left by samples that are not finite, and the events sent when zoom, size,
 * sample count or value range change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Vexlo/DataModel/GUIWidgets/XYCurvesGraph.h"
#include "tests/Controls/ControlsTestSupport.h"
#include "tests/Controls/PlotTestSupport.h"

using Vexlo::DataModel::GUIWidgets::CXYCurvesGraphics;
using Vexlo::DataModel::GUIWidgets::CXYCurvesViewer;
using PlotTest::CCurve;
using PlotTest::CPlotCanvas;
using TestSupport::CStroke;

using Vexlo::Core::C2DSize;

namespace {

struct CXYGraph {
  CXYGraph(std::function<double(double)> fx, std::function<double(double)> fy, int width, int height)
      : first(std::move(fx)), second(std::move(fy)), widget(first.capture, second.capture) {
    graphics().SetSize(C2DSize(width, height));
  }
  CXYCurvesGraphics& graphics() { return widget.GetXYCurvesGraphics(); }
  // Draws on a new canvas of the graph's current size, so the strokes returned belong to this call
  // alone and a resize is picked up.
  std::vector<CStroke> Draw() {
    CPlotCanvas canvas(graphics().GetSize().width, graphics().GetSize().height);
    graphics().Draw(canvas.surface, nullptr);
    return canvas.surface.strokes;
  }
  // Both curves are declared before the widget, because the widget is built from their captures
  // and must be destroyed before them.
  CCurve first;
  CCurve second;
  CXYCurvesViewer widget;
};

TEST(XYCurvesGraph, DrawsTheParametricCurveAsDotsOrAsALine) {
  CXYGraph graph([](double t) { return t; }, [](double t) { return t * t; }, 201, 101);
  std::vector<CStroke> strokes = graph.Draw();
  ASSERT_EQ(1u, strokes.size());
  EXPECT_EQ(CStroke::kPoints, strokes[0].kind);
  // 1024 is the sample count in use before any call to SetPositionsCount. The samples include both
  // ends: t = 0 lands on x = 0 and t = 1 on the last column, 201 - 1 = 200.
  ASSERT_EQ(1024u, strokes[0].points.size());
  EXPECT_EQ(0.0f, strokes[0].points.front().x);
  EXPECT_EQ(100.0f, strokes[0].points.front().y);  // the bottom row
  EXPECT_EQ(200.0f, strokes[0].points.back().x);
  EXPECT_EQ(0.0f, strokes[0].points.back().y);
  // Every dot on y = x squared, to the pixel.
  for (const auto& p : strokes[0].points) {
    // Undoes the x mapping to find the t of the dot, then predicts its row from the bottom up. For
    // p.x = 100 that is x = 0.5 and row 100 - 25 = 75, with one pixel of tolerance.
    const double x = p.x / 200.0;
    ASSERT_NEAR(100.0 - x * x * 100.0, p.y, 1.0) << p.x;
  }

  graph.graphics().SetCurveStyle(CXYCurvesGraphics::kCurve);
  strokes = graph.Draw();
  ASSERT_EQ(1u, strokes.size());
  EXPECT_EQ(CStroke::kPolyline, strokes[0].kind);
  EXPECT_FALSE(strokes[0].real);
  EXPECT_EQ(1024u, strokes[0].points.size());

  graph.graphics().SetAntiAlias(true);
  // Three samples fall at t = 0, 0.5 and 1, so the middle point is x = 0.5 * 200 = 100 and y = 100
  // - 0.25 * 100 = 75.
  graph.graphics().SetPositionsCount(3);
  strokes = graph.Draw();
  ASSERT_EQ(1u, strokes.size());
  EXPECT_TRUE(strokes[0].real);
  EXPECT_FLOAT_EQ(100.0f, strokes[0].points[1].x);
  EXPECT_FLOAT_EQ(75.0f, strokes[0].points[1].y);  // t = 1/2: a quarter of the height up

  // A line needs two points, so a count of one, zero or less must draw no stroke at all.
  for (int count : {1, 0, -5}) {
    graph.graphics().SetPositionsCount(count);
    EXPECT_TRUE(graph.Draw().empty()) << count;
  }
}

TEST(XYCurvesGraph, LeavesOutSamplesThatAreNotFinite) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // 11 samples at t = 0, 0.1, ..., 1; t = 0.4 and 0.5 mean nothing.
  CXYGraph graph([](double t) { return t; }, [&](double t) { return t > 0.35 && t < 0.45 ? nan : t > 0.45 && t < 0.55 ? -inf : t; },
                 11, 11);
  graph.graphics().SetPositionsCount(11);
  std::vector<CStroke> strokes = graph.Draw();
  ASSERT_EQ(1u, strokes.size());
  // In an 11 x 11 graph sample i lands on column i. The NaN at 4 and the infinity at 5 drop out,
  // which leaves 9 dots in a single stroke.
  EXPECT_EQ(9u, strokes[0].points.size());
  for (const auto& p : strokes[0].points)
    EXPECT_TRUE(p.x != 4.0f && p.x != 5.0f);

  graph.graphics().SetCurveStyle(CXYCurvesGraphics::kCurve);
  for (bool antiAlias : {false, true}) {
    graph.graphics().SetAntiAlias(antiAlias);
    strokes = graph.Draw();
    // The line breaks at the gap and does not bridge it, so one curve becomes two polylines with
    // or without anti-aliasing.
    ASSERT_EQ(2u, strokes.size()) << antiAlias;
    EXPECT_EQ(4u, strokes[0].points.size());  // 0 .. 3
    EXPECT_EQ(5u, strokes[1].points.size());  // 6 .. 10
  }
}

TEST(XYCurvesGraph, ReportsTheValueAxesZoomAndRepaintsOnChanges) {
  CXYGraph graph([](double t) { return t; }, [](double t) { return t; }, 100, 50);
  ControlsTest::CEventCounter extra(graph.graphics().GetExtraPixelsChangedEvent());
  int invalidations = 0;
  struct CCount : Vexlo::Core::TIArgCommand<const Vexlo::Core::C2DRectangle&> {
    explicit CCount(int& n) : n(n) {}
    void Execute(const Vexlo::Core::C2DRectangle&) override { ++n; }
    int& n;
  } counter(invalidations);
  graph.graphics().GetInvalidateEvent().AddListener(counter);

  // The first viewer's Y axis is the graph's horizontal axis. The extra pixels are (zoom - 1) *
  // size: (3 - 1) * 100 = 200 across and (2 - 1) * 50 = 50 down, with one event per zoom change.
  graph.widget.GetFirstViewer().GetYViewerConfig().SetZoom(3);
  graph.widget.GetSecondViewer().GetYViewerConfig().SetZoom(2);
  EXPECT_EQ(200.0, graph.graphics().GetXExtraPixels());
  EXPECT_EQ(50.0, graph.graphics().GetYExtraPixels());
  EXPECT_EQ(2, extra.count);
  // The argument axes' zoom moves no plot coordinate.
  graph.widget.GetFirstViewer().GetXViewerConfig().SetZoom(4);
  EXPECT_EQ(200.0, graph.graphics().GetXExtraPixels());
  // Resizing changes the extra pixels on both axes, which takes the event count from 2 to 4.
  graph.graphics().SetSize(C2DSize(10, 10));
  EXPECT_EQ(4, extra.count);

  // Clears what the zooms and the resize may have added, so the next check sees only the unchanged
  // sample count.
  invalidations = 0;
  graph.graphics().SetPositionsCount(1024);  // unchanged
  EXPECT_EQ(0, invalidations);
  graph.graphics().SetPositionsCount(12);
  graph.first.capture.GetInfo().EditYInfo().SetMaxValue(2);
  // One repaint is due for the new sample count and one for the new value range. The lower bound
  // leaves room for a change that repaints more than once.
  EXPECT_GE(invalidations, 2);
  graph.graphics().GetInvalidateEvent().RemoveListenerAll(&counter);
}

}  // namespace
