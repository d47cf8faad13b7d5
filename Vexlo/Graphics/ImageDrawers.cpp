#include "Vexlo/Graphics/ImageDrawers.h"

#include <algorithm>

#include "Vexlo/Graphics/ImageGraphics.h"

namespace Vexlo::Graphics {

Core::C2DSize GetLargestImageSize(const CImageCatalog& catalog) {
  Core::C2DSize largest;
  for (int i = 0; i < catalog.GetCount(); ++i) {
    const Core::C2DSize size = catalog.GetImageSize(i);
    largest.width = std::max(largest.width, size.width);
    largest.height = std::max(largest.height, size.height);
  }
  return largest;
}

void CMultiFilmStripDrawer::SetCurrentStrip(int index) {
  if (index == m_strip)
    return;
  const bool sameImage = m_catalog.HaveSameImage(m_strip, index);
  m_strip = index;
  if (!sameImage)
    InvalidateAll();
}

void CMultiFilmStripDrawer::SetCurrentFrame(int index) {
  if (index == m_frame)
    return;
  m_frame = index;
  InvalidateAll();
}

void CMultiFilmStripDrawer::FitSizeToFrame() {
  Core::C2DSize size = GetLargestImageSize(m_catalog);
  if (m_vertical)
    size.height /= GetFrameCount();
  else
    size.width /= GetFrameCount();
  SetSize(size);
}

// Multiplied before dividing, so that frames of a strip whose extent is not
// a multiple of the count start where the strip's author put them. 64 bits:
// a large strip times a large frame index stays exact.
Core::C2DPoint CMultiFilmStripDrawer::GetFrameOffset() const {
  const Core::C2DSize size = m_catalog.GetImageSize(m_strip);
  const int64_t count = GetFrameCount();
  if (m_vertical)
    return Core::C2DPoint(0, static_cast<int32_t>(int64_t(size.height) * m_frame / count));
  return Core::C2DPoint(static_cast<int32_t>(int64_t(size.width) * m_frame / count), 0);
}

void CMultiFilmStripDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* region) const {
  const Core::C2DRectangle area = GetRepaintArea(region, GetSize());
  Core::C2DRectangle source = area;
  source.Offset(GetFrameOffset());
  m_catalog.DrawImage(m_strip, surface, source, area.origin);
}

// Only the frame shown: below it in the strip lie the other frames, which a
// dragged-out pointer must not find.
bool CMultiFilmStripDrawer::HitTest(const Core::C2DPoint& point) const {
  if (!Core::C2DRectangle(Core::C2DPoint(), GetSize()).Contains(point))
    return false;
  Core::C2DPoint moved = point;
  moved.Offset(GetFrameOffset());
  return m_catalog.HitTest(m_strip, moved, Core::C2DPoint(), kImageHitThreshold);
}

void CMultiImageDrawer::SetCurrentImage(int index) {
  if (index == m_image)
    return;
  m_image = index;
  InvalidateAll();
}

Core::C2DSize CMultiImageDrawer::GetMaxImageSize() const { return GetLargestImageSize(m_catalog); }

void CMultiImageDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* region) const {
  const Core::C2DRectangle area = GetRepaintArea(region, GetSize());
  m_catalog.DrawImage(m_image, surface, area, area.origin);
}

bool CMultiImageDrawer::HitTest(const Core::C2DPoint& point) const {
  return m_catalog.HitTest(m_image, point, Core::C2DPoint(), kImageHitThreshold);
}

}  // namespace Vexlo::Graphics
