// A text label on a string: the string changed, until the window shows the
// new text, against plain cairo drawing the same text on the same
// background and putting it to a window. The label's side pays for the
// string's notification, the drawer's repaint request climbing to the
// window, the pump compositing that damage and the put. Both sides wait
// for the server to finish (XSync), as a frame on screen does.
//
// Starts its own Xvfb, like the GUI tests.

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <string>

#include "BenchmarkRatio.h"
#include "BenchmarkX11.h"
#include "TestSupport/XvfbServer.h"
#include "Vexlo/DataModel/GUIWidgets/StringViewers.h"
#include "Vexlo/DataModel/Objects/CaptureString.h"
#include "Vexlo/GUI/LightWidgetAdapter.h"
#include "Vexlo/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/Widget.h"
#include "Vexlo/Graphics/ColorDrawer.h"

using namespace Vexlo::GUI;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DSize;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 20;
constexpr int kChanges = 1000;

class CPanelWidget : public CIsolationWidget {
 public:
  Vexlo::Graphics::I2DGraphics* GetGraphics() override { return &m_fill; }

 private:
  Vexlo::Graphics::CColorDrawer m_fill{Vexlo::Graphics::CColor(30, 32, 36), true};
};

// The texts shown in turn: a value readout, as a label on a string shows.
std::string TextOf(int change) { return "Gain " + std::to_string(change % 1000) + " dB"; }

struct CTextScene {
  CTextScene() {
    if (!serverUp) return;
    host = XOpenDisplay(nullptr);
    Window parent = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, kWidth, kHeight, 0, 0, 0);
    XMapWindow(host, parent);
    XSync(host, False);
    root.SetSize(C2DSize(kWidth, kHeight));
    root.CreateInNativeView(GetViewOfXWindow(parent));
    auto* label = new Vexlo::DataModel::GUIWidgets::CGUIStringViewer(string, false);
    label->GetDrawer().SetBackgroundColor(Vexlo::Graphics::CColor(30, 32, 36));
    label->GetDrawer().SetTextColor(Vexlo::Graphics::CColor(230, 230, 230));
    label->GetDrawer().SetAutoSizeFlags(false, false);
    label->GetDrawer().SetSize(C2DSize(kWidth, kHeight));
    adapter = std::make_unique<CLightWidgetAdapter>(label, true);
    adapter->SetSize(C2DSize(kWidth, kHeight));
    adapter->Create(static_cast<IWidget&>(root));
    SettleX11();
  }
  // First: the widgets below open the connection as they are made.
  bool serverUp = CXvfbServer::Shared() != nullptr;
  Display* host = nullptr;
  Vexlo::DataModel::Objects::CCaptureString string;
  CPanelWidget root;
  std::unique_ptr<CLightWidgetAdapter> adapter;
};

CTextScene& Scene() {
  static auto* scene = new CTextScene();
  return *scene;
}

void BM_TextLabelChangesToScreen(benchmark::State& state) {
  CTextScene& scene = Scene();
  Display* display = CX11Display::Get().GetDisplay();
  if (display == nullptr) {
    state.SkipWithError("no X server");
    return;
  }
  auto loop = CX11RunLoop::GetCurrent();
  const std::string texts[2] = {TextOf(1), TextOf(2)};
  for (auto _ : state) {
    for (int change = 0; change < kChanges; ++change) {
      scene.string.SetValue(texts[change & 1].c_str());
      loop->Pump();
      XSync(display, False);
    }
  }
}
BENCHMARK(BM_TextLabelChangesToScreen);

// The same text on the same background, centred in the same box, put to a
// window of its own.
void BM_PlainCairoTextToScreen(benchmark::State& state) {
  Scene();
  Display* display = CX11Display::Get().GetDisplay();
  if (display == nullptr) {
    state.SkipWithError("no X server");
    return;
  }
  CPlainShmWindow plain(display, kWidth, kHeight);
  cairo_surface_t* target = plain.Target();
  const std::string texts[2] = {TextOf(1), TextOf(2)};
  for (auto _ : state) {
    for (int change = 0; change < kChanges; ++change) {
      cairo_t* context = cairo_create(target);
      cairo_set_source_rgb(context, 30 / 255.0, 32 / 255.0, 36 / 255.0);
      cairo_paint(context);
      cairo_select_font_face(context, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
      cairo_set_font_size(context, 12);
      const char* text = texts[change & 1].c_str();
      cairo_text_extents_t extents;
      cairo_text_extents(context, text, &extents);
      cairo_set_source_rgb(context, 230 / 255.0, 230 / 255.0, 230 / 255.0);
      cairo_move_to(context, (kWidth - extents.x_advance) / 2, (kHeight + extents.height) / 2);
      cairo_show_text(context, text);
      cairo_destroy(context);
      plain.Put(0, 0, kWidth, kHeight);
    }
  }
}
BENCHMARK(BM_PlainCairoTextToScreen);

}  // namespace

VEXLO_BENCHMARK_RATIOS({"BM_TextLabelChangesToScreen", "BM_PlainCairoTextToScreen"})
