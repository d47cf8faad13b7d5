// Repainting is the hot path of a skin: once a drawable has drawn, drawing
// it again allocates nothing of its own. cairo itself allocates a little per
// image it composites, so a repaint is held to what the plain cairo calls
// for the same parts allocate.
#include <gtest/gtest.h>

#include <functional>

#include "Graphics/GraphicsTestSupport.h"
#include "TestSupport/AllocationCounter.h"
#include "Vexlo/Graphics/ColorDrawer.h"
#include "Vexlo/Graphics/ImageDrawers.h"
#include "Vexlo/Graphics/ImageGraphics.h"
#include "Vexlo/Graphics/Region.h"
#include "Vexlo/Graphics/SimpleGraphics.h"

using namespace Vexlo::Graphics;
using namespace GraphicsTesting;

namespace {

Owned<ISharedImage> Picture(int width, int height) {
  CDIBBitmap bitmap(C2DSize(width, height), 32);
  Owned<IDrawSurface> s(bitmap.GetDrawSurface());
  s->SetFillColor(CColor(30, 60, 90));
  s->FillRectangle(C2DRectangle(0, 0, width, height));
  return Owned<ISharedImage>(dynamic_cast<ISharedImage*>(bitmap.CreateImage()));
}

// Allocations of the second of two runs.
int64_t SecondRunAllocations(const std::function<void()>& run) {
  run();
  AllocationCounter counter;
  counter.Begin();
  run();
  counter.End();
  return counter.Allocations();
}

int64_t RepaintAllocations(const I2DGraphics& graphics, IDrawSurface& surface,
                           const ISimple2DRegion* region) {
  return SecondRunAllocations([&] { graphics.Draw(surface, region); });
}

// One part of an image composited by plain cairo, opaque or with an alpha.
int64_t PlainPartAllocations(cairo_t* cr, const IImage& image, bool withAlpha) {
  return SecondRunAllocations([&] {
    if (withAlpha)
      cairo_save(cr);
    cairo_set_source_surface(cr, image.GetNativeImage(), 1, 1);
    cairo_rectangle(cr, 2, 2, 8, 8);
    if (withAlpha) {
      cairo_clip(cr);
      cairo_paint_with_alpha(cr, 0.5);
      cairo_restore(cr);
    } else {
      cairo_fill(cr);
    }
  });
}

TEST(RepaintAllocationTest, DrawablesRepaintWithoutAllocating) {
  Owned<ISharedImage> image = Picture(16, 16);
  Owned<ISharedImage> strip = Picture(16, 160);
  CCanvas canvas(64, 64);
  const CSimple2DRegion region(C2DRectangle(3, 5, 40, 30));

  CImageGraphics graphics(true);
  graphics.SetImage(*image, nullptr);
  graphics.SetSize(C2DSize(64, 64));
  CMultiFilmStripDrawer film;
  film.GetCatalog().SetCount(1);
  film.GetCatalog().SetImage(0, *strip, nullptr);
  film.SetFrameCount(10);
  film.SetCurrentFrame(4);
  film.FitSizeToFrame();
  CMultiImageDrawer images;
  images.GetCatalog().SetCount(1);
  images.GetCatalog().SetAlphaImage(0, *image, nullptr, 128);
  images.FitSizeToImages();
  CColorDrawer fill(CColor(1, 2, 3), false);
  fill.SetSize(C2DSize(64, 64));
  C2DRectangleGraphics outline;
  outline.SetSize(C2DSize(20, 20));

  const int64_t part = PlainPartAllocations(canvas.surface->GetNativeContext(), *image, false);
  const int64_t alphaPart = PlainPartAllocations(canvas.surface->GetNativeContext(), *image, true);
  // At the origin and stretched (from the cache) one part; tiled, 4 x 4
  // tiles for the whole drawable and 3 x 3 for the region.
  const int64_t parts[3][2] = {{1, 1}, {16, 9}, {1, 1}};
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(testing::Message() << "image mode " << mode);
    graphics.SetDrawMode(mode);
    EXPECT_EQ(RepaintAllocations(graphics, *canvas.surface, nullptr), parts[mode][0] * part);
    EXPECT_EQ(RepaintAllocations(graphics, *canvas.surface, &region), parts[mode][1] * part);
  }
  EXPECT_EQ(RepaintAllocations(film, *canvas.surface, &region), part);
  EXPECT_EQ(RepaintAllocations(images, *canvas.surface, &region), alphaPart);
  EXPECT_EQ(RepaintAllocations(fill, *canvas.surface, &region), 0);
  EXPECT_EQ(RepaintAllocations(outline, *canvas.surface, nullptr), 0);
}

}  // namespace
