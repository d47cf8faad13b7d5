// The composited top-level against the plain calls it is made of: a pump
// that paints a small damage (cairo fill of the damaged part, one
// XShmPutImage of it), and a full repaint of a tree of colour fills. Both
// sides wait for the server to finish (XSync), as a frame on screen does.
//
// Starts its own Xvfb, like the GUI tests.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <memory>
#include <vector>

#include "BenchmarkX11.h"
#include "TestSupport/XvfbServer.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/Widget.h"
#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"
#include "Vexlo/GUI/X11/X11TopLevel.h"
#include "Vexlo/GUI/X11/X11View.h"
#include "Vexlo/Graphics/ColorDrawer.h"

using namespace Vexlo::GUI;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DRectangle;
using Vexlo::Core::C2DSize;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kChildren = 48;

class CFillWidget : public CIsolationWidget {
public:
  explicit CFillWidget(Vexlo::Graphics::CColor color) : m_fill(color, true) {}
  Vexlo::Graphics::I2DGraphics* GetGraphics() override { return &m_fill; }

private:
  Vexlo::Graphics::CColorDrawer m_fill;
};

Vexlo::Graphics::CColor ColorOf(int i) {
  return Vexlo::Graphics::CColor(static_cast<uint8_t>(i * 37), static_cast<uint8_t>(255 - i * 5),
                                 static_cast<uint8_t>(i * 11));
}

C2DRectangle ChildFrame(int i) { return C2DRectangle(10 + (i % 8) * 98, 10 + (i / 8) * 98, 90, 90); }

// An 800 x 600 user interface in a host window: a root fill and 48 children.
struct CUserInterface {
  CUserInterface() {
    if (!serverUp)
      return;
    host = XOpenDisplay(nullptr);
    Window parent = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, kWidth, kHeight, 0, 0, 0);
    XMapWindow(host, parent);
    XSync(host, False);
    root.SetSize(C2DSize(kWidth, kHeight));
    root.CreateInNativeView(GetViewOfXWindow(parent));
    for (int i = 0; i < kChildren; ++i) {
      children.push_back(std::make_unique<CFillWidget>(ColorOf(i)));
      children.back()->SetPosition(ChildFrame(i).origin);
      children.back()->SetSize(ChildFrame(i).size);
      children.back()->Create(static_cast<IWidget&>(root));
    }
    SettleX11();
  }
  // First: the widgets below open the connection as they are made.
  bool serverUp = CXvfbServer::Shared() != nullptr;
  Display* host = nullptr;
  CFillWidget root{Vexlo::Graphics::CColor(200, 0, 0)};
  std::vector<std::unique_ptr<CFillWidget>> children;
};

CUserInterface& Interface() {
  static auto* ui = new CUserInterface();
  return *ui;
}

// The plain calls: a shared-memory image with cairo over it, put into a
// window of its own.
struct CPlainTarget {
  CPlainTarget() {
    Interface();
    display = CX11Display::Get().GetDisplay();
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, kWidth, kHeight, 0, 0, 0);
    XMapWindow(display, window);
    gc = XCreateGC(display, window, 0, nullptr);
    image = XShmCreateImage(display, DefaultVisual(display, 0), 24, ZPixmap, nullptr, &segment, kWidth, kHeight);
    segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * kHeight, IPC_CREAT | 0600);
    segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = False;
    XShmAttach(display, &segment);
    XSync(display, False);
    shmctl(segment.shmid, IPC_RMID, nullptr);
    surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image->data), CAIRO_FORMAT_RGB24,
                                                  kWidth, kHeight, image->bytes_per_line);
  }
  void Put(int x, int y, int w, int h) {
    cairo_surface_flush(surface);
    XShmPutImage(display, window, gc, image, x, y, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), False);
    XSync(display, False);
  }
  Display* display;
  Window window;
  GC gc;
  XImage* image;
  XShmSegmentInfo segment{};
  cairo_surface_t* surface;
};

CPlainTarget& Plain() {
  static auto* plain = new CPlainTarget();
  return *plain;
}

// One frame per iteration: the damage, a pump, the server done with it.
void PumpFrames(benchmark::State& state, const C2DRectangle& damage) {
  CUserInterface& ui = Interface();
  auto loop = CX11RunLoop::GetCurrent();
  Display* display = CX11Display::Get().GetDisplay();
  if (display == nullptr) {
    state.SkipWithError("no X server");
    return;
  }
  for (auto _ : state) {
    ui.root.InvalidateRect(damage);
    loop->Pump();
    XSync(display, False);
  }
}

void BM_PumpPaintingSmallDamage(benchmark::State& state) { PumpFrames(state, C2DRectangle(395, 295, 20, 20)); }
BENCHMARK(BM_PumpPaintingSmallDamage);

void BM_PlainFillAndShmPutOfSmallDamage(benchmark::State& state) {
  CPlainTarget& plain = Plain();
  for (auto _ : state) {
    cairo_t* context = cairo_create(plain.surface);
    cairo_rectangle(context, 395, 295, 20, 20);
    cairo_set_source_rgb(context, 0.8, 0.0, 0.0);
    cairo_fill(context);
    cairo_destroy(context);
    plain.Put(395, 295, 20, 20);
  }
}
BENCHMARK(BM_PlainFillAndShmPutOfSmallDamage);

void BM_PumpFullRepaint(benchmark::State& state) { PumpFrames(state, C2DRectangle(0, 0, kWidth, kHeight)); }
BENCHMARK(BM_PumpFullRepaint);

void BM_PlainFullDrawingAndShmPut(benchmark::State& state) {
  CPlainTarget& plain = Plain();
  for (auto _ : state) {
    cairo_t* context = cairo_create(plain.surface);
    cairo_set_source_rgb(context, 0.8, 0.0, 0.0);
    cairo_paint(context);
    for (int i = 0; i < kChildren; ++i) {
      const C2DRectangle r = ChildFrame(i);
      const Vexlo::Graphics::CColor c = ColorOf(i);
      cairo_rectangle(context, r.origin.x, r.origin.y, r.size.width, r.size.height);
      cairo_set_source_rgb(context, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
      cairo_fill(context);
    }
    cairo_destroy(context);
    plain.Put(0, 0, kWidth, kHeight);
  }
}
BENCHMARK(BM_PlainFullDrawingAndShmPut);

}  // namespace
