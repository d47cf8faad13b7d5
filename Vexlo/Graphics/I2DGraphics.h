#pragma once
// Drawables: sized objects that draw themselves on a drawing surface, answer
// hit tests and announce what needs repainting. Holders below the graphics
// library (menus and actions) own pictures through this header without
// drawing them, so it names the surface and region types only.

#include "Vexlo/Core/ArgEventProvider.h"
#include "Vexlo/Core/Geometry.h"
#include "Vexlo/Graphics/IConst2DSize.h"

namespace Vexlo::Graphics {

class IDrawSurface;
class ISimple2DRegion;

class I2DSize : public IConst2DSize {
public:
  virtual void SetSize(const Core::C2DSize& size) = 0;
};

class I2DDrawer {
public:
  // region: the part being repainted, or null for the whole drawable; a
  // drawer may use it to limit its work or ignore it.
  virtual void Draw(IDrawSurface& surface, const ISimple2DRegion* region) const = 0;
  // The point is in the drawable's own coordinates.
  virtual bool HitTest(const Core::C2DPoint& point) const = 0;
  virtual ~I2DDrawer() = default;
};

// A drawable never paints on its own: it notifies its invalidate event with
// the rectangle (in its own coordinates) to repaint, and whoever shows it
// schedules the repaint. The size is a virtual base so that an object that
// is both a drawable and a GUI object has one size.
class I2DGraphics : public I2DDrawer, public virtual I2DSize {
public:
  virtual Core::TArgEventProvider<const Core::C2DRectangle&>& GetInvalidateEvent() const = 0;
  // True when it leaves pixels of its rectangle unpainted, so that what lies
  // behind must be drawn first.
  virtual bool IsTransparent() const = 0;
};

}  // namespace Vexlo::Graphics
