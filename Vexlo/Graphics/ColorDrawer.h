#pragma once
// A solid fill in one fixed colour: the repainted region's bounding
// rectangle, or the whole drawable. The fill is not clipped to the drawable.

#include "Vexlo/Graphics/Color.h"
#include "Vexlo/Graphics/GraphicsBase.h"

namespace Vexlo::Graphics {

class CColorDrawer : public C2DGraphicsBase {
public:
  CColorDrawer(const CColor& color, bool hitAnswer) : m_color(color), m_hit(hitAnswer) {}

  void Draw(IDrawSurface& surface, const ISimple2DRegion* region) const override;
  // The answer given at construction, wherever the point lies.
  bool HitTest(const Core::C2DPoint&) const override { return m_hit; }
  bool IsTransparent() const override { return false; }
  const CColor& GetColor() const { return m_color; }

private:
  CColor m_color;
  bool m_hit;
};

}  // namespace Vexlo::Graphics
