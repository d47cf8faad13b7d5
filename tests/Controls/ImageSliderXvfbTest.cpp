// The image slider and the meters in a window of the private X server, with
// XTest playing the user: the click on the track, the drag, what an outside
// change damages on the window, and clicks passing through the meters.
// VEXLO_SCREENSHOT_DIR, when set, receives screenshots.

#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Controls/KnobTestSupport.h"
#include "Controls/ScreenshotPNG.h"
#include "GUI/TestWidgets.h"
#include "TestSupport/GUITestSupport.h"
#include "Vexlo/DataModel/GUIWidgets/ImageLinearSlider.h"
#include "Vexlo/DataModel/GUIWidgets/ImageMeters.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/GUI/LightWidgetAdapter.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/X11/X11TopLevel.h"
#include "Vexlo/Graphics/ColorDrawer.h"
#include "tests/Controls/ControlsTestSupport.h"

using namespace Vexlo::DataModel::GUIWidgets;
using namespace ControlsTest;
using GUITest::CHostWindow;
using GUITest::PumpUntil;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DRectangle;
using Vexlo::Core::C2DSize;
using Vexlo::DataModel::Objects::CCaptureParam;
using Vexlo::Graphics::CColor;

namespace {

// Where the panel sits in the host window, and the widgets in the panel.
constexpr int kPanelX = 10, kPanelY = 10;
constexpr int kSliderX = 10, kSliderY = 10;
constexpr int kMeterX = 10, kMeterY = 34;
constexpr int kStripX = 120, kStripY = 30;

// A groove of the colour with a darker rim, so that screenshots look like a
// skin's track.
Owned<Vexlo::Graphics::ISharedImage> Groove(int width, int height, double r, double g, double b) {
  Vexlo::Graphics::CDIBBitmap bitmap(C2DSize(width, height), 32);
  Owned<Vexlo::Graphics::IDrawSurface> surface(bitmap.GetDrawSurface());
  cairo_t* cr = surface->GetNativeContext();
  cairo_set_source_rgb(cr, r * 0.5, g * 0.5, b * 0.5);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_rectangle(cr, 1, 2, width - 2, height - 4);
  cairo_fill(cr);
  surface.reset();
  return Owned<Vexlo::Graphics::ISharedImage>(dynamic_cast<Vexlo::Graphics::ISharedImage*>(bitmap.CreateImage()));
}

// The panel behind the widgets: it counts the releases that reach it (a
// second press soon after the first is a double click, not a press).
class CPanel : public Vexlo::GUI::LightWidgets::CGraphicsLightWidget {
 public:
  CPanel() : CGraphicsLightWidget(new Vexlo::Graphics::CColorDrawer(CColor(0x30, 0x34, 0x3a), true), true) {}
  Vexlo::GUI::IMouseTarget* GetMouseTarget() override { return &m_counter; }
  int releases = 0;

 private:
  class CCounter : public Vexlo::GUI::CMouseTarget {
   public:
    explicit CCounter(CPanel& panel) : CMouseTarget(nullptr), m_panel(panel) {}
    void OnLeftButtonUp(const Vexlo::GUI::IMouseEvent&) override { ++m_panel.releases; }

   private:
    CPanel& m_panel;
  };
  CCounter m_counter{*this};
};

class SliderXvfbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.IsValid());
    SetUpParam(param, 2, 0, 1, 0.0, 0.5);
    SetUpParam(level, 2, 0, 1, 0.5);
    root.SetSize(C2DSize(160, 70));
    ASSERT_TRUE(root.CreateInNativeView(Vexlo::GUI::GetViewOfXWindow(host.GetWindow())));
    panel = new CPanel();
    panel->SetSize(C2DSize(140, 50));

    slider = new CSkinLinearParamSlider(param);
    slider->SetHorizontal(true);
    CSkinParamLinearSliderGraphics& graphics = slider->GetSliderGraphics();
    track = Groove(100, 10, 0.25, 0.27, 0.3);
    selected = Groove(100, 10, 1.0, 0.6, 0.1);
    thumb = SolidImage(11, 11, CColor(0xe0, 0xe0, 0xe0));
    for (int state = 0; state < 4; ++state) {
      graphics.GetTrackDrawer().GetTrackImages().SetImage(state, *track, nullptr);
      graphics.GetTrackDrawer().GetSelectedImages().SetImage(state, *selected, nullptr);
      graphics.GetThumbDrawer().GetCatalog().SetImage(state, *thumb, nullptr);
    }
    graphics.FitSizeToImages();
    graphics.SetSize(C2DSize(100, 11));
    slider->SetPosition(C2DPoint(kSliderX, kSliderY));
    panel->AddChild(slider, true);

    meter = new CGUIImageParamLinearMeter(level);
    CGUIImageParamLinearMeterGraphics& meterGraphics = meter->GetMeterGraphics();
    meterGraphics.SetHorizontal(true);
    meterGraphics.GetTrackDrawer().GetTrackImages().SetImage(1, *track, nullptr);
    greenFill = Groove(100, 10, 0.2, 0.85, 0.3);
    meterGraphics.GetTrackDrawer().GetSelectedImages().SetImage(1, *greenFill, nullptr);
    meterGraphics.FitSizeToImages();
    meter->SetPosition(C2DPoint(kMeterX, kMeterY));
    panel->AddChild(meter, true);

    strip = FilmStrip(5, 10, 10, 0x80);
    frames = new CGUIImageParamMeter(level);
    frames->GetMeterGraphics().SetImagesCount(5);
    frames->GetMeterGraphics().SetStateImage(InactiveWidget::kNormal, *strip, nullptr);
    frames->GetMeterGraphics().FitSizeToImages();
    frames->SetPosition(C2DPoint(kStripX, kStripY));
    panel->AddChild(frames, true);

    adapter = std::make_unique<Vexlo::GUI::CLightWidgetAdapter>(panel, true);
    adapter->SetPosition(C2DPoint(kPanelX, kPanelY));
    adapter->SetSize(C2DSize(140, 50));
    ASSERT_TRUE(adapter->Create(static_cast<Vexlo::GUI::IWidget&>(root)));
    PaintAll();
  }

  void PaintAll() {
    ASSERT_TRUE(PumpUntil([&] { return root.TopLevel() != nullptr && !root.TopLevel()->HasDamage() &&
                                       root.TopLevel()->GetPaintCount() > 0; }));
    GUITest::Settle();
  }
  // A point of the slider in the host window.
  int SliderX(int x) const { return kPanelX + kSliderX + x; }
  int SliderY(int y) const { return kPanelY + kSliderY + y; }
  void Shot(const char* name) {
    GUITest::Settle();
    if (const char* folder = std::getenv("VEXLO_SCREENSHOT_DIR")) {
      EXPECT_TRUE(SaveWindowPNG(host.GetDisplay(), host.GetWindow(), folder, name));
    }
  }

  CHostWindow host{160, 70};
  GUITest::CColorWidget root{0x202428};
  CCaptureParam param;
  CCaptureParam level;
  CPanel* panel = nullptr;
  CSkinLinearParamSlider* slider = nullptr;
  CGUIImageParamLinearMeter* meter = nullptr;
  CGUIImageParamMeter* frames = nullptr;
  Owned<Vexlo::Graphics::ISharedImage> track, selected, thumb, greenFill, strip;
  std::unique_ptr<Vexlo::GUI::CLightWidgetAdapter> adapter;
};

TEST_F(SliderXvfbTest, AClickOnTheTrackJumpsThereAndADragMovesFromThere) {
  Shot("slider-0.png");
  CEventCounter begins(param.GetCaptureBeginEvent());
  CEventCounter ends(param.GetCaptureEndEvent());
  host.Click(1, SliderX(50), SliderY(5));
  ASSERT_TRUE(PumpUntil([&] { return ends.count == 1; }));
  EXPECT_DOUBLE_EQ(0.5, param.GetValue());
  EXPECT_EQ(1, begins.count);
  // The thumb's centre is under the pointer, on screen too.
  ASSERT_TRUE(PumpUntil([&] { return host.GetPixel(SliderX(50), SliderY(0)) == 0xe0e0e0; }));
  EXPECT_EQ(0xe0e0e0u, host.GetPixel(SliderX(45), SliderY(0)));
  EXPECT_NE(0xe0e0e0u, host.GetPixel(SliderX(44), SliderY(0)));
  Shot("slider-clicked-0.5.png");
}

TEST_F(SliderXvfbTest, DraggingTheThumbMovesOnePixelPerPixel) {
  CEventCounter begins(param.GetCaptureBeginEvent());
  CEventCounter ends(param.GetCaptureEndEvent());
  // The thumb is at 0..10: pressing it does not jump; 18 pixels to the
  // right are a fifth of the 90-pixel travel.
  host.MovePointer(SliderX(5), SliderY(5));
  host.Press(1);
  host.MovePointer(SliderX(14), SliderY(5));
  host.MovePointer(SliderX(23), SliderY(5));
  ASSERT_TRUE(PumpUntil([&] { return std::fabs(param.GetValue() - 0.2) < 1e-9; })) << param.GetValue();
  host.Release(1);
  ASSERT_TRUE(PumpUntil([&] { return ends.count == 1; }));
  EXPECT_EQ(1, begins.count);
}

TEST_F(SliderXvfbTest, AnOutsideChangeDamagesTheOldAndNewThumbOnly) {
  param.SetValue(0.5);
  PaintAll();
  Vexlo::GUI::CX11TopLevel* topLevel = root.TopLevel();
  param.SetValue(0.55);
  ASSERT_TRUE(topLevel->HasDamage());
  // The thumb was at 45..55 and is at 49..59, on rows 0..10.
  const C2DRectangle damage = topLevel->GetDamageBounds();
  EXPECT_EQ(SliderX(45), damage.origin.x);
  EXPECT_EQ(SliderY(0), damage.origin.y);
  EXPECT_EQ(15, damage.size.width);
  EXPECT_EQ(11, damage.size.height);
  PaintAll();

  // The meters follow their parameter on the next paint, and repaint only
  // what moved.
  level.SetValue(0.75);
  const C2DRectangle moved = topLevel->GetDamageBounds();
  PaintAll();
  EXPECT_GE(moved.origin.x, kPanelX + kMeterX + 50);
  EXPECT_LE(moved.origin.x + moved.size.width, kPanelX + kStripX + 10);
  const uint32_t filled = host.GetPixel(kPanelX + kMeterX + 70, kPanelY + kMeterY + 5);
  const uint32_t empty = host.GetPixel(kPanelX + kMeterX + 80, kPanelY + kMeterY + 5);
  EXPECT_GT(filled >> 8 & 0xff, 0xc0u) << std::hex << filled;
  EXPECT_LT(empty >> 8 & 0xff, 0x80u) << std::hex << empty;
  EXPECT_EQ(3u * 4u << 16 | 0x80u, host.GetPixel(kPanelX + kStripX + 5, kPanelY + kStripY + 5));
  Shot("meters-0.75.png");
}

TEST_F(SliderXvfbTest, ClicksOnTheMetersReachThePanelBelow) {
  host.Click(1, kPanelX + kMeterX + 20, kPanelY + kMeterY + 5);
  host.Click(1, kPanelX + kStripX + 5, kPanelY + kStripY + 5);
  EXPECT_TRUE(PumpUntil([&] { return panel->releases == 2; })) << panel->releases;
  EXPECT_DOUBLE_EQ(0.5, level.GetValue());
}

}  // namespace
