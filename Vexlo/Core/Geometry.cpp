#include "Vexlo/Core/Geometry.h"

#include <algorithm>
#include <limits>

namespace Vexlo::Core {
namespace {

// Edges are computed in 64 bits: callers use rectangles of INT32_MAX extent
// as "unbounded", whose right or bottom edge does not fit in 32 bits.
int64_t Right(const C2DRectangle& r) { return int64_t{r.origin.x} + r.size.width; }
int64_t Bottom(const C2DRectangle& r) { return int64_t{r.origin.y} + r.size.height; }

int32_t Saturate(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// One axis of Exclude: start and extent are this rectangle's on the axis
// being cut, cutStart and cutExtent those of the rectangle cut out.
void CutAxis(int32_t& start, int32_t& extent, int32_t cutStart, int32_t cutExtent) {
  const int64_t end = int64_t{start} + extent;
  const int64_t cutEnd = int64_t{cutStart} + cutExtent;
  if (start < cutStart) {
    // Keep the part before the cut when the cut covers our far side.
    if (cutEnd >= end && end > cutStart) extent = Saturate(int64_t{cutStart} - start);
  } else if (cutEnd > start) {
    // Keep the part after the cut (nothing, when it covers us wholly).
    start = Saturate(cutEnd);
    extent = Saturate(end - cutEnd);
  }
}

}  // namespace

C2DRectangle::C2DRectangle(const C2DPoint& topLeft, const C2DPoint& bottomRight)
    : origin(topLeft),
      size(Saturate(int64_t{bottomRight.x} - topLeft.x + 1),
           Saturate(int64_t{bottomRight.y} - topLeft.y + 1)) {}

void C2DRectangle::Normalize() {
  if (size.width < 0) {
    origin.x = Saturate(int64_t{origin.x} + size.width);
    size.width = Saturate(-int64_t{size.width});
  }
  if (size.height < 0) {
    origin.y = Saturate(int64_t{origin.y} + size.height);
    size.height = Saturate(-int64_t{size.height});
  }
}

C2DRectangle C2DRectangle::GetIntersection(const C2DRectangle& other) const {
  const int32_t left = std::max(origin.x, other.origin.x);
  const int32_t top = std::max(origin.y, other.origin.y);
  const int64_t right = std::min(Right(*this), Right(other));
  const int64_t bottom = std::min(Bottom(*this), Bottom(other));
  return C2DRectangle(left, top, Saturate(std::max<int64_t>(right - left, 0)),
                      Saturate(std::max<int64_t>(bottom - top, 0)));
}

void C2DRectangle::Exclude(const C2DRectangle& other) {
  const bool withinHorizontalSpan = other.origin.x <= origin.x && Right(*this) <= Right(other);
  const bool withinVerticalSpan = other.origin.y <= origin.y && Bottom(*this) <= Bottom(other);
  if (withinHorizontalSpan)
    CutAxis(origin.y, size.height, other.origin.y, other.size.height);
  else if (withinVerticalSpan)
    CutAxis(origin.x, size.width, other.origin.x, other.size.width);
  size.width = std::max(size.width, 0);
  size.height = std::max(size.height, 0);
}

bool C2DRectangle::Contains(const C2DPoint& point) const {
  return origin.x <= point.x && point.x < Right(*this) && origin.y <= point.y &&
         point.y < Bottom(*this);
}

}  // namespace Vexlo::Core
