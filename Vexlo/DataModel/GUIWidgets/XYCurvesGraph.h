#pragma once
// The XY curves graph: a parametric curve. Two curves are evaluated at the
// same view positions; the first one's value gives the horizontal place of
// each sample and the second one's the vertical place.

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/Controls/CurveViewer.h"
#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/Graphics/Color.h"
#include "Vexlo/Graphics/GraphicsBase.h"

namespace Vexlo::DataModel::GUIWidgets {

class CXYCurvesGraphics : public Graphics::C2DGraphicsBase {
 public:
  enum EGraphStyle { kDots = 0, kCurve = 1 };

  // The viewers are not owned and must outlive the graphics.
  CXYCurvesGraphics(const Controls::ICurveViewer& first, const Controls::ICurveViewer& second);
  ~CXYCurvesGraphics() override;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
  bool HitTest(const Core::C2DPoint&) const override { return true; }
  bool IsTransparent() const override { return true; }

  void SetColor(const Graphics::CColor& color);
  const Graphics::CColor& GetColor() const { return m_color; }
  // Kept for the skin; the surfaces draw every style solid.
  void SetPenStyle(int style);
  int GetPenStyle() const { return m_penStyle; }
  // kDots: one point per sample; kCurve: the samples joined.
  void SetCurveStyle(int style);
  int GetCurveStyle() const { return m_curveStyle; }
  void SetAntiAlias(bool antiAlias);
  bool IsAntiAlias() const { return m_antiAlias; }
  // Samples along the curves; 1 or fewer draw nothing.
  void SetPositionsCount(int count);
  int GetPositionsCount() const { return m_positionsCount; }

  // The value axes give the plot's coordinates, so their zoom is what
  // reaches beyond the widget.
  double GetXExtraPixels() const;
  double GetYExtraPixels() const;
  Core::IEventProvider& GetExtraPixelsChangedEvent() const { return m_extraPixelsChanged; }

 private:
  void OnViewerChanged() { InvalidateAll(); }
  void OnExtraPixelsChanged() { m_extraPixelsChanged.Notify(); }
  template <class Point, class ToPoint>
  void DrawSamples(Graphics::IDrawSurface& surface, int count, ToPoint toPoint) const;

  const Controls::ICurveViewer& m_first;
  const Controls::ICurveViewer& m_second;
  Graphics::CColor m_color{0, 0, 0};
  int m_penStyle = 0;
  int m_curveStyle = kDots;
  bool m_antiAlias = false;
  int m_positionsCount = 1024;
  mutable Core::CEventProvider m_extraPixelsChanged;
  Core::TCommand<CXYCurvesGraphics> m_changedListener{this, &CXYCurvesGraphics::OnViewerChanged};
  Core::TCommand<CXYCurvesGraphics> m_extraPixelsListener{this, &CXYCurvesGraphics::OnExtraPixelsChanged};
};

// Read-only: pointer events pass through to what lies behind.
class CXYCurvesViewer : public GUI::CLightWidget {
 public:
  // The curves are not owned; the skin rebinds the viewers later.
  CXYCurvesViewer(const Controls::IConstCaptureCurve& first, const Controls::IConstCaptureCurve& second);
  ~CXYCurvesViewer() override;

  Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
  CXYCurvesGraphics& GetXYCurvesGraphics() { return m_graphics; }
  Controls::CCurveViewer& GetFirstViewer() { return m_first; }
  Controls::CCurveViewer& GetSecondViewer() { return m_second; }

 private:
  Controls::CCurveViewer m_first;
  Controls::CCurveViewer m_second;
  CXYCurvesGraphics m_graphics;
};

}  // namespace Vexlo::DataModel::GUIWidgets
