// Two plots against the plain work they stand for:
// - a 1000-pixel curve graph's redraw (the curve sampled through its viewer,
//   the points rounded, the polyline stroked) against cairo stroking the
//   same 1000 points, computed beforehand;
// - a 256 x 256 surface colour map's draw (each cell evaluated through the
//   viewer's three axes, coloured and stored, the cells stretched onto the
//   surface) against a bare loop filling the same bitmap with the same
//   function's colours.
// The ratios are printed at the end.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BenchmarkHills.h"
#include "BenchmarkRatio.h"
#include "Vexlo/DataModel/GUIWidgets/ColorPixels.h"
#include "Vexlo/DataModel/GUIWidgets/CurveGraph.h"
#include "Vexlo/DataModel/GUIWidgets/SurfaceColorMap.h"
#include "Vexlo/DataModel/Objects/CaptureCurve.h"
#include "Vexlo/DataModel/Objects/CaptureSurface.h"
#include "Vexlo/Graphics/Bitmap.h"
#include "Vexlo/Graphics/IDrawSurface.h"
#include "Vexlo/Math/IBinaryFunction.h"
#include "Vexlo/Math/IFunction.h"

using Vexlo::Core::C2DSize;

namespace {

using Benchmarks::CHills;
using Benchmarks::Hills;

constexpr int kCurveWidth = 1000;
constexpr int kCurveHeight = 200;
constexpr int kMapSide = 256;

// Three full sine periods over x from 0 to 1. The values stay between 0.1 and 0.9, so the curve
// never leaves the unit range the Y axis is given.
double Wave(double x) { return 0.5 + 0.4 * std::sin(6.283185307179586 * 3.0 * x); }

// Hands Wave to the graph as a function object, so the graph and the cairo reference plot the same
// curve. It holds no state, which is why Clone can simply make a new one.
class CWave : public Vexlo::Math::IFunction {
 public:
  double GetValue(double x) const override { return Wave(x); }
  IFunction* Clone() const override { return new CWave; }
  const char* GetTypeId() const override { return ""; }
  bool Serialize(Vexlo::Serialization::IWriteDataStream&) const override { return true; }
  bool DeSerialize(const Vexlo::Serialization::IReadDataStream&) override { return true; }
};

// Both sides must cover the same domain: the references step x from 0 to 1 themselves, the viewers
// take it from this range.
void SetUnitRange(Vexlo::DataModel::Objects::CParamInfo& info) {
  info.SetMinValue(0.0);
  info.SetMaxValue(1.0);
}

void BM_CurveGraphRedraw(benchmark::State& state) {
  // Declared before the curve that is given its address, so it is destroyed after it.
  CWave wave;
  Vexlo::DataModel::Objects::CConstCaptureCurve curve(&wave);
  SetUnitRange(curve.GetInfo().EditXInfo());
  SetUnitRange(curve.GetInfo().EditYInfo());
  Vexlo::DataModel::GUIWidgets::CGUICurveViewer graph(curve);
  graph.GetViewer().SetCurve(curve);
  Vexlo::DataModel::GUIWidgets::CCurveGraphics& graphics = graph.GetCurveGraphics();
  graphics.SetSize(C2DSize(kCurveWidth, kCurveHeight));
  graphics.SetAntiAlias(true);
  Vexlo::Graphics::CDIBBitmap bitmap(C2DSize(kCurveWidth, kCurveHeight), 32);
  std::unique_ptr<Vexlo::Graphics::IDrawSurface> surface(bitmap.GetDrawSurface());
  // Only the redraw is timed; the curve, the viewer and the bitmap are set up once, outside the
  // loop.
  for (auto _ : state)
    graphics.Draw(*surface, nullptr);
}
BENCHMARK(BM_CurveGraphRedraw);

void BM_CairoStrokeSamePoints(benchmark::State& state) {
  std::vector<double> ys;
  // Dividing by 999 puts the last point exactly on x = 1. The height is flipped because cairo's y
  // grows downwards: a value of 0.5 lands at 199 * 0.5 = 99.5, the peak of 0.9 at 19.9.
  for (int x = 0; x < kCurveWidth; ++x)
    ys.push_back((kCurveHeight - 1) * (1.0 - Wave(x / (kCurveWidth - 1.0))));
  Vexlo::Graphics::CDIBBitmap bitmap(C2DSize(kCurveWidth, kCurveHeight), 32);
  cairo_surface_t* target = cairo_get_target(bitmap.GetNativeContext());
  for (auto _ : state) {
    // The context is made and destroyed in each iteration, so its cost belongs to the reference's
    // time.
    cairo_t* context = cairo_create(target);
    cairo_set_source_rgb(context, 0, 0, 0);
    cairo_set_line_width(context, 1.0);
    cairo_move_to(context, 0.0, ys[0]);
    for (int x = 1; x < kCurveWidth; ++x)
      cairo_line_to(context, x, ys[x]);
    cairo_stroke(context);
    cairo_destroy(context);
  }
}
BENCHMARK(BM_CairoStrokeSamePoints);

void BM_SurfaceColorMapDraw(benchmark::State& state) {
  CHills hills;
  Vexlo::DataModel::Objects::CConstCaptureSurface surfaceObject(&hills);
  auto& info = surfaceObject.GetInfo();
  SetUnitRange(info.EditXInfo());
  SetUnitRange(info.EditYInfo());
  SetUnitRange(info.EditZInfo());
  Vexlo::DataModel::GUIWidgets::CGUISurfaceColorMap map(surfaceObject);
  map.GetViewer().SetSurface(surfaceObject);
  map.GetDrawer().SetSize(C2DSize(kMapSide, kMapSide));
  // Only the high colour is set. The bare loop likewise sets only its gradient's end colour, so a
  // change to one side's colours needs the same change on the other.
  map.GetDrawer().SetHighColor(Vexlo::Graphics::CColor(255, 0, 0));
  Vexlo::Graphics::CDIBBitmap bitmap(C2DSize(kMapSide, kMapSide), 32);
  std::unique_ptr<Vexlo::Graphics::IDrawSurface> surface(bitmap.GetDrawSurface());
  for (auto _ : state)
    map.GetDrawer().Draw(*surface, nullptr);
}
BENCHMARK(BM_SurfaceColorMapDraw);

void BM_BareLoopFillsSameBitmap(benchmark::State& state) {
  Vexlo::DataModel::GUIWidgets::CHSVColorGradient gradient;
  gradient.SetEndColor(Vexlo::Graphics::CColor(255, 0, 0));
  Vexlo::Graphics::CDIBBitmap bitmap(C2DSize(kMapSide, kMapSide), 32);
  for (auto _ : state) {
    const Vexlo::DataModel::GUIWidgets::CColorPixels pixels(bitmap);
    for (int r = 0; r < kMapSide; ++r) {
      // Rows are filled from the bottom up, so that y grows upwards as on a plot: r = 0 goes to
      // row 255, r = 255 to row 0.
      uint32_t* row = pixels.Row(kMapSide - 1 - r);
      for (int c = 0; c < kMapSide; ++c)
        row[c] = Vexlo::DataModel::GUIWidgets::GradientPixel(
            gradient, Hills(c / (kMapSide - 1.0), r / (kMapSide - 1.0)));
    }
    // Nothing reads the bitmap afterwards; this keeps the compiler from dropping the loops that
    // fill it.
    benchmark::DoNotOptimize(pixels.Row(0));
  }
}
BENCHMARK(BM_BareLoopFillsSameBitmap);

}  // namespace

// Each pair names the measured benchmark first and its reference second. The strings must match
// the function names registered with BENCHMARK, so a renamed function has to be renamed here too.
VEXLO_BENCHMARK_RATIOS({"BM_CurveGraphRedraw", "BM_CairoStrokeSamePoints"},
                       {"BM_SurfaceColorMapDraw", "BM_BareLoopFillsSameBitmap"})
