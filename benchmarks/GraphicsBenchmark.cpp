// The drawing surface and image reading against the plain library calls they
// stand on: a PNG read against a plain libpng decode, image, bitmap and fill
// drawing against plain cairo, software lines against cairo strokes without
// anti-aliasing, and text measurement against cairo's extents on a kept
// context.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchmarkPNG.h"
#include "TestSupport/TestFonts.h"
#include "Vexlo/Graphics/Bitmap.h"
#include "Vexlo/Graphics/BitmapContext.h"
#include "Vexlo/Graphics/Font.h"
#include "Vexlo/Graphics/IDrawSurface.h"
#include "Vexlo/Graphics/Image.h"
#include "Vexlo/Graphics/ImageFile.h"
#include "Vexlo/Graphics/TextMeasure.h"

using namespace Vexlo::Graphics;
using Vexlo::Core::C2DFloatPair;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DRectangle;
using Vexlo::Core::C2DSize;

namespace {

// Initialising a namespace constant makes this call before main runs the benchmarks, and so ahead
// of the first LabelFont call.
const bool kFonts = UseTestFonts();

// The file is built on the first call and kept, so both read benchmarks decode the same PNG.
const CTexturedPNG& PNGFile() {
  static const CTexturedPNG file(512);
  return file;
}

void PlainLibpngRead(benchmark::State& state) {
  std::vector<png_bytep> rows;
  for (auto _ : state) {
    PNGFile().DecodeWithLibpng(rows);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(PlainLibpngRead);

void ReadPNG(benchmark::State& state) {
  for (auto _ : state) {
    bool hasAlpha = false;
    NativeContext context = ReadPNGFile(PNGFile().path.c_str(), &hasAlpha);
    benchmark::DoNotOptimize(context);
    // Every pass gets a context of its own and gives it back here, so contexts don't pile up over
    // the iterations; the release is timed along with the read.
    Release(context);
  }
}
BENCHMARK(ReadPNG);

// A 64 x 64 part of a 128 x 128 image onto a 256 x 256 bitmap.
struct CDrawScene {
  CDrawScene()
      : target(C2DSize(256, 256), 32), source(C2DSize(128, 128), 32), surface(target.GetDrawSurface()) {
    std::unique_ptr<IDrawSurface> s(source.GetDrawSurface());
    s->SetFillColor(CColor(10, 200, 30));
    s->FillRectangle(C2DRectangle(0, 0, 128, 128));
    image.reset(new CSharedImage(CreateImageFromBitmapContext(source.GetNativeContext(), false,
                                                              nullptr, nullptr)));
  }
  // Members are built in this order and destroyed in reverse. The surface is obtained from target
  // in the initialiser list, so target has to stay declared above it.
  CDIBBitmap target;
  CDIBBitmap source;
  std::unique_ptr<IDrawSurface> surface;
  std::unique_ptr<IImage> image;
};

void PlainCairoPaint(benchmark::State& state) {
  CDrawScene scene;
  cairo_t* cr = scene.surface->GetNativeContext();
  cairo_surface_t* image = scene.image->GetNativeImage();
  for (auto _ : state) {
    // Cairo wants the place of the image's origin, not a source offset. Origin (24, 34) puts image
    // pixel (16, 16) at (40, 50), and the rectangle then limits the fill to 64 x 64.
    cairo_set_source_surface(cr, image, 40 - 16, 50 - 16);
    cairo_rectangle(cr, 40, 50, 64, 64);
    cairo_fill(cr);
  }
}
BENCHMARK(PlainCairoPaint);

void DrawImage(benchmark::State& state) {
  CDrawScene scene;
  // Offset, place and size are the numbers of PlainCairoPaint, so the two timings cover the same
  // pixels.
  for (auto _ : state)
    scene.surface->DrawImage(*scene.image, C2DPoint(16, 16), C2DPoint(40, 50), C2DSize(64, 64));
}
BENCHMARK(DrawImage);

void DrawBitmap(benchmark::State& state) {
  CDrawScene scene;
  for (auto _ : state)
    scene.surface->DrawBitmap(scene.source, C2DPoint(16, 16), C2DPoint(40, 50), C2DSize(64, 64));
}
BENCHMARK(DrawBitmap);

void PlainCairoFill(benchmark::State& state) {
  CDrawScene scene;
  cairo_t* cr = scene.surface->GetNativeContext();
  for (auto _ : state) {
    cairo_set_source_rgb(cr, 0.1, 0.5, 0.9);
    cairo_rectangle(cr, 40, 50, 64, 64);
    cairo_fill(cr);
  }
}
BENCHMARK(PlainCairoFill);

void FillRectangle(benchmark::State& state) {
  CDrawScene scene;
  for (auto _ : state) {
    // Nearly the colour of PlainCairoFill: 25/255, 128/255 and 230/255 are about 0.1, 0.5 and 0.9.
    // It is set on every pass because the cairo side sets its source on every pass too.
    scene.surface->SetFillColor(CColor(25, 128, 230));
    scene.surface->FillRectangle(C2DRectangle(40, 50, 64, 64));
  }
}
BENCHMARK(FillRectangle);

// 10000 segments across a 512 x 512 bitmap.
std::vector<C2DPoint> LineEnds() {
  std::vector<C2DPoint> ends;
  unsigned seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    // Unsigned arithmetic wraps, and the fixed seed gives both line benchmarks the same points.
    // The shifts leave 24 and 12 bits, so the casts can't go negative and the remainders stay
    // within 0 to 511. The first seed becomes 3554416254, which gives the point (22, 317).
    seed = seed * 1103515245u + 12345u;
    ends.emplace_back(static_cast<int>(seed >> 8) % 512, static_cast<int>(seed >> 20) % 512);
  }
  return ends;
}

void CairoStrokesWithoutAntiAliasing(benchmark::State& state) {
  CDIBBitmap target(C2DSize(512, 512), 32);
  cairo_t* cr = target.GetNativeContext();
  // These settings survive cairo_stroke, which clears only the path, so they are made once outside
  // the timed loop.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, 1.0);
  cairo_set_source_rgb(cr, 1, 1, 1);
  const std::vector<C2DPoint> ends = LineEnds();
  for (auto _ : state) {
    for (size_t i = 0; i < ends.size(); i += 2) {
      // Whole coordinates lie on pixel corners in cairo; the added half moves both ends to pixel
      // centres.
      cairo_move_to(cr, ends[i].x + 0.5, ends[i].y + 0.5);
      cairo_line_to(cr, ends[i + 1].x + 0.5, ends[i + 1].y + 0.5);
      // One stroke for each segment matches the one DrawLine call for each segment in
      // SoftwareLines.
      cairo_stroke(cr);
    }
  }
  // The points are used in pairs, so the 20000 from LineEnds make 10000 lines. Change both numbers
  // together.
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(CairoStrokesWithoutAntiAliasing)->Unit(benchmark::kMillisecond);

void SoftwareLines(benchmark::State& state) {
  CDIBBitmap target(C2DSize(512, 512), 32);
  std::unique_ptr<IDrawSurface> surface(target.GetDrawSurface());
  surface->SetPenColor(CColor(255, 255, 255));
  const std::vector<C2DPoint> ends = LineEnds();
  for (auto _ : state)
    for (size_t i = 0; i < ends.size(); i += 2)
      surface->DrawLine(ends[i], ends[i + 1]);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(SoftwareLines)->Unit(benchmark::kMillisecond);

const char* const kLabel = "Cutoff 1.25 kHz";

CFont& LabelFont() {
  static CFont font = [] {
    CFontDescription d;
    d.SetFace("DejaVu Sans");
    d.SetHeight(13);
    return CFont(d);
  }();
  return font;
}

void CairoTextExtentsOnAKeptContext(benchmark::State& state) {
  CDIBBitmap target(C2DSize(2, 2), 32);
  cairo_t* cr = target.GetNativeContext();
  // The scaled font carries face, size and options, so setting it once leaves only the extents
  // call in the loop.
  cairo_set_scaled_font(cr, LabelFont().GetNativeFont());
  for (auto _ : state) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, kLabel, &extents);
    benchmark::DoNotOptimize(extents);
  }
}
BENCHMARK(CairoTextExtentsOnAKeptContext);

void MeasureTextWithoutSurface(benchmark::State& state) {
  CFont& font = LabelFont();
  // Called once ahead of the loop to keep any work of a first call out of the timings.
  font.GetNativeFont();
  for (auto _ : state)
    benchmark::DoNotOptimize(MeasureText(kLabel, CTextFormat(), 0, &font, nullptr));
}
BENCHMARK(MeasureTextWithoutSurface);

}  // namespace
