#pragma once

#include "Vexlo/Graphics/IBitmap.h"
#include "Vexlo/Graphics/PixelLayouts.h"

namespace Vexlo::Graphics {

// Pixel access in one of the layouts of PixelLayouts.h. The stride is in the
// layout's unit. Points off the pixels read 0 and write nothing, so that a
// hit test or a mask lookup near an edge cannot touch foreign memory.
template <class L>
class TDIBPixelAccess : public IRGBPixelAccess {
public:
  using Unit = typename L::Unit;

  TDIBPixelAccess(void* data, int width, int height, int stride)
      : m_data(static_cast<Unit*>(data)), m_width(width), m_height(height), m_stride(stride) {}
  TDIBPixelAccess(void* data, int width, int height)
      : TDIBPixelAccess(data, width, height, L::Stride(width)) {}

  uint32_t GetPixel(const Core::C2DPoint& p) const override {
    if (!Contains(p))
      return 0;
    return L::Read(L::At(m_data, m_stride, p.x, p.y));
  }
  void SetPixel(const Core::C2DPoint& p, const CColor& color) override {
    if (Contains(p))
      L::Write(L::At(m_data, m_stride, p.x, p.y), L::MakePen(color));
  }

private:
  bool Contains(const Core::C2DPoint& p) const {
    return m_data != nullptr && p.x >= 0 && p.y >= 0 && p.x < m_width && p.y < m_height;
  }

  Unit* m_data;
  int m_width;
  int m_height;
  int m_stride;
};

}  // namespace Vexlo::Graphics
