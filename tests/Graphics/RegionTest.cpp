/*
 * Builds regions from integer rectangles and checks how intersection, union, translation and
 * cloning change them. ExpectRect compares a returned rectangle field by field, so a failure names
 * the coordinate that is off.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Vexlo/Graphics/Region.h"

using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DRectangle;
using Vexlo::Graphics::CSimple2DRegion;
using Vexlo::Graphics::ISimple2DRegion;

namespace {

void ExpectRect(const C2DRectangle& r, int x, int y, int w, int h) {
  EXPECT_EQ(r.origin.x, x);
  EXPECT_EQ(r.origin.y, y);
  EXPECT_EQ(r.size.width, w);
  EXPECT_EQ(r.size.height, h);
}

TEST(RegionTest, BoundsAndIntersections) {
  // The region spans x 10 to 40 and y 20 to 60. A query ending at 15 and 25 therefore shares a 5
  // by 5 corner at 10, 20 with it.
  CSimple2DRegion region(C2DRectangle(10, 20, 30, 40));
  ExpectRect(region.GetBounds(), 10, 20, 30, 40);
  EXPECT_FALSE(region.IsEmpty());
  // Asking for an intersection's bounds leaves the region as it was.
  ExpectRect(region.GetIntersectionBounds(C2DRectangle(0, 0, 15, 25)), 10, 20, 5, 5);
  // Rectangles that don't meet give an all-zero result, not an empty rectangle at the query's
  // position.
  ExpectRect(region.GetIntersectionBounds(C2DRectangle(100, 100, 5, 5)), 0, 0, 0, 0);
  ExpectRect(region.GetBounds(), 10, 20, 30, 40);
  region.Intersect(C2DRectangle(100, 100, 5, 5));
  EXPECT_TRUE(region.IsEmpty());
  ExpectRect(region.GetBounds(), 0, 0, 0, 0);
}

TEST(RegionTest, UnionsOntoAnEmptyRegion) {
  CSimple2DRegion region(C2DRectangle(3, 3, 0, 0));
  EXPECT_TRUE(region.IsEmpty());
  region.Union(C2DRectangle(0, 0, 5, 5));
  ExpectRect(region.GetBounds(), 0, 0, 5, 5);
  // Two rectangles apart: the bounds span both, the region keeps two parts.
  region.Union(C2DRectangle(20, 0, 5, 5));
  ExpectRect(region.GetBounds(), 0, 0, 25, 5);
  EXPECT_EQ(region.GetRectangleCount(), 2);
  // Rectangles of no or negative extent cover nothing (and leave pixman
  // silent).
  region.Union(C2DRectangle(-50, -50, -5, 10));
  ExpectRect(region.GetBounds(), 0, 0, 25, 5);
  // Intersecting with nothing leaves nothing, whereas the union above with such a rectangle
  // changes nothing.
  region.Intersect(C2DRectangle(0, 0, 10, -1));
  EXPECT_TRUE(region.IsEmpty());
}

TEST(RegionTest, OffsetMovesTheBounds) {
  CSimple2DRegion region(C2DRectangle(10, 20, 30, 40));
  region.Offset(C2DPoint(5, -5));
  ExpectRect(region.GetBounds(), 15, 15, 30, 40);
}

TEST(RegionTest, ACloneIsIndependent) {
  CSimple2DRegion region(C2DRectangle(10, 20, 30, 40));
  std::unique_ptr<ISimple2DRegion> clone(region.Clone());
  ExpectRect(clone->GetBounds(), 10, 20, 30, 40);
  // Both objects are changed after the copy, so shared storage would show in either. The clone
  // moves to x 11 to 41 and y 21 to 61, and the union with the square at the origin stretches its
  // bounds to 41 by 61.
  clone->Offset(C2DPoint(1, 1));
  clone->Union(C2DRectangle(0, 0, 2, 2));
  region.Intersect(C2DRectangle(10, 20, 3, 3));
  ExpectRect(region.GetBounds(), 10, 20, 3, 3);
  ExpectRect(clone->GetBounds(), 0, 0, 41, 61);
}

}  // namespace
