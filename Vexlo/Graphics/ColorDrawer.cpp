/*
 * Paints by handing one fixed colour and one rectangle to the surface, whose fill colour stays
 * changed afterwards.
 */
#include "Vexlo/Graphics/ColorDrawer.h"

#include "Vexlo/Graphics/IDrawSurface.h"
#include "Vexlo/Graphics/Region.h"

namespace Vexlo::Graphics {

void CColorDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* region) const {
  const Core::C2DRectangle fill =
      region != nullptr ? region->GetBounds() : Core::C2DRectangle(Core::C2DPoint(), GetSize());
  surface.SetFillColor(m_color);
  surface.FillRectangle(fill);
}

}  // namespace Vexlo::Graphics
