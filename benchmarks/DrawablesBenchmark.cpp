// Drawables and the graphic resources cache against the plain library calls
// they stand on: a cache hit against a plain libpng decode of the same file,
// the repaint of a stretched image (its cache built) against a plain cairo
// blit of the same size, and a label shortened with an ellipsis to half its
// width against one plain cairo_show_text of it.
#include <benchmark/benchmark.h>
#include <png.h>

#include <memory>
#include <string>
#include <vector>


#include "BenchmarkPNG.h"
#include "TestSupport/TestFonts.h"
#include "Vexlo/Core/Value.h"
#include "Vexlo/Graphics/Bitmap.h"
#include "Vexlo/Graphics/Font.h"
#include "Vexlo/Graphics/GraphicResourcesManager.h"
#include "Vexlo/Graphics/IDrawSurface.h"
#include "Vexlo/Graphics/Image.h"
#include "Vexlo/Graphics/ImageGraphics.h"
#include "Vexlo/Graphics/TextDrawer.h"
#include "Vexlo/Graphics/TextMeasure.h"

using namespace Vexlo::Graphics;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DRectangle;
using Vexlo::Core::C2DSize;

namespace {

const bool kFonts = UseTestFonts();
constexpr int kExtent = 256;

const CTexturedPNG& PNGFile() {
  static const CTexturedPNG file(kExtent);
  return file;
}

void PlainLibpngDecode256(benchmark::State& state) {
  std::vector<png_bytep> rows;
  for (auto _ : state) {
    PNGFile().DecodeWithLibpng(rows);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(PlainLibpngDecode256);

// What every later request of a skin's image costs: a look-up and a share.
void CacheHitGetImage(benchmark::State& state) {
  CGraphicResourcesManager cache;
  delete cache.GetImage(PNGFile().path.c_str());
  for (auto _ : state) {
    bool hasAlpha = false;
    ISharedImage* image = cache.GetImage(PNGFile().path.c_str(), &hasAlpha);
    benchmark::DoNotOptimize(image);
    delete image;
  }
}
BENCHMARK(CacheHitGetImage);

// A 64 x 64 image stretched over 256 x 256, onto a 256 x 256 bitmap.
struct CStretchScene {
  CStretchScene()
      : target(C2DSize(kExtent, kExtent), 32), source(C2DSize(64, 64), 32),
        surface(target.GetDrawSurface()), graphics(true) {
    std::unique_ptr<IDrawSurface> s(source.GetDrawSurface());
    s->SetFillColor(CColor(10, 200, 30));
    s->FillRectangle(C2DRectangle(0, 0, 64, 64));
    image.reset(dynamic_cast<ISharedImage*>(source.CreateImage()));
    graphics.SetImage(*image, nullptr);
    graphics.SetDrawMode(CImageGraphics::kStretched);
    graphics.SetSize(C2DSize(kExtent, kExtent));
    graphics.Draw(*surface, nullptr);  // builds the stretch cache
    blit.reset(new CDIBBitmap(C2DSize(kExtent, kExtent), 32));
    std::unique_ptr<IDrawSurface>(blit->GetDrawSurface())
        ->StretchImage(*image, C2DRectangle(0, 0, 64, 64), C2DRectangle(0, 0, kExtent, kExtent));
  }
  CDIBBitmap target;
  CDIBBitmap source;
  std::unique_ptr<IDrawSurface> surface;
  std::unique_ptr<ISharedImage> image;
  CImageGraphics graphics;
  std::unique_ptr<CDIBBitmap> blit;  // the stretched picture, for the plain blit
};

void PlainCairoBlit256(benchmark::State& state) {
  CStretchScene scene;
  cairo_t* cr = scene.surface->GetNativeContext();
  cairo_surface_t* picture = cairo_get_target(scene.blit->GetNativeContext());
  for (auto _ : state) {
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_rectangle(cr, 0, 0, kExtent, kExtent);
    cairo_fill(cr);
  }
}
BENCHMARK(PlainCairoBlit256);

void StretchedImageRepaint256(benchmark::State& state) {
  CStretchScene scene;
  for (auto _ : state)
    scene.graphics.Draw(*scene.surface, nullptr);
}
BENCHMARK(StretchedImageRepaint256);

const char* const kLabel = "Low Cut Frequency of the Second Band, Hz";  // 40 bytes

CFont& LabelFont() {
  static CFont font = [] {
    CFontDescription d;
    d.SetFace("DejaVu Sans");
    d.SetHeight(13);
    return CFont(d);
  }();
  return font;
}

void PlainCairoShowText40(benchmark::State& state) {
  CDIBBitmap target(C2DSize(400, 24), 32);
  cairo_t* cr = target.GetNativeContext();
  cairo_set_scaled_font(cr, LabelFont().GetNativeFont());
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (auto _ : state) {
    cairo_move_to(cr, 2, 16);
    cairo_show_text(cr, kLabel);
  }
}
BENCHMARK(PlainCairoShowText40);

void EllipsisLabelAtHalfWidth(benchmark::State& state) {
  CDIBBitmap target(C2DSize(400, 24), 32);
  std::unique_ptr<IDrawSurface> surface(target.GetDrawSurface());
  Vexlo::Core::TValue<const char*> text;
  text.SetValue(kLabel);
  CTextDrawer drawer(text);
  drawer.SetFont(LabelFont());
  drawer.SetAutoSize(false);
  const int full = MeasureText(kLabel, CTextFormat(), 0, &LabelFont(), nullptr).width;
  drawer.SetSize(C2DSize(full / 2, 24));
  drawer.SetTruncationMode(TextTruncation::kEllipsis);
  for (auto _ : state)
    drawer.Draw(*surface, nullptr);
}
BENCHMARK(EllipsisLabelAtHalfWidth);

}  // namespace
