// Two costs of a skin of parameter widgets, each against the plainest work
// it cannot do without:
// - opening a 500-widget skin (image knobs, image buttons and parameter
//   texts in a table) until its first paint is on screen, against the bare
//   skin parser reading the same document with no handler;
// - one button's parameter change until its new frame is on screen, against
//   plain cairo painting that frame and putting it to a window.
// Both on-screen sides wait for the server to finish (XSync). The skin's
// images stay in the resources manager's cache between opens, as they do
// when a host reopens an editor.
//
// Starts its own Xvfb, like the GUI tests.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <png.h>
#include <stdlib.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchmarkPNG.h"
#include "BenchmarkRatio.h"
#include "BenchmarkScratchFolder.h"
#include "BenchmarkSkinOpen.h"
#include "BenchmarkX11.h"
#include "TestSupport/XvfbServer.h"
#include "Vexlo/AppEngine/GUISkinWidget.h"
#include "Vexlo/AppEngine/ISkinUI.h"
#include "Vexlo/AppEngine/SkinModelKinds.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/CoreUtilities/MemMessageLog.h"
#include "Vexlo/GUI/ViewFunctions.h"
#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"
#include "Vexlo/Runtime/TypeInfo.h"

using namespace Vexlo;

namespace {

constexpr int kRows = 20;
constexpr int kKnobs = 10;
constexpr int kButtons = 8;
constexpr int kTexts = 7;
constexpr int kWidgets = kRows * (kKnobs + kButtons + kTexts);
constexpr int kCell = 16;
constexpr int kTextWidth = 32;
constexpr int kKnobFrames = 11;
constexpr int kWidth = kKnobs * kCell + kButtons * kCell + kTexts * kTextWidth + 8;
constexpr int kHeight = kRows * kCell + 8;
// The measured button, first of the first row's buttons, has a parameter of
// its own so that only it repaints.
constexpr int kButtonLeft = kKnobs * kCell;
constexpr int kButtonTop = 0;

const std::string& Folder() { return BenchmarkScratchFolder(); }

std::string WriteStrip(const std::string& name, int frames) {
  return WriteBarFilmStrip(Folder() + "/" + name, kCell, frames);
}

const std::string& ButtonStrip() {
  static const std::string path = WriteStrip("button.png", 2);
  return path;
}

const std::string& SkinText() {
  static const std::string text = [] {
    const std::string knob = WriteStrip("knob.png", kKnobFrames);
    std::string skin = "<SKIN width=\"" + std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) +
                       "\" font_size=\"9\"><MODEL><PARAM id=\"solo\" min=\"0\" max=\"1\"/>";
    for (int row = 0; row < kRows; ++row)
      skin.append("<PARAM id=\"p").append(std::to_string(row)).append("\" min=\"0\" max=\"10\" default=\"5\"/>");
    skin += "</MODEL><TABLE>";
    for (int row = 0; row < kRows; ++row) {
      std::string param = "p";
      param += std::to_string(row);
      skin += "<TABLE_ROW>";
      for (int i = 0; i < kKnobs; ++i)
        skin += "<IMAGE_PARAM_KNOB param_id=\"" + param + "\" image=\"" + knob + "\" images_count=\"" +
                std::to_string(kKnobFrames) + "\"/>";
      for (int i = 0; i < kButtons; ++i)
        skin += "<IMAGE_PARAM_BUTTON param_id=\"" + (row == 0 && i == 0 ? std::string("solo") : param) +
                "\" image=\"" + ButtonStrip() + "\" images_count=\"2\" positions_count=\"2\"/>";
      for (int i = 0; i < kTexts; ++i)
        skin += "<PARAM_TEXT_CONTROL param_id=\"" + param + "\" width=\"" + std::to_string(kTextWidth) +
                "\" height=\"" + std::to_string(kCell) + "\"/>";
      skin += "</TABLE_ROW>";
    }
    return skin + "</TABLE></SKIN>";
  }();
  return text;
}

const std::string& SkinPath() {
  static const std::string path = [] {
    const std::string file = Folder() + "/skin.xml";
    std::ofstream(file, std::ios::binary) << SkinText();
    return file;
  }();
  return path;
}

CBenchmarkHostWindow& Host() { return BenchmarkHostWindow(kWidth, kHeight); }

bool Open(AppEngine::CGUISkinWidget& widget) { return OpenSkinInHost(widget, Host(), SkinPath()); }

void BM_SkinOpenToFirstPaint(benchmark::State& state) { OpenSkinToFirstPaint(state, Host(), SkinPath(), kWidgets); }
BENCHMARK(BM_SkinOpenToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_SkinParserAlone(benchmark::State& state) {
  CoreUtilities::CMemMessageLog log;
  AppEngine::CSkinParser parser(&log);
  for (auto _ : state) {
    log.Clear();
    parser.ResetElementHandlers();
    benchmark::DoNotOptimize(parser.ParseString(SkinText().c_str()));
  }
  state.SetItemsProcessed(state.iterations() * kWidgets);
}
BENCHMARK(BM_SkinParserAlone)->Unit(benchmark::kMillisecond);

void BM_ButtonChangeToScreen(benchmark::State& state) {
  Display* display = Host().display ? GUI::CX11Display::Get().GetDisplay() : nullptr;
  if (!display) {
    state.SkipWithError("no X server");
    return;
  }
  AppEngine::CGUISkinWidget widget;
  if (!Open(widget)) {
    state.SkipWithError("the skin did not open");
    widget.Destroy();
    return;
  }
  Runtime::IDynamicObject* object = widget.GetSkinUI().GetSkinModel().GetObjectsDictionary().GetObject("solo");
  auto* param = object ? static_cast<AppEngine::ParamKind::W*>(
                             object->GetMember(Runtime::TTypeInfo<AppEngine::ParamKind::W>::kTypeId))
                       : nullptr;
  if (!param) {
    state.SkipWithError("no button parameter");
    widget.Destroy();
    return;
  }
  auto loop = GUI::CX11RunLoop::GetCurrent();
  double value = 0.0;
  for (auto _ : state) {
    value = 1.0 - value;
    param->SetValue(value);
    loop->Pump();
    XSync(display, False);
  }
  widget.Destroy();
  SettleX11();
}
BENCHMARK(BM_ButtonChangeToScreen);

// The button's other frame painted with cairo into a shared-memory image and
// put into a window of its own.
void BM_PlainCairoButtonToScreen(benchmark::State& state) {
  Display* display = Host().display ? GUI::CX11Display::Get().GetDisplay() : nullptr;
  if (!display) {
    state.SkipWithError("no X server");
    return;
  }
  cairo_surface_t* strip = cairo_image_surface_create_from_png(ButtonStrip().c_str());
  Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, kWidth, kHeight, 0, 0, 0);
  XMapWindow(display, window);
  GC gc = XCreateGC(display, window, 0, nullptr);
  XShmSegmentInfo segment{};
  XImage* image =
      XShmCreateImage(display, DefaultVisual(display, 0), 24, ZPixmap, nullptr, &segment, kWidth, kHeight);
  segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * kHeight, IPC_CREAT | 0600);
  segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
  XShmAttach(display, &segment);
  XSync(display, False);
  shmctl(segment.shmid, IPC_RMID, nullptr);
  cairo_surface_t* target = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image->data),
                                                                CAIRO_FORMAT_RGB24, kWidth, kHeight,
                                                                image->bytes_per_line);
  int frame = 0;
  for (auto _ : state) {
    frame = 1 - frame;
    cairo_t* context = cairo_create(target);
    cairo_set_source_surface(context, strip, kButtonLeft, kButtonTop - frame * kCell);
    cairo_rectangle(context, kButtonLeft, kButtonTop, kCell, kCell);
    cairo_fill(context);
    cairo_destroy(context);
    cairo_surface_flush(target);
    XShmPutImage(display, window, gc, image, kButtonLeft, kButtonTop, kButtonLeft, kButtonTop, kCell, kCell, False);
    XSync(display, False);
  }
  cairo_surface_destroy(target);
  cairo_surface_destroy(strip);
  XShmDetach(display, &segment);
  XSync(display, False);
  shmdt(segment.shmaddr);
  // The pixels were the segment's, already gone.
  image->data = nullptr;
  XDestroyImage(image);
  XFreeGC(display, gc);
  XDestroyWindow(display, window);
}
BENCHMARK(BM_PlainCairoButtonToScreen);

}  // namespace

VEXLO_BENCHMARK_RATIOS({"BM_SkinOpenToFirstPaint", "BM_SkinParserAlone"},
                       {"BM_ButtonChangeToScreen", "BM_PlainCairoButtonToScreen"})
