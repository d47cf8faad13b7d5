#pragma once
// A set of pixels made of rectangles: what a widget repaints, handed to the
// drawables it draws, which may limit their work to its bounds. Integer and
// exact, on a cairo region.

#include "Vexlo/Core/Geometry.h"

typedef struct _cairo_region cairo_region_t;

namespace Vexlo::Graphics {

class ISimple2DRegion {
public:
  // (0, 0, 0, 0) for an empty region.
  virtual Core::C2DRectangle GetBounds() const = 0;
  virtual bool IsEmpty() const = 0;
  // A new independent region, owned by the caller.
  virtual ISimple2DRegion* Clone() const = 0;
  virtual void Intersect(const Core::C2DRectangle& rectangle) = 0;
  virtual void Offset(const Core::C2DPoint& by) = 0;
  // The bounds of the part inside the rectangle; the region is unchanged.
  virtual Core::C2DRectangle GetIntersectionBounds(const Core::C2DRectangle& rectangle) const = 0;
  virtual ~ISimple2DRegion() = default;
  virtual void Union(const Core::C2DRectangle& rectangle) = 0;
};

// A rectangle with no positive width or height covers no pixel: it makes an
// empty region, unions nothing and intersects to nothing.
class CSimple2DRegion : public virtual ISimple2DRegion {
public:
  explicit CSimple2DRegion(const Core::C2DRectangle& rectangle);
  // Takes over the region; null gives an empty one.
  explicit CSimple2DRegion(cairo_region_t* region);
  ~CSimple2DRegion() override;
  CSimple2DRegion(const CSimple2DRegion&) = delete;
  CSimple2DRegion& operator=(const CSimple2DRegion&) = delete;

  Core::C2DRectangle GetBounds() const override;
  bool IsEmpty() const override;
  ISimple2DRegion* Clone() const override;
  void Intersect(const Core::C2DRectangle& rectangle) override;
  void Offset(const Core::C2DPoint& by) override;
  Core::C2DRectangle GetIntersectionBounds(const Core::C2DRectangle& rectangle) const override;
  void Union(const Core::C2DRectangle& rectangle) override;

  // The rectangles the region is made of, for back ends that clip to each.
  const cairo_region_t* GetNativeRegion() const { return m_region; }
  int GetRectangleCount() const;
  Core::C2DRectangle GetRectangle(int index) const;

private:
  cairo_region_t* m_region;
};

}  // namespace Vexlo::Graphics
