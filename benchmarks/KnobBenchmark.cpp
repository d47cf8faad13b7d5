// One drag step of an image knob until its new frame is on screen, against
// plain cairo painting that frame and putting it to a window. The knob's
// side pays for the whole chain a user's mouse move starts: the control
// mapping the travel to a value, the parameter notifying, the viewer's new
// position, the frame chosen, the repaint request climbing to the window,
// the pump compositing the damage and the put. Both sides wait for the
// server to finish (XSync), as a frame on screen does.
//
// Starts its own Xvfb, like the GUI tests.

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>

#include "BenchmarkRatio.h"
#include "BenchmarkX11.h"
#include "TestSupport/XvfbServer.h"
#include "Vexlo/DataModel/GUIWidgets/ImageParamKnob.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/GUI/EventRecords.h"
#include "Vexlo/GUI/LightWidgetAdapter.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/Widget.h"
#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"
#include "Vexlo/Graphics/Bitmap.h"
#include "Vexlo/Graphics/ColorDrawer.h"
#include "Vexlo/Graphics/IDrawSurface.h"

using namespace Vexlo::GUI;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DRectangle;
using Vexlo::Core::C2DSize;

namespace {

constexpr int kFrames = 61;
constexpr int kFrame = 48;
constexpr int kWidth = 200;
constexpr int kHeight = 200;
constexpr int kLeft = 76;
constexpr int kTop = 76;

class CFillWidget : public CIsolationWidget {
 public:
  Vexlo::Graphics::I2DGraphics* GetGraphics() override { return &m_fill; }

 private:
  Vexlo::Graphics::CColorDrawer m_fill{Vexlo::Graphics::CColor(30, 32, 36), true};
};

class CPointer : public IMouseEvent {
 public:
  explicit CPointer(int y) : m_y(y) {}
  const INativeEvent& GetNativeEvent() const override { return Private::GetEmptyNativeEvent(); }
  C2DPoint GetPosition() const override { return C2DPoint(kFrame / 2, m_y); }
  bool IsModifierKeyDown(int) const override { return false; }
  bool IsButtonDown(int button) const override { return button == kButtonLeft; }
  bool IsAnyButtonDown() const override { return true; }

 private:
  int m_y;
};

// A strip of distinct frames, each a little picture of its own.
Vexlo::Graphics::CDIBBitmap& Strip() {
  static auto* strip = [] {
    auto* bitmap = new Vexlo::Graphics::CDIBBitmap(C2DSize(kFrame, kFrame * kFrames), 32);
    std::unique_ptr<Vexlo::Graphics::IDrawSurface> surface(bitmap->GetDrawSurface());
    for (int f = 0; f < kFrames; ++f) {
      surface->SetFillColor(Vexlo::Graphics::CColor(40, 40, 48));
      surface->FillRectangle(C2DRectangle(0, f * kFrame, kFrame, kFrame));
      surface->SetFillColor(Vexlo::Graphics::CColor(250, 150, 20));
      surface->FillRectangle(C2DRectangle(4, f * kFrame + 20, 40 * f / (kFrames - 1) + 1, 8));
    }
    return bitmap;
  }();
  return *strip;
}

// The knob at 0.5 in a host window, its mouse control in a drag.
struct CKnobScene {
  CKnobScene() {
    if (!serverUp) return;
    host = XOpenDisplay(nullptr);
    Window parent = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, kWidth, kHeight, 0, 0, 0);
    XMapWindow(host, parent);
    XSync(host, False);
    param.GetInfo().SetMaxValue(1);
    param.SetValue(0.5);
    root.SetSize(C2DSize(kWidth, kHeight));
    root.CreateInNativeView(GetViewOfXWindow(parent));
    image.reset(dynamic_cast<Vexlo::Graphics::ISharedImage*>(Strip().CreateImage()));
    knob = new Vexlo::DataModel::GUIWidgets::CGUIImageParamKnob(param);
    knob->GetKnobGraphics().SetImagesCount(kFrames);
    knob->GetKnobGraphics().SetStateImage(Vexlo::DataModel::GUIWidgets::PushableWidget::kPushed, *image, nullptr);
    knob->GetKnobGraphics().SetStateImage(Vexlo::DataModel::GUIWidgets::PushableWidget::kNormal, *image, nullptr);
    knob->GetKnobGraphics().FitSizeToImages();
    adapter = std::make_unique<CLightWidgetAdapter>(knob, true);
    adapter->SetPosition(C2DPoint(kLeft, kTop));
    adapter->SetSize(C2DSize(kFrame, kFrame));
    adapter->Create(static_cast<IWidget&>(root));
    SettleX11();
    knob->GetMouseTarget()->OnLeftButtonDown(CPointer(100));
    SettleX11();
  }
  // First: the widgets below open the connection as they are made.
  bool serverUp = CXvfbServer::Shared() != nullptr;
  Display* host = nullptr;
  Vexlo::DataModel::Objects::CCaptureParam param;
  CFillWidget root;
  std::unique_ptr<Vexlo::Graphics::ISharedImage> image;
  Vexlo::DataModel::GUIWidgets::CGUIImageParamKnob* knob = nullptr;
  std::unique_ptr<CLightWidgetAdapter> adapter;
};

CKnobScene& Scene() {
  static auto* scene = new CKnobScene();
  return *scene;
}

void BM_KnobDragStepToScreen(benchmark::State& state) {
  CKnobScene& scene = Scene();
  Display* display = CX11Display::Get().GetDisplay();
  if (display == nullptr) {
    state.SkipWithError("no X server");
    return;
  }
  auto loop = CX11RunLoop::GetCurrent();
  int y = 100;
  for (auto _ : state) {
    // One pixel of travel is one frame; back and forth stays mid-range.
    y = y == 100 ? 99 : 100;
    scene.knob->GetMouseTarget()->OnMouseDrag(CPointer(y));
    loop->Pump();
    XSync(display, False);
  }
}
BENCHMARK(BM_KnobDragStepToScreen);

// The same frame painted with cairo into a shared-memory image and put into
// a window of its own.
void BM_PlainCairoFrameToScreen(benchmark::State& state) {
  Scene();
  Display* display = CX11Display::Get().GetDisplay();
  if (display == nullptr) {
    state.SkipWithError("no X server");
    return;
  }
  CPlainShmWindow plain(display, kWidth, kHeight);
  cairo_surface_t* target = plain.Target();
  cairo_surface_t* strip = cairo_get_target(Strip().GetNativeContext());
  int frame = 30;
  for (auto _ : state) {
    frame = frame == 30 ? 29 : 30;
    cairo_t* context = cairo_create(target);
    cairo_set_source_surface(context, strip, kLeft, kTop - frame * kFrame);
    cairo_rectangle(context, kLeft, kTop, kFrame, kFrame);
    cairo_fill(context);
    cairo_destroy(context);
    plain.Put(kLeft, kTop, kFrame, kFrame);
  }
}
BENCHMARK(BM_PlainCairoFrameToScreen);

}  // namespace

VEXLO_BENCHMARK_RATIOS({"BM_KnobDragStepToScreen", "BM_PlainCairoFrameToScreen"})
