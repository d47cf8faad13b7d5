/*
 * Checks drawing through both kinds of surface: CDrawSurface, which draws with cairo, and the
 * software one that bitmaps hand out. CCairoCanvas sets up the first over a white 32-bit bitmap,
 * and CCanvas serves most of the image tests. A test draws, then either reads single pixels or has
 * FindInk count those that differ from the background, inside and outside an expected rectangle.
 * The last tests cover ownership: sub-images carry a reference of their own, and a surface
 * releases its context unless that was detached first.
 */
#include <gtest/gtest.h>

#include "Graphics/GraphicsTestSupport.h"
#include "Vexlo/Graphics/BitmapSurface.h"
#include "Vexlo/Graphics/DrawSurface.h"
#include "Vexlo/Graphics/Image.h"
#include "Vexlo/Graphics/ImagePlatform.h"

using namespace Vexlo::Graphics;
using namespace GraphicsTesting;
using Vexlo::Core::C2DVector;

namespace {

// The background that FindInk compares with: a pixel of another colour counts as ink.
constexpr uint32_t kWhite = Opaque(255, 255, 255);

// An image of width x height pixels, each column a grey of 10 * (x + 1).
Owned<ISharedImage> MakeStripes(int width, int height) {
  CDIBBitmap bitmap(C2DSize(width, height), 32);
  Owned<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The grey fits a byte up to 25 columns (10 * 25 = 250); a 26th would wrap round to 4.
      const auto v = static_cast<uint8_t>(10 * (x + 1));
      access->SetPixel(C2DPoint(x, y), CColor(v, v, v));
    }
  // The local bitmap is destroyed on return, so the image has to keep the pixels alive by itself.
  return Owned<ISharedImage>(new CSharedImage(CreateImageFromBitmapContext(
      bitmap.GetNativeContext(), false, nullptr, nullptr)));
}

// A cairo surface (not the software one) over a fresh 32-bit bitmap.
struct CCairoCanvas {
  // The surface releases the context it is given, and so does the bitmap, hence the extra
  // cairo_reference.
  explicit CCairoCanvas(int width, int height)
      : bitmap(C2DSize(width, height), 32), surface(cairo_reference(bitmap.GetNativeContext())) {
    surface.SetFillColor(CColor(255, 255, 255));
    surface.FillRectangle(C2DRectangle(0, 0, width, height));
  }
  // Must stay declared before surface: members are built in this order, and the initializer of
  // surface reads the bitmap's context.
  CDIBBitmap bitmap;
  CDrawSurface surface;
};

TEST(DrawSurfaceTest, GetDrawSurfaceTellsBitmapsFromOtherContexts) {
  EXPECT_EQ(GetDrawSurface(nullptr), nullptr);

  // The surface takes over this context, so the test does not destroy it.
  NativeContext bitmapContext = CreateBitmapContext(C2DSize(2, 2), 32);
  Owned<IDrawSurface> onBitmap(GetDrawSurface(bitmapContext));
  EXPECT_NE(dynamic_cast<CBitmapSurface*>(onBitmap.get()), nullptr);
  EXPECT_NE(onBitmap->GetBitmap(), nullptr);

  // A recording surface has no pixel buffer, like a window's. cairo_create takes its own reference
  // to it, so it can be released straight away.
  cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
  NativeContext windowLike = cairo_create(recording);
  cairo_surface_destroy(recording);
  Owned<IDrawSurface> elsewhere(GetDrawSurface(windowLike));
  EXPECT_EQ(dynamic_cast<CBitmapSurface*>(elsewhere.get()), nullptr);
  EXPECT_EQ(elsewhere->GetBitmap(), nullptr);
}

TEST(DrawSurfaceTest, OriginFollowsTheTransform) {
  CCairoCanvas canvas(4, 4);
  // On the cairo surface the origin is the negated translation, rounded to the nearest integer:
  // -10.4 gives -10 and -20.6 gives -21.
  cairo_translate(canvas.surface.GetNativeContext(), 10.4, 20.6);
  EXPECT_EQ(canvas.surface.GetOrigin().x, -10);
  EXPECT_EQ(canvas.surface.GetOrigin().y, -21);

  CDIBBitmap bitmap(C2DSize(4, 4), 32);
  Owned<IDrawSurface> surface(bitmap.GetDrawSurface());
  EXPECT_EQ(surface->GetOrigin().x, 0);
  // The bitmap's own surface reports the translation with its sign unchanged, unlike the cairo
  // surface above.
  surface->Translate(C2DVector(10, 20));
  EXPECT_EQ(surface->GetOrigin().x, 10);
  EXPECT_EQ(surface->GetOrigin().y, 20);
}

TEST(DrawSurfaceTest, FillCoversExactlyItsCellsAndClipsAndTranslates) {
  CCairoCanvas canvas(8, 8);
  IDrawSurface& s = canvas.surface;
  s.SetFillColor(CColor(0, 0, 255));
  s.FillRectangle(C2DRectangle(1, 2, 3, 2));
  CInk ink = FindInk(canvas.bitmap, kWhite, C2DRectangle(1, 2, 3, 2));
  EXPECT_EQ(ink.inside, 6);
  EXPECT_EQ(ink.outside, 0);
  // Rows are 8 * 4 = 32 bytes, so (1, 2) starts at byte 2 * 32 + 1 * 4 = 68, with blue first.
  EXPECT_EQ(canvas.bitmap.GetData()[2 * 32 + 4], 255);  // blue byte of (1, 2)

  s.SaveState();
  s.Translate(C2DVector(4, 4));
  s.ClipToRect(C2DRectangle(0, 0, 2, 2));
  // The clip is reported in translated coordinates, so its origin is 0 although it sits at (4, 4)
  // on the bitmap.
  const C2DRectangle clip = s.GetClipRect();
  EXPECT_EQ(clip.origin.x, 0);
  EXPECT_EQ(clip.size.width, 2);
  // After the translation this covers the whole bitmap, so only the clip can limit what is filled.
  s.FillRectangle(C2DRectangle(-4, -4, 100, 100));
  s.RestoreState();
  ink = FindInk(canvas.bitmap, kWhite, C2DRectangle(1, 2, 3, 2));
  EXPECT_EQ(ink.outside, 4);  // the clipped 2 x 2 at (4, 4)
  EXPECT_EQ(s.GetClipRect().size.width, 8);
}

TEST(DrawSurfaceTest, OutlinesAndEmptyShapesOnCairo) {
  struct CCase {
    C2DRectangle rectangle;
    int inked;
  };
  const CCase cases[] = {
      {C2DRectangle(1, 1, 4, 3), 10},  // the ring of a 4 x 3 rectangle
      {C2DRectangle(1, 1, 0, 3), 0},
      {C2DRectangle(1, 1, 3, 0), 0},
  };
  for (const CCase& c : cases) {
    CCairoCanvas canvas(8, 8);
    canvas.surface.SetPenColor(CColor(0, 0, 0));
    canvas.surface.DrawRectangle(c.rectangle);
    const CInk ink = FindInk(canvas.bitmap, kWhite, c.rectangle);
    EXPECT_EQ(ink.inside, c.inked);
    EXPECT_EQ(ink.outside, 0);
  }
  CCairoCanvas canvas(4, 4);
  const C2DPoint one(1, 1);
  // One point makes no segment, and a count of 0 makes no points, so the canvas stays white.
  canvas.surface.DrawPolyline(&one, 1);
  canvas.surface.DrawPoints(&one, 0);
  EXPECT_EQ(FindInk(canvas.bitmap, kWhite).inside + FindInk(canvas.bitmap, kWhite).outside, 0);
}

TEST(DrawSurfaceTest, RestoreGivesBackColoursAndAnUnmatchedRestoreLeavesTheContextUsable) {
  CCairoCanvas canvas(4, 4);
  IDrawSurface& s = canvas.surface;
  // An unmatched cairo_restore puts the context into a lasting error state in which all later
  // drawing is ignored, so the surface has to keep this call from reaching cairo.
  s.RestoreState();  // nothing saved
  EXPECT_EQ(cairo_status(s.GetNativeContext()), CAIRO_STATUS_SUCCESS);
  s.SetPenColor(CColor(1, 2, 3));
  s.SetFillColor(CColor(4, 5, 6));
  s.SaveState();
  s.SetPenColor(CColor(7, 7, 7));
  s.SetFillColor(CColor(8, 8, 8));
  s.RestoreState();
  // One restore too many again, this time after colours were set: it must leave the restored ones
  // alone.
  s.RestoreState();
  EXPECT_TRUE(canvas.surface.GetPenColor() == CColor(1, 2, 3));
  s.FillRectangle(C2DRectangle(0, 0, 1, 1));
  EXPECT_EQ(Word(canvas.bitmap, 0, 0), Opaque(4, 5, 6));
}

TEST(DrawSurfaceTest, ImagePartsLandUnscaledAndAlone) {
  Owned<ISharedImage> stripes = MakeStripes(6, 2);
  CCanvas canvas(8, 4);
  canvas.surface->DrawImage(*stripes, C2DPoint(2, 0), C2DPoint(5, 1), C2DSize(2, 2));
  // Source column 2 lands on x = 5 with grey 10 * 3 = 30, and column 3 on x = 6 with 40.
  EXPECT_EQ(canvas.At(5, 1), Opaque(30, 30, 30));
  EXPECT_EQ(canvas.At(6, 2), Opaque(40, 40, 40));
  EXPECT_EQ(FindInk(canvas.bitmap, kWhite, C2DRectangle(5, 1, 2, 2)).outside, 0);

  // Nothing for an empty size or a part off the image.
  canvas.surface->DrawImage(*stripes, C2DPoint(0, 0), C2DPoint(0, 0), C2DSize(0, 2));
  // Column 6 is the first one past the six-column image.
  canvas.surface->DrawImage(*stripes, C2DPoint(6, 0), C2DPoint(0, 0), C2DSize(2, 2));
  EXPECT_EQ(FindInk(canvas.bitmap, kWhite, C2DRectangle(5, 1, 2, 2)).outside, 0);

  // Half opacity over white.
  canvas.surface->DrawImage(*stripes, C2DPoint(0, 0), C2DPoint(0, 0), C2DSize(1, 1), 128);
  const uint32_t blended = canvas.At(0, 0);
  // The expected value is 33665 / 255 = 132; a difference of 1 is allowed for rounding.
  EXPECT_NEAR(static_cast<int>(blended & 0xff), (10 * 128 + 255 * 127) / 255, 1);
}

TEST(DrawSurfaceTest, StretchedFramesNeverBleedIntoTheirNeighbours) {
  // Two 2 x 2 frames side by side: black then white.
  CDIBBitmap strip(C2DSize(4, 2), 32);
  {
    Owned<IDrawSurface> s(strip.GetDrawSurface());
    s->SetFillColor(CColor(0, 0, 0));
    s->FillRectangle(C2DRectangle(0, 0, 2, 2));
    s->SetFillColor(CColor(255, 255, 255));
    s->FillRectangle(C2DRectangle(2, 0, 2, 2));
  }
  CCanvas canvas(16, 16, CColor(0, 0, 0));
  // The black frame goes onto a black canvas, so any ink is white that leaked in from the next
  // frame. A smoothing filter that samples beyond column 1 of the source would cause that.
  canvas.surface->StretchBitmap(strip, C2DRectangle(0, 0, 2, 2), C2DRectangle(0, 0, 16, 16));
  EXPECT_EQ(FindInk(canvas.bitmap, Opaque(0, 0, 0)).inside + FindInk(canvas.bitmap, Opaque(0, 0, 0)).outside, 0);

  Owned<IImage> image(strip.CreateImage());
  canvas.surface->StretchImage(*image, C2DRectangle(2, 0, 2, 2), C2DRectangle(0, 0, 8, 8));
  // The white frame's left edge touches the black one in the strip, so bleed would darken this
  // pixel first.
  EXPECT_EQ(canvas.At(0, 0), kWhite);
  EXPECT_EQ(canvas.At(7, 7), kWhite);
  EXPECT_EQ(canvas.At(8, 8), Opaque(0, 0, 0));
}

TEST(DrawSurfaceTest, BitmapsAndLayersDrawLikeImages) {
  CDIBBitmap grey(C2DSize(2, 2), 8);
  Owned<IRGBPixelAccess>(grey.CreatePixelAccess())->SetPixel(C2DPoint(1, 1), CColor(255, 0, 255));
  CCanvas canvas(4, 4);
  canvas.surface->DrawBitmap(grey, C2DPoint(1, 1), C2DPoint(3, 3), C2DSize(1, 1));
  EXPECT_EQ(canvas.At(3, 3), Opaque(127, 127, 127));

  Owned<ISharedImage> layer = MakeStripes(2, 2);
  canvas.surface->DrawLayer(*layer, C2DPoint(0, 0));
  EXPECT_EQ(canvas.At(1, 1), Opaque(20, 20, 20));
  canvas.surface->StretchLayer(*layer, C2DRectangle(0, 0, 4, 1));
  EXPECT_EQ(canvas.At(0, 0), Opaque(10, 10, 10));
  // Each column is now two pixels wide. The two ends are checked, as they lie furthest from the
  // border between the columns, where smoothing could mix them.
  EXPECT_EQ(canvas.At(3, 0), Opaque(20, 20, 20));
}

TEST(DrawSurfaceTest, SubImagesAreViewsOfTheirImage) {
  Owned<ISharedImage> stripes = MakeStripes(6, 2);
  NativeImage whole = GetSubImage(stripes->GetNativeImage(), C2DPoint(), C2DSize(6, 2));
  // Asking for the whole image gives back the same handle with a reference added, which the test
  // must release.
  EXPECT_EQ(whole, stripes->GetNativeImage());
  Release(whole);
  EXPECT_EQ(GetSubImage(stripes->GetNativeImage(), C2DPoint(), C2DSize(0, 2)), nullptr);
  NativeImage part = GetSubImage(stripes->GetNativeImage(), C2DPoint(4, 1), C2DSize(5, 5));
  EXPECT_TRUE(GetImageSize(part).IsEqualTo(C2DSize(2, 1)));  // cut to the image
  EXPECT_EQ(GetImageBitsPerPixel(part), 32);
  // The view takes over part, so there is no Release here. Its first column is column 4 of the
  // stripes, hence the grey of 50 below.
  CSharedImage view(part);
  CCanvas canvas(2, 1);
  canvas.surface->DrawImage(view, C2DPoint(), C2DPoint(), C2DSize(2, 1));
  EXPECT_EQ(canvas.At(0, 0), Opaque(50, 50, 50));
}

TEST(DrawSurfaceTest, GetBitmapFollowsTheContextAndDetachHandsItOver) {
  NativeContext context = CreateBitmapContext(C2DSize(3, 3), 32);
  auto* surface = new CDrawSurface(context);
  // The bitmap stays the surface's: the test neither deletes it nor uses it once the context is
  // detached.
  IBitmap* bitmap = surface->GetBitmap();
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->GetNativeContext(), context);
  EXPECT_EQ(surface->GetBitmap(), bitmap);  // made once
  // Detaching passes the surface's reference to the caller. Deleting the surface must then leave
  // the context alone, and the test destroys it at the end.
  EXPECT_EQ(surface->DetachNativeContext(), context);
  EXPECT_EQ(surface->GetBitmap(), nullptr);
  surface->FillRectangle(C2DRectangle(0, 0, 3, 3));  // no context: nothing
  delete surface;
  EXPECT_EQ(cairo_status(context), CAIRO_STATUS_SUCCESS);  // still ours
  cairo_destroy(context);
}

}  // namespace
