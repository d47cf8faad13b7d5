#pragma once
// Native fonts: cairo scaled fonts of a fontconfig match. A description's
// pixel height becomes a cairo size of height x 0.75 user pixels, the size
// the skins' fonts were laid out at; weight 700 asks for bold, italic for
// italic. Hinting is off and metrics are unhinted, so that text measures the
// same whatever the surface and the anti-aliasing.

#include "Vexlo/Graphics/IFont.h"

namespace Vexlo::Graphics {

// Owned by the caller; null when the face is not valid UTF-8 or nothing
// matches.
NativeFont CreateNativeFont(const IFontDescription& description);
// Underline, extra style, quality 2, angle 0, width 0; then the family, the
// height trunc(size x 4/3), italic and weight (700 or 400) of the font.
void FillFontDescription(NativeFont font, IFontDescription& description);
// The system user-interface font ("sans-serif" at 13) with one more
// reference, which the caller releases.
NativeFont GetSystemUIFont();

// The rendering options text is drawn with: grey anti-aliasing, or none.
const cairo_font_options_t* GetTextFontOptions(bool antiAlias);

// Below the baseline, in user pixels: where the underline's top lies and how
// thick it is.
void GetUnderlineMetrics(NativeFont font, double& offset, double& thickness);

// A font file added to the process's fonts, whose families text can use
// from then on; false for a file that holds no font. Unloading takes out
// one load of the file.
bool LoadFontFile(const char* path);
void UnloadFontFile(const char* path);

}  // namespace Vexlo::Graphics
