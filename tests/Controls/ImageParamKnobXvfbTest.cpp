// The image knob in a window of the private X server, with XTest playing
// the user: what it shows after each gesture, and the gestures the
// parameter sees. VEXLO_SCREENSHOT_DIR, when set, receives screenshots.

#include <X11/keysym.h>
#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "Controls/KnobTestSupport.h"
#include "Controls/ScreenshotPNG.h"
#include "TestSupport/GUITestSupport.h"
#include "GUI/TestWidgets.h"
#include "Vexlo/DataModel/GUIWidgets/ImageParamKnob.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/GUI/LightWidgetAdapter.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "tests/Controls/ControlsTestSupport.h"

using namespace Vexlo::DataModel::GUIWidgets;
using namespace ControlsTest;
using GUITest::CHostWindow;
using GUITest::PumpUntil;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DSize;
using Vexlo::DataModel::Objects::CCaptureParam;

namespace {

constexpr int kFrames = 61;
constexpr int kFrame = 48;
// The knob's top-left corner in the host window.
constexpr int kLeft = 36;
constexpr int kTop = 36;
constexpr int kCentreX = kLeft + kFrame / 2;
constexpr int kCentreY = kTop + kFrame / 2;

// A knob as a skin draws it: a dark cap, a value arc and a pointer from
// -135 to +135 degrees; frame f's background red is f, so that a pixel in
// the corner tells the frame shown.
Owned<Vexlo::Graphics::ISharedImage> KnobStrip(int frames) {
  Vexlo::Graphics::CDIBBitmap bitmap(C2DSize(kFrame, kFrame * frames), 32);
  Owned<Vexlo::Graphics::IDrawSurface> surface(bitmap.GetDrawSurface());
  cairo_t* cr = surface->GetNativeContext();
  const double pi = std::acos(-1.0);
  for (int f = 0; f < frames; ++f) {
    const double top = f * kFrame;
    const double cx = kFrame / 2.0, cy = top + kFrame / 2.0;
    const double start = -1.25 * pi, angle = start + 1.5 * pi * f / (frames - 1);
    cairo_set_source_rgb(cr, f / 255.0, 0.16, 0.2);
    cairo_rectangle(cr, 0, top, kFrame, kFrame);
    cairo_fill(cr);
    cairo_set_line_width(cr, 4);
    cairo_set_source_rgb(cr, 0.3, 0.32, 0.36);
    cairo_arc(cr, cx, cy, 19, start, start + 1.5 * pi);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 1.0, 0.6, 0.1);
    cairo_arc(cr, cx, cy, 19, start, angle);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
    cairo_arc(cr, cx, cy, 14, 0, 2 * pi);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, cx + 4 * std::cos(angle), cy + 4 * std::sin(angle));
    cairo_line_to(cr, cx + 13 * std::cos(angle), cy + 13 * std::sin(angle));
    cairo_stroke(cr);
  }
  surface.reset();
  return Owned<Vexlo::Graphics::ISharedImage>(dynamic_cast<Vexlo::Graphics::ISharedImage*>(bitmap.CreateImage()));
}

class KnobXvfbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.IsValid());
    SetUpParam(param, 2, 0, 1, 0.2, 0.5);
    root.SetSize(C2DSize(120, 120));
    ASSERT_TRUE(root.CreateInNativeView(Vexlo::GUI::GetViewOfXWindow(host.GetWindow())));
    knob = new CGUIImageParamKnob(param);
    strip = KnobStrip(kFrames);
    knob->GetKnobGraphics().SetImagesCount(kFrames);
    for (int state = 0; state < PushableWidget::kStateCount; ++state)
      knob->GetKnobGraphics().SetStateImage(state, *strip, nullptr);
    knob->GetKnobGraphics().FitSizeToImages();
    adapter = std::make_unique<Vexlo::GUI::CLightWidgetAdapter>(knob, true);
    adapter->SetPosition(C2DPoint(kLeft, kTop));
    adapter->SetSize(C2DSize(kFrame, kFrame));
    ASSERT_TRUE(adapter->Create(static_cast<Vexlo::GUI::IWidget&>(root)));
    ASSERT_TRUE(PumpUntil([&] { return ShownFrame() == 12; })) << ShownFrame();
    begins = std::make_unique<CEventCounter>(param.GetCaptureBeginEvent());
    ends = std::make_unique<CEventCounter>(param.GetCaptureEndEvent());
  }
  void TearDown() override {
    begins.reset();
    ends.reset();
  }

  // The frame on screen, from the red of the knob's top-left pixel.
  int ShownFrame() { return static_cast<int>(host.GetPixel(kLeft + 1, kTop + 1) >> 16); }
  bool WaitForValue(double value) {
    return PumpUntil([&] { return std::fabs(param.GetValue() - value) < 1e-9; });
  }
  void Shot(const char* name) {
    GUITest::Settle();
    if (const char* folder = std::getenv("VEXLO_SCREENSHOT_DIR")) {
      EXPECT_TRUE(SaveWindowPNG(host.GetDisplay(), host.GetWindow(), folder, name));
    }
  }

  CHostWindow host{120, 120};
  GUITest::CColorWidget root{0x202428};
  CCaptureParam param;
  CGUIImageParamKnob* knob = nullptr;
  Owned<Vexlo::Graphics::ISharedImage> strip;
  std::unique_ptr<Vexlo::GUI::CLightWidgetAdapter> adapter;
  std::unique_ptr<CEventCounter> begins;
  std::unique_ptr<CEventCounter> ends;
};

TEST_F(KnobXvfbTest, DraggingUpTurnsTheKnobAndRepaintsItsFrame) {
  Shot("knob-0.2.png");
  host.MovePointer(kCentreX, kCentreY);
  host.Press(1);
  host.MovePointer(kCentreX, kCentreY - 15);
  host.MovePointer(kCentreX, kCentreY - 30);
  ASSERT_TRUE(WaitForValue(0.7));
  Shot("knob-dragged-0.7.png");
  host.Release(1);
  ASSERT_TRUE(PumpUntil([&] { return ends->count == 1; }));
  EXPECT_EQ(1, begins->count);
  EXPECT_TRUE(PumpUntil([&] { return ShownFrame() == 42; })) << ShownFrame();
}

TEST_F(KnobXvfbTest, WheelResetAndHeldKeyAreGesturesOfTheirOwn) {
  strip = KnobStrip(11);
  knob->GetKnobGraphics().SetImagesCount(11);
  for (int state = 0; state < PushableWidget::kStateCount; ++state)
    knob->GetKnobGraphics().SetStateImage(state, *strip, nullptr);
  // Alt-click puts the default back in one gesture, and gives the knob the
  // keyboard focus, which the wheel and the keys go to.
  host.KeyDown(XK_Alt_L);
  host.Click(1, kCentreX, kCentreY);
  host.KeyUp(XK_Alt_L);
  ASSERT_TRUE(WaitForValue(0.5));
  EXPECT_TRUE(PumpUntil([&] { return ends->count == 1; }));

  host.Click(4, kCentreX, kCentreY);
  host.Click(4, kCentreX, kCentreY);
  ASSERT_TRUE(WaitForValue(0.7));
  EXPECT_TRUE(PumpUntil([&] { return ends->count == 3; }));

  // A held Up arrow repeats its step inside one gesture until the release.
  const int before = begins->count;
  host.KeyDown(XK_Up);
  EXPECT_TRUE(PumpUntil([&] { return param.GetValue() >= 0.9 - 1e-9; }, 3000)) << param.GetValue();
  EXPECT_TRUE(param.IsCaptured());
  host.KeyUp(XK_Up);
  EXPECT_TRUE(PumpUntil([&] { return !param.IsCaptured(); }));
  EXPECT_EQ(before + 1, begins->count);
  Shot("knob-11-positions.png");
}

}  // namespace
