/*
 * Checks integer points, vectors, sizes and rectangles, above all how rectangles normalise,
 * intersect, exclude and contain. The rectangle operations mostly run through tables of plain Rect
 * values, which Make turns into C2DRectangle and Equals compares field by field with a readable
 * message. A rectangle covers its origin up to, but not including, origin plus extent, and the
 * tables also fix what happens for empty, negative and very large extents.
 */
#include "Vexlo/Core/Geometry.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Vexlo::Core;

namespace {

// An aggregate, so table rows can be written as nested braces.
struct Rect {
  int32_t x, y, width, height;
};

C2DRectangle Make(const Rect& r) { return C2DRectangle(r.x, r.y, r.width, r.height); }

::testing::AssertionResult Equals(const Rect& expected, const C2DRectangle& actual) {
  // All four fields must match, so two empty rectangles at different origins are different. The
  // tables thereby also fix where an empty result lies.
  if (expected.x == actual.origin.x && expected.y == actual.origin.y &&
      expected.width == actual.size.width && expected.height == actual.size.height)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << actual.origin.x << ", " << actual.origin.y << ", " << actual.size.width
         << ", " << actual.size.height << "), expected (" << expected.x << ", " << expected.y
         << ", " << expected.width << ", " << expected.height << ")";
}

}  // namespace

TEST(Geometry, PointVectorAndSizeComparisonsLookAtEveryComponent) {
  EXPECT_TRUE(C2DPoint(1, 2).IsDifferentFrom(C2DPoint(1, 3)));
  EXPECT_TRUE(C2DPoint(1, 2).IsDifferentFrom(C2DPoint(0, 2)));
  EXPECT_FALSE(C2DPoint(1, 2).IsDifferentFrom(C2DPoint(1, 2)));
  EXPECT_TRUE(C2DVector(1, 2).IsDifferentFrom(C2DVector(1, -2)));
  EXPECT_FALSE(C2DVector(1, 2).IsDifferentFrom(C2DVector(1, 2)));
  // The same two numbers in swapped places are not equal: width is compared with width and height
  // with height.
  EXPECT_FALSE(C2DSize(3, 4).IsEqualTo(C2DSize(4, 3)));
  EXPECT_TRUE(C2DSize(3, 4).IsDifferentFrom(C2DSize(4, 3)));
  EXPECT_TRUE(C2DSize(3, 4).IsEqualTo(C2DSize(3, 4)));
}

TEST(Geometry, PointAndVectorEditing) {
  C2DPoint point(3, 4);
  point.Offset(C2DPoint(-5, 10));
  EXPECT_EQ(-2, point.GetX());
  EXPECT_EQ(14, point.GetY());
  point.SetX(7);
  point.SetY(8);
  EXPECT_FALSE(point.IsDifferentFrom(C2DPoint(7, 8)));

  C2DVector vector;
  vector.SetFromVector(C2DVector(5, -6));
  vector.Negate();
  EXPECT_EQ(-5, vector.GetX());
  EXPECT_EQ(6, vector.GetY());

  C2DRectangle rect(1, 2, 3, 4);
  // Only the origin moves, to 1 + 10 = 11 and 2 - 20 = -18; the size stays 3 by 4.
  rect.Offset(C2DPoint(10, -20));
  EXPECT_TRUE(Equals({11, -18, 3, 4}, rect));
}

TEST(Geometry, RectangleFromCornersIncludesBoth) {
  EXPECT_TRUE(Equals({2, 3, 1, 1}, C2DRectangle(C2DPoint(2, 3), C2DPoint(2, 3))));
  // Both corners belong to the rectangle, so an extent is the difference plus one: 9 - (-1) + 1 =
  // 11 and 4 - 0 + 1 = 5. Equal corners give a 1 by 1 rectangle, while the form with a size takes
  // the extents as they are.
  EXPECT_TRUE(Equals({-1, 0, 11, 5}, C2DRectangle(C2DPoint(-1, 0), C2DPoint(9, 4))));
  EXPECT_TRUE(Equals({4, 5, 6, 7}, C2DRectangle(C2DPoint(4, 5), C2DSize(6, 7))));
}

TEST(Geometry, NormalizeFlipsOnlyNegativeExtents) {
  struct Case { Rect in, out; };
  // The axes are handled separately: a negative extent is added to the origin and then changes
  // sign, so x 10 with width -4 becomes x 6 with width 4 and covers the same span.
  const Case cases[] = {
      {{10, 10, -4, -6}, {6, 4, 4, 6}},
      {{10, 10, -4, 6}, {6, 10, 4, 6}},
      {{10, 10, 4, -6}, {10, 4, 4, 6}},
      {{10, 10, 4, 6}, {10, 10, 4, 6}},
      {{0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    C2DRectangle rect = Make(c.in);
    rect.Normalize();
    EXPECT_TRUE(Equals(c.out, rect)) << "normalising (" << c.in.x << ", " << c.in.y << ", "
                                     << c.in.width << ", " << c.in.height << ")";
  }
}

TEST(Geometry, IntersectionTable) {
  struct Case { Rect a, b, out; };
  // The result starts at the larger origin and ends at the smaller far edge, with a negative
  // extent raised to 0. In the first row the origin is 5 and the far edge is the smaller of 10 and
  // 15, so the extent is 5. In the last row the far edge is INT32_MIN + INT32_MAX = -1, and from
  // -10 that leaves 9. An empty result keeps the larger origin.
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},           // b inside a
      {{2, 3, 4, 5}, {0, 0, 10, 10}, {2, 3, 4, 5}},           // a inside b
      {{0, 0, 10, 10}, {20, 0, 5, 5}, {20, 0, 0, 5}},         // disjoint: larger origin
      {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}},         // touching edges share nothing
      {{30, 40, 5, 5}, {0, 0, 10, 10}, {30, 40, 0, 0}},
      {{0, 0, -5, -5}, {0, 0, 10, 10}, {0, 0, 0, 0}},         // negative extents not normalised
      {{0, 0, 10, 10}, {0, 0, 0, 0}, {0, 0, 0, 0}},
      // Unbounded clip rectangles: edges beyond the 32-bit range.
      {{100, 100, INT32_MAX, INT32_MAX}, {5, 5, 200, 200}, {100, 100, 105, 105}},
      {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {-10, -10, 20, 20}, {-10, -10, 9, 9}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Equals(c.out, Make(c.a).GetIntersection(Make(c.b))))
        << "a (" << c.a.x << ", " << c.a.y << ", " << c.a.width << ", " << c.a.height
        << ") b (" << c.b.x << ", " << c.b.y << ", " << c.b.width << ", " << c.b.height << ")";
  }
}

TEST(Geometry, ExcludeTable) {
  struct Case { Rect a, b, out; };
  // A part is cut off only if the second rectangle spans the whole other axis and reaches over an
  // edge, so that one rectangle remains. In the second row the cut ends at -5 + 8 = 3, so y
  // becomes 3 and the height 7. A complete cover is treated like a cut from above: the origin
  // moves to the cut's lower edge, 11 or 10, and the height becomes 0.
  const Case cases[] = {
      {{0, 0, 10, 10}, {0, 5, 10, 10}, {0, 0, 10, 5}},     // keeps the part above
      {{0, 0, 10, 10}, {-5, -5, 20, 8}, {0, 3, 10, 7}},    // keeps the part below
      {{0, 0, 10, 10}, {5, -5, 10, 20}, {0, 0, 5, 10}},    // keeps the left part
      {{0, 0, 10, 10}, {-5, -1, 8, 12}, {3, 0, 7, 10}},    // keeps the right part
      {{0, 0, 10, 10}, {3, 3, 2, 2}, {0, 0, 10, 10}},      // hole inside: unchanged
      {{0, 0, 10, 10}, {-1, 4, 12, 2}, {0, 0, 10, 10}},    // band across: unchanged
      {{0, 0, 10, 10}, {5, 5, 10, 10}, {0, 0, 10, 10}},    // corner only: unchanged
      {{0, 0, 10, 10}, {0, 10, 10, 5}, {0, 0, 10, 10}},    // touching below: unchanged
      {{0, 0, 10, 10}, {0, -20, 10, 5}, {0, 0, 10, 10}},   // disjoint above: unchanged
      {{0, 0, 10, 10}, {20, 0, 5, 10}, {0, 0, 10, 10}},    // disjoint right: unchanged
      {{0, 0, 10, 10}, {-1, -1, 12, 12}, {0, 11, 10, 0}},  // covered wholly: empty
      {{0, 0, 10, 10}, {0, 0, 10, 10}, {0, 10, 10, 0}},
      {{0, 0, -3, 5}, {50, 50, 1, 1}, {0, 0, 0, 5}},       // negative extent ends as 0
      {{0, 0, 10, 10}, {-100, 4, INT32_MAX, INT32_MAX}, {0, 0, 10, 4}},  // unbounded below
  };
  for (const Case& c : cases) {
    C2DRectangle rect = Make(c.a);
    const C2DRectangle cut = Make(c.b);
    rect.Exclude(cut);
    EXPECT_TRUE(Equals(c.out, rect))
        << "excluding (" << c.b.x << ", " << c.b.y << ", " << c.b.width << ", " << c.b.height
        << ") from (" << c.a.x << ", " << c.a.y << ", " << c.a.width << ", " << c.a.height
        << ")";
    // Only the rectangle that Exclude is called on changes; the one passed in keeps its values.
    EXPECT_TRUE(Equals(c.b, cut));
  }
}

TEST(Geometry, ContainsIsHalfOpen) {
  struct Case { int32_t x, y; bool inside; };
  // The near edge is inside and the far edge is not: 0 and 9 belong to the rectangle, 10 and -1 do
  // not.
  const Case cases[] = {{0, 0, true},   {9, 9, true},    {10, 5, false}, {5, 10, false},
                        {-1, 5, false}, {5, -1, false}, {5, 5, true}};
  const C2DRectangle rect(0, 0, 10, 10);
  for (const Case& c : cases)
    EXPECT_EQ(c.inside, rect.Contains(C2DPoint(c.x, c.y))) << c.x << ", " << c.y;

  // With width 0 no x can satisfy 0 <= x < 0, so not even the origin is contained.
  EXPECT_FALSE(C2DRectangle(0, 0, 0, 10).Contains(C2DPoint(0, 0)));
  // The far edge 10 + INT32_MAX lies beyond the 32-bit range. If the sum wrapped to a negative
  // number, this point would wrongly count as outside.
  EXPECT_TRUE(C2DRectangle(10, 10, INT32_MAX, INT32_MAX).Contains(C2DPoint(INT32_MAX, 20)));
}
