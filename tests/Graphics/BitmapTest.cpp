/*
 * Checks that bitmaps pick the right pixel format for a requested depth, and that accessors,
 * surfaces and images made from one bitmap work on the same pixels. Several tests write by one
 * route and read by another, so two routes that disagree about a layout are caught. GetPixel
 * answers 0xBBGGRR without alpha, and Word is used where alpha matters. Reference counts are read
 * around sharing, image creation and context replacement to show who still holds the pixels.
 * Accessors, shares, images and surfaces returned by a bitmap belong to the caller, which mostly
 * keeps them in Owned.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Graphics/GraphicsTestSupport.h"
#include "Vexlo/Graphics/Bitmap.h"
#include "Vexlo/Graphics/BitmapContext.h"
#include "Vexlo/Graphics/IImage.h"
#include "Vexlo/Graphics/ImagePlatform.h"
#include "Vexlo/Graphics/PixelAccess.h"

using namespace Vexlo::Graphics;
using namespace GraphicsTesting;

namespace {

struct CDepthCase {
  int depth;
  int width;
  int bitsPerPixel;  // 0: no context
  int rowBytes;
};

TEST(BitmapTest, DepthsGiveTheirFormats) {
  const CDepthCase cases[] = {
      {1, 5, 8, 8},      // grey, rows rounded up to 4 bytes
      {8, 4, 8, 4},      //
      {16, 5, 16, 12},   // odd width: width + 1 words
      {16, 6, 16, 12},   //
      {24, 5, 32, 20},   // 24 is the 32-bit premultiplied format
      {32, 3, 32, 12},   //
      {12, 4, 0, 0},     // no such format
  };
  for (const CDepthCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "depth " << c.depth << " width " << c.width);
    CDIBBitmap bitmap(C2DSize(c.width, 3), c.depth);
    // Without a context the bitmap still reports the depth it was asked for, so the last case
    // reads back 12.
    EXPECT_EQ(bitmap.GetBitsPerPixel(), c.bitsPerPixel ? c.bitsPerPixel : c.depth);
    // This also runs for the case without a context: a null context must give 0 row bytes.
    EXPECT_EQ(GetContextBitmapRowBytes(bitmap.GetNativeContext()), c.rowBytes);
    if (c.bitsPerPixel == 0) {
      EXPECT_EQ(bitmap.GetNativeContext(), nullptr);
      continue;
    }
    EXPECT_TRUE(bitmap.GetSize().IsEqualTo(C2DSize(c.width, 3)));
    // Zero-filled: transparent black at 32 bits per pixel.
    const uint8_t* data = bitmap.GetData();
    ASSERT_NE(data, nullptr);
    // Padding counts too: at depth 1 and width 5 the three rows take 24 bytes, of which only 15
    // hold pixels.
    for (int i = 0; i < c.rowBytes * 3; ++i)
      ASSERT_EQ(data[i], 0) << i;
  }
}

TEST(BitmapTest, PixelAccessFollowsEachLayout) {
  struct CCase {
    int depth;
    CColor written;
    uint32_t read;
  };
  // At 16 bits each channel keeps its top five bits: 100 is 12 * 8 + 4 and reads back as 96, 50
  // becomes 48, and 200 is a multiple of 8 and stays. Red is the low byte of the result, hence
  // 0x3060c8.
  const CCase cases[] = {
      {8, CColor(255, 0, 255), 0x7f7f7f},      // (255 + 0 + 255) >> 2 = 127
      {16, CColor(200, 100, 50), 0x3060c8},    // (200, 96, 48)
      {24, CColor(1, 2, 3), 0x030201},         //
      {32, CColor(10, 20, 30), 0x1e140a},      //
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.depth);
    CDIBBitmap bitmap(C2DSize(3, 2), c.depth);
    Owned<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
    ASSERT_NE(access, nullptr);
    access->SetPixel(C2DPoint(2, 1), c.written);
    EXPECT_EQ(access->GetPixel(C2DPoint(2, 1)), c.read);
    // The left neighbour must stay zero, which catches a write wider than one pixel.
    EXPECT_EQ(access->GetPixel(C2DPoint(1, 1)), 0u);
  }
  // 32 bits per pixel: the written pixel is opaque.
  CDIBBitmap bitmap(C2DSize(2, 2), 32);
  Owned<IRGBPixelAccess>(bitmap.CreatePixelAccess())->SetPixel(C2DPoint(1, 0), CColor(10, 20, 30));
  EXPECT_EQ(Word(bitmap, 1, 0), Opaque(10, 20, 30));
}

TEST(BitmapTest, TwentyFourBitLayoutStoresBlueGreenRed) {
  // No context has 24 bits per pixel here; the layout still serves buffers
  // that do (5 pixels: 15 bytes, rows of 16).
  std::vector<uint8_t> pixels(16 * 2, 0);
  TDIBPixelAccess<CDIB24BGRIterator> access(pixels.data(), 5, 2);
  access.SetPixel(C2DPoint(4, 1), CColor(1, 2, 3));
  // Pixel (4, 1) starts one row of 16 bytes plus 4 * 3 = 12 bytes in. Its blue comes first, so the
  // colour (1, 2, 3) is stored as 3, 2, 1.
  EXPECT_EQ(pixels[16 + 12], 3);
  EXPECT_EQ(pixels[16 + 13], 2);
  EXPECT_EQ(pixels[16 + 14], 1);
  EXPECT_EQ(access.GetPixel(C2DPoint(4, 1)), 0x030201u);
}

TEST(BitmapTest, PixelAccessOffTheBitmapReadsZeroAndWritesNothing) {
  for (int depth : {8, 16, 32}) {
    SCOPED_TRACE(depth);
    CDIBBitmap bitmap(C2DSize(4, 4), depth);
    Owned<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
    // Unchecked, (4, 0) would land on (0, 1) at 32 bits per pixel, as 4 * 4 bytes is exactly one
    // row. The last point has coordinates whose byte offset overflows 32 bits (2^30 * 4), so
    // bounds must be tested on the coordinates and not on the offset.
    for (C2DPoint p : {C2DPoint(-1, 0), C2DPoint(4, 0), C2DPoint(0, 4), C2DPoint(0, -1),
                       C2DPoint(1 << 30, 1 << 30)}) {
      access->SetPixel(p, CColor(255, 255, 255));
      EXPECT_EQ(access->GetPixel(p), 0u);
    }
    // A new accessor does the scan, so nothing the first one remembers from the bad points can
    // affect it.
    Owned<IRGBPixelAccess> check(bitmap.CreatePixelAccess());
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ(check->GetPixel(C2DPoint(x, y)), 0u);
  }
}

TEST(BitmapTest, WithoutContextEverythingAnswersEmpty) {
  CBitmap bitmap;
  EXPECT_TRUE(bitmap.GetSize().IsEqualTo(C2DSize()));
  EXPECT_EQ(bitmap.GetBitsPerPixel(), 0);
  EXPECT_EQ(bitmap.GetData(), nullptr);
  EXPECT_EQ(bitmap.GetDrawSurface(), nullptr);
  EXPECT_EQ(bitmap.CreateImage(), nullptr);
  EXPECT_EQ(bitmap.CreatePixelAccess(), nullptr);
  // Clear has no result to compare; it only has to return without touching a missing buffer.
  bitmap.Clear();
  // One zero dimension is enough to get no context, yet the requested depth is kept.
  CDIBBitmap empty(C2DSize(0, 5), 32);
  EXPECT_EQ(empty.GetNativeContext(), nullptr);
  EXPECT_EQ(empty.GetBitsPerPixel(), 32);
}

TEST(BitmapTest, ClearZeroesEveryDepth) {
  for (int depth : {8, 16, 32}) {
    SCOPED_TRACE(depth);
    CDIBBitmap bitmap(C2DSize(3, 3), depth);
    Owned<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
    access->SetPixel(C2DPoint(2, 2), CColor(255, 255, 255));
    bitmap.Clear();
    // The accessor was made before Clear, so the zeroes must be written into the existing buffer
    // and not into a new one.
    EXPECT_EQ(access->GetPixel(C2DPoint(2, 2)), 0u);
  }
}

TEST(BitmapTest, ResizeKeepsTheSameSizeAndRenewsOthers) {
  CDIBBitmap bitmap(C2DSize(4, 4), 8);
  // White is stored as 255, which fits a grey sum that counts green twice: (255 + 2 * 255 + 255)
  // >> 2 = 255.
  Owned<IRGBPixelAccess>(bitmap.CreatePixelAccess())->SetPixel(C2DPoint(1, 1), CColor(255, 255, 255));
  NativeContext before = bitmap.GetNativeContext();

  // An equal size must be a no-op: the same context comes back and the white pixel survives.
  bitmap.Resize(C2DSize(4, 4));
  EXPECT_EQ(bitmap.GetNativeContext(), before);
  EXPECT_EQ(Grey(bitmap, 1, 1), 255);

  // Another size gives a new zeroed buffer of the same depth. Pixel (1, 1) lies inside both sizes,
  // so reading 0 there shows that the old content was not carried over.
  bitmap.Resize(C2DSize(7, 2));
  EXPECT_TRUE(bitmap.GetSize().IsEqualTo(C2DSize(7, 2)));
  EXPECT_EQ(bitmap.GetBitsPerPixel(), 8);
  EXPECT_EQ(Grey(bitmap, 1, 1), 0);

  bitmap.Resize(C2DSize(0, 2));
  EXPECT_EQ(bitmap.GetNativeContext(), nullptr);
}

TEST(BitmapTest, SharesSeeOnePixelBufferUntilOneGetsANewContext) {
  CDIBBitmap bitmap(C2DSize(2, 2), 32);
  Owned<ISharedBitmap> share(bitmap.Share());
  EXPECT_EQ(bitmap.GetReferenceCount(), 2);
  Owned<IRGBPixelAccess>(share->CreatePixelAccess())->SetPixel(C2DPoint(0, 0), CColor(9, 8, 7));
  EXPECT_EQ(Word(bitmap, 0, 0), Opaque(9, 8, 7));

  // The bitmap takes over the new context, which the test does not release. It also drops its hold
  // on the old one, so each side counts 1, and the share alone keeps the earlier pixels.
  bitmap.SetContext(CreateBitmapContext(C2DSize(2, 2), 32));
  EXPECT_EQ(bitmap.GetReferenceCount(), 1);
  EXPECT_EQ(share->GetReferenceCount(), 1);
  EXPECT_EQ(Word(*share, 0, 0), Opaque(9, 8, 7));
  EXPECT_EQ(Word(bitmap, 0, 0), 0u);
}

TEST(BitmapTest, AnImageSharesThePixelsAndOutlivesItsBitmap) {
  auto* bitmap = new CDIBBitmap(C2DSize(3, 3), 32);
  Owned<IImage> image(bitmap->CreateImage());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(bitmap->GetReferenceCount(), 2);
  // Shared, not copied: drawing after the image was made shows in it.
  Owned<IRGBPixelAccess>(bitmap->CreatePixelAccess())->SetPixel(C2DPoint(2, 1), CColor(1, 2, 3));
  // From here on only the image keeps the pixels alive, so the drawing below fails if it held no
  // reference of its own.
  delete bitmap;

  EXPECT_TRUE(image->GetSize().IsEqualTo(C2DSize(3, 3)));
  EXPECT_EQ(image->GetBitsPerPixel(), 32);
  CCanvas canvas(3, 3, CColor(0, 0, 0));
  canvas.surface->DrawImage(*image, C2DPoint(), C2DPoint(), C2DSize(3, 3));
  EXPECT_EQ(canvas.At(2, 1), Opaque(1, 2, 3));
}

TEST(BitmapTest, ImageRecordReferenceGoesWithTheImage) {
  CDIBBitmap bitmap(C2DSize(3, 3), 32);
  // A plain pointer, so that the image can be deleted between the two counts.
  IImage* image = bitmap.CreateImage();
  EXPECT_EQ(bitmap.GetReferenceCount(), 2);
  delete image;
  EXPECT_EQ(bitmap.GetReferenceCount(), 1);
}

TEST(BitmapTest, GreyAndSixteenBitImagesAreOpaqueCopies) {
  CDIBBitmap grey(C2DSize(2, 1), 8);
  Owned<IRGBPixelAccess>(grey.CreatePixelAccess())->SetPixel(C2DPoint(1, 0), CColor(255, 0, 255));
  CDIBBitmap wide(C2DSize(2, 1), 16);
  Owned<IRGBPixelAccess>(wide.CreatePixelAccess())->SetPixel(C2DPoint(1, 0), CColor(200, 100, 50));

  Owned<IImage> greyImage(grey.CreateImage());
  Owned<IImage> wideImage(wide.CreateImage());
  // The canvas starts as (9, 9, 9) so that an unwritten source pixel tells opaque from
  // transparent: black at (0, 0) means it was drawn as opaque black, while a transparent one would
  // leave the 9s.
  CCanvas canvas(2, 2, CColor(9, 9, 9));
  canvas.surface->DrawImage(*greyImage, C2DPoint(), C2DPoint(), C2DSize(2, 1));
  canvas.surface->DrawImage(*wideImage, C2DPoint(), C2DPoint(0, 1), C2DSize(2, 1));
  EXPECT_EQ(canvas.At(0, 0), Opaque(0, 0, 0));
  EXPECT_EQ(canvas.At(1, 0), Opaque(127, 127, 127));
  EXPECT_EQ(canvas.At(1, 1), Opaque(200, 96, 48));
}

TEST(BitmapTest, CairoDrawingOnGreyAndSixteenBitsLandsInTheirOwnLayout) {
  CDIBBitmap grey(C2DSize(4, 4), 1);
  Owned<IDrawSurface> surface(grey.GetDrawSurface());
  surface->SetFillColor(CColor(255, 0, 0));
  surface->FillRectangle(C2DRectangle(1, 1, 2, 2));
  EXPECT_EQ(Grey(grey, 1, 1), 63);  // (255 + 0 + 0) >> 2
  EXPECT_EQ(Grey(grey, 0, 0), 0);
  // What was written directly survives the next cairo operation.
  Owned<IRGBPixelAccess>(grey.CreatePixelAccess())->SetPixel(C2DPoint(3, 3), CColor(255, 255, 255));
  // The same surface draws again after the direct write. Were it to write back an older picture of
  // the whole bitmap, the white pixel at (3, 3), well away from this cell, would be lost.
  surface->FillRectangle(C2DRectangle(0, 0, 1, 1));
  EXPECT_EQ(Grey(grey, 3, 3), 255);
  EXPECT_EQ(Grey(grey, 0, 0), 63);

  CDIBBitmap wide(C2DSize(3, 1), 16);
  Owned<IDrawSurface> wideSurface(wide.GetDrawSurface());
  wideSurface->SetFillColor(CColor(200, 100, 50));
  wideSurface->FillRectangle(C2DRectangle(0, 0, 3, 1));
  // Cairo's route must drop the same low bits as SetPixel does, so the value equals the 16-bit one
  // in PixelAccessFollowsEachLayout.
  EXPECT_EQ(Owned<IRGBPixelAccess>(wide.CreatePixelAccess())->GetPixel(C2DPoint(2, 0)), 0x3060c8u);
}

TEST(BitmapTest, SurfaceOfABitmapDrawsIntoItsPixels) {
  CDIBBitmap bitmap(C2DSize(4, 4), 32);
  Owned<IDrawSurface> surface(bitmap.GetDrawSurface());
  ASSERT_NE(surface, nullptr);
  ASSERT_NE(surface->GetBitmap(), nullptr);
  // Equal data pointers show that the surface's bitmap is a view of the same buffer, not a copy.
  EXPECT_EQ(surface->GetBitmap()->GetData(), bitmap.GetData());
  surface->SetFillColor(CColor(1, 2, 3));
  surface->FillRectangle(C2DRectangle(1, 1, 1, 1));
  EXPECT_EQ(Word(bitmap, 1, 1), Opaque(1, 2, 3));
}

}  // namespace
