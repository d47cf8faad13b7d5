#pragma once
// The platform objects behind the graphics layer: a drawing context is a
// cairo context, an image is a cairo surface (an image surface, or a view of
// part of one), a native font is a cairo scaled font made from a fontconfig
// match. Every handle handed to a graphics object is taken over, not
// retained; Release drops one reference of any of them and accepts null.

#include <cairo.h>

namespace Vexlo::Graphics {

using NativeContext = cairo_t*;
using NativeImage = cairo_surface_t*;
using NativeFont = cairo_scaled_font_t*;

inline void Release(cairo_t* context) {
  if (context != nullptr)
    cairo_destroy(context);
}
inline void Release(cairo_surface_t* image) {
  if (image != nullptr)
    cairo_surface_destroy(image);
}
inline void Release(cairo_scaled_font_t* font) {
  if (font != nullptr)
    cairo_scaled_font_destroy(font);
}

inline cairo_t* Retain(cairo_t* context) {
  return context != nullptr ? cairo_reference(context) : nullptr;
}
inline cairo_surface_t* Retain(cairo_surface_t* image) {
  return image != nullptr ? cairo_surface_reference(image) : nullptr;
}
inline cairo_scaled_font_t* Retain(cairo_scaled_font_t* font) {
  return font != nullptr ? cairo_scaled_font_reference(font) : nullptr;
}

}  // namespace Vexlo::Graphics
