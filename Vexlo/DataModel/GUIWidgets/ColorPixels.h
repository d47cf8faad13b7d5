#pragma once
// Writing opaque colours straight into the 32-bit bitmaps that colour
// scales and colour maps stretch over their widgets: one store per cell,
// no drawing calls.

#include <cmath>
#include <cstdint>

#include "Vexlo/DataModel/GUIWidgets/HSVColorGradient.h"
#include "Vexlo/Graphics/Bitmap.h"

namespace Vexlo::DataModel::GUIWidgets {

// Row pointers of a 32-bit bitmap; null rows for a bitmap without pixels.
// When it goes, the bitmap's drawing side learns that its pixels changed.
class CColorPixels {
 public:
  explicit CColorPixels(Graphics::CDIBBitmap& bitmap);
  ~CColorPixels();
  CColorPixels(const CColorPixels&) = delete;
  CColorPixels& operator=(const CColorPixels&) = delete;

  uint32_t* Row(int y) const { return m_data != nullptr ? reinterpret_cast<uint32_t*>(m_data + y * m_rowBytes) : nullptr; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }

  static uint32_t Opaque(const Graphics::CColor& c) {
    return 0xff000000u | static_cast<uint32_t>(c.red) << 16 | static_cast<uint32_t>(c.green) << 8 | c.blue;
  }

 private:
  Graphics::CDIBBitmap& m_bitmap;
  uint8_t* m_data;
  int m_rowBytes;
  int m_width;
  int m_height;
};

// Cells along one axis of a colour map or scale. Sample rates and
// positions counts come from skins and published parameters; no count may
// make a draw allocate without bound (4096 x 4096 cells are 64 MB).
constexpr int kMaxColorCells = 4096;
inline int ColorCellsLimit(double cells) {
  if (!(cells > 0.0))
    return 0;
  return cells < kMaxColorCells ? static_cast<int>(cells) : kMaxColorCells;
}

// The gradient's colour at t as an opaque pixel. A t that is not finite
// (a curve or surface that answered NaN or infinity) gets the low colour:
// a sample that means nothing must not paint as if it meant something.
inline uint32_t GradientPixel(const CHSVColorGradient& gradient, double t) {
  Graphics::CColor color;
  gradient.GetColor(std::isfinite(t) ? t : 0.0, color);
  return CColorPixels::Opaque(color);
}

}  // namespace Vexlo::DataModel::GUIWidgets
