#include "Vexlo/Graphics/ImageGraphics.h"

#include <algorithm>
#include <memory>

#include "Vexlo/Graphics/IDrawSurface.h"
#include "Vexlo/Graphics/Image.h"

namespace Vexlo::Graphics {

namespace {

// The remainder in 0..divisor-1, also for a negative value, so that tiles
// to the left of or above the origin show the right part of the image.
int Wrap(int value, int divisor) {
  const int r = value % divisor;
  return r < 0 ? r + divisor : r;
}

}  // namespace

CImageGraphics::CImageGraphics(bool hitTest) : m_hitTest(hitTest) {
  const CSharedImage none(static_cast<NativeImage>(nullptr));
  m_catalog.SetAlphaImage(0, none, nullptr, 255);
}

void CImageGraphics::SetImage(const ISharedImage& image, const ISharedBitmap* mask) {
  m_catalog.SetImage(0, image, mask);
  m_cacheStale = true;
}

void CImageGraphics::SetAlphaImage(const ISharedImage& image, const ISharedBitmap* mask,
                                   int opacity) {
  m_catalog.SetAlphaImage(0, image, mask, opacity);
  m_cacheStale = true;
}

void CImageGraphics::SetDrawMode(int mode) {
  if (mode == m_mode)
    return;
  m_mode = mode;
  InvalidateAll();
}

void CImageGraphics::Draw(IDrawSurface& surface, const ISimple2DRegion* region) const {
  const Core::C2DRectangle area = GetRepaintArea(region, GetSize());
  switch (m_mode) {
  case kStretched:
    UpdateStretchCache();
    // The cache holds the image scaled once; the element's own opacity
    // plays no part in this mode.
    if (m_catalog.IsTransparent(0))
      surface.DrawBitmap(m_stretchCache, area.origin, area.origin, area.size, 255);
    else
      surface.DrawBitmap(m_stretchCache, area.origin, area.origin, area.size);
    break;
  case kTiled:
    DrawTiled(surface, area);
    break;
  default:
    m_catalog.DrawImage(0, surface, area, area.origin);
    break;
  }
}

// Copies of the image with their top-left corners at multiples of its size,
// drawn only where they meet the area.
void CImageGraphics::DrawTiled(IDrawSurface& surface, const Core::C2DRectangle& area) const {
  const Core::C2DSize tile = GetImageSize();
  if (tile.width <= 0 || tile.height <= 0)
    return;
  const int ox = Wrap(area.origin.x, tile.width);
  const int oy = Wrap(area.origin.y, tile.height);
  Core::C2DRectangle source(0, oy, 0, std::min(area.size.height, tile.height - oy));
  Core::C2DPoint destination(area.origin.x, area.origin.y);
  for (int height = area.size.height; height > 0;) {
    source.origin.x = ox;
    source.size.width = std::min(area.size.width, tile.width - ox);
    destination.x = area.origin.x;
    for (int width = area.size.width; width > 0;) {
      m_catalog.DrawImage(0, surface, source, destination);
      width -= source.size.width;
      destination.x += source.size.width;
      source.origin.x = 0;
      source.size.width = std::min(width, tile.width);
    }
    height -= source.size.height;
    destination.y += source.size.height;
    source.origin.y = 0;
    source.size.height = std::min(height, tile.height);
  }
}

bool CImageGraphics::HitTest(const Core::C2DPoint& point) const {
  if (!m_hitTest)
    return false;
  switch (m_mode) {
  case kStretched:
    UpdateStretchCache();
    return true;
  case kTiled: {
    const Core::C2DSize tile = GetImageSize();
    if (tile.width <= 0 || tile.height <= 0)
      return false;
    // A point left of or above the drawable keeps a negative remainder and
    // misses.
    return m_catalog.HitTest(0, Core::C2DPoint(point.x % tile.width, point.y % tile.height),
                             Core::C2DPoint(), kImageHitThreshold);
  }
  default:
    return m_catalog.HitTest(0, point, Core::C2DPoint(), kImageHitThreshold);
  }
}

void CImageGraphics::UpdateStretchCache() const {
  const Core::C2DSize size = GetSize();
  if (size.IsDifferentFrom(m_stretchCache.GetSize())) {
    m_stretchCache.Resize(size);
    m_cacheStale = true;
  }
  if (!m_cacheStale)
    return;
  std::unique_ptr<IDrawSurface> surface(m_stretchCache.GetDrawSurface());
  if (surface == nullptr)
    return;  // an empty size: stays stale until it has pixels
  // A cache kept at its size still holds the previous image, which would
  // show through a transparent new one.
  m_stretchCache.Clear();
  if (const ISharedImage* image = m_catalog.GetImage(0))
    surface->StretchImage(*image, Core::C2DRectangle(Core::C2DPoint(), image->GetSize()),
                          Core::C2DRectangle(Core::C2DPoint(), size));
  m_cacheStale = false;
}

}  // namespace Vexlo::Graphics
