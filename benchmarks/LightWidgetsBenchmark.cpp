// Invalidating and repainting one light widget among 200 in an adapter,
// against plain cairo painting that widget's image. The light side pays
// for the repaint request climbing the tree (the siblings above it looked
// at), the tree walk that skips the other 199, the background under the
// widget and the image itself; both paint into a 32-bit buffer as large as
// the adapter's back buffer.

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <vector>

#include "Vexlo/Core/Command.h"
#include "Vexlo/GUI/LightWidgetAdapter.h"
#include "Vexlo/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Vexlo/Graphics/Bitmap.h"
#include "Vexlo/Graphics/ColorDrawer.h"
#include "Vexlo/Graphics/IDrawSurface.h"
#include "Vexlo/Graphics/Region.h"

using namespace Vexlo::GUI;
using Vexlo::Core::C2DPoint;
using Vexlo::Core::C2DRectangle;
using Vexlo::Core::C2DSize;
using Vexlo::Graphics::CColor;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kWidgets = 200;
constexpr int kExtent = 40;

C2DPoint PlaceOf(int i) { return C2DPoint((i % 20) * kExtent, (i / 20) * (kExtent + 20)); }

// The rectangles the tree asks its host to repaint, gathered into one region.
class CRepaintRegion : public Vexlo::Core::TIArgCommand<const C2DRectangle&> {
public:
  void Execute(const C2DRectangle& r) override {
    if (region == nullptr)
      region = std::make_unique<Vexlo::Graphics::CSimple2DRegion>(r);
    else
      region->Union(r);
  }
  std::unique_ptr<Vexlo::Graphics::CSimple2DRegion> region;
};

struct CScene {
  CScene() : picture(C2DSize(kExtent, kExtent), 32), target(C2DSize(kWidth, kHeight), 32) {
    std::unique_ptr<Vexlo::Graphics::IDrawSurface> s(picture.GetDrawSurface());
    s->SetFillColor(CColor(10, 200, 30));
    s->FillRectangle(C2DRectangle(0, 0, kExtent, kExtent));
    s->SetFillColor(CColor(200, 10, 30));
    s->FillRectangle(C2DRectangle(10, 10, 20, 20));
    image.reset(dynamic_cast<Vexlo::Graphics::ISharedImage*>(picture.CreateImage()));
    auto* background = new Vexlo::Graphics::CColorDrawer(CColor(40, 40, 40), true);
    background->SetSize(C2DSize(kWidth, kHeight));
    root = new LightWidgets::CGraphicsLightWidget(background, true);
    for (int i = 0; i < kWidgets; ++i) {
      auto* widget = new LightWidgets::CBitmapLightWidget();
      widget->image.SetImage(*image, nullptr);
      widget->image.FitSizeToImage();
      widget->SetPosition(PlaceOf(i));
      root->AddChild(widget, true);
      widgets.push_back(widget);
    }
    adapter = std::make_unique<CLightWidgetAdapter>(root, true);
    surface.reset(target.GetDrawSurface());
    root->GetRecursiveGraphics()->GetInvalidateEvent().AddListener(&repaints);
  }
  ~CScene() { root->GetRecursiveGraphics()->GetInvalidateEvent().RemoveListenerAll(&repaints); }

  Vexlo::Graphics::CDIBBitmap picture;
  Vexlo::Graphics::CDIBBitmap target;
  std::unique_ptr<Vexlo::Graphics::ISharedImage> image;
  LightWidgets::CGraphicsLightWidget* root;
  std::vector<LightWidgets::CBitmapLightWidget*> widgets;
  std::unique_ptr<CLightWidgetAdapter> adapter;
  std::unique_ptr<Vexlo::Graphics::IDrawSurface> surface;
  CRepaintRegion repaints;
};

void BM_InvalidateAndRepaintOneLightWidgetOf200(benchmark::State& state) {
  CScene scene;
  LightWidgets::CBitmapLightWidget* widget = scene.widgets[kWidgets / 2];
  for (auto _ : state) {
    widget->RequestRedraw();
    scene.adapter->GetGraphics()->Draw(*scene.surface, scene.repaints.region.get());
    scene.repaints.region.reset();
  }
}
BENCHMARK(BM_InvalidateAndRepaintOneLightWidgetOf200);

void BM_PlainCairoPaintOfTheWidgetsImage(benchmark::State& state) {
  CScene scene;
  cairo_t* cr = scene.surface->GetNativeContext();
  cairo_surface_t* picture = cairo_get_target(scene.picture.GetNativeContext());
  const C2DPoint at = PlaceOf(kWidgets / 2);
  for (auto _ : state) {
    cairo_set_source_surface(cr, picture, at.x, at.y);
    cairo_rectangle(cr, at.x, at.y, kExtent, kExtent);
    cairo_fill(cr);
  }
}
BENCHMARK(BM_PlainCairoPaintOfTheWidgetsImage);

}  // namespace
