// The settings dialog opened on its "Control Input" page of 87 rows until
// its window's first paint is on the server, against cairo drawing what
// that page shows (the tab bar, the headings, the "All Parameters" row and
// the rows in view with their boxes, captions and values, the buttons) into
// an image put in a window of the same size. Both sides wait for the server
// (XSync).
//
// Starts its own Xvfb, like the GUI tests.

#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchmarkRatio.h"
#include "BenchmarkX11.h"
#include "TestSupport/XvfbServer.h"
#include "Vexlo/Audio/Plugin/GUI/PluginSettingsDialog.h"
#include "Vexlo/Audio/Plugin/MIDICCMessage.h"
#include "Vexlo/Audio/Plugin/MIDICCSetting.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"
#include "Vexlo/GUI/X11/X11TopLevel.h"
#include "Vexlo/GUI/X11/X11Window.h"

using namespace Vexlo;
using namespace Vexlo::GUI;
namespace Plugin = Vexlo::Audio::Plugin;

namespace {

// Sizes both the parameters and the input settings, so the two stay in step. The benchmark's name
// and its "With87Rows" must follow a change.
constexpr int kRows = 87;
// The window and page as the dialog lays them out.
constexpr int kWidth = 708;
constexpr int kHeight = 581;
// Rows start at 140 and repeat every 30 pixels. The drawing loop takes a row only if its top plus
// 25 is above kPageBottom, so row 12 (500 + 25 = 525) is the last and 13 of the 87 rows are drawn.
constexpr int kFirstRowTop = 140;
constexpr int kRowPitch = 30;
constexpr int kPageBottom = 540;

// Evaluated once; the display is looked at only if the shared server exists.
bool ServerUp() {
  static const bool up = CXvfbServer::Shared() != nullptr && CX11Display::Get().GetDisplay() != nullptr;
  return up;
}

// A fixed list of kRows parameters. GetCount returns the constant, which holds because the
// constructor adds exactly that many and nothing changes the list later.
class CParams : public Containers::IVector<Plugin::Connections::CaptureParam> {
 public:
  CParams() {
    for (int i = 0; i < kRows; ++i) {
      // param refers to the vector's own slot, which the next emplace_back may move, so it is used
      // only within this pass. The parameter itself stays where it is.
      auto& param = params_.emplace_back(std::make_unique<DataModel::Objects::CCaptureParam>());
      param->GetInfo().SetName(("Control " + std::to_string(i + 1)).c_str());
      param->GetInfo().SetUnit("Hz");
      // The plain side writes this maximum as "1.00 kHz" and the minimum as "0.00 Hz".
      param->GetInfo().SetMaxValue(1000.0);
    }
  }
  int GetCount() const override { return kRows; }
  const Plugin::Connections::CaptureParam& GetItem(int i) const override { return *params_[static_cast<size_t>(i)]; }
  Plugin::Connections::CaptureParam& GetItem(int i) override { return *params_[static_cast<size_t>(i)]; }

 private:
  std::vector<std::unique_ptr<DataModel::Objects::CCaptureParam>> params_;
};

// What the dialogs are opened on. It is kept apart from them so that it outlives each dialog and
// its construction is not timed. There are no output settings, and the benchmark passes null for
// the output parameters.
struct CDialogSetup {
  CParams params;
  Plugin::CInputMIDICCSettings inputs{kRows};
  Plugin::CMIDICCSettings outputs{0};
  Plugin::CMIDICCMessage message;
  DataModel::CCaptureText skinPath{"/usr/share/skins/default.xml"};
  Core::TValue<bool> useGlobalSkin{false};
  Core::TValue<bool> inputUsesGlobal{false};
};

void BM_SettingsDialogWith87RowsToFirstPaint(benchmark::State& state) {
  if (!ServerUp()) {
    state.SkipWithError("no X server");
    return;
  }
  static auto* setup = new CDialogSetup();
  auto loop = CX11RunLoop::GetCurrent();
  // Counts dialogs that gave no paint, so that failure is reported once, after the loop.
  int unpainted = 0;
  for (auto _ : state) {
    Plugin::CPluginSettingsDialog dialog(setup->message, setup->skinPath, &setup->params, setup->inputs, nullptr,
                                         setup->outputs, nullptr, &setup->useGlobalSkin, &setup->inputUsesGlobal,
                                         nullptr);
    // The dialog stays hidden until its tab is chosen, so that the first paint is of the "Control
    // Input" page and not of the one before it.
    dialog.Show(false);
    dialog.Create();
    dialog.SelectTab(1);
    dialog.Show(true);
    CX11Window* native = CX11Window::FromHandle(dialog.GetNativeHandle());
    // Either lookup may give null. The wait below is then skipped and the dialog counts as
    // unpainted.
    CX11TopLevel* top = native != nullptr ? CX11TopLevel::FromWindow(native->GetXWindow()) : nullptr;
    // Runs the loop until the window has painted once. The limit of 1000 passes keeps a dialog
    // that never paints from hanging the benchmark.
    for (int pass = 0; top != nullptr && top->GetPaintCount() == 0 && pass < 1000; ++pass) loop->RunOnce(10);
    if (top == nullptr || top->GetPaintCount() == 0) ++unpainted;
    XSync(CX11Display::Get().GetDisplay(), False);
    // Closing is left out of the time. Only the dialog's destructor, at the end of the pass, runs
    // after timing resumes.
    state.PauseTiming();
    dialog.Destroy();
    SettleX11();
    state.ResumeTiming();
  }
  if (unpainted > 0) state.SkipWithError("a dialog did not paint");
}
BENCHMARK(BM_SettingsDialogWith87RowsToFirstPaint)->Unit(benchmark::kMillisecond);

// The half pixel puts the middle of a 1-pixel line at a pixel's centre, so an edge at x = 4 covers
// exactly the column from 4 to 5 and is not blurred over two. The fill keeps the path for the
// stroke, whose width is the caller's.
void Box(cairo_t* context, double x, double y, double width, double height) {
  cairo_set_source_rgb(context, 1.0, 1.0, 1.0);
  cairo_rectangle(context, x + 0.5, y + 0.5, width, height);
  cairo_fill_preserve(context);
  cairo_set_source_rgb(context, 0.5, 0.5, 0.5);
  cairo_stroke(context);
}

// y is the baseline, not the top. Font and size are whatever the caller last set on the context.
void Text(cairo_t* context, double x, double y, const char* text) {
  cairo_set_source_rgb(context, 0.0, 0.0, 0.0);
  cairo_move_to(context, x, y);
  cairo_show_text(context, text);
}

void BM_CairoOfTheVisiblePage(benchmark::State& state) {
  if (!ServerUp()) {
    state.SkipWithError("no X server");
    return;
  }
  // Window and image are made once and reused by later calls, outside the timed loop.
  static auto* plain = new CPlainShmWindow(CX11Display::Get().GetDisplay(), kWidth, kHeight);
  static const char* const headings[] = {"Parameter Name", "Enable", "MIDI", "Channel", "(0-16)", "CC", "(0-127)",
                                         "Control", "Response", "Control", "Min", "Control", "Max"};
  for (auto _ : state) {
    // A new context starts with cairo's defaults, so line width, font and size are set again in
    // each pass.
    cairo_t* context = cairo_create(plain->Target());
    cairo_set_line_width(context, 1.0);
    cairo_set_source_rgb(context, 0.925, 0.925, 0.925);
    cairo_paint(context);
    cairo_select_font_face(context, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(context, 12);
    // The tab bar and the page.
    for (int tab = 0; tab < 2; ++tab) {
      Box(context, 4 + tab * 80, 2, 78, 22);
      Text(context, 14 + tab * 80, 17, tab == 0 ? "General" : "Control Input");
    }
    Box(context, 4, 28, kWidth - 8, kPageBottom - 28);
    // The headings, in bold.
    cairo_select_font_face(context, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    // Headings stand 48 pixels apart and alternate between two baselines, 75 and 88, so that
    // neighbours do not run into each other.
    for (size_t i = 0; i < sizeof headings / sizeof headings[0]; ++i)
      Text(context, 20 + static_cast<double>(i) * 48, 75 + (i % 2) * 13, headings[i]);
    Text(context, 20, 115, "All Parameters ");
    // Back from the headings' bold; the texts that follow, rows and buttons included, use the
    // normal weight.
    cairo_select_font_face(context, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    Box(context, 150, 105, 13, 13);
    Box(context, 200, 103, 30, 20);
    Box(context, 380, 103, 72, 22);
    Text(context, 390, 118, "Linear");
    // The rows in view, each with its boxes, captions and values.
    for (int row = 0; kFirstRowTop + row * kRowPitch + 25 < kPageBottom; ++row) {
      const double y = kFirstRowTop + row * kRowPitch;
      // Numbered from 1, like the names CParams gives its parameters.
      Text(context, 20, y + 15, ("Control " + std::to_string(row + 1)).c_str());
      Box(context, 150, y + 4, 13, 13);
      Box(context, 200, y, 30, 20);
      Text(context, 208, y + 15, "0");
      Box(context, 250, y, 30, 20);
      Text(context, 258, y + 15, "0");
      Box(context, 295, y - 2, 60, 25);
      Text(context, 308, y + 15, "Learn");
      Box(context, 380, y, 72, 22);
      Text(context, 390, y + 15, "Linear");
      Text(context, 480, y + 15, "0.00 Hz");
      Text(context, 560, y + 15, "1.00 kHz");
    }
    // The buttons.
    Box(context, 540, 550, 78, 24);
    Text(context, 570, 566, "Ok");
    Box(context, 625, 550, 78, 24);
    Text(context, 645, 566, "Cancel");
    // The context is released before the put, with all drawing for this pass done.
    cairo_destroy(context);
    plain->Put(0, 0, kWidth, kHeight);
  }
}
BENCHMARK(BM_CairoOfTheVisiblePage)->Unit(benchmark::kMillisecond);

}  // namespace

// The dialog comes first and the plain drawing second. Both strings must match the function names
// above.
VEXLO_BENCHMARK_RATIOS({"BM_SettingsDialogWith87RowsToFirstPaint", "BM_CairoOfTheVisiblePage"})
