#pragma once
// Measurement grids behind or over a plot: lines at the visible positions
// of two viewer configurations, counted outward from each axis's default
// value, which gets the origin line. A grid follows either two parameter
// descriptions of its own or the two axes of a curve viewer, so that the
// grid of a curve graph follows the same zoom, scale and positions.

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/Controls/CurveViewer.h"
#include "Vexlo/DataModel/Controls/ParamViewerConfig.h"
#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/Graphics/Color.h"
#include "Vexlo/Graphics/GraphicsBase.h"

namespace Vexlo::DataModel::GUIWidgets {

class CGridGraphics : public Graphics::C2DGraphicsBase {
 public:
  // Neither configuration is owned; both must outlive the graphics.
  CGridGraphics(const Controls::IParamViewerConfig& x, const Controls::IParamViewerConfig& y);
  ~CGridGraphics() override;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
  bool HitTest(const Core::C2DPoint&) const override { return true; }
  bool IsTransparent() const override { return true; }

  // The vertical lines, the vertical origin line among them.
  void SetXLinesEnabled(bool enabled);
  bool IsXLinesEnabled() const { return m_xLines; }
  void SetYLinesEnabled(bool enabled);
  bool IsYLinesEnabled() const { return m_yLines; }
  // Pen styles as the curve graph numbers them; the surfaces draw solid.
  void SetColor(const Graphics::CColor& color);
  void SetPenStyle(int style);
  void SetOriginColor(const Graphics::CColor& color);
  void SetOriginPenStyle(int style);
  void SetSubdivColor(const Graphics::CColor& color);
  void SetSubdivPenStyle(int style);
  // Lines inserted between two main lines.
  void SetXSubdivCount(int count);
  void SetYSubdivCount(int count);
  int GetXSubdivCount() const { return m_xSubdivisions; }
  int GetYSubdivCount() const { return m_ySubdivisions; }

  double GetXExtraPixels() const;
  double GetYExtraPixels() const;
  // After a resize or a zoom change of either axis.
  Core::IEventProvider& GetExtraPixelsChangedEvent() const { return m_extraPixelsChanged; }

 private:
  enum EPen { kNoPen, kMainPen, kOriginPen, kSubdivPen };
  class CPens;
  void OnConfigChanged() { InvalidateAll(); }
  void OnExtraPixelsChanged() { m_extraPixelsChanged.Notify(); }
  template <class T>
  void Store(T& field, const T& value);
  void DrawVerticalLines(Graphics::IDrawSurface& surface, CPens& pens, double count) const;
  void DrawHorizontalLines(Graphics::IDrawSurface& surface, CPens& pens, double count) const;

  const Controls::IParamViewerConfig& m_x;
  const Controls::IParamViewerConfig& m_y;
  bool m_xLines = true;
  bool m_yLines = true;
  Graphics::CColor m_color{0, 0, 0};
  Graphics::CColor m_originColor{0, 0, 0};
  Graphics::CColor m_subdivColor{0, 0, 0};
  int m_penStyle = 0;
  int m_originPenStyle = 0;
  int m_subdivPenStyle = 0;
  int m_xSubdivisions = 0;
  int m_ySubdivisions = 0;
  mutable Core::CEventProvider m_extraPixelsChanged;
  Core::TCommand<CGridGraphics> m_changedListener{this, &CGridGraphics::OnConfigChanged};
  Core::TCommand<CGridGraphics> m_extraPixelsListener{this, &CGridGraphics::OnExtraPixelsChanged};
};

// A grid over two parameter descriptions, x first. Read-only.
class CGUIGrid : public GUI::CLightWidget {
 public:
  // The descriptions are not owned; the skin rebinds the configurations.
  CGUIGrid(const Objects::IConstParamInfo& x, const Objects::IConstParamInfo& y);
  ~CGUIGrid() override;

  Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
  CGridGraphics& GetGridGraphics() { return m_graphics; }
  Controls::CParamViewerConfig& GetXViewerConfig() { return m_x; }
  Controls::CParamViewerConfig& GetYViewerConfig() { return m_y; }

 private:
  Controls::CParamViewerConfig m_x;
  Controls::CParamViewerConfig m_y;
  CGridGraphics m_graphics;
};

// A grid over the axes of a curve. Read-only.
class CGUICurveGridViewer : public GUI::CLightWidget {
 public:
  explicit CGUICurveGridViewer(const Controls::IConstCaptureCurve& curve);
  ~CGUICurveGridViewer() override;

  Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
  CGridGraphics& GetGridGraphics() { return m_graphics; }
  Controls::CCurveViewer& GetViewer() { return m_viewer; }

 private:
  Controls::CCurveViewer m_viewer;
  CGridGraphics m_graphics;
};

}  // namespace Vexlo::DataModel::GUIWidgets
