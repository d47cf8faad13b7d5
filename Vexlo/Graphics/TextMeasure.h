#pragma once

#include "Vexlo/Core/Geometry.h"
#include "Vexlo/Graphics/TextFormat.h"

namespace Vexlo::Graphics {

class IDrawSurface;
class IFont;

// The size of one line of text as a surface with the font measures it: on
// the given surface (its state saved around; the font, when given, stays
// set on it), or without one straight from the font. The int is passed
// along by text drawers and not read.
Core::C2DSize MeasureText(const char* text, const CTextFormat& format, int flags, const IFont* font,
                          IDrawSurface* surface);

// One line unturned: (ceil(advance), ceil(ascent + descent)); (0, 0) for
// null, empty or invalid UTF-8 text and without a (native) font.
Core::C2DSize GetTextLineExtent(const IFont* font, const char* text);
// The bounding box of an extent turned by the font's angle.
Core::C2DSize GetTurnedTextSize(const IFont* font, const Core::C2DSize& extent);

}  // namespace Vexlo::Graphics
