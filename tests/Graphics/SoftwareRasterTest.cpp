/*
 * Draws points and lines on bitmaps of 8, 16 and 32 bits and reads the pixels back, to pin down
 * which ones are written and with what value. All tests but the first go through CRaster: drawing
 * goes in through its surface, and results come out of its bitmap as a set of coordinates or as
 * single values. Integer coordinates give solid pixels, while float coordinates spread coverage
 * over neighbours, so the expected numbers include rounding. Clipping, saved state, mixing with
 * fills and a surface without its cairo context are covered as well.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "Graphics/GraphicsTestSupport.h"
#include "Vexlo/Graphics/DIBSurface.h"
#include "Vexlo/Graphics/IImage.h"

using namespace Vexlo::Graphics;
using namespace GraphicsTesting;
using Vexlo::Core::C2DFloatPair;
using Vexlo::Core::C2DVector;

namespace {

using Pixels = std::set<std::pair<int, int>>;

// A 32-bit bitmap whose pixels start transparent black; the pen is white.
struct CRaster {
  explicit CRaster(int width = 16, int height = 16, int depth = 32)
      : bitmap(C2DSize(width, height), depth), surface(bitmap.GetDrawSurface()) {
    surface->SetPenColor(CColor(255, 255, 255));
  }
  // Scans the whole bitmap instead of the expected area, so a stray pixel anywhere makes a
  // comparison of sets fail.
  Pixels Written() const {
    Pixels written;
    Owned<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
    const C2DSize size = bitmap.GetSize();
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x)
        if (access->GetPixel(C2DPoint(x, y)) != 0)
          written.insert({x, y});
    return written;
  }
  // The blue byte, which is the coverage of a white pen over black.
  int Blue(int x, int y) const { return static_cast<int>(Word(bitmap, x, y) & 0xff); }
  int Alpha(int x, int y) const { return static_cast<int>(Word(bitmap, x, y) >> 24); }

  // Must stay ahead of the surface: members are initialised in declaration order, and the surface
  // is obtained from the bitmap.
  CDIBBitmap bitmap;
  Owned<IDrawSurface> surface;
};

TEST(SoftwareRasterTest, EachDepthGetsItsRasteriser) {
  for (int depth : {8, 16, 32}) {
    CDIBBitmap bitmap(C2DSize(2, 2), depth);
    Owned<IDrawSurface> surface(bitmap.GetDrawSurface());
    // A dynamic_cast to one instance of the template gives null for a surface of another class, so
    // this is true only for one of the three software surfaces.
    const bool software = dynamic_cast<TDIBSurface<CDIB8MonoIterator>*>(surface.get()) ||
                          dynamic_cast<TDIBSurface<CDIB16BGRIterator>*>(surface.get()) ||
                          dynamic_cast<TDIBSurface<CDIB32BGRIterator>*>(surface.get());
    EXPECT_TRUE(software) << depth;
  }
}

TEST(SoftwareRasterTest, IntegerLinesAreBresenhamInEitherDirection) {
  struct CCase {
    C2DPoint from, to;
    Pixels pixels;
  };
  // The minor axis steps where the ideal line passes the half: from 0,0 to 3,1 the ideal y is 0,
  // 0.33, 0.67, 1, which rounds to 0, 0, 1, 1. The reversed line must give the same set.
  const CCase cases[] = {
      {{0, 0}, {3, 1}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {{3, 1}, {0, 0}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {{0, 0}, {0, 0}, {{0, 0}}},
      {{2, 2}, {4, 4}, {{2, 2}, {3, 3}, {4, 4}}},   // 45 degrees
      {{1, 0}, {2, 3}, {{1, 0}, {1, 1}, {2, 2}, {2, 3}}},  // y-major
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
    CRaster raster;
    raster.surface->DrawLine(c.from, c.to);
    EXPECT_EQ(raster.Written(), c.pixels);
    EXPECT_EQ(raster.Alpha(c.from.x, c.from.y), 255);  // solid writes are opaque
  }
}

TEST(SoftwareRasterTest, NothingIsWrittenOutsideTheClip) {
  CRaster raster;
  raster.surface->ClipToRect(C2DRectangle(4, 4, 4, 4));
  raster.surface->DrawLine(C2DPoint(0, 0), C2DPoint(15, 15));
  // The ends are the smallest and largest int, the smallest written as a subtraction because its
  // literal would not fit an int. Their distance overflows 32 bits, yet the line still crosses the
  // clip near y 5.
  raster.surface->DrawLine(C2DPoint(-2147483647 - 1, 5), C2DPoint(2147483647, 6));
  raster.surface->DrawLine(C2DPoint(0, 0), C2DPoint(15, 0));  // wholly outside
  // These ends are far beyond the range of int, so they can't be converted to pixel coordinates
  // before the line is cut to the clip.
  raster.surface->DrawLine(C2DFloatPair(-1e30f, 4.5f), C2DFloatPair(1e30f, 7.5f));
  raster.surface->DrawLine(C2DFloatPair(NAN, 0.0f), C2DFloatPair(6.0f, 6.0f));
  raster.surface->DrawLine(C2DFloatPair(3.2f, 2.7f), C2DFloatPair(8.9f, 10.1f));
  // One point just before the clip, one on its exclusive far edge and one on its first pixel.
  const C2DPoint corners[] = {{3, 3}, {8, 8}, {4, 4}};
  raster.surface->DrawPoints(corners, 3);
  // The first splat covers pixels 3 and 4 on both axes, the second 7 and 8, so each has just one
  // of its four pixels inside the clip.
  const C2DFloatPair splats[] = {{3.5f, 3.5f}, {7.5f, 7.5f}, {-INFINITY, 5.0f}, {NAN, NAN}};
  raster.surface->DrawPoints(splats, 4);
  raster.surface->DrawRectangle(C2DRectangle(2, 2, 12, 12));

  const Pixels written = raster.Written();
  // Without this the loop below would pass on a bitmap that was never drawn on.
  EXPECT_FALSE(written.empty());
  for (const auto& [x, y] : written)
    EXPECT_TRUE(x >= 4 && x < 8 && y >= 4 && y < 8) << x << "," << y;
  // The first and last pixel of the clip must be reached, which catches a clip that is one pixel
  // too tight.
  EXPECT_TRUE(written.count({4, 4}));
  EXPECT_TRUE(written.count({7, 7}));
}

TEST(SoftwareRasterTest, LevelFloatLinesBlendTheirEndsAndSplitTheirRows) {
  CRaster a;
  a.surface->DrawLine(C2DFloatPair(0.0f, 5.0f), C2DFloatPair(10.0f, 5.0f));
  EXPECT_EQ(a.Alpha(0, 5), 127);  // coverage shows in alpha over transparent black
  EXPECT_EQ(a.Alpha(10, 5), 127);
  for (int x = 1; x <= 9; ++x)
    EXPECT_EQ(Word(a.bitmap, x, 5), Opaque(255, 255, 255)) << x;  // solid run
  // Nine solid pixels and two half-covered ends. At a whole y the neighbouring row gets no
  // coverage and stays unwritten.
  EXPECT_EQ(a.Written().size(), 11u);

  CRaster b;
  // Halfway between two rows the coverage is split, and the parts 128 and 127 still add up to 255.
  b.surface->DrawLine(C2DFloatPair(0.0f, 5.5f), C2DFloatPair(10.0f, 5.5f));
  for (int x = 1; x <= 9; ++x) {
    EXPECT_EQ(b.Alpha(x, 5), 128) << x;
    EXPECT_EQ(b.Alpha(x, 6), 127) << x;
  }
}

TEST(SoftwareRasterTest, FloatPointsSplatOverTwoByTwo) {
  CRaster a;
  a.surface->DrawPoint(C2DFloatPair(3.0f, 4.0f));
  EXPECT_EQ(a.Written(), (Pixels{{3, 4}}));
  EXPECT_EQ(a.Alpha(3, 4), 255);
  EXPECT_EQ(a.Blue(3, 4), 254);  // floor(255 * 255 / 256) over transparent

  CRaster b;
  // Half a pixel off on both axes gives each of the four pixels a quarter: 255 / 4, rounded down
  // to 63.
  b.surface->DrawPoint(C2DFloatPair(3.5f, 4.5f));
  EXPECT_EQ(b.Written(), (Pixels{{3, 4}, {4, 4}, {3, 5}, {4, 5}}));
  for (const auto& [x, y] : b.Written())
    EXPECT_EQ(b.Alpha(x, y), 63);
}

TEST(SoftwareRasterTest, PenColourReachesEachLayout) {
  CRaster grey(4, 4, 8);
  grey.surface->SetPenColor(CColor(255, 0, 0));
  grey.surface->DrawPoint(C2DPoint(1, 1));
  EXPECT_EQ(Grey(grey.bitmap, 1, 1), 63);

  CRaster wide(4, 4, 16);
  wide.surface->SetPenColor(CColor(200, 100, 50));
  wide.surface->DrawLine(C2DPoint(0, 2), C2DPoint(3, 2));
  Owned<IRGBPixelAccess> access(wide.bitmap.CreatePixelAccess());
  // Each channel keeps its top five bits: 200 stays 200 (0xc8), 100 becomes 96 (0x60) and 50
  // becomes 48 (0x30). Red is in the low byte of the result.
  EXPECT_EQ(access->GetPixel(C2DPoint(3, 2)), 0x3060c8u);

  // Half coverage of white over black grey: 0 + floor(127 * 255 / 256).
  CRaster half(12, 8, 8);
  half.surface->DrawLine(C2DFloatPair(0.0f, 5.0f), C2DFloatPair(10.0f, 5.0f));
  EXPECT_EQ(Grey(half.bitmap, 0, 5), 126);
}

TEST(SoftwareRasterTest, TranslationAndRestoredPenApply) {
  CRaster raster(32, 32);
  raster.surface->SaveState();
  raster.surface->SetPenColor(CColor(1, 2, 3));
  raster.surface->Translate(C2DVector(10, 20));
  raster.surface->DrawPoint(C2DPoint(0, 0));
  raster.surface->RestoreState();
  // The same call as before the restore, now with the white pen and no translation, so it lands on
  // 0,0 instead of 10,20.
  raster.surface->DrawPoint(C2DPoint(0, 0));
  EXPECT_EQ(Word(raster.bitmap, 10, 20), Opaque(1, 2, 3));
  EXPECT_EQ(Word(raster.bitmap, 0, 0), Opaque(255, 255, 255));
  EXPECT_EQ(raster.Written().size(), 2u);
}

TEST(SoftwareRasterTest, SoftwareLinesMixWithCairoDrawing) {
  CRaster raster(8, 8);
  raster.surface->DrawLine(C2DPoint(0, 0), C2DPoint(7, 0));
  raster.surface->SetFillColor(CColor(0, 0, 255));
  raster.surface->FillRectangle(C2DRectangle(0, 1, 8, 1));
  // The fill of row 1 sits between two lines, so pixels lost when switching from one way of
  // drawing to the other would show in either order.
  raster.surface->DrawLine(C2DPoint(0, 2), C2DPoint(7, 2));
  EXPECT_EQ(Word(raster.bitmap, 3, 0), Opaque(255, 255, 255));
  EXPECT_EQ(Word(raster.bitmap, 3, 1), Opaque(0, 0, 255));
  EXPECT_EQ(Word(raster.bitmap, 3, 2), Opaque(255, 255, 255));

  // An image of the bitmap sees the software lines.
  Owned<IImage> image(raster.bitmap.CreateImage());
  // The canvas starts black, so white can only come from the image.
  CCanvas canvas(8, 8, CColor(0, 0, 0));
  canvas.surface->DrawImage(*image, C2DPoint(), C2DPoint(), C2DSize(8, 8));
  EXPECT_EQ(canvas.At(5, 2), Opaque(255, 255, 255));
}

TEST(SoftwareRasterTest, DetachedSurfaceDrawsNothing) {
  CRaster raster(4, 4);
  auto* adapted = dynamic_cast<IAdaptedDrawSurface*>(raster.surface.get());
  // Detaching hands the context to the caller, who has to destroy it. The surface stays usable as
  // an object, but integer and float drawing must both do nothing.
  NativeContext context = adapted->DetachNativeContext();
  raster.surface->DrawLine(C2DPoint(0, 0), C2DPoint(3, 3));
  raster.surface->DrawPoint(C2DFloatPair(1.0f, 1.0f));
  EXPECT_TRUE(raster.Written().empty());
  cairo_destroy(context);
}

}  // namespace
