#pragma once
// Small services of the X11 back end: the fixed system colours, the font
// cursors behind the standard cursor kinds, and the screen.

#include <X11/Xlib.h>

#include <cstdint>

typedef struct _cairo cairo_t;

#include "Vexlo/Core/Geometry.h"

namespace Vexlo::GUI {

enum ESystemColor {
  kSystemColorText = 0,
  kSystemColorTextBackground = 1,
  kSystemColorWindowBackground = 2,
  kSystemColorControlBackground = 3,
};

// red | green << 8 | blue << 16; X has no theme to ask, so the colours are
// fixed. Any other index gives 0.
uint32_t GetSystemColorValue(int index);

// Cairo sources for the self-drawn controls: a colour given as 0xRRGGBB, and
// a system colour.
void SetCairoSourceRgb(cairo_t* context, uint32_t rgb);
void SetCairoSourceSystemColor(cairo_t* context, int index);
// The self-drawn controls' face: the desktop's sans-serif at a size.
void SelectCairoControlFont(cairo_t* context, double size, bool bold = false);

// The X font cursor of a standard cursor kind (the shapes of the cursor
// font); 0 without a display. Kept for the connection's life.
Cursor GetStandardX11Cursor(int kind);

// The first screen's size; 0 x 0 without a display.
Core::C2DSize GetScreenSize();

}  // namespace Vexlo::GUI
