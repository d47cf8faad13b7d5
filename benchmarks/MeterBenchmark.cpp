// 64 linear meters moved at once until the window shows them, against plain
// cairo painting the same track and fill images and putting them to a
// window. The meters' side pays for the whole refresh chain: 64 parameters
// notifying, the viewers' new positions, the repaint rectangles climbing to
// the window, the pump compositing only that damage and the put. Both sides
// wait for the server to finish (XSync), as a frame on screen does.
//
// Starts its own Xvfb, like the GUI tests.

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <vector>

#include "BenchmarkRatio.h"
#include "BenchmarkX11.h"
#include "TestSupport/XvfbServer.h"
#include "Vexlo/DataModel/GUIWidgets/ImageMeters.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/GUI/LightWidgetAdapter.h"
#include "Vexlo/GUI/LightWidgets/SimpleLightWidgets.h"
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

constexpr int kMeters = 64;
constexpr int kColumns = 8;
constexpr int kMeterWidth = 100;
constexpr int kMeterHeight = 10;
constexpr int kPitchX = 110;
constexpr int kPitchY = 14;
constexpr int kWidth = kColumns * kPitchX;
constexpr int kHeight = kMeters / kColumns * kPitchY;

class CFillWidget : public CIsolationWidget {
 public:
  Vexlo::Graphics::I2DGraphics* GetGraphics() override { return &m_fill; }

 private:
  Vexlo::Graphics::CColorDrawer m_fill{Vexlo::Graphics::CColor(30, 32, 36), true};
};

Vexlo::Graphics::CDIBBitmap& Groove(int red, int green, int blue) {
  auto* bitmap = new Vexlo::Graphics::CDIBBitmap(C2DSize(kMeterWidth, kMeterHeight), 32);
  std::unique_ptr<Vexlo::Graphics::IDrawSurface> surface(bitmap->GetDrawSurface());
  surface->SetFillColor(Vexlo::Graphics::CColor(red / 2, green / 2, blue / 2));
  surface->FillRectangle(C2DRectangle(0, 0, kMeterWidth, kMeterHeight));
  surface->SetFillColor(Vexlo::Graphics::CColor(red, green, blue));
  surface->FillRectangle(C2DRectangle(1, 2, kMeterWidth - 2, kMeterHeight - 4));
  return *bitmap;
}
Vexlo::Graphics::CDIBBitmap& Track() {
  static auto& track = Groove(64, 70, 76);
  return track;
}
Vexlo::Graphics::CDIBBitmap& Fill() {
  static auto& fill = Groove(50, 220, 80);
  return fill;
}

// The meters at 0.5 in a light widget panel of a host window.
struct CMeterScene {
  CMeterScene() {
    if (!serverUp) return;
    host = XOpenDisplay(nullptr);
    Window parent = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, kWidth, kHeight, 0, 0, 0);
    XMapWindow(host, parent);
    XSync(host, False);
    root.SetSize(C2DSize(kWidth, kHeight));
    root.CreateInNativeView(GetViewOfXWindow(parent));
    track.reset(dynamic_cast<Vexlo::Graphics::ISharedImage*>(Track().CreateImage()));
    fill.reset(dynamic_cast<Vexlo::Graphics::ISharedImage*>(Fill().CreateImage()));
    auto* panel = new LightWidgets::CGraphicsLightWidget(
        new Vexlo::Graphics::CColorDrawer(Vexlo::Graphics::CColor(30, 32, 36), true), true);
    panel->SetSize(C2DSize(kWidth, kHeight));
    params = std::make_unique<Vexlo::DataModel::Objects::CCaptureParam[]>(kMeters);
    for (int i = 0; i < kMeters; ++i) {
      params[i].GetInfo().SetMaxValue(1);
      params[i].SetValue(0.5);
      auto* meter = new Vexlo::DataModel::GUIWidgets::CGUIImageParamLinearMeter(params[i]);
      auto& graphics = meter->GetMeterGraphics();
      graphics.SetHorizontal(true);
      graphics.GetTrackDrawer().GetTrackImages().SetImage(1, *track, nullptr);
      graphics.GetTrackDrawer().GetSelectedImages().SetImage(1, *fill, nullptr);
      graphics.FitSizeToImages();
      meter->SetPosition(C2DPoint(i % kColumns * kPitchX, i / kColumns * kPitchY));
      panel->AddChild(meter, true);
    }
    adapter = std::make_unique<CLightWidgetAdapter>(panel, true);
    adapter->SetSize(C2DSize(kWidth, kHeight));
    adapter->Create(static_cast<IWidget&>(root));
    SettleX11();
  }
  // First: the widgets below open the connection as they are made.
  bool serverUp = CXvfbServer::Shared() != nullptr;
  Display* host = nullptr;
  std::unique_ptr<Vexlo::DataModel::Objects::CCaptureParam[]> params;
  CFillWidget root;
  std::unique_ptr<Vexlo::Graphics::ISharedImage> track;
  std::unique_ptr<Vexlo::Graphics::ISharedImage> fill;
  std::unique_ptr<CLightWidgetAdapter> adapter;
};

CMeterScene& Scene() {
  static auto* scene = new CMeterScene();
  return *scene;
}

// Each meter moves by a few pixels, as levels do between two refreshes.
double Level(int iteration, int meter) { return 0.45 + 0.01 * ((iteration + meter) % 10); }

void BM_SixtyFourMetersToScreen(benchmark::State& state) {
  CMeterScene& scene = Scene();
  Display* display = CX11Display::Get().GetDisplay();
  if (display == nullptr) {
    state.SkipWithError("no X server");
    return;
  }
  auto loop = CX11RunLoop::GetCurrent();
  int iteration = 0;
  for (auto _ : state) {
    ++iteration;
    for (int i = 0; i < kMeters; ++i) scene.params[i].SetValue(Level(iteration, i));
    loop->Pump();
    XSync(display, False);
  }
}
BENCHMARK(BM_SixtyFourMetersToScreen);

// The same 64 tracks, each painted whole from the fill image up to its level
// and the track image after it, put to a window of its own in one call.
void BM_PlainCairoMetersToScreen(benchmark::State& state) {
  Scene();
  Display* display = CX11Display::Get().GetDisplay();
  if (display == nullptr) {
    state.SkipWithError("no X server");
    return;
  }
  CPlainShmWindow plain(display, kWidth, kHeight);
  cairo_surface_t* target = plain.Target();
  cairo_surface_t* track = cairo_get_target(Track().GetNativeContext());
  cairo_surface_t* fill = cairo_get_target(Fill().GetNativeContext());
  int iteration = 0;
  for (auto _ : state) {
    ++iteration;
    cairo_t* context = cairo_create(target);
    for (int i = 0; i < kMeters; ++i) {
      const int x = i % kColumns * kPitchX, y = i / kColumns * kPitchY;
      const int filled = static_cast<int>(kMeterWidth * Level(iteration, i) + 0.5);
      cairo_set_source_surface(context, fill, x, y);
      cairo_rectangle(context, x, y, filled, kMeterHeight);
      cairo_fill(context);
      cairo_set_source_surface(context, track, x, y);
      cairo_rectangle(context, x + filled, y, kMeterWidth - filled, kMeterHeight);
      cairo_fill(context);
    }
    cairo_destroy(context);
    plain.Put(0, 0, kWidth, kHeight);
  }
}
BENCHMARK(BM_PlainCairoMetersToScreen);

}  // namespace

VEXLO_BENCHMARK_RATIOS({"BM_SixtyFourMetersToScreen", "BM_PlainCairoMetersToScreen"})
