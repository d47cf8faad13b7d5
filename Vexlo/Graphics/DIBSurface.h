#pragma once

#include "Vexlo/Graphics/BitmapSurface.h"
#include "Vexlo/Graphics/PixelLayouts.h"
#include "Vexlo/Graphics/RasterLines.h"

namespace Vexlo::Graphics {

// A bitmap surface whose lines and points the software rasteriser writes
// straight into the pixels, in layout L: integer forms hard-edged, float
// forms anti-aliased. Only the translation of the transform applies to
// them. Everything else is drawn by cairo.
template <class L>
class TDIBSurface : public CBitmapSurface {
public:
  // Takes over the caller's reference to the context.
  explicit TDIBSurface(NativeContext context);

  void SetPenColor(const CColor& color) override;
  void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) override;
  void DrawPolyline(const Core::C2DPoint* points, int count) override;
  void DrawPoint(const Core::C2DPoint& point) override;
  void DrawPoints(const Core::C2DPoint* points, int count) override;
  void DrawLine(const Core::C2DFloatPair& from, const Core::C2DFloatPair& to) override;
  void DrawPolyline(const Core::C2DFloatPair* points, int count) override;
  void DrawPoint(const Core::C2DFloatPair& point) override;
  void DrawPoints(const Core::C2DFloatPair* points, int count) override;
  void RestoreState() override;
  NativeContext DetachNativeContext() override;

private:
  // Worked out at the start of every operation, so that translations and
  // clips set between calls apply at once.
  struct CPass {
    TRasterTarget<L> target;
    int64_t dx, dy;  // the origin
    float fx, fy;    // the origin as floats
  };
  // False when nothing can be drawn (no pixels, empty clip).
  bool Begin(CPass& pass);
  void End();

  typename L::Unit* m_data = nullptr;
  int m_width = 0;
  int m_height = 0;
  int m_stride = 0;
  typename L::Pen m_pen;
};

extern template class TDIBSurface<CDIB8MonoIterator>;
extern template class TDIBSurface<CDIB16BGRIterator>;
extern template class TDIBSurface<CDIB24BGRIterator>;
extern template class TDIBSurface<CDIB32BGRIterator>;

}  // namespace Vexlo::Graphics
