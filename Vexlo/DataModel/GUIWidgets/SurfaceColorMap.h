#pragma once
// The surface colour map: a surface, a function of two variables, painted
// as an image. Each cell (a pixel, or a stepped axis's position) gets the
// gradient's colour of the surface's value there; the cells are drawn
// stretched over the widget. Every draw samples the surface again.

#include <vector>

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/Controls/SurfaceViewer.h"
#include "Vexlo/DataModel/GUIWidgets/HSVColorGradient.h"
#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/Graphics/Bitmap.h"
#include "Vexlo/Graphics/GraphicsBase.h"

namespace Vexlo::DataModel::GUIWidgets {

class CGUISurfaceColorMapDrawer : public Graphics::C2DGraphicsBase {
 public:
  // The viewer is not owned and must outlive the drawer.
  explicit CGUISurfaceColorMapDrawer(const Controls::ISurfaceViewer& viewer);
  ~CGUISurfaceColorMapDrawer() override;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
  bool HitTest(const Core::C2DPoint&) const override { return true; }
  // Every pixel is painted.
  bool IsTransparent() const override { return false; }

  // These four show at the next redraw (a surface change or a resize).
  void SetLowColor(const Graphics::CColor& color);
  void SetHighColor(const Graphics::CColor& color);
  // Cells per pixel along an axis without positions.
  void SetSampleRate(float rate);
  float GetSampleRate() const { return m_sampleRate; }
  // Kept for the skin; the cells are never smoothed.
  void SetAntiAlias(bool antiAlias);
  bool IsAntiAlias() const { return m_antiAlias; }
  // 1: the surface's x runs up the widget and its y to the right.
  void SetVertical(int vertical);
  int GetVertical() const { return m_vertical; }

  double GetXExtraPixels() const;
  double GetYExtraPixels() const;
  Core::IEventProvider& GetExtraPixelsChangedEvent() const { return m_extraPixelsChanged; }
  // Fired by the four plain setters; nothing in the system needs it.
  Core::IEventProvider& GetChangedEvent() const { return m_changed; }

 private:
  void OnViewerChanged() { InvalidateAll(); }
  void OnExtraPixelsChanged() { m_extraPixelsChanged.Notify(); }
  int CellsAlong(const Controls::IParamViewerConfig& axis, int pixels) const;
  void FillCells(int cols, int rows) const;

  const Controls::ISurfaceViewer& m_viewer;
  Graphics::CColor m_low{0, 0, 0};
  Graphics::CColor m_high{255, 255, 255};
  CHSVColorGradient m_gradient;
  float m_sampleRate = 1.0f;
  bool m_antiAlias = false;
  int m_vertical = 0;
  // Only grows; drawing refills it.
  mutable Graphics::CDIBBitmap m_cells;
  // The surface's arguments of the columns and rows of the last draw.
  mutable std::vector<double> m_columnArguments;
  mutable std::vector<double> m_rowArguments;
  mutable Core::CEventProvider m_changed;
  mutable Core::CEventProvider m_extraPixelsChanged;
  Core::TCommand<CGUISurfaceColorMapDrawer> m_changedListener{this, &CGUISurfaceColorMapDrawer::OnViewerChanged};
  Core::TCommand<CGUISurfaceColorMapDrawer> m_extraPixelsListener{this,
                                                                  &CGUISurfaceColorMapDrawer::OnExtraPixelsChanged};
};

// Read-only: pointer events pass through to what lies behind.
class CGUISurfaceColorMap : public GUI::CLightWidget {
 public:
  // The surface is not owned; the skin rebinds the viewer later.
  explicit CGUISurfaceColorMap(const Controls::IConstCaptureSurface& surface);
  ~CGUISurfaceColorMap() override;

  Graphics::I2DGraphics* GetGraphics() override { return &m_drawer; }
  CGUISurfaceColorMapDrawer& GetDrawer() { return m_drawer; }
  Controls::CSurfaceViewer& GetViewer() { return m_viewer; }

 private:
  Controls::CSurfaceViewer m_viewer;
  CGUISurfaceColorMapDrawer m_drawer;
};

}  // namespace Vexlo::DataModel::GUIWidgets
