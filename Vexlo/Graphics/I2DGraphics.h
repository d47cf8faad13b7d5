#pragma once
// Drawables: objects with a size that draw themselves on a drawing surface,
// answer hit tests, tell whether they leave pixels unpainted, and announce
// what needs repainting. A drawable never paints on its own: it notifies its
// invalidate event and the widget that shows it schedules the repaint.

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
  // region: what is being repainted, or null for the whole drawable; a
  // drawable may use it to limit its work.
  virtual void Draw(IDrawSurface& surface, const ISimple2DRegion* region) = 0;
  virtual bool HitTest(const Core::C2DPoint& point) = 0;
  virtual ~I2DDrawer() = default;
};

// The size is a virtual base so that an object that is both a drawable and
// a GUI object has one size.
class I2DGraphics : public I2DDrawer, public virtual I2DSize {
public:
  // Notified with the rectangle, in the drawable's coordinates, to repaint.
  virtual Core::TArgEventProvider<const Core::C2DRectangle&>& GetInvalidateEvent() = 0;
  // True when the drawable leaves pixels of its rectangle unpainted.
  virtual bool IsTransparent() = 0;
};

}  // namespace Vexlo::Graphics
