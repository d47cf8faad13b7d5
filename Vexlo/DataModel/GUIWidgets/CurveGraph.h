#pragma once
// The curve graph: a curve published by the model, drawn as a line or as a
// bar graph through a curve viewer's two axes. It samples the curve at
// every draw and keeps nothing between draws.

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/Controls/CurveViewer.h"
#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/Graphics/Color.h"
#include "Vexlo/Graphics/GraphicsBase.h"

namespace Vexlo::DataModel::GUIWidgets {

// Pen styles: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot. The
// plots keep the style a skin asks for; the surfaces draw every style solid.
class CCurveGraphics : public Graphics::C2DGraphicsBase {
 public:
  // The viewer is not owned and must outlive the graphics.
  explicit CCurveGraphics(const Controls::ICurveViewer& viewer);
  ~CCurveGraphics() override;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
  // Near the line, or inside a bar (always in horizontal geometry).
  bool HitTest(const Core::C2DPoint& point) const override;
  bool IsTransparent() const override { return true; }

  void SetColor(const Graphics::CColor& color);
  const Graphics::CColor& GetColor() const { return m_color; }
  void SetPenStyle(int style);
  int GetPenStyle() const { return m_penStyle; }
  // Vertical bars from the curve's default value instead of a line.
  void SetBarGraph(bool bars);
  bool IsBarGraph() const { return m_barGraph; }
  // Samples per pixel of a continuous axis.
  void SetSampleRate(float rate);
  float GetSampleRate() const { return m_sampleRate; }
  // Real (sub-pixel) coordinates instead of whole pixels.
  void SetAntiAlias(bool antiAlias);
  bool IsAntiAlias() const { return m_antiAlias; }

  // How far the zoomed range reaches beyond the widget: at zoom z the
  // whole range is z times as long as the widget.
  double GetXExtraPixels() const;
  double GetYExtraPixels() const;
  // After a resize or an axis zoom change.
  Core::IEventProvider& GetExtraPixelsChangedEvent() const { return m_extraPixelsChanged; }

 private:
  void OnViewerChanged() { InvalidateAll(); }
  void OnExtraPixelsChanged() { m_extraPixelsChanged.Notify(); }
  void DrawLine(Graphics::IDrawSurface& surface, int count, double step) const;
  void DrawLineReal(Graphics::IDrawSurface& surface, int count, double step) const;
  void DrawBars(Graphics::IDrawSurface& surface, double step) const;
  void DrawBarsReal(Graphics::IDrawSurface& surface, double step) const;

  const Controls::ICurveViewer& m_viewer;
  Graphics::CColor m_color{0, 0, 0};
  int m_penStyle = 0;
  bool m_barGraph = false;
  float m_sampleRate = 1.0f;
  bool m_antiAlias = false;
  mutable Core::CEventProvider m_extraPixelsChanged;
  Core::TCommand<CCurveGraphics> m_changedListener{this, &CCurveGraphics::OnViewerChanged};
  Core::TCommand<CCurveGraphics> m_extraPixelsListener{this, &CCurveGraphics::OnExtraPixelsChanged};
};

// Read-only: pointer events pass through to what lies behind.
class CGUICurveViewer : public GUI::CLightWidget {
 public:
  // The curve is not owned; the skin rebinds the viewer later.
  explicit CGUICurveViewer(const Controls::IConstCaptureCurve& curve);
  ~CGUICurveViewer() override;

  Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
  CCurveGraphics& GetCurveGraphics() { return m_graphics; }
  Controls::CCurveViewer& GetViewer() { return m_viewer; }

 private:
  Controls::CCurveViewer m_viewer;
  CCurveGraphics m_graphics;
};

}  // namespace Vexlo::DataModel::GUIWidgets
