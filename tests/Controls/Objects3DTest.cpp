// The data-bound 3D objects, through the GL calls they make (recorded
// without a context), and one surface drawn by llvmpipe in a 3D view.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "GUI/OpenGLTestSupport.h"
#include "TestSupport/GLCallRecorder.h"
#include "Vexlo/DataModel/GUIWidgets/ColorSurface3D.h"
#include "Vexlo/DataModel/GUIWidgets/Grid3D.h"
#include "Vexlo/DataModel/GUIWidgets/XYZCurves3D.h"
#include "Vexlo/DataModel/Objects/CaptureSurface.h"
#include "Vexlo/GUI/OpenGL/GUI3DObjectViewer.h"
#include "Vexlo/Math/IBinaryFunction.h"
#include "tests/Controls/ControlsTestSupport.h"
#include "tests/Controls/PlotTestSupport.h"

using namespace Vexlo::DataModel::GUIWidgets;
using ControlsTest::CEventCounter;
using GLTest::CGLCallRecorder;
using GLTest::CGLPrimitive;
using GLTest::CGLVertex;
using PlotTest::CCurve;
using PlotTest::CLambdaSurface;
using Vexlo::DataModel::Objects::CParamInfo;
using Vexlo::Graphics::CColor;

namespace Objects3DTest {
namespace {

// Makes an axis step through whole numbers: the range 0..4 then has 5 positions, where a real axis
// is sampled at a count the object picks.
constexpr unsigned kInteger = 1;

// z = f(x, y), all three axes real over 0..1 unless changed.
struct CSurface {
  // Binds the capture to the function and gives the axes unit ranges, so that model values and
  // view coordinates coincide until a test changes a range.
  explicit CSurface(std::function<double(double, double)> f) : function(std::move(f)), capture(&function) {
    auto& info = capture.GetInfo();
    CCurve::SetRange(info.EditXInfo(), 0, 1);
    CCurve::SetRange(info.EditYInfo(), 0, 1);
    CCurve::SetRange(info.EditZInfo(), 0, 1);
  }
  // Must stay declared before capture, which is constructed with its address.
  CLambdaSurface function;
  Vexlo::DataModel::Objects::CConstCaptureSurface capture;
};

// Renders the object as a view would and answers what it drew.
std::vector<CGLPrimitive> Record(Vexlo::GUI::OpenGL::I3DObject& object) {
  // Has to exist before Render, since it collects the GL calls made during its lifetime.
  CGLCallRecorder recorder;
  object.Render();
  // Checked for whatever object passes through here: one that changes the polygon mode has to put
  // it back before its Render returns.
  EXPECT_EQ(GLenum(GL_FILL), recorder.GetPolygonMode()) << "the polygon mode outlives the object's draw";
  return recorder.GetPrimitives();
}

// Compares position alone; colours are checked by the tests that care about them.
void ExpectVertex(const CGLVertex& v, double x, double y, double z, const std::string& what) {
  EXPECT_NEAR(x, v.x, 1e-6) << what;
  EXPECT_NEAR(y, v.y, 1e-6) << what;
  EXPECT_NEAR(z, v.z, 1e-6) << what;
}

// Checks the mesh in two draws: the first for its primitive and vertex count, the second, with
// known end colours, for each vertex. With n samples along an axis there are n - 1 cells of width
// 1 / (n - 1), so 5 x 3 positions give 4 * 2 = 8 quads of 0.25 by 0.5.
TEST(ColorSurface3D, DrawsOneQuadPerCellOfItsSamples) {
  struct CCase {
    const char* what;
    int xPositions, yPositions;  // 0: a real axis
    size_t quads;
    double dx, dy;
  } cases[] = {
      {"continuous axes: 128 x 128 samples", 0, 0, 127 * 127, 1.0 / 127, 1.0 / 127},
      {"5 x 3 positions", 5, 3, 4 * 2, 0.25, 0.5},
      {"a stepped x only", 4, 0, 3 * 127, 1.0 / 3, 1.0 / 127},
  };
  for (const CCase& c : cases) {
    // x * y over the view square, whatever the axes' ranges.
    const double xMax = c.xPositions > 0 ? c.xPositions - 1 : 1, yMax = c.yPositions > 0 ? c.yPositions - 1 : 1;
    // Dividing by the range's end turns model coordinates into view ones. With 5 positions x runs
    // 0..4, and x = 2 counts as 0.5, so the expected height is the product of the view coordinates
    // in all cases.
    CSurface surface([=](double x, double y) { return x / xMax * (y / yMax); });
    auto& info = surface.capture.GetInfo();
    if (c.xPositions > 0)
      CCurve::SetRange(info.EditXInfo(), 0, c.xPositions - 1, kInteger);
    if (c.yPositions > 0)
      CCurve::SetRange(info.EditYInfo(), 0, c.yPositions - 1, kInteger);
    C3DColorSurface object(surface.capture);
    const std::vector<CGLPrimitive> drawn = Record(object);
    ASSERT_EQ(1u, drawn.size()) << c.what;
    EXPECT_EQ(GLenum(GL_QUADS), drawn[0].kind);
    ASSERT_EQ(4 * c.quads, drawn[0].vertices.size()) << c.what;
    // Column by column from the range's start, each quad runs round its
    // cell, every corner at the surface's value there in that value's colour
    // (the column carried over from the previous cell included).
    CHSVColorGradient gradient;
    // The same end colours go to this separate gradient and to the object, so the gradient can
    // supply the expected colour for each height.
    gradient.SetStartColor(CColor(0, 0, 0));
    gradient.SetEndColor(CColor(255, 0, 0));
    object.SetLowColor(CColor(0, 0, 0));
    object.SetHighColor(CColor(255, 0, 0));
    const std::vector<CGLVertex> v = Record(object)[0].vertices;
    // Cells along y, recovered from their height: 1 / 0.5 = 2. Rounding matters because 1 / (1.0 /
    // 127) need not come out as exactly 127, and truncation could lose a row.
    const size_t rows = static_cast<size_t>(std::lround(1 / c.dy));
    const int corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    size_t wrong = 0;
    for (size_t k = 0; k < v.size(); ++k) {
      const size_t quad = k / 4;
      // Quads advance along y first, then x. In the 5 x 3 case vertex 13 is corner 1 of quad 3:
      // column 3 / 2 = 1 plus 1 gives x = 0.5, row 3 % 2 = 1 plus 0 gives y = 0.5, and the height
      // is 0.25.
      const double x = (quad / rows + corners[k % 4][0]) * c.dx, y = (quad % rows + corners[k % 4][1]) * c.dy;
      CColorVector color;
      gradient.GetColorVector(color, x * y);
      const double errors[] = {v[k].x - x, v[k].y - y, v[k].z - x * y, v[k].red - color.red,
                               v[k].green - color.green, v[k].blue - color.blue, v[k].alpha - 1};
      // The counter is raised just when an error is found, and the first one alone is printed in
      // detail; a broken 128 x 128 mesh could otherwise report 64516 vertices.
      if (std::any_of(std::begin(errors), std::end(errors), [](double e) { return std::fabs(e) > 1e-9; }) &&
          wrong++ == 0)
        ADD_FAILURE() << c.what << ": vertex " << k << " at (" << v[k].x << ", " << v[k].y << ", " << v[k].z
                      << ") red " << v[k].red << ", expected (" << x << ", " << y << ", " << x * y << ") red "
                      << color.red;
    }
    EXPECT_EQ(0u, wrong) << c.what << ": vertices off their sample";
  }
}

TEST(ColorSurface3D, ColoursClampedValuesButPlacesThemUnclamped) {
  // The upper value, 1.5, lies outside the z range of 0..1, which separates the height drawn from
  // the value used for colour.
  CSurface surface([](double x, double) { return x < 0.5 ? 0.0 : 1.5; });
  CCurve::SetRange(surface.capture.GetInfo().EditXInfo(), 0, 1, kInteger);  // 2 x 128 samples
  C3DColorSurface object(surface.capture);
  object.SetLowColor(CColor(0, 0, 255));
  object.SetHighColor(CColor(255, 0, 0));
  object.SetOpacity(0.5f);
  const std::vector<CGLPrimitive> drawn = Record(object);
  ASSERT_EQ(1u, drawn.size());
  // Two x samples make one column of 127 cells.
  ASSERT_EQ(4u * 127, drawn[0].vertices.size());
  for (const CGLVertex& v : drawn[0].vertices) {
    // The vertices lie at x = 0 or x = 1, so any threshold between tells the sides apart. The high
    // side keeps its height of 1.5 but takes the colour for 1.0, pure red.
    const bool high = v.x > 0.5;
    EXPECT_DOUBLE_EQ(high ? 1.5 : 0.0, v.z);
    EXPECT_DOUBLE_EQ(high ? 1.0 : 0.0, v.red);
    EXPECT_DOUBLE_EQ(0.0, v.green);
    EXPECT_DOUBLE_EQ(high ? 0.0 : 1.0, v.blue);
    EXPECT_DOUBLE_EQ(0.5, v.alpha);
  }
}

TEST(ColorSurface3D, DrawStylesChooseThePolygonModeOfItsOwnDrawOnly) {
  const struct {
    int style;
    // Style 7 is none of the named ones: it is stored and read back as given, yet draws filled.
    GLenum mode;
  } cases[] = {{k3DDrawPoints, GL_POINT}, {k3DDrawWireframe, GL_LINE}, {k3DDrawSolid, GL_FILL}, {7, GL_FILL}};
  for (const auto& c : cases) {
    CSurface surface([](double, double) { return 0.5; });
    auto* root = new Vexlo::GUI::OpenGL::C3DCompositeObject();
    auto* mesh = new C3DColorSurface(surface.capture);
    mesh->SetDrawStyle(c.style);
    EXPECT_EQ(c.style, mesh->GetDrawStyle());
    root->AddChild(mesh);
    // Drawn after the surface: its band is a polygon too.
    CCurve first([](double x) { return x; }), second([](double x) { return x; });
    auto* curves = new C3DXYZCurves(first.capture, second.capture);
    root->AddChild(curves);
    const std::vector<CGLPrimitive> drawn = Record(*root);
    // The surface's quads, then the curves' lines, then the curves' band. Index 2 is therefore a
    // polygon drawn after the surface, which would show a point or line mode that had leaked.
    ASSERT_EQ(3u, drawn.size());
    EXPECT_EQ(c.mode, drawn[0].polygonMode) << c.style;
    EXPECT_EQ(GLenum(GL_QUADS), drawn[2].kind);
    EXPECT_EQ(GLenum(GL_FILL), drawn[2].polygonMode) << "curves drawn after style " << c.style;
    // The children are not deleted separately. The surface and curve data they were built on are
    // locals of this loop body and still exist at this point.
    delete root;
  }
}

TEST(ColorSurface3D, DrawsNothingWithUnderTwoSamplesAlongAnAxis) {
  CSurface surface([](double, double) { return 0.5; });
  // One position along y leaves no cell to draw, however many samples x has.
  CCurve::SetRange(surface.capture.GetInfo().EditYInfo(), 0, 0, kInteger);  // one position
  C3DColorSurface object(surface.capture);
  CGLCallRecorder recorder;
  object.Render();
  // Sets ignore order and repeats: the attributes may be saved and restored, but no other GL call
  // may be made, not even one that begins an empty primitive.
  EXPECT_EQ(std::set<std::string>({"glPushAttrib", "glPopAttrib"}),
            std::set<std::string>(recorder.GetCalls().begin(), recorder.GetCalls().end()));
}

// Grid lines as "axis k: from - to" texts, axis by axis in drawing order.
std::vector<std::string> LinesOf(const CGLPrimitive& lines) {
  std::vector<std::string> texts;
  char text[128];
  // Vertices come in pairs, one pair a line; the bound also skips an unpaired last vertex.
  for (size_t i = 0; i + 1 < lines.vertices.size(); i += 2) {
    const CGLVertex& a = lines.vertices[i];
    const CGLVertex& b = lines.vertices[i + 1];
    // Two decimals absorb rounding noise, so positions such as 0.1 compare as exact text.
    snprintf(text, sizeof text, "(%.2f %.2f %.2f)-(%.2f %.2f %.2f)", a.x, a.y, a.z, b.x, b.y, b.z);
    texts.push_back(text);
  }
  return texts;
}

// Three integer axes whose 11 positions fall 0.1 apart in view coordinates. The grid is built on
// these objects, so they must outlive it.
struct CGrid3D {
  CGrid3D() {
    for (CParamInfo* axis : {&x, &y, &z})
      CCurve::SetRange(*axis, 0, 10, kInteger);  // 11 positions, default at the minimum
  }
  CParamInfo x, y, z;
};

TEST(Grid3D, DrawsTwoLinesAtEachPositionOfEachAxisThroughTheOrigin) {
  CGrid3D axes;
  C3DGrid grid(axes.x, axes.y, axes.z);
  grid.SetOpacity(0.25f);
  const std::vector<CGLPrimitive> drawn = Record(grid);
  ASSERT_EQ(1u, drawn.size());
  EXPECT_EQ(GLenum(GL_LINES), drawn[0].kind);
  const std::vector<std::string> lines = LinesOf(drawn[0]);
  // Three axes, 11 positions, two lines at each.
  ASSERT_EQ(3u * 11 * 2, lines.size());
  // From the origin corner outward: x at 0, then 0.1, in the planes z = 0
  // and y = 0; y and z likewise.
  EXPECT_EQ("(0.00 0.00 0.00)-(0.00 1.00 0.00)", lines[0]);
  EXPECT_EQ("(0.00 0.00 0.00)-(0.00 0.00 1.00)", lines[1]);
  EXPECT_EQ("(0.10 0.00 0.00)-(0.10 1.00 0.00)", lines[2]);
  EXPECT_EQ("(1.00 0.00 0.00)-(1.00 0.00 1.00)", lines[21]);
  EXPECT_EQ("(0.00 0.00 0.00)-(1.00 0.00 0.00)", lines[22]);
  EXPECT_EQ("(0.00 0.00 0.00)-(0.00 0.00 1.00)", lines[23]);
  EXPECT_EQ("(0.00 0.00 0.00)-(0.00 1.00 0.00)", lines[44]);
  EXPECT_EQ("(0.00 0.00 0.00)-(1.00 0.00 0.00)", lines[45]);
  EXPECT_EQ("(0.00 0.00 1.00)-(1.00 0.00 1.00)", lines[65]);
  // The first value is the grid's own default shade, as no colour was set; the alpha is the
  // opacity given above.
  EXPECT_NEAR(225.0 / 255, drawn[0].vertices[0].red, 1e-6);
  EXPECT_NEAR(0.25, drawn[0].vertices[0].alpha, 1e-6);

  // A default in the middle of x: its lines run up from it, then down.
  axes.x.SetDefaultValue(5);
  // The same grid object is drawn again, so it has to pick up the new default when it renders. 5
  // on the range 0..10 becomes 0.5.
  const std::vector<std::string> centred = LinesOf(Record(grid)[0]);
  ASSERT_EQ(3u * 11 * 2, centred.size());
  std::vector<std::string> xPositions;
  // Takes the first line of each position and cuts the four characters after the bracket, the x of
  // its starting point: "(0.50 ..." gives "0.50".
  for (int i = 0; i < 22; i += 2)
    xPositions.push_back(centred[i].substr(1, 4));
  EXPECT_EQ(std::vector<std::string>({"0.50", "0.60", "0.70", "0.80", "0.90", "1.00", "0.40", "0.30", "0.20",
                                      "0.10", "0.00"}),
            xPositions);
  EXPECT_EQ("(0.50 0.00 0.00)-(0.50 0.00 1.00)", centred[1]);
  EXPECT_EQ("(0.00 0.00 0.00)-(1.00 0.00 0.00)", centred[22]) << "y lines cross x's whole range";
  EXPECT_EQ("(0.50 0.00 0.00)-(0.50 0.00 1.00)", centred[23]) << "at x's origin";
}

TEST(Grid3D, CountsTenIntervalsAlongARealAxisAndNothingAlongASinglePosition) {
  CGrid3D axes;
  CCurve::SetRange(axes.y, 0, 1);  // real
  C3DGrid grid(axes.x, axes.y, axes.z);
  // The real y axis contributes as many lines as before: ten intervals have 11 ends, so the total
  // remains 66.
  EXPECT_EQ(3u * 11 * 2, LinesOf(Record(grid)[0]).size());

  // A single position on z suppresses the whole grid, the x and y lines included.
  CCurve::SetRange(axes.z, 3, 3, kInteger);
  CGLCallRecorder recorder;
  grid.Render();
  EXPECT_TRUE(recorder.GetPrimitives().empty()) << "no primitive is begun";
}

// At a shared argument t, the first curve gives x, the second gives y, and t itself is z. The band
// runs from each point to the curves' default values, here x = 0 and y = 0, at the same z.
TEST(XYZCurves3D, JoinsTheTwoCurvesIntoOneAndABandToTheirDefaults) {
  CCurve first([](double t) { return t; }), second([](double u) { return 1 - u; });
  C3DXYZCurves curves(first.capture, second.capture);
  EXPECT_EQ(1024, curves.GetPositionsCount());
  // Two positions are the smallest count that draws: t = 0 and t = 1, joined by one segment and
  // one band quad.
  curves.SetPositionsCount(2);
  curves.SetColor(CColor(255, 51, 0));
  curves.SetOpacity(0.5f);
  const std::vector<CGLPrimitive> drawn = Record(curves);
  ASSERT_EQ(2u, drawn.size());
  ASSERT_EQ(GLenum(GL_LINES), drawn[0].kind);
  ASSERT_EQ(2u, drawn[0].vertices.size());
  ExpectVertex(drawn[0].vertices[0], 0, 1, 0, "P0");
  ExpectVertex(drawn[0].vertices[1], 1, 0, 1, "P1");
  EXPECT_NEAR(1.0, drawn[0].vertices[0].red, 1e-6);
  // Green 51 of 255 is 0.2.
  EXPECT_NEAR(0.2, drawn[0].vertices[0].green, 1e-6);
  EXPECT_NEAR(0.5, drawn[0].vertices[0].alpha, 1e-6);
  ASSERT_EQ(GLenum(GL_QUADS), drawn[1].kind);
  ASSERT_EQ(4u, drawn[1].vertices.size());
  ExpectVertex(drawn[1].vertices[0], 0, 0, 0, "foot of P0");
  ExpectVertex(drawn[1].vertices[1], 0, 1, 0, "P0");
  ExpectVertex(drawn[1].vertices[2], 1, 0, 1, "P1");
  ExpectVertex(drawn[1].vertices[3], 0, 0, 1, "foot of P1");
  // The band has half the opacity of the line: 0.5 becomes 0.25.
  EXPECT_NEAR(0.25, drawn[1].vertices[0].alpha, 1e-6);

  // Each inner point ends one segment and begins the next.
  curves.SetPositionsCount(5);
  const std::vector<CGLPrimitive> five = Record(curves);
  // Five points make four segments, with 2 vertices each in the line and 4 each in the band. Point
  // 1 is at t = 0.25.
  ASSERT_EQ(8u, five[0].vertices.size());
  EXPECT_EQ(16u, five[1].vertices.size());
  ExpectVertex(five[0].vertices[1], 0.25, 0.75, 0.25, "P1");
  ExpectVertex(five[0].vertices[2], 0.25, 0.75, 0.25, "P1 again");

  // A lone point has no segment, and then not even an empty primitive is recorded.
  curves.SetPositionsCount(1);
  EXPECT_TRUE(Record(curves).empty());
}

// Each object is checked both ways: setting a value it already has must not raise its changed
// event, while a real change must, including one made in a nested axis configuration.
TEST(Objects3D, DataAxesAndPropertiesAskForARedrawOnlyWhenTheyChange) {
  CSurface surface([](double, double) { return 0.5; });
  C3DColorSurface mesh(surface.capture);
  CEventCounter meshChanged(mesh.GetChangedEvent());
  // Solid style and a white high colour are what a new surface starts with, so these two calls
  // change nothing.
  mesh.SetDrawStyle(k3DDrawSolid);
  mesh.SetHighColor(CColor(255, 255, 255));
  EXPECT_EQ(0, meshChanged.count) << "unchanged values";
  mesh.SetDrawStyle(k3DDrawWireframe);
  mesh.SetLowColor(CColor(1, 2, 3));
  mesh.GetViewer().GetZViewerConfig().SetZoom(2);
  // Style, low colour and the zoom of the z axis, one event each.
  EXPECT_EQ(3, meshChanged.count);

  CGrid3D axes;
  C3DGrid grid(axes.x, axes.y, axes.z);
  CEventCounter gridChanged(grid.GetChangedEvent());
  grid.GetXViewerConfig().SetReverse(true);
  grid.GetYViewerConfig().SetZoom(2);
  grid.GetZViewerConfig().SetPositionsCount(3);
  // Each of the three axes passes its change on, whichever property was altered.
  EXPECT_EQ(3, gridChanged.count);

  CCurve first([](double x) { return x; }), second([](double x) { return x; });
  C3DXYZCurves curves(first.capture, second.capture);
  CEventCounter curvesChanged(curves.GetChangedEvent());
  // 1024 positions and black are the defaults of the curves.
  curves.SetPositionsCount(1024);
  curves.SetColor(CColor(0, 0, 0));
  EXPECT_EQ(0, curvesChanged.count);
  curves.SetPositionsCount(16);
  curves.SetColor(CColor(0, 0, 1));
  curves.GetFirstViewer().GetYViewerConfig().SetZoom(2);
  curves.GetSecondViewer().GetXViewerConfig().SetReverse(true);
  // Count, colour, and one change from each of the two viewers.
  EXPECT_EQ(4, curvesChanged.count);
  curves.SetVisible(false);
  // Reset after hiding, so an event raised by SetVisible itself does not count against the check
  // that follows.
  curvesChanged.count = 0;
  curves.SetPositionsCount(8);
  EXPECT_EQ(0, curvesChanged.count) << "a hidden object redraws nothing";
}

// A viewer on the test server with its frames counted.
using CViewer = GUITest::TCountingView<Vexlo::GUI::OpenGL::CGUI3DObjectViewer>;
class Objects3DViewer : public GUITest::TOpenGLFixtureBase<CViewer> {};

// A surface rising from blue to red along x, in a grid.
TEST_F(Objects3DViewer, LlvmpipeDrawsTheSurfaceInItsGradient) {
  // Height equals x, so the gradient runs along x and can be read from left to right in the frame.
  CSurface surface([](double x, double) { return x; });
  auto* root = new Vexlo::GUI::OpenGL::C3DCompositeObject();
  auto* mesh = new C3DColorSurface(surface.capture);
  mesh->SetLowColor(CColor(0, 0, 255));
  mesh->SetHighColor(CColor(255, 0, 0));
  root->AddChild(mesh);
  // Declared, like the surface, before the viewer, so that both outlive the objects it draws.
  CGrid3D axes;
  root->AddChild(new C3DGrid(axes.x, axes.y, axes.z));
  CViewer viewer(root);
  // The unit cube turned about its centre, seen from above its heights.
  root->SetPosition(-0.5f, -0.5f, -0.5f);
  viewer.SetTranslationZ(-2.5f);
  viewer.SetRotationX(-25);
  viewer.SetRotationZ(-15);
  CreateView(viewer);
  DrawFrame(viewer);

  // Across the middle row: bluish on the left, reddish on the right.
  int blue = 0, red = 0, firstBlue = GUITest::kViewWidth, lastRed = -1;
  for (int x = 0; x < GUITest::kViewWidth; ++x) {
    const uint32_t p = Pixel(x, GUITest::kViewHeight / 2);
    const int r = p >> 16 & 0xFF, b = p & 0xFF;
    // Pixels are read as 0xRRGGBB. Colours near the middle of the gradient, with red and blue
    // about equal, count for neither side.
    if (b > 150 && r < 100) {
      ++blue;
      firstBlue = std::min(firstBlue, x);
    }
    if (r > 150 && b < 100) {
      ++red;
      lastRed = x;
    }
  }
  EXPECT_GT(blue, 10);
  EXPECT_GT(red, 10);
  // Fixes the direction: a surface coloured the wrong way round could still pass the two counts
  // above.
  EXPECT_LT(firstBlue, lastRed);
  // Runs when a screenshot folder is set; the checks above do not depend on it.
  if (const std::string shots = GUITest::ScreenshotFolder(); !shots.empty()) {
    EXPECT_TRUE(host.SaveScreenshot(shots + "/color-surface-3d.png"));
  }
}

}  // namespace
}  // namespace Objects3DTest
