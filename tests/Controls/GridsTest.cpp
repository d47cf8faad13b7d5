/*
 * Checks where a grid draws its main, origin and subdivision lines. Each test sets up a grid over
 * two integer axes from 0 to 10, draws it into a recording canvas and sorts the strokes by pen
 * colour and direction. Line positions are counted outward from each axis's default value, which
 * is where the origin line lies. Usually one direction is switched off, so that the other can be
 * checked alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Vexlo/DataModel/GUIWidgets/Grids.h"
#include "Vexlo/DataModel/Objects/ParamInfo.h"
#include "tests/Controls/ControlsTestSupport.h"
#include "tests/Controls/PlotTestSupport.h"

using Vexlo::DataModel::GUIWidgets::CGridGraphics;
using Vexlo::DataModel::GUIWidgets::CGUIGrid;
using Vexlo::DataModel::Objects::CParamInfo;
using Vexlo::Graphics::CColor;
using PlotTest::CCurve;
using PlotTest::CPlotCanvas;
using TestSupport::CStroke;

using Vexlo::Core::C2DSize;

namespace {

// The three pens must differ, as their colour is the only thing that tells the kinds of line apart
// afterwards.
const CColor kMain(255, 0, 0);
const CColor kOrigin(0, 255, 0);
const CColor kSubdiv(0, 0, 255);

// The columns of the vertical lines (rows of the horizontal ones) of each
// pen, in drawing order.
struct CLines {
  std::vector<int> main, origin, subdiv;
};

// Keeps the lines of one direction and sorts them by pen. A line is vertical when both its ends
// have the same x. A pen that is neither main nor origin counts as a subdivision.
CLines LinesOf(const std::vector<CStroke>& strokes, bool vertical) {
  CLines lines;
  for (const CStroke& s : strokes) {
    const bool isVertical = s.points[0].x == s.points[1].x;
    if (isVertical != vertical)
      continue;
    const int at = int(vertical ? s.points[0].x : s.points[0].y);
    (s.pen == kMain ? lines.main : (s.pen == kOrigin ? lines.origin : lines.subdiv)).push_back(at);
  }
  return lines;
}

// Two axes and the grid over them. The widget is constructed from x and y, so they must stay
// declared before it. Their ranges are set only afterwards, in the constructor's body, so the
// widget has to follow later changes of its axes.
struct CGrid {
  CGrid(int width, int height) : widget(x, y) {
    CCurve::SetRange(x, 0, 10, 1);
    CCurve::SetRange(y, 0, 10, 1);
    CGridGraphics& g = graphics();
    g.SetSize(C2DSize(width, height));
    g.SetColor(kMain);
    g.SetOriginColor(kOrigin);
    g.SetSubdivColor(kSubdiv);
  }
  CGridGraphics& graphics() { return widget.GetGridGraphics(); }
  std::vector<CStroke> Draw() {
    CPlotCanvas canvas(graphics().GetSize().width, graphics().GetSize().height);
    graphics().Draw(canvas.surface, nullptr);
    return canvas.surface.strokes;
  }
  CParamInfo x, y;
  CGUIGrid widget;
};

// Both ends are included, and a negative step counts down. The step must not be 0, or the loop
// would not end.
std::vector<int> Range(int from, int to, int step) {
  std::vector<int> v;
  for (int i = from; step > 0 ? i <= to : i >= to; i += step)
    v.push_back(i);
  return v;
}

TEST(Grid, DrawsLinesAtThePositionsCountedFromTheDefault) {
  CGrid grid(101, 51);
  grid.graphics().SetYLinesEnabled(false);
  CLines lines = LinesOf(grid.Draw(), true);
  EXPECT_EQ(Range(10, 100, 10), lines.main);
  EXPECT_EQ(std::vector<int>({0}), lines.origin);
  EXPECT_TRUE(lines.subdiv.empty());

  grid.graphics().SetXSubdivCount(1);
  const std::vector<CStroke> strokes = grid.Draw();
  lines = LinesOf(strokes, true);
  // One subdivision halves each interval, giving 5, 15 and so on up to 95.
  EXPECT_EQ(Range(5, 95, 10), lines.subdiv);
  EXPECT_EQ(Range(10, 100, 10), lines.main);
  // The origin line lies over every other line.
  EXPECT_EQ(kOrigin, strokes.back().pen);
  EXPECT_EQ(51.0f, strokes.back().points[1].y);  // lines run to the height

  // A default in the middle: symmetric about it.
  grid.x.SetDefaultValue(5);
  grid.graphics().SetXSubdivCount(0);
  lines = LinesOf(grid.Draw(), true);
  // The order is part of the check: from the origin at 50 outward to the right edge first, then
  // outward to the left.
  EXPECT_EQ(std::vector<int>({60, 70, 80, 90, 100, 40, 30, 20, 10, 0}), lines.main);
  EXPECT_EQ(std::vector<int>({50}), lines.origin);
}

TEST(Grid, SubdividesThePartialIntervalsAtBothEdges) {
  CGrid grid(101, 51);
  // Lines are now 100 * 1.05 / 10 = 10.5 pixels apart. The ninth is at 94.5 and is drawn at 95;
  // the tenth subdivision is at 99.75 and is drawn at 100.
  grid.widget.GetXViewerConfig().SetZoom(1.05);  // 10.5 positions across the width
  grid.graphics().SetYLinesEnabled(false);
  grid.graphics().SetXSubdivCount(1);
  const CLines lines = LinesOf(grid.Draw(), true);
  // 10.5 visible positions: the last main line inside is at 95, the next
  // one (at 105) is outside, its subdivision at 100 inside.
  ASSERT_EQ(9u, lines.main.size());
  EXPECT_EQ(95, lines.main.back());
  ASSERT_EQ(10u, lines.subdiv.size());
  EXPECT_EQ(100, lines.subdiv.back());
}

TEST(Grid, DrawsHorizontalLinesFromTheBottom) {
  CGrid grid(31, 51);
  grid.graphics().SetXLinesEnabled(false);
  const CLines lines = LinesOf(grid.Draw(), false);
  EXPECT_EQ(std::vector<int>({50}), lines.origin);  // drawn first
  // Ten intervals over 51 rows are 5 pixels each, counted up from the origin on row 50, so the
  // rows fall from 45 to 0.
  EXPECT_EQ(Range(45, 0, -5), lines.main);
}

TEST(Grid, DrawsOnlyWhatItsFlagsAndPositionsAllow) {
  CGrid grid(101, 51);
  grid.graphics().SetXLinesEnabled(false);
  grid.graphics().SetYLinesEnabled(false);
  EXPECT_TRUE(grid.Draw().empty());

  // Under two visible positions: the vertical origin line alone.
  grid.graphics().SetXLinesEnabled(true);
  grid.widget.GetXViewerConfig().SetPositionsCount(1);
  const std::vector<CStroke> strokes = grid.Draw();
  ASSERT_EQ(1u, strokes.size());
  EXPECT_EQ(kOrigin, strokes[0].pen);

  CGrid zoomed(100, 50);
  ControlsTest::CEventCounter extra(zoomed.graphics().GetExtraPixelsChangedEvent());
  zoomed.widget.GetXViewerConfig().SetZoom(2);
  // Zoom 2 makes the axis 200 pixels long, of which the widget shows 100.
  EXPECT_EQ(100.0, zoomed.graphics().GetXExtraPixels());
  EXPECT_EQ(1, extra.count);
}

}  // namespace
