// Popping up a 500-item menu until its first paint is on the server (the
// window made and mapped, every row laid out, the rows that fit on the
// screen drawn and put), against plain cairo drawing the texts of those
// visible rows into an image of the same size and putting it in a window.
// Both sides wait for the server (XSync).
//
// Starts its own Xvfb, like the GUI tests.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BenchmarkMenus.h"
#include "BenchmarkRatio.h"
#include "TestSupport/XvfbServer.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/NumberText.h"
#include "Vexlo/GUI/Menu.h"
#include "Vexlo/GUI/X11/X11Display.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"
#include "Vexlo/GUI/X11/X11TopLevel.h"
#include "Vexlo/GUI/X11/X11Utilities.h"

using namespace Vexlo::GUI;

namespace {

constexpr int kItems = 500;
// The menu's look, as its pop-up lays it out.
constexpr int kItemHeight = 20;
constexpr int kPadding = 3;
constexpr int kTextLeft = 22;
constexpr int kFontSize = 12;

// The index counts from 0 and the text from 1, so Title(0) reads "Preset number 1 of the long
// list".
std::string Title(int index) {
  char text[64];
  Vexlo::Core::NumberText::Format(text, sizeof text, "Preset number %d of the long list", index + 1);
  return text;
}

// The answer is worked out once and kept, a failure included. The display is asked for only after
// the server has been found.
bool ServerUp() {
  static const bool up = CXvfbServer::Shared() != nullptr && CX11Display::Get().GetDisplay() != nullptr;
  return up;
}

void BM_PopupOf500ItemsToFirstPaint(benchmark::State& state) {
  if (!ServerUp()) {
    state.SkipWithError("no X server");
    return;
  }
  CPopupMenu menu;
  for (int i = 0; i < kItems; ++i)
    menu.AddTextItem(Title(i).c_str(), nullptr);
  // The model is reached through the menu, which is filled once before the loop, so adding the
  // items is not timed.
  CMenuModel& model = *static_cast<CMenuModel*>(menu.GetNativeMenu());
  auto loop = CX11RunLoop::GetCurrent();
  CEndAtFirstPaint end;
  for (auto _ : state) {
    // The timer has to be pending before the pop-up starts, as the next statement here runs only
    // after TrackPopupMenu has returned.
    loop->ScheduleTimer(&end, 0);
    TrackPopupMenu(model, Vexlo::Core::C2DPoint(100, 0));
  }
  // The loop was handed a pointer to a local object, so it is taken off the loop before that
  // object goes out of scope.
  loop->UnscheduleTimer(&end);
  // One end is expected for each pop-up; any other total turns the run into an error instead of a
  // timing.
  if (end.ended != static_cast<int>(state.iterations()))
    state.SkipWithError("a menu ended before its first paint");
}
BENCHMARK(BM_PopupOf500ItemsToFirstPaint)->Unit(benchmark::kMillisecond);

// The image and window of the menu's size, drawn with the calls alone.
struct CPlainMenu {
  CPlainMenu() {
    display = CX11Display::Get().GetDisplay();
    // A context needs a target even for measuring text, so a single pixel is enough here.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* context = cairo_create(scratch);
    cairo_select_font_face(context, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(context, kFontSize);
    width = 100;
    for (int i = 0; i < kItems; ++i) {
      titles.push_back(Title(i));
      cairo_text_extents_t extents{};
      cairo_text_extents(context, titles.back().c_str(), &extents);
      // The widest title decides: an advance of 200.7 is cut to 200 and gives 22 + 200 + 12 = 234.
      width = std::max(width, kTextLeft + static_cast<int>(extents.x_advance) + 12);
    }
    cairo_destroy(context);
    cairo_surface_destroy(scratch);
    // All rows would need 500 * 20 + 6 = 10006 pixels, so the screen height is normally the limit.
    height = std::min(kItems * kItemHeight + 2 * kPadding, GetScreenSize().height);
    // The added one counts a row cut off at the bottom: a height of 768 gives 765 / 20 + 1 = 39.
    // At the full 10006 the sum would be 501, and the minimum keeps the index inside titles.
    visible = std::min(kItems, (height - kPadding) / kItemHeight + 1);

    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 100, 0, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 0, 0, 0);
    XMapWindow(display, window);
    gc = XCreateGC(display, window, 0, nullptr);
    image = XShmCreateImage(display, DefaultVisual(display, 0), 24, ZPixmap, nullptr, &segment,
                            static_cast<unsigned>(width), static_cast<unsigned>(height));
    // The segment can be sized only now, because Xlib picks the bytes per line when it creates the
    // image.
    segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
    segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = False;
    XShmAttach(display, &segment);
    XSync(display, False);
    // Marking the segment for removal comes after XSync, when the server has handled the attach.
    // The memory then lasts until both sides detach, and no segment is left behind when the
    // process ends.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    // Cairo draws straight into the shared segment, with the stride of the X image, so no copy is
    // needed before the put.
    surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image->data), CAIRO_FORMAT_RGB24,
                                                  width, height, image->bytes_per_line);
  }

  Display* display;
  std::vector<std::string> titles;
  int width = 0, height = 0, visible = 0;
  Window window;
  GC gc;
  XImage* image;
  XShmSegmentInfo segment{};
  cairo_surface_t* surface;
};

void BM_PlainCairoOfTheVisibleItemTexts(benchmark::State& state) {
  if (!ServerUp()) {
    state.SkipWithError("no X server");
    return;
  }
  // Kept for the whole process, so repeated runs reuse one window and its set-up stays out of the
  // loop.
  static auto* plain = new CPlainMenu();
  for (auto _ : state) {
    cairo_t* context = cairo_create(plain->surface);
    cairo_set_source_rgb(context, 0.93, 0.93, 0.93);
    cairo_paint(context);
    cairo_select_font_face(context, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(context, kFontSize);
    cairo_set_source_rgb(context, 0.0, 0.0, 0.0);
    for (int i = 0; i < plain->visible; ++i) {
      // Cairo places text by its baseline, 14 pixels below the top of the row: 17 for row 0, 37
      // for row 1.
      cairo_move_to(context, kTextLeft, kPadding + i * kItemHeight + kItemHeight - 6);
      cairo_show_text(context, plain->titles[static_cast<size_t>(i)].c_str());
    }
    cairo_destroy(context);
    // Pending drawing must be in the shared memory before the server reads it.
    cairo_surface_flush(plain->surface);
    XShmPutImage(plain->display, plain->window, plain->gc, plain->image, 0, 0, 0, 0,
                 static_cast<unsigned>(plain->width), static_cast<unsigned>(plain->height), False);
    // No completion event is requested, so this wait also keeps the next pass from drawing over
    // pixels the server is still reading.
    XSync(plain->display, False);
  }
}
BENCHMARK(BM_PlainCairoOfTheVisibleItemTexts)->Unit(benchmark::kMillisecond);

}  // namespace

// The strings repeat the names that BENCHMARK takes from the functions, so renaming one means
// changing it here too.
VEXLO_BENCHMARK_RATIOS({"BM_PopupOf500ItemsToFirstPaint", "BM_PlainCairoOfTheVisibleItemTexts"})
