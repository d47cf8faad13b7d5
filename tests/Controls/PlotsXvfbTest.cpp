// The plots and pads in a window of the private X server: what each shows
// on screen, and the pads driven through XTest as a user would, pointer,
// wheel (buttons 4 and 5) and keys. VEXLO_SCREENSHOT_DIR, when set,
// receives screenshots.

#include <X11/keysym.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Controls/PlotTestSupport.h"
#include "Controls/ScreenshotPNG.h"
#include "GUI/TestWidgets.h"
#include "TestSupport/GUITestSupport.h"
#include "TestSupport/LinkTestSupport.h"
#include "Vexlo/DataModel/GUIWidgets/ColorScale.h"
#include "Vexlo/DataModel/GUIWidgets/CurveGraph.h"
#include "Vexlo/DataModel/GUIWidgets/CurveOverTimeColorMap.h"
#include "Vexlo/DataModel/GUIWidgets/Grids.h"
#include "Vexlo/DataModel/GUIWidgets/Rulers.h"
#include "Vexlo/DataModel/GUIWidgets/SurfaceColorMap.h"
#include "Vexlo/DataModel/GUIWidgets/XYCurvesGraph.h"
#include "Vexlo/DataModel/GUIWidgets/XYPads.h"
#include "Vexlo/DataModel/GUIWidgets/XYZoomPad.h"
#include "Vexlo/DataModel/Objects/CaptureSurface.h"
#include "Vexlo/GUI/LightWidgetAdapter.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/Math/IBinaryFunction.h"
#include "tests/Controls/ControlsTestSupport.h"

using namespace Vexlo::DataModel::GUIWidgets;
using namespace ControlsTest;
using GUITest::PumpUntil;
using PlotTest::CCurve;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DSize;
using Vexlo::DataModel::Objects::CCaptureParam;
using Vexlo::Graphics::CColor;

namespace PlotsXvfb {
namespace {

constexpr double kPi = 3.14159265358979323846;

class CHillsSurface : public Vexlo::Math::IBinaryFunction {
 public:
  // The product of sine and cosine lies within -1..1, so the heights stay within 0..1, the range
  // the test gives the z axis.
  double GetValue(double x, double y) const override { return 0.5 + 0.5 * std::sin(7 * x) * std::cos(5 * y); }
  IBinaryFunction* Clone() const override { return new CHillsSurface; }
  const char* GetTypeId() const override { return ""; }
  bool Serialize(Vexlo::Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Vexlo::Serialization::IReadDataStream&) override { return true; }
};

// Channels of a pixel read back from the server (0xRRGGBB).
int Red(uint32_t p) { return p >> 16 & 0xff; }
int Green(uint32_t p) { return p >> 8 & 0xff; }
int Blue(uint32_t p) { return p & 0xff; }

class PlotsXvfbTest : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests can rely on a valid window
  // with the root widget in it.
  void SetUp() override {
    ASSERT_TRUE(host.IsValid());
    root.SetSize(C2DSize(kWidth, kHeight));
    ASSERT_TRUE(root.CreateInNativeView(Vexlo::GUI::GetViewOfXWindow(host.GetWindow())));
  }
  // Removes the widgets while the window, the root and the shown objects still exist. It runs
  // after the test body has returned, so locals of the body are already gone by then.
  void TearDown() override { adapters.clear(); }

  // The widget, its graphics sized w x h, shown at (x, y).
  template <class Widget>
  Widget* Place(Widget* widget, int x, int y, int w, int h) {
    // The graphics and the adapter are sized separately and have to agree, as the pixel positions
    // in the tests are worked out from these numbers.
    widget->GetGraphics()->SetSize(C2DSize(w, h));
    auto& adapter = adapters.emplace_back(std::make_unique<Vexlo::GUI::CLightWidgetAdapter>(widget, true));
    adapter->SetPosition(C2DPoint(x, y));
    adapter->SetSize(C2DSize(w, h));
    EXPECT_TRUE(adapter->Create(static_cast<Vexlo::GUI::IWidget&>(root)));
    return widget;
  }
  void Shot(const char* name) {
    // Waits for pending drawing first, so the picture is complete. Without the environment
    // variable the call does no more than that.
    GUITest::Settle();
    if (const char* folder = std::getenv("VEXLO_SCREENSHOT_DIR")) {
      EXPECT_TRUE(SaveWindowPNG(host.GetDisplay(), host.GetWindow(), folder, name));
    }
  }

  static constexpr int kWidth = 420;
  static constexpr int kHeight = 300;
  GUITest::CHostWindow host{kWidth, kHeight};
  GUITest::CColorWidget root{0x202428};
  // The objects the widgets show outlive them.
  CCurve wave{[](double x) { return 0.5 + 0.4 * std::sin(2 * kPi * 2 * x); }};
  // Together with circleY this makes one turn around (0.5, 0.5) with radius 0.45, so the right
  // edge lies at 0.95.
  CCurve circleX{[](double t) { return 0.5 + 0.45 * std::cos(2 * kPi * t); }};
  CCurve circleY{[](double t) { return 0.5 + 0.45 * std::sin(2 * kPi * t); }};
  CHillsSurface hills;
  Vexlo::DataModel::Objects::CConstCaptureSurface surface{&hills};
  CCaptureParam axis;
  CCaptureParam x, y, z;
  CCaptureParam xPosition, yPosition, xZoom, yZoom, xOffset, yOffset;
  TestSupport::CManualClock clock;
  TestSupport::CManualTimerProvider timers;
  // Declared last, so the adapters would also be destroyed before the objects above them.
  std::vector<std::unique_ptr<Vexlo::GUI::CLightWidgetAdapter>> adapters;
};

TEST_F(PlotsXvfbTest, EveryPlotShowsItsDataOnScreen) {
  // An integer axis over 0..10 has 11 positions, which puts a grid line every 20 pixels on a width
  // of 201.
  SetUpParam(axis, 1, 0, 10);
  for (auto* info : {&surface.GetInfo().EditXInfo(), &surface.GetInfo().EditYInfo(), &surface.GetInfo().EditZInfo()})
    CCurve::SetRange(*info, 0, 1);

  auto* grid = Place(new CGUIGrid(axis.GetInfo(), axis.GetInfo()), 20, 10, 201, 101);
  grid->GetGridGraphics().SetColor(CColor(70, 74, 82));
  grid->GetGridGraphics().SetOriginColor(CColor(120, 124, 132));
  auto* graph = Place(new CGUICurveViewer(wave.capture), 20, 10, 201, 101);
  graph->GetViewer().SetCurve(wave.capture);
  graph->GetCurveGraphics().SetColor(CColor(255, 160, 20));
  graph->GetCurveGraphics().SetAntiAlias(true);
  // Wider than the grid by its margins, so that its labels sit under the
  // grid's lines, every other one.
  auto* ruler = Place(new CGUIRuler(axis.GetInfo()), 4, 114, 233, 16);
  // Six labels over the same range are 40 pixels apart, twice the distance of the grid lines. With
  // a margin of 16 the first sits at 4 + 16 = 20, the grid's left edge.
  ruler->GetViewerConfig().SetPositionsCount(6);
  ruler->GetRulerGraphics().SetMargin(16);
  ruler->GetRulerGraphics().SetTextColor(CColor(220, 220, 220));
  auto* scale = Place(new CGUIColorScaleViewer(axis.GetInfo()), 20, 136, 201, 14);
  scale->GetScaleGraphics().SetLowColor(CColor(0, 0, 255));
  scale->GetScaleGraphics().SetHighColor(CColor(255, 0, 0));

  auto* xy = Place(new CXYCurvesViewer(circleX.capture, circleY.capture), 245, 10, 101, 101);
  xy->GetXYCurvesGraphics().SetColor(CColor(80, 220, 120));
  xy->GetXYCurvesGraphics().SetCurveStyle(CXYCurvesGraphics::kCurve);
  xy->GetXYCurvesGraphics().SetPositionsCount(200);
  auto* map = Place(new CGUISurfaceColorMap(surface), 245, 120, 100, 100);
  map->GetViewer().SetSurface(surface);
  map->GetDrawer().SetHighColor(CColor(255, 220, 0));
  map->GetDrawer().SetSampleRate(0.25f);

  // A minute of a moving curve on a clock and timers moved by hand.
  double phase = 0.0;
  // Captures phase by reference, so raising phase in the loop shifts the curve without building a
  // new one.
  CCurve moving([&](double x) { return 0.5 + 0.5 * std::sin(2 * kPi * (x + phase)); });
  auto* history = Place(new CGUICurveOverTimeColorMap(moving.capture, &timers, &clock), 20, 160, 201, 60);
  history->GetViewer().SetCurve(moving.capture);
  history->GetDrawer().SetHighColor(CColor(0, 255, 255));
  // One tick before the clock moves, so the history starts from a sample of the unshifted curve.
  timers.Tick();
  for (int tick = 0; tick < 120; ++tick) {
    phase += 0.01;
    // The clock has to move before the timers tick, or the tick would sample the curve at the old
    // time. 120 rounds of 50 ms make 6 seconds, in which the curve shifts by 1.2 periods.
    clock.AdvanceMs(50);
    timers.Tick();
  }
  GUITest::Settle();
  Shot("plots.png");

  // The colour scale's ends, the curve's top at x = 1/8 and the parametric
  // circle's right edge, each in its colour.
  ASSERT_TRUE(PumpUntil([&] { return Blue(host.GetPixel(22, 143)) > 200; }));
  // The scale covers x from 20 to 220, so 22 is close to its blue low end and 218 close to its red
  // high end.
  EXPECT_GT(Red(host.GetPixel(218, 143)), 200);
  bool curveShown = false;
  // The top at x = 1/8 falls on column 20 + 200 / 8 = 45. Its height 0.9 is ten pixels below the
  // plot's upper edge, on row 20, and the scan allows six rows either way for line width and
  // smoothing.
  for (int y = 14; y <= 26; ++y) curveShown |= Red(host.GetPixel(45, y)) > 200 && Green(host.GetPixel(45, y)) > 100;
  EXPECT_TRUE(curveShown);
  bool circleShown = false;
  // The right edge at 0.95 falls on column 245 + 95 = 340, in the middle row 10 + 50 = 60. A few
  // columns are scanned for the same reason.
  for (int x = 338; x <= 344; ++x) circleShown |= Green(host.GetPixel(x, 60)) > 150;
  EXPECT_TRUE(circleShown);
  // The history: newest column at the right edge, every column written.
  EXPECT_NE(host.GetPixel(219, 190), 0x202428u);
  // Close to the left edge, where the oldest data is. A column that was never written would still
  // show the root's colour.
  EXPECT_NE(host.GetPixel(22, 190), 0x202428u);

  // The history widget lives until TearDown, but the moving curve and phase end with this body.
  // Switching to a curve owned by the fixture keeps the viewer from holding one that is gone.
  history->GetViewer().SetCurve(wave.capture);
}

TEST_F(PlotsXvfbTest, AScratchPadTakesDragsWheelAndKeysFromTheServer) {
  SetUpParam(x, 2, 0, 1, 0.5);
  SetUpParam(y, 2, 0, 1, 0.5);
  SetUpParam(z, 2, 0, 1, 0.5);
  Place(new CParamScratchPad(x, y, z), 40, 40, 100, 100);
  GUITest::Settle();
  // Entering gives the pad the keyboard focus.
  host.MovePointer(60, 100);
  host.Press(1);
  host.MovePointer(70, 95);
  host.MovePointer(80, 90);
  // The drag counts movement, not place: 20 pixels to the right at 0.025 each take x from 0.5 to
  // 1, and 10 pixels up take y to 0.75.
  ASSERT_TRUE(PumpUntil([&] { return std::fabs(x.GetValue() - 1.0) < 1e-9; })) << x.GetValue();
  EXPECT_DOUBLE_EQ(0.75, y.GetValue());
  host.Release(1);
  // The release arrives through the server, so the test waits for the gesture to end before it
  // turns the wheel.
  ASSERT_TRUE(PumpUntil([&] { return !x.IsCaptured(); }));

  // Button 4 is the wheel turned up. Each notch adds 0.025 to z, so three lead to 0.575, and one
  // notch of button 5 takes it back to 0.55.
  for (int i = 0; i < 3; ++i) host.Click(4, 80, 90);
  ASSERT_TRUE(PumpUntil([&] { return std::fabs(z.GetValue() - 0.575) < 1e-9; })) << z.GetValue();
  host.Click(5, 80, 90);
  ASSERT_TRUE(PumpUntil([&] { return std::fabs(z.GetValue() - 0.55) < 1e-9; })) << z.GetValue();

  host.Type(XK_Left);
  // An arrow key moves x by the same 0.025, from 1 to 0.975.
  ASSERT_TRUE(PumpUntil([&] { return std::fabs(x.GetValue() - 0.975) < 1e-9; })) << x.GetValue();
  host.Type(XK_d);
  // The key resets all three parameters to their default 0, not just the one changed last.
  ASSERT_TRUE(PumpUntil([&] { return x.GetValue() == 0.0 && y.GetValue() == 0.0 && z.GetValue() == 0.0; }));
  EXPECT_FALSE(z.IsCaptured());
}

TEST_F(PlotsXvfbTest, AnXYPadFollowsThePointerAndKeepsItsPlaceWhenLeft) {
  SetUpParam(x, 2, 0, 1, 0.3);
  SetUpParam(y, 2, 0, 1, 0.3);
  // A size of 101 by 51 gives 100 and 50 steps between the outer pixels, so the chosen points hit
  // 0, 0.5 and 1 exactly and can be compared with ==.
  Place(new CGUIParamMouseCoordinates(x, y), 40, 40, 101, 51);
  GUITest::Settle();
  host.MovePointer(90, 90);  // the middle of the bottom row
  // Column 90 is 50 of 100 steps from the left edge at 40. Row 90 is the bottom row, where y is 0.
  // No button is pressed, since this pad follows the bare pointer.
  ASSERT_TRUE(PumpUntil([&] { return x.GetValue() == 0.5; })) << x.GetValue();
  EXPECT_EQ(0.0, y.GetValue());
  host.MovePointer(140, 40);
  ASSERT_TRUE(PumpUntil([&] { return x.GetValue() == 1.0 && y.GetValue() == 1.0; }));
  host.MovePointer(200, 20);
  // Nothing is expected to change after the pointer leaves, so there is no condition to wait for;
  // the events are just let through before the values are checked.
  GUITest::Settle();
  EXPECT_EQ(1.0, x.GetValue());
  EXPECT_EQ(1.0, y.GetValue());
  EXPECT_FALSE(x.IsCaptured());
}

TEST_F(PlotsXvfbTest, AZoomPadZoomsIntoTheRectangleDraggedOnIt) {
  for (CCaptureParam* p : {&xPosition, &yPosition, &xOffset, &yOffset}) SetUpParam(*p, 2, 0, 1, 0.5, 0.5);
  // Zoom runs from 1 to 10 and has 1, the whole view, as both value and default.
  for (CCaptureParam* p : {&xZoom, &yZoom}) SetUpParam(*p, 2, 1, 10, 1, 1);
  auto* pad = Place(new CGUIXYZoomSelector(xPosition, yPosition, xZoom, yZoom, xOffset, yOffset), 50, 50, 201, 101);
  pad->GetSelectorGraphics().SetColor(CColor(255, 255, 255));
  GUITest::Settle();
  host.MovePointer(100, 70);
  host.Press(1);
  host.MovePointer(150, 100);
  host.MovePointer(200, 120);
  // The selection is checked before the pixel, so that a wrong rectangle and a missing drawing
  // fail at different places.
  ASSERT_TRUE(PumpUntil([&] { return pad->GetSelectorGraphics().GetSelection().size.width == 100; }));
  ASSERT_TRUE(PumpUntil([&] { return Red(host.GetPixel(150, 70)) > 128; }));  // the rectangle's top edge
  Shot("zoom-pad-dragging.png");
  host.Release(1);
  ASSERT_TRUE(PumpUntil([&] { return !xZoom.IsCaptured(); }));
  // The rectangle is 100 by 50 pixels on a pad of 201 by 101, so the zooms are 201 / 100 = 2.01
  // and 101 / 50 = 2.02.
  EXPECT_DOUBLE_EQ(2.01, xZoom.GetValue());
  EXPECT_DOUBLE_EQ(2.02, yZoom.GetValue());
  // Columns 50 to 150 of 0 to 200 leave 50 pixels on either side, so the view is centred and the
  // offset is 0.5.
  EXPECT_NEAR(0.5, xOffset.GetValue(), 1e-12);
  // The rectangle is gone.
  EXPECT_TRUE(PumpUntil([&] { return Red(host.GetPixel(150, 70)) < 64; }));

  // A right click resets all four.
  host.Click(3, 120, 90);
  // Watches the y offset because it can show the reset: the rectangle was 20 pixels from the top
  // and 30 from the bottom, so y had left the middle, whereas the x offset was at 0.5 already.
  ASSERT_TRUE(PumpUntil([&] { return xZoom.GetValue() == 1.0 && yOffset.GetValue() == 0.5; }));
}

}  // namespace
}  // namespace PlotsXvfb
