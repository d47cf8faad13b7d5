/*
 * Checks the drawables that show images: a single image drawn at the origin, tiled or stretched,
 * film strips that show one frame, and a drawer that picks one of several images. Most test images
 * carry their own coordinates in their colours, so a drawn pixel tells which image pixel it came
 * from. The helpers build such images and compare a whole canvas with the expected shift and
 * tiling, including the pixels that must stay white. Notifications are read from an event log, and
 * the split into tiles from a recording surface.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Graphics/DrawableEvents.h"
#include "Graphics/GraphicsTestSupport.h"
#include "TestSupport/RecordingSurface.h"
#include "Vexlo/Graphics/ImageDrawers.h"
#include "Vexlo/Graphics/ImageGraphics.h"
#include "Vexlo/Graphics/Region.h"

using namespace Vexlo::Graphics;
using namespace GraphicsTesting;
using TestSupport::CRecordingSurface;

namespace {

constexpr uint32_t kWhite = Opaque(255, 255, 255);

// An opaque image whose every pixel tells where it lies: red x, green
// y % 256, blue y / 256 (blue 255 when the image is made translucent).
uint32_t Coded(int x, int y) {
  // Red holds only the low 8 bits of x, so columns are distinct up to a width of 256. Rows go
  // further: (5, 260) is coded as red 5, green 4, blue 1.
  return Opaque(static_cast<uint8_t>(x), static_cast<uint8_t>(y % 256),
                static_cast<uint8_t>(y / 256));
}

Owned<ISharedImage> CodedImage(int width, int height, uint8_t alpha = 255) {
  CDIBBitmap bitmap(C2DSize(width, height), 32);
  // Rows are stepped by the bitmap's own row length, which need not be width * 4.
  const int rowBytes = GetContextBitmapRowBytes(bitmap.GetNativeContext());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Premultiplied: a translucent pixel is grey at its alpha.
      const uint32_t word = alpha == 255 ? Coded(x, y) : uint32_t(alpha) * 0x01010101u;
      std::memcpy(bitmap.GetData() + y * rowBytes + x * 4, &word, 4);
    }
  // The pixels were written straight into memory, so the context has to be told before an image is
  // made from it.
  MarkContextBitmapDirty(bitmap.GetNativeContext());
  return Owned<ISharedImage>(dynamic_cast<ISharedImage*>(bitmap.CreateImage()));
}

// The remainder of a negative value is negative in C++, so the divisor is added and the remainder
// taken again: Wrap(-5, 10) is 5. The divisor must be positive.
int Wrap(int value, int divisor) { return (value % divisor + divisor) % divisor; }

int InkCount(const CCanvas& canvas) {
  // No area is given, so the sum of both counts is needed to get all changed pixels.
  const CInk ink = FindInk(canvas.bitmap, kWhite);
  return ink.inside + ink.outside;
}

// Every pixel of the area shows the image pixel at (x - dx, y - dy) in
// coded form, and none outside it changed.
void ExpectShows(const CCanvas& canvas, const C2DRectangle& area, int dx, int dy,
                 int tileWidth = 1 << 20, int tileHeight = 1 << 20) {
  const C2DSize size = canvas.bitmap.GetSize();
  int wrong = 0;
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x) {
      // The default tile size is far larger than any image here, so positions wrap only when a
      // test passes a real tile size.
      const uint32_t expected = area.Contains(C2DPoint(x, y))
                                    ? Coded(Wrap(x - dx, tileWidth), Wrap(y - dy, tileHeight))
                                    : kWhite;
      // The count goes up for each wrong pixel, but only the first three are printed, so one
      // shifted image doesn't flood the output.
      if (canvas.At(x, y) != expected && wrong++ < 3)
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << canvas.At(x, y)
                      << " not " << expected;
    }
  EXPECT_EQ(wrong, 0);
}

TEST(ImageGraphicsTest, ANewDrawableShowsNothing) {
  CImageGraphics graphics(true);
  EXPECT_TRUE(graphics.IsTransparent());
  EXPECT_TRUE(graphics.GetImageSize().IsEqualTo(C2DSize()));
  graphics.SetSize(C2DSize(10, 10));
  // The size is already set, so it is the lack of an image that keeps each of the three modes from
  // drawing.
  for (int mode : {0, 1, 2}) {
    graphics.SetDrawMode(mode);
    CCanvas canvas(10, 10);
    graphics.Draw(*canvas.surface, nullptr);
    EXPECT_EQ(InkCount(canvas), 0);
  }
  Owned<ISharedImage> image = CodedImage(4, 3);
  graphics.SetImage(*image, nullptr);
  EXPECT_FALSE(graphics.IsTransparent());
  graphics.FitSizeToImage();
  EXPECT_TRUE(graphics.GetSize().IsEqualTo(C2DSize(4, 3)));
  EXPECT_EQ(image->GetReferenceCount(), 2);
}

TEST(ImageGraphicsTest, AtTheOriginOnlyTheRepaintedPartIsDrawn) {
  Owned<ISharedImage> image = CodedImage(20, 20);
  CImageGraphics graphics(true);
  graphics.SetImage(*image, nullptr);
  // Larger than the image on purpose: the image appears once, unstretched, and the rest stays
  // white. For the same reason (20, 0) misses although it is within the drawable.
  graphics.SetSize(C2DSize(30, 30));
  CCanvas whole(30, 30);
  graphics.Draw(*whole.surface, nullptr);
  ExpectShows(whole, C2DRectangle(0, 0, 20, 20), 0, 0);

  CCanvas part(30, 30);
  const CSimple2DRegion region(C2DRectangle(5, 6, 4, 3));
  graphics.Draw(*part.surface, &region);
  ExpectShows(part, C2DRectangle(5, 6, 4, 3), 0, 0);
  EXPECT_TRUE(graphics.HitTest(C2DPoint(19, 19)));
  EXPECT_FALSE(graphics.HitTest(C2DPoint(20, 0)));
}

TEST(ImageGraphicsTest, TilesStartAtMultiplesOfTheImageSize) {
  Owned<ISharedImage> image = CodedImage(10, 10);
  CImageGraphics graphics(true);
  graphics.SetImage(*image, nullptr);
  graphics.SetDrawMode(CImageGraphics::kTiled);
  graphics.SetSize(C2DSize(25, 10));

  CCanvas canvas(30, 12);
  CRecordingSurface surface(canvas.bitmap);
  graphics.Draw(surface, nullptr);
  ASSERT_EQ(surface.parts.size(), 3u);
  // A width of 25 takes two full tiles and a last piece of 5, cut at the drawable's edge and not
  // at the tile's.
  const int widths[] = {10, 10, 5};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(surface.parts[i].size.width, widths[i]);
    EXPECT_EQ(surface.parts[i].destination.x, 10 * i);
  }
  ExpectShows(canvas, C2DRectangle(0, 0, 25, 10), 0, 0, 10, 10);

  CCanvas repaint(30, 12);
  CRecordingSurface partSurface(repaint.bitmap);
  // The region lies inside the second tile, which starts at column 10, so one call is enough and
  // its source column is 12 - 10 = 2.
  const CSimple2DRegion region(C2DRectangle(12, 3, 6, 4));
  graphics.Draw(partSurface, &region);
  ASSERT_EQ(partSurface.parts.size(), 1u);
  EXPECT_EQ(RectText(C2DRectangle(partSurface.parts[0].source,
                                                 partSurface.parts[0].size)),
            "2,3,6,4");
  EXPECT_EQ(partSurface.parts[0].destination.x, 12);
  EXPECT_EQ(partSurface.parts[0].destination.y, 3);
  ExpectShows(repaint, C2DRectangle(12, 3, 6, 4), 0, 0, 10, 10);

  // A region across tile corners, also left of and above the origin: every
  // pixel still shows its place within its tile.
  CCanvas corners(30, 12);
  // Moves the drawable's origin to pixel (5, 5), so that the part of the region with negative
  // coordinates falls on the canvas and can be checked.
  corners.surface->Translate(Vexlo::Core::C2DVector(5, 5));
  const CSimple2DRegion across(C2DRectangle(-5, -5, 23, 12));
  graphics.Draw(*corners.surface, &across);
  // Canvas pixel (0, 0) is drawable point (-5, -5) and has to show tile pixel (5, 5).
  ExpectShows(corners, C2DRectangle(0, 0, 23, 12), 5, 5, 10, 10);
}

TEST(ImageGraphicsTest, TiledHitsTestThePointWithinItsTile) {
  // A mask whose only lit pixel is (3, 4).
  auto mask = std::make_unique<CDIBBitmap>(C2DSize(10, 10), 32);
  std::unique_ptr<IRGBPixelAccess>(mask->CreatePixelAccess())
      ->SetPixel(C2DPoint(3, 4), CColor(255, 255, 255));
  Owned<ISharedImage> image = CodedImage(10, 10);
  CImageGraphics graphics(true);
  graphics.SetImage(*image, mask.get());
  graphics.SetDrawMode(CImageGraphics::kTiled);
  graphics.SetSize(C2DSize(40, 10));
  // 23 is 3 within the third tile, which meets the lit mask pixel; 24 is 4 and misses.
  EXPECT_TRUE(graphics.HitTest(C2DPoint(23, 4)));
  EXPECT_TRUE(graphics.HitTest(C2DPoint(3, 4)));
  EXPECT_FALSE(graphics.HitTest(C2DPoint(24, 4)));
  // -7 would also wrap to 3, so the bounds of the drawable have to be checked apart from the tile
  // position.
  EXPECT_FALSE(graphics.HitTest(C2DPoint(-7, 4)));  // left of the drawable
  // At the origin the image isn't repeated, so column 23 is past its 10 columns.
  graphics.SetDrawMode(CImageGraphics::kAtOrigin);
  EXPECT_FALSE(graphics.HitTest(C2DPoint(23, 4)));
  EXPECT_FALSE(CImageGraphics(false).HitTest(C2DPoint(0, 0)));
}

TEST(ImageGraphicsTest, StretchedImagesAreScaledOnceAndHitEverywhere) {
  Owned<ISharedImage> image = CodedImage(10, 10);
  CImageGraphics graphics(true);
  graphics.SetImage(*image, nullptr);
  graphics.SetSize(C2DSize(20, 20));
  graphics.SetDrawMode(CImageGraphics::kStretched);
  // Stretched mode hits at each of these points, even at one far outside the 20 x 20 size.
  for (C2DPoint p : {C2DPoint(0, 0), C2DPoint(19, 19), C2DPoint(500, -40)})
    EXPECT_TRUE(graphics.HitTest(p));
  EXPECT_FALSE(CImageGraphics(false).HitTest(C2DPoint(0, 0)));

  CCanvas canvas(20, 20);
  graphics.Draw(*canvas.surface, nullptr);
  // Each image pixel covers 2 x 2 (filtered, so within one step).
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      // Shifts red and then green out of the stored word. The doubled scale means canvas column x
      // shows image column x / 2, so column 19 shows 9.
      ASSERT_NEAR(int(canvas.At(x, y) >> 16 & 0xff), x / 2, 1) << x << "," << y;
      ASSERT_NEAR(int(canvas.At(x, y) >> 8 & 0xff), y / 2, 1) << x << "," << y;
    }

  // A new image of the same size, translucent: the old picture must not
  // show through from the cache.
  Owned<ISharedImage> grey = CodedImage(10, 10, 128);
  graphics.SetImage(*grey, nullptr);
  CCanvas black(20, 20, CColor(0, 0, 0));
  graphics.Draw(*black.surface, nullptr);
  // Premultiplied 128 over black stays 128. An old pixel coded (9, 9, 0) left underneath would
  // lift red and green to about 132.
  EXPECT_EQ(black.At(18, 18), Opaque(128, 128, 128));
  EXPECT_EQ(black.At(1, 1), Opaque(128, 128, 128));

  // A new size rebuilds the cache at that size; an empty size draws nothing.
  graphics.SetSize(C2DSize(0, 0));
  CCanvas none(20, 20);
  graphics.Draw(*none.surface, nullptr);
  EXPECT_EQ(InkCount(none), 0);
  // The opaque image goes back in before the size changes, so the small picture is compared with a
  // cache last used for other content and another size.
  graphics.SetImage(*image, nullptr);
  graphics.SetSize(C2DSize(5, 5));
  CCanvas small(20, 20);
  graphics.Draw(*small.surface, nullptr);
  EXPECT_EQ(RectText(FindInk(small.bitmap, kWhite).bounds), "0,0,5,5");
}

// Film strips of coded images: a frame's rows (or columns) are read off the
// pixels drawn at the drawable's origin.
TEST(FilmStripTest, FramesStartAtTheirShareOfTheStrip) {
  Owned<ISharedImage> tall = CodedImage(30, 300);
  Owned<ISharedImage> seven = CodedImage(30, 100);
  CMultiFilmStripDrawer strip;
  strip.GetCatalog().SetCount(2);
  strip.GetCatalog().SetImage(0, *tall, nullptr);
  strip.GetCatalog().SetImage(1, *seven, nullptr);
  // 300 rows in 10 frames make 30 rows each, so frame 3 starts at row 90.
  strip.SetFrameCount(10);
  strip.SetSize(C2DSize(30, 30));
  strip.SetCurrentFrame(3);
  CCanvas canvas(30, 40);
  strip.Draw(*canvas.surface, nullptr);
  // The shift of -90 means that canvas row 0 shows image row 90.
  ExpectShows(canvas, C2DRectangle(0, 0, 30, 30), 0, -90);

  strip.SetCurrentStrip(1);
  strip.SetFrameCount(7);
  strip.SetCurrentFrame(1);
  // 100 rows don't divide evenly by 7, so a frame has the 14 whole rows that fit.
  strip.SetSize(C2DSize(30, 14));
  CCanvas seventh(30, 40);
  strip.Draw(*seventh.surface, nullptr);
  ExpectShows(seventh, C2DRectangle(0, 0, 30, 14), 0, -14);  // 100 * 1 / 7
  EXPECT_TRUE(strip.HitTest(C2DPoint(29, 13)));

  // Left to right: frame 2 of 3 in a 90 x 10 strip starts at column 60; a
  // repainted part draws only itself.
  Owned<ISharedImage> wide = CodedImage(90, 10);
  // Replaces the tall strip in entry 0, which becomes the current strip again on the next line.
  strip.GetCatalog().SetImage(0, *wide, nullptr);
  strip.SetCurrentStrip(0);
  strip.SetVertical(false);
  strip.SetFrameCount(3);
  strip.SetCurrentFrame(2);
  strip.SetSize(C2DSize(30, 10));
  CCanvas across(40, 12);
  const CSimple2DRegion region(C2DRectangle(4, 2, 5, 5));
  strip.Draw(*across.surface, &region);
  ExpectShows(across, C2DRectangle(4, 2, 5, 5), -60, 0);
  // Column 30 of the last frame would be strip column 90, and the strip ends at 89.
  EXPECT_FALSE(strip.HitTest(C2DPoint(30, 0)));  // past the strip's end
  strip.SetFrameCount(0);  // taken as 1
  EXPECT_EQ(strip.GetFrameCount(), 1);
}

TEST(FilmStripTest, InvalidatesOnlyForAVisibleChange) {
  Owned<ISharedImage> a = CodedImage(30, 300);
  Owned<ISharedImage> b = CodedImage(40, 200);
  CMultiFilmStripDrawer strip;
  strip.GetCatalog().SetCount(3);
  strip.GetCatalog().SetImage(0, *a, nullptr);
  strip.GetCatalog().SetAlphaImage(1, *a, nullptr, 100);  // the same image
  strip.GetCatalog().SetImage(2, *b, nullptr);
  strip.SetFrameCount(10);
  // The size has to hold a frame of any strip, so width and height are taken separately: frames of
  // 30 x 30 and 40 x 20 give 40 x 30.
  strip.FitSizeToFrame();
  EXPECT_TRUE(strip.GetSize().IsEqualTo(C2DSize(40, 30)));

  // Attached after the size is settled, so the log holds only what the following changes cause.
  CDrawableEvents log(strip);
  // Entries 0 and 1 hold the same image, so the index changes without a repaint.
  strip.SetCurrentStrip(1);
  EXPECT_EQ(log.Count("invalidate"), 0);
  EXPECT_EQ(strip.GetCurrentStrip(), 1);
  strip.SetCurrentStrip(2);
  EXPECT_EQ(log.Count("invalidate"), 1);
  // Frame 0 is already the current one, so the count must stay at 1.
  strip.SetCurrentFrame(0);
  EXPECT_EQ(log.Count("invalidate"), 1);
  strip.SetCurrentFrame(4);
  EXPECT_EQ(log.events.back(), "invalidate 0,0,40,30");
  EXPECT_EQ(log.Count("invalidate"), 2);
}

TEST(MultiImageTest, ShowsTheCurrentImageAtTheOrigin) {
  Owned<ISharedImage> small = CodedImage(5, 20);
  Owned<ISharedImage> wide = CodedImage(12, 6);
  CMultiImageDrawer images;
  EXPECT_TRUE(images.GetMaxImageSize().IsEqualTo(C2DSize()));
  images.GetCatalog().SetCount(2);
  images.GetCatalog().SetImage(0, *small, nullptr);
  images.GetCatalog().SetAlphaImage(1, *wide, nullptr, 255);
  // Again the largest width and the largest height, from different images: 12 from the second and
  // 20 from the first.
  images.FitSizeToImages();
  EXPECT_TRUE(images.GetSize().IsEqualTo(C2DSize(12, 20)));
  EXPECT_FALSE(images.IsTransparent());

  CDrawableEvents log(images);
  images.SetCurrentImage(0);
  EXPECT_EQ(log.Count("invalidate"), 0);
  images.SetCurrentImage(1);
  EXPECT_EQ(log.Count("invalidate"), 1);
  // The answer follows the current image. An entry set through SetAlphaImage counts as transparent
  // even with opacity 255.
  EXPECT_TRUE(images.IsTransparent());

  CCanvas canvas(20, 20);
  const CSimple2DRegion region(C2DRectangle(2, 1, 20, 3));
  images.Draw(*canvas.surface, &region);
  // The region reaches to column 21, but the image ends at 11, which leaves 10 columns from 2 on.
  ExpectShows(canvas, C2DRectangle(2, 1, 10, 3), 0, 0);
  // Hits follow the current image too: it is 12 x 6, so (11, 5) is its last pixel and row 10 is
  // below it.
  EXPECT_TRUE(images.HitTest(C2DPoint(11, 5)));
  EXPECT_FALSE(images.HitTest(C2DPoint(4, 10)));  // on image 0 only
}

}  // namespace
