#pragma once
// The simplest drawables: a placeholder that only takes space (and maybe the
// mouse), a rectangle outline and a solid colour fill.

#include "Vexlo/Graphics/Color.h"
#include "Vexlo/Graphics/GraphicsBase.h"

namespace Vexlo::Graphics {

// Draws nothing; with hit testing on it catches the mouse over its
// rectangle.
class C2DEmptyGraphics : public C2DGraphicsBase {
public:
  explicit C2DEmptyGraphics(bool hitTest) : m_hitTest(hitTest) {}

  void Draw(IDrawSurface&, const ISimple2DRegion*) const override {}
  bool HitTest(const Core::C2DPoint& point) const override;
  bool IsTransparent() const override { return m_transparent; }

private:
  bool m_transparent = true;
  bool m_hitTest;
};

// The outline of the drawable's rectangle in one colour; it never catches
// the mouse.
class C2DRectangleGraphics : public C2DGraphicsBase {
public:
  C2DRectangleGraphics() = default;

  // Both extents 0 draw nothing; a single one at 0 still draws.
  void Draw(IDrawSurface& surface, const ISimple2DRegion* region) const override;
  bool HitTest(const Core::C2DPoint&) const override { return false; }
  bool IsTransparent() const override { return true; }

  // Invalidates on a different colour only.
  void SetColor(const CColor& color);
  const CColor& GetColor() const { return m_color; }
  // A plain setting read at the next draw; it does not invalidate.
  void SetPenWidth(int width) { m_penWidth = width; }
  int GetPenWidth() const { return m_penWidth; }

private:
  CColor m_color{255, 255, 255};
  int m_penWidth = 0;
};

}  // namespace Vexlo::Graphics
