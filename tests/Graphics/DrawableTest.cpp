/*
 * Checks what the outline, colour fill and empty drawables announce, paint and hit. A drawable's
 * notifications are collected as text by an event log attached to it. Its drawing goes either to a
 * recording surface, which lists the calls made, or to a real canvas whose pixels are read back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Graphics/DrawableEvents.h"
#include "Graphics/GraphicsTestSupport.h"
#include "TestSupport/RecordingSurface.h"
#include "Vexlo/Graphics/ColorDrawer.h"
#include "Vexlo/Graphics/Region.h"
#include "Vexlo/Graphics/SimpleGraphics.h"

using namespace Vexlo::Graphics;
using namespace GraphicsTesting;
using TestSupport::CRecordingSurface;

namespace {

TEST(DrawableTest, SizeNotifiesOnlyAChangeAndNeverInvalidates) {
  C2DRectangleGraphics outline;
  CDrawableEvents log(outline);
  // A new outline is already 0 x 0, so this call must leave no entry in the log.
  outline.SetSize(C2DSize(0, 0));
  outline.SetSize(C2DSize(10, 4));
  outline.SetSize(C2DSize(10, 4));
  outline.SetSize(C2DSize(10, 5));
  // A colour change repaints the whole drawable, once; the same colour and
  // the pen width do not.
  outline.SetColor(CColor(255, 255, 255));
  outline.SetPenWidth(3);
  outline.SetColor(CColor(255, 0, 255));
  const std::vector<std::string> expected = {"size 10x4", "size 10x5", "invalidate 0,0,10,5"};
  EXPECT_EQ(log.events, expected);
}

TEST(DrawableTest, OutlineIsSuppressedOnlyWhenBothExtentsAreZero) {
  CCanvas canvas(12, 12);
  CRecordingSurface surface(canvas.bitmap);
  C2DRectangleGraphics outline;
  outline.Draw(surface, nullptr);
  EXPECT_TRUE(surface.calls.empty());

  outline.SetColor(CColor(1, 2, 3));
  outline.SetPenWidth(2);
  // One extent is still above zero, so a flat line of 10 x 0 has to be drawn.
  outline.SetSize(C2DSize(10, 0));
  outline.Draw(surface, nullptr);
  const std::vector<std::string> expected = {"SetTransparent 1", "SetPenColor 1,2,3",
                                             "SetPenWidth 2", "DrawRectangle 0,0,10,0"};
  EXPECT_EQ(surface.calls, expected);

  // A real outline on the pixels: the border cells only.
  outline.SetSize(C2DSize(5, 4));
  outline.Draw(*canvas.surface, nullptr);
  // A 5 x 4 outline ends at cell (4, 3), so (5, 0) lies just outside it; (2, 2) is inside and
  // keeps the white background.
  EXPECT_EQ(canvas.At(0, 0), Opaque(1, 2, 3));
  EXPECT_EQ(canvas.At(4, 3), Opaque(1, 2, 3));
  EXPECT_EQ(canvas.At(2, 2), Opaque(255, 255, 255));
  EXPECT_EQ(canvas.At(5, 0), Opaque(255, 255, 255));
  EXPECT_FALSE(outline.HitTest(C2DPoint(1, 1)));
  EXPECT_TRUE(outline.IsTransparent());
}

TEST(DrawableTest, ColorFillCoversTheRegionBoundsPastItsOwnSize) {
  CCanvas canvas(40, 40);
  CColorDrawer fill(CColor(200, 10, 10), true);
  fill.SetSize(C2DSize(10, 10));
  CSimple2DRegion region(C2DRectangle(5, 5, 20, 3));
  region.Union(C2DRectangle(5, 30, 2, 2));  // the bounds reach down to row 31
  fill.Draw(*canvas.surface, &region);
  const CInk ink = FindInk(canvas.bitmap, Opaque(255, 255, 255));
  EXPECT_EQ(RectText(ink.bounds), "5,5,20,27");
  // The corner (24, 31) is in neither rectangle of the region, only in their common bounds, so the
  // fill paints bounds and not the exact shape.
  EXPECT_EQ(canvas.At(24, 31), Opaque(200, 10, 10));

  CCanvas whole(40, 40);
  // Without a region the drawable falls back to its own 10 x 10 size.
  fill.Draw(*whole.surface, nullptr);
  EXPECT_EQ(RectText(FindInk(whole.bitmap, Opaque(255, 255, 255)).bounds),
            "0,0,10,10");
  EXPECT_FALSE(fill.IsTransparent());
  // With the flag set each point hits, however far outside the size it lies.
  EXPECT_TRUE(fill.HitTest(C2DPoint(-1000, 5000)));
  EXPECT_FALSE(CColorDrawer(CColor(), false).HitTest(C2DPoint(0, 0)));
}

TEST(DrawableTest, EmptyDrawableHitsItsRectangleWhenAsked) {
  C2DEmptyGraphics catching(true);
  catching.SetSize(C2DSize(8, 6));
  for (C2DPoint hit : {C2DPoint(0, 0), C2DPoint(7, 5)})
    EXPECT_TRUE(catching.HitTest(hit));
  // The right and bottom edges are exclusive: 8 x 6 ends at (7, 5).
  for (C2DPoint miss : {C2DPoint(8, 0), C2DPoint(0, 6), C2DPoint(-1, 2), C2DPoint(2, -1)})
    EXPECT_FALSE(catching.HitTest(miss));
  C2DEmptyGraphics passing(false);
  passing.SetSize(C2DSize(8, 6));
  EXPECT_FALSE(passing.HitTest(C2DPoint(1, 1)));
  EXPECT_TRUE(passing.IsTransparent());

  CCanvas canvas(8, 6);
  CRecordingSurface surface(canvas.bitmap);
  catching.Draw(surface, nullptr);
  EXPECT_TRUE(surface.calls.empty());
}

}  // namespace
