/*
 * Drawing and hit testing for the simple drawables, done in local coordinates with the origin at
 * (0, 0).
 */
#include "Vexlo/Graphics/SimpleGraphics.h"

#include "Vexlo/Graphics/ColorDrawer.h"
#include "Vexlo/Graphics/IDrawSurface.h"
#include "Vexlo/Graphics/Region.h"

namespace Vexlo::Graphics {

// A null region means the whole drawable; an empty one gives a zero rectangle. The bounds are not
// cut to size.
Core::C2DRectangle GetRepaintArea(const ISimple2DRegion* region, const Core::C2DSize& size) {
  return region != nullptr ? region->GetBounds() : Core::C2DRectangle(Core::C2DPoint(), size);
}

bool C2DEmptyGraphics::HitTest(const Core::C2DPoint& point) const {
  return m_hitTest && Core::C2DRectangle(Core::C2DPoint(), GetSize()).Contains(point);
}

void C2DRectangleGraphics::Draw(IDrawSurface& surface, const ISimple2DRegion*) const {
  const Core::C2DRectangle outline(Core::C2DPoint(), GetSize());
  if (outline.size.width == 0 && outline.size.height == 0)
    return;
  surface.SetTransparent(true);
  surface.SetPenColor(m_color);
  surface.SetPenWidth(m_penWidth);
  surface.DrawRectangle(outline);
}

void C2DRectangleGraphics::SetColor(const CColor& color) {
  if (color.IsEqualTo(m_color))
    return;
  m_color = color;
  InvalidateAll();
}

void CColorDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* region) const {
  surface.SetFillColor(m_color);
  // Fills the region's bounds in one go, so gaps between its rectangles are painted too: (0, 0, 2,
  // 2) with (8, 8, 2, 2) fills (0, 0, 10, 10).
  surface.FillRectangle(GetRepaintArea(region, GetSize()));
}

}  // namespace Vexlo::Graphics
