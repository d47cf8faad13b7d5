/*
 * Picks the drawing surface that suits a bitmap context's depth and supplies what bitmap surfaces
 * share: the origin in device pixels and a built-in bitmap view. The view and the base surface
 * refer to the same context, so the view lets go first on detach and on destruction.
 */
#include "Vexlo/Graphics/BitmapSurface.h"

#include "Vexlo/Graphics/BitmapContext.h"
#include "Vexlo/Graphics/DIBSurface.h"
#include "Vexlo/Graphics/NumericCasts.h"

namespace Vexlo::Graphics {

CBitmapSurface::CBitmapSurface(NativeContext context) : CDrawSurface(nullptr), m_bitmap(context) {
  SetNativeContext(context);
}

CBitmapSurface::~CBitmapSurface() { m_bitmap.ReleaseContext(); }

Core::C2DVector CBitmapSurface::GetOrigin() {
  NativeContext context = GetNativeContext();
  if (context == nullptr)
    return {};
  cairo_matrix_t matrix;
  cairo_get_matrix(context, &matrix);
  // Adding 0.5 before truncating rounds a positive offset to the nearest pixel: 12.6 gives 13.
  return Core::C2DVector(TruncToInt(matrix.x0 + 0.5), TruncToInt(matrix.y0 + 0.5));
}

IBitmap* CBitmapSurface::GetBitmap() { return &m_bitmap; }

NativeContext CBitmapSurface::DetachNativeContext() {
  m_bitmap.ReleaseContext();
  return CDrawSurface::DetachNativeContext();
}

IDrawSurface* CreateBitmapSurface(NativeContext context) {
  if (AsBitmapContext(context) == nullptr)
    return nullptr;
  switch (GetBitmapContextBitsPerPixel(context)) {
  case 8:
    return new TDIBSurface<CDIB8MonoIterator>(context);
  case 16:
    return new TDIBSurface<CDIB16BGRIterator>(context);
  case 24:
    return new TDIBSurface<CDIB24BGRIterator>(context);
  case 32:
    return new TDIBSurface<CDIB32BGRIterator>(context);
  default:
    return new CBitmapSurface(context);
  }
}

}  // namespace Vexlo::Graphics
