/*
 * Supplies fixed colours to cairo contexts, and cursors and the screen size from the X display.
 * The cursors are made on first use and shared by later callers, who must not free them. Colours
 * come in two byte orders, so each must go to the setter made for its order.
 */
#include "Vexlo/GUI/X11/X11Utilities.h"

#include <X11/cursorfont.h>
#include <cairo.h>

#include <unordered_map>

#include "Vexlo/GUI/X11/X11Display.h"

namespace Vexlo::GUI {

uint32_t GetSystemColorValue(int index) {
  switch (index) {
    case kSystemColorText: return 0x000000;
    case kSystemColorTextBackground: return 0xFFFFFF;
    case kSystemColorWindowBackground: return 0xECECEC;
    case kSystemColorControlBackground: return 0xFFFFFF;
    default: return 0;
  }
}

// Red is the high byte here: 0xFF8000 sets red 1.0, green about 0.5 and blue 0.
void SetCairoSourceRgb(cairo_t* context, uint32_t rgb) {
  cairo_set_source_rgb(context, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0);
}

void SelectCairoControlFont(cairo_t* context, double size, bool bold) {
  cairo_select_font_face(context, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(context, size);
}

// Red is the low byte here, the reverse of SetCairoSourceRgb; swapping the two would exchange red
// and blue.
void SetCairoSourceSystemColor(cairo_t* context, int index) {
  const uint32_t packed = GetSystemColorValue(index);  // 0xBBGGRR
  cairo_set_source_rgb(context, (packed & 0xff) / 255.0, ((packed >> 8) & 0xff) / 255.0,
                       ((packed >> 16) & 0xff) / 255.0);
}

namespace {

// Kinds without a shape of their own fall back to the arrow.
unsigned FontShapeOf(int kind) {
  switch (kind) {
    case 1: return XC_hand2;
    case 2: return XC_crosshair;
    case 4: return XC_sb_up_arrow;
    case 5:
    case 6: return XC_sb_h_double_arrow;
    case 7: return XC_sb_v_double_arrow;
    case 10: return XC_X_cursor;
    case 12: return XC_xterm;
    case 13: return XC_fleur;
    default: return XC_left_ptr;
  }
}

}  // namespace

Cursor GetStandardX11Cursor(int kind) {
  // Keyed by shape, not by kind, so kinds 5 and 6 share one cursor.
  static std::unordered_map<unsigned, Cursor> cursors;
  static int madeOn = -1;
  CX11Display& x = CX11Display::Get();
  Display* display = x.GetDisplay();
  if (display == nullptr)
    return 0;
  // Cursor ids belong to one connection; using an old one on a new connection would name nothing,
  // or something else.
  if (madeOn != x.GetConnectionGeneration()) {
    cursors.clear();  // a new connection: the old cursors went with the old one
    madeOn = x.GetConnectionGeneration();
  }
  const unsigned shape = FontShapeOf(kind);
  auto found = cursors.find(shape);
  if (found != cursors.end())
    return found->second;
  const Cursor cursor = XCreateFontCursor(display, shape);
  cursors.emplace(shape, cursor);
  return cursor;
}

Core::C2DSize GetScreenSize() {
  CX11Display& x = CX11Display::Get();
  Display* display = x.GetDisplay();
  if (display == nullptr)
    return Core::C2DSize();
  return Core::C2DSize(DisplayWidth(display, x.GetScreen()), DisplayHeight(display, x.GetScreen()));
}

}  // namespace Vexlo::GUI
