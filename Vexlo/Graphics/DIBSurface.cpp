/*
 * Writes lines and points straight into bitmap pixels instead of drawing them with cairo. Drawing
 * opens a pass with Begin, which reads the current origin and clip and flushes cairo, then
 * rasterises in device coordinates and closes with End, which tells cairo that the pixels changed.
 * End runs only after Begin has succeeded. The pixel pointer and size are read once, at
 * construction, and the pen is kept ready in the layout's own form.
 */
#include "Vexlo/Graphics/DIBSurface.h"

#include "Vexlo/Graphics/BitmapContext.h"

namespace Vexlo::Graphics {

template <class L>
TDIBSurface<L>::TDIBSurface(NativeContext context)
    : CBitmapSurface(context), m_pen(L::MakePen(CColor())) {
  m_data = reinterpret_cast<typename L::Unit*>(GetContextBitmapData(context));
  const Core::C2DSize size = GetBitmapContextSize(context);
  m_width = size.width;
  m_height = size.height;
  // The stride counts units of the pixel pointer's type, not bytes: 400 bytes per row with a
  // 4-byte unit give 100.
  m_stride = GetContextBitmapRowBytes(context) / static_cast<int>(sizeof(typename L::Unit));
}

template <class L>
bool TDIBSurface<L>::Begin(CPass& pass) {
  if (m_data == nullptr)
    return false;
  const Core::C2DVector origin = GetOrigin();
  const Core::C2DRectangle clip = GetClipRect();
  pass.dx = origin.x;
  pass.dy = origin.y;
  pass.fx = static_cast<float>(origin.x);
  pass.fy = static_cast<float>(origin.y);
  // The context's clip never exceeds the bitmap; the bitmap bounds are
  // applied as well so that no clip can lead a write astray.
  CDeviceClip& device = pass.target.clip;
  // The clip is in user space, so the origin is added to reach device pixels; right and bottom are
  // inclusive, hence the - 1. Clip x 10, width 20 and dx 5 on a bitmap 30 wide give left 15 and
  // right min(34, 29) = 29. The 64-bit sums keep large offsets from overflowing int.
  device.left = std::max<int64_t>(int64_t{clip.origin.x} + pass.dx, 0);
  device.top = std::max<int64_t>(int64_t{clip.origin.y} + pass.dy, 0);
  device.right = std::min<int64_t>(int64_t{clip.origin.x} + pass.dx + clip.size.width - 1, m_width - 1);
  device.bottom =
      std::min<int64_t>(int64_t{clip.origin.y} + pass.dy + clip.size.height - 1, m_height - 1);
  if (device.IsEmpty())
    return false;
  pass.target.data = m_data;
  pass.target.stride = m_stride;
  pass.target.pen = m_pen;
  // Pending cairo drawing must reach the pixels first, or it could land on top of what this pass
  // writes.
  cairo_surface_flush(cairo_get_target(GetNativeContext()));
  return true;
}

template <class L>
void TDIBSurface<L>::End() {
  MarkContextBitmapDirty(GetNativeContext());
}

template <class L>
void TDIBSurface<L>::SetPenColor(const CColor& color) {
  CBitmapSurface::SetPenColor(color);
  m_pen = L::MakePen(color);
}

template <class L>
void TDIBSurface<L>::RestoreState() {
  CBitmapSurface::RestoreState();
  // The base class has just brought the saved colour back; without this the lines would keep the
  // colour set since the save.
  m_pen = L::MakePen(GetPenColor());
}

template <class L>
NativeContext TDIBSurface<L>::DetachNativeContext() {
  // From here on Begin returns false, so later line and point calls leave the caller's pixels
  // alone.
  m_data = nullptr;
  return CBitmapSurface::DetachNativeContext();
}

template <class L>
void TDIBSurface<L>::DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) {
  CPass pass;
  if (!Begin(pass))
    return;
  DrawSolidLine(pass.target, from.x + pass.dx, from.y + pass.dy, to.x + pass.dx, to.y + pass.dy);
  End();
}

template <class L>
void TDIBSurface<L>::DrawPolyline(const Core::C2DPoint* points, int count) {
  CPass pass;
  if (count < 2 || !Begin(pass))
    return;
  for (int i = 0; i + 1 < count; ++i)
    DrawSolidLine(pass.target, points[i].x + pass.dx, points[i].y + pass.dy,
                  points[i + 1].x + pass.dx, points[i + 1].y + pass.dy);
  End();
}

template <class L>
void TDIBSurface<L>::DrawPoint(const Core::C2DPoint& point) {
  DrawPoints(&point, 1);
}

template <class L>
void TDIBSurface<L>::DrawPoints(const Core::C2DPoint* points, int count) {
  CPass pass;
  if (count <= 0 || !Begin(pass))
    return;
  for (int i = 0; i < count; ++i)
    pass.target.Put(points[i].x + pass.dx, points[i].y + pass.dy);
  End();
}

template <class L>
void TDIBSurface<L>::DrawLine(const Core::C2DFloatPair& from, const Core::C2DFloatPair& to) {
  CPass pass;
  if (!Begin(pass))
    return;
  DrawWuLine(pass.target, from.x + pass.fx, from.y + pass.fy, to.x + pass.fx, to.y + pass.fy);
  End();
}

template <class L>
void TDIBSurface<L>::DrawPolyline(const Core::C2DFloatPair* points, int count) {
  CPass pass;
  if (count < 2 || !Begin(pass))
    return;
  for (int i = 0; i + 1 < count; ++i)
    DrawWuLine(pass.target, points[i].x + pass.fx, points[i].y + pass.fy, points[i + 1].x + pass.fx,
               points[i + 1].y + pass.fy);
  End();
}

template <class L>
void TDIBSurface<L>::DrawPoint(const Core::C2DFloatPair& point) {
  DrawPoints(&point, 1);
}

template <class L>
void TDIBSurface<L>::DrawPoints(const Core::C2DFloatPair* points, int count) {
  CPass pass;
  if (count <= 0 || !Begin(pass))
    return;
  for (int i = 0; i < count; ++i)
    DrawSplat(pass.target, points[i].x + pass.fx, points[i].y + pass.fy);
  End();
}

// The member definitions are in this source file, so a new layout needs a line here and a matching
// extern template in the header.
template class TDIBSurface<CDIB8MonoIterator>;
template class TDIBSurface<CDIB16BGRIterator>;
template class TDIBSurface<CDIB24BGRIterator>;
template class TDIBSurface<CDIB32BGRIterator>;

}  // namespace Vexlo::Graphics
