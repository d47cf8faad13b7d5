/*
 * Checks catalogs that hold images by index, with an optional mask or opacity for each entry, and
 * the pixel functions behind them. Test images are built by filling a bitmap with one colour and
 * drawing it at the wanted alpha. Hits are tested by turning a point into a position in the image
 * or its mask. An entry holds a counted share of its image, so reference counts show when entries
 * take and give back shares. Indexes outside the catalog have to be harmless in each call tried
 * here.
 */
#include <gtest/gtest.h>

#include "Graphics/GraphicsTestSupport.h"
#include "Vexlo/Graphics/Image.h"
#include "Vexlo/Graphics/ImageCatalog.h"
#include "Vexlo/Graphics/ImagePixels.h"

using namespace Vexlo::Graphics;
using namespace GraphicsTesting;

namespace {

constexpr uint32_t kWhite = Opaque(255, 255, 255);

// An image of one colour and alpha (premultiplied by the bitmap's drawing).
Owned<ISharedImage> Solid(int width, int height, CColor color, int alpha = 255) {
  // Relies on a new bitmap being fully transparent: with alpha 0 nothing is drawn and it is used
  // as it is.
  CDIBBitmap bitmap(C2DSize(width, height), 32);
  if (alpha > 0) {
    // The colour is filled in opaquely first, then drawn across with the alpha, so that the
    // drawing does the premultiplying.
    CDIBBitmap opaque(C2DSize(width, height), 32);
    Owned<IDrawSurface> s(opaque.GetDrawSurface());
    s->SetFillColor(color);
    s->FillRectangle(C2DRectangle(0, 0, width, height));
    Owned<IDrawSurface>(bitmap.GetDrawSurface())
        ->DrawBitmap(opaque, C2DPoint(), C2DPoint(), C2DSize(width, height), alpha);
  }
  return Owned<ISharedImage>(dynamic_cast<ISharedImage*>(bitmap.CreateImage()));
}

// A 4 x 4 mask of one colour.
Owned<ISharedBitmap> Mask(CColor color) {
  auto* mask = new CDIBBitmap(C2DSize(4, 4), 32);
  Owned<IDrawSurface> s(mask->GetDrawSurface());
  s->SetFillColor(color);
  s->FillRectangle(C2DRectangle(0, 0, 4, 4));
  // The caller takes over the mask. The surface ends with this function, while the mask it draws
  // on is still alive.
  return Owned<ISharedBitmap>(mask);
}

TEST(ImageCatalogTest, MaskLuminanceDecidesHitsAtTheThreshold) {
  struct CCase {
    CColor mask;
    bool hit;
  };
  // The threshold itself hits: 51 / 255 is exactly 0.2, while 50 / 255 is 0.196 and misses. Full
  // red alone is bright enough, but 100 in both red and blue is not.
  const CCase cases[] = {
      {CColor(255, 255, 255), true}, {CColor(51, 51, 51), true},  {CColor(50, 50, 50), false},
      {CColor(0, 255, 0), true},     {CColor(255, 0, 0), true},   {CColor(100, 0, 100), false},
  };
  Owned<ISharedImage> image = Solid(4, 4, CColor(9, 9, 9));
  for (const CCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mask.red) << "," << int(c.mask.green) << "," << int(c.mask.blue));
    CImageCatalog catalog(1);
    Owned<ISharedBitmap> mask = Mask(c.mask);
    catalog.SetImage(0, *image, mask.get());
    // The point is taken relative to the image position: (12, 22) less (10, 20) is mask pixel (2,
    // 2). In the next check x becomes 4, one past the 4 pixel wide mask.
    EXPECT_EQ(catalog.HitTest(0, C2DPoint(12, 22), C2DPoint(10, 20), 0.2f), c.hit);
    EXPECT_FALSE(catalog.HitTest(0, C2DPoint(14, 22), C2DPoint(10, 20), 0.2f));  // off the mask
  }
}

TEST(ImageCatalogTest, WithoutMaskTheImageRectangleHits) {
  Owned<ISharedImage> image = Solid(5, 3, CColor(9, 9, 9));
  CImageCatalog catalog(2);
  catalog.SetImage(0, *image, nullptr);
  const C2DPoint at(10, 20);
  EXPECT_TRUE(catalog.HitTest(0, C2DPoint(14, 22), at, 0.2f));
  EXPECT_TRUE(catalog.HitTest(0, C2DPoint(10, 20), at, 0.2f));
  // 5 x 3 at (10, 20) covers columns 10 to 14 and rows 20 to 22, so each of these is one step
  // outside an edge.
  for (C2DPoint miss : {C2DPoint(15, 20), C2DPoint(10, 23), C2DPoint(9, 20), C2DPoint(10, 19)})
    EXPECT_FALSE(catalog.HitTest(0, miss, at, 0.2f));
  EXPECT_FALSE(catalog.HitTest(1, C2DPoint(10, 20), at, 0.2f));  // empty entry
  EXPECT_FALSE(catalog.HitTest(7, C2DPoint(10, 20), at, 0.2f));
}

TEST(ImageCatalogTest, EntriesOwnSharesAndIgnoreBadIndexes) {
  Owned<ISharedImage> image = Solid(5, 3, CColor(9, 9, 9));
  Owned<ISharedImage> other = Solid(2, 2, CColor(9, 9, 9));
  CDynamicImageCatalog catalog(2);
  catalog.SetImage(0, *image, nullptr);
  catalog.SetAlphaImage(1, *image, nullptr, 100);
  // Index 2 is one past the end and -1 lies before the start. Both calls are ignored, so the other
  // image keeps a count of 1.
  catalog.SetImage(2, *other, nullptr);
  catalog.SetImage(-1, *other, nullptr);
  // One share belongs to the test and one to each of the two entries.
  EXPECT_EQ(image->GetReferenceCount(), 3);
  EXPECT_EQ(other->GetReferenceCount(), 1);
  EXPECT_TRUE(catalog.HaveSameImage(0, 1));
  EXPECT_FALSE(catalog.IsTransparent(0));
  EXPECT_TRUE(catalog.IsTransparent(1));
  EXPECT_TRUE(catalog.IsTransparent(5));
  EXPECT_TRUE(catalog.GetImageSize(0).IsEqualTo(C2DSize(5, 3)));
  EXPECT_TRUE(catalog.GetImageSize(-3).IsEqualTo(C2DSize()));
  EXPECT_EQ(catalog.GetImage(1), catalog.GetImage(1));
  EXPECT_EQ(catalog.GetImage(2), nullptr);

  // Shrinking gives back the share of entry 1. Growing again adds empty entries and doesn't bring
  // the old image back.
  catalog.SetCount(1);
  EXPECT_EQ(image->GetReferenceCount(), 2);
  catalog.SetCount(3);
  EXPECT_EQ(catalog.GetCount(), 3);
  EXPECT_EQ(catalog.GetImage(1), nullptr);
  EXPECT_EQ(catalog.GetImage(2), nullptr);
  catalog.SetImage(0, *other, nullptr);  // replaces, giving the old share back
  EXPECT_EQ(image->GetReferenceCount(), 1);
}

TEST(ImageCatalogTest, ElementsDrawTheirPartOpaqueOrWithOpacity) {
  Owned<ISharedImage> image = Solid(4, 4, CColor(0, 0, 0));
  CImageCatalog catalog(2);
  catalog.SetImage(0, *image, nullptr);
  catalog.SetAlphaImage(1, *image, nullptr, 128);
  CCanvas canvas(8, 8);
  // The part is cut to the image: only (2..3, 2..3) exists of (2, 2, 5, 5).
  catalog.DrawImage(0, *canvas.surface, C2DRectangle(2, 2, 5, 5), C2DPoint(1, 1));
  // The 2 x 2 pixels left of the part land at (1, 1), so exactly the four pixels of this area
  // change.
  const CInk ink = FindInk(canvas.bitmap, kWhite, C2DRectangle(1, 1, 2, 2));
  EXPECT_EQ(ink.inside, 4);
  EXPECT_EQ(ink.outside, 0);
  catalog.DrawImage(1, *canvas.surface, C2DRectangle(0, 0, 1, 1), C2DPoint(6, 6));
  // Black at 128 over white leaves 255 - 128 = 127; the tolerance of 1 allows for rounding.
  EXPECT_NEAR(static_cast<int>(canvas.At(6, 6) & 0xff), 127, 1);
  catalog.DrawImage(5, *canvas.surface, C2DRectangle(0, 0, 4, 4), C2DPoint(0, 0));
}

TEST(ImageCatalogTest, AlphaBitmapsAndMaskedImages) {
  // The image is a temporary that ends with this statement, so the alpha bitmap needs pixels of
  // its own.
  Owned<ISharedBitmap> opaque(MakeAlphaBitmap(*Solid(3, 2, CColor(10, 200, 30))));
  Owned<ISharedBitmap> clear(MakeAlphaBitmap(*Solid(3, 2, CColor(10, 200, 30), 0)));
  Owned<ISharedBitmap> half(MakeAlphaBitmap(*Solid(3, 2, CColor(10, 200, 30), 128)));
  ASSERT_EQ(opaque->GetBitsPerPixel(), 8);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(Grey(*opaque, x, y), 255);
      EXPECT_EQ(Grey(*clear, x, y), 0);
      EXPECT_NEAR(Grey(*half, x, y), 128, 1);
    }
  // An 8-bit value of 255 reads as white in all three colour bytes, and positions outside the
  // bitmap read as 0.
  EXPECT_EQ(GetMaskPixel(*opaque, C2DPoint(2, 1)), 0xffffffu);
  EXPECT_EQ(GetMaskPixel(*opaque, C2DPoint(3, 1)), 0u);
  EXPECT_EQ(GetMaskPixel(*opaque, C2DPoint(0, -1)), 0u);

  Owned<ISharedImage> colours = Solid(2, 2, CColor(200, 100, 50));
  CDIBBitmap maskBitmap(C2DSize(1, 2), 32);  // smaller than the image
  {
    Owned<IDrawSurface> s(maskBitmap.GetDrawSurface());
    s->SetFillColor(CColor(128, 128, 128));
    s->FillRectangle(C2DRectangle(0, 0, 1, 2));
  }
  Owned<IImage> maskImage(maskBitmap.CreateImage());
  Owned<ISharedImage> combined(CombineImageWithMask(*colours, *maskImage));
  ASSERT_NE(combined, nullptr);
  CDIBBitmap out(C2DSize(2, 2), 32);
  DrawImageToBitmap(*combined, out, C2DPoint());
  // The grey 128 of the mask becomes the alpha, and the colours are premultiplied with the
  // fraction cut off: 200 gives 100, 100 gives 50 and 50 gives 25.
  EXPECT_EQ(Word(out, 0, 0), (128u << 24 | (200u * 128 / 255) << 16 | (100u * 128 / 255) << 8 | 50u * 128 / 255));
  EXPECT_EQ(Word(out, 1, 0), 0u);  // beyond the mask
  // A shared image without a native image can't be combined, and the result is null.
  CSharedImage empty(static_cast<NativeImage>(nullptr));
  EXPECT_EQ(CombineImageWithMask(empty, *maskImage), nullptr);
}

}  // namespace
