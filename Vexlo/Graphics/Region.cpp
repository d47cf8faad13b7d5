/*
 * Keeps a pixel set in one cairo region that the object owns from construction to destruction.
 * Rectangles are turned into cairo's integer form on the way in and back on the way out, and those
 * without a positive width and height are stopped before they reach cairo. Intersect, Union and
 * Offset change the region in place, while Clone and GetIntersectionBounds work on a copy.
 */
#include "Vexlo/Graphics/Region.h"

#include <cairo.h>

namespace Vexlo::Graphics {

namespace {

bool CoversPixels(const Core::C2DRectangle& r) { return r.size.width > 0 && r.size.height > 0; }

cairo_rectangle_int_t ToCairo(const Core::C2DRectangle& r) {
  return {r.origin.x, r.origin.y, r.size.width, r.size.height};
}

Core::C2DRectangle FromCairo(const cairo_rectangle_int_t& r) {
  return Core::C2DRectangle(r.x, r.y, r.width, r.height);
}

// pixman complains on standard error about rectangles of negative extent,
// so only rectangles that cover pixels reach it.
cairo_region_t* RegionOf(const Core::C2DRectangle& r) {
  if (!CoversPixels(r))
    return cairo_region_create();
  const cairo_rectangle_int_t native = ToCairo(r);
  return cairo_region_create_rectangle(&native);
}

}  // namespace

CSimple2DRegion::CSimple2DRegion(const Core::C2DRectangle& rectangle)
    : m_region(RegionOf(rectangle)) {}

CSimple2DRegion::CSimple2DRegion(cairo_region_t* region)
    : m_region(region != nullptr ? region : cairo_region_create()) {}

CSimple2DRegion::~CSimple2DRegion() { cairo_region_destroy(m_region); }

Core::C2DRectangle CSimple2DRegion::GetBounds() const {
  // The extents of an emptied region keep a position; an empty region has
  // no bounds.
  if (IsEmpty())
    return {};
  cairo_rectangle_int_t bounds;
  cairo_region_get_extents(m_region, &bounds);
  return FromCairo(bounds);
}

// A region that cairo has put in an error state counts as empty too, so GetBounds then answers the
// zero rectangle.
bool CSimple2DRegion::IsEmpty() const {
  return cairo_region_status(m_region) != CAIRO_STATUS_SUCCESS ||
         cairo_region_is_empty(m_region) != 0;
}

ISimple2DRegion* CSimple2DRegion::Clone() const {
  return new CSimple2DRegion(cairo_region_copy(m_region));
}

void CSimple2DRegion::Intersect(const Core::C2DRectangle& rectangle) {
  if (!CoversPixels(rectangle)) {
    // The region is replaced here, not edited, so a pointer taken earlier from GetNativeRegion is
    // no longer valid.
    cairo_region_destroy(m_region);
    m_region = cairo_region_create();
    return;
  }
  const cairo_rectangle_int_t native = ToCairo(rectangle);
  cairo_region_intersect_rectangle(m_region, &native);
}

void CSimple2DRegion::Offset(const Core::C2DPoint& by) {
  cairo_region_translate(m_region, by.x, by.y);
}

Core::C2DRectangle CSimple2DRegion::GetIntersectionBounds(const Core::C2DRectangle& rectangle) const {
  // The copy belongs to part, which destroys it on return. A region (0, 0, 10, 10) asked about (5,
  // 5, 10, 10) answers (5, 5, 5, 5).
  CSimple2DRegion part(cairo_region_copy(m_region));
  part.Intersect(rectangle);
  return part.GetBounds();
}

void CSimple2DRegion::Union(const Core::C2DRectangle& rectangle) {
  if (!CoversPixels(rectangle))
    return;
  const cairo_rectangle_int_t native = ToCairo(rectangle);
  cairo_region_union_rectangle(m_region, &native);
}

int CSimple2DRegion::GetRectangleCount() const { return cairo_region_num_rectangles(m_region); }

Core::C2DRectangle CSimple2DRegion::GetRectangle(int index) const {
  // Valid indices run from 0 to GetRectangleCount() - 1; others answer an empty rectangle without
  // asking cairo.
  if (index < 0 || index >= GetRectangleCount())
    return {};
  cairo_rectangle_int_t r;
  cairo_region_get_rectangle(m_region, index, &r);
  return FromCairo(r);
}

}  // namespace Vexlo::Graphics
