#pragma once
// Rulers: the values of an axis written as labels beside a plot, one per
// visible position of a viewer configuration, each the text a parameter
// text viewer shows for the value there. A ruler labels a parameter
// description of its own or one axis of a curve viewer; beside a curve
// graph and a grid bound to the same curve the labels follow the same zoom,
// scale and positions.

#include "Vexlo/Core/Command.h"
#include "Vexlo/DataModel/Controls/CurveViewer.h"
#include "Vexlo/DataModel/Controls/ParamTextViewer.h"
#include "Vexlo/DataModel/Controls/ParamViewerConfig.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/Graphics/GraphicsBase.h"
#include "Vexlo/Graphics/TextDrawer.h"

namespace Vexlo::Graphics {
class IFont;
}

namespace Vexlo::DataModel::GUIWidgets {

class CGUIRulerGraphics : public Graphics::C2DGraphicsBase {
 public:
  // The configuration is not owned and must outlive the graphics.
  explicit CGUIRulerGraphics(const Controls::IParamViewerConfig& config);
  ~CGUIRulerGraphics() override;

  // Labels beyond the edges are clipped by the surface; labels closer than
  // their width overlap.
  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
  bool HitTest(const Core::C2DPoint&) const override { return true; }
  bool IsTransparent() const override { return true; }

  void SetTextColor(const Graphics::CColor& color);
  void SetFont(const Graphics::IFont& font);
  // Labels stacked along the height, right-aligned.
  void SetVertical(bool vertical);
  bool IsVertical() const { return m_vertical; }
  // Pixels kept free at both ends of the axis.
  void SetMargin(int margin);
  int GetMargin() const { return m_margin; }
  // Each label centred on its position instead of starting there.
  void SetTextCentered(bool centered);
  bool IsTextCentered() const { return m_centered; }
  // The height of one line of labels, keeping the width.
  void FitSizeToText();

  // The skin's value format reaches the labels through this viewer.
  Controls::CParamTextViewer& GetTextViewer() { return m_textViewer; }
  const Graphics::CTextDrawer& GetTextDrawer() const { return m_textDrawer; }

 private:
  void OnConfigChanged() { InvalidateAll(); }
  void DrawLabel(Graphics::IDrawSurface& surface, double position, bool first) const;

  const Controls::IParamViewerConfig& m_config;
  bool m_vertical = false;
  int m_margin = 0;
  bool m_centered = true;
  // Scratch state of a draw: the value of the label being drawn, its text
  // and its drawer. After a draw they hold the last label drawn.
  mutable Objects::CCaptureParam m_label;
  mutable Controls::CParamTextViewer m_textViewer;
  mutable Graphics::CTextDrawer m_textDrawer;
  Core::TCommand<CGUIRulerGraphics> m_configListener{this, &CGUIRulerGraphics::OnConfigChanged};
};

// Labels a parameter description. Read-only.
class CGUIRuler : public GUI::CLightWidget {
 public:
  // The description is not owned; the skin rebinds the configuration.
  explicit CGUIRuler(const Objects::IConstParamInfo& info);
  ~CGUIRuler() override;

  Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
  CGUIRulerGraphics& GetRulerGraphics() { return m_graphics; }
  Controls::CParamViewerConfig& GetViewerConfig() { return m_config; }

 private:
  Controls::CParamViewerConfig m_config;
  CGUIRulerGraphics m_graphics;
};

// Labels a curve's x axis, horizontally. Read-only.
class CGUIXCurveRuler : public GUI::CLightWidget {
 public:
  explicit CGUIXCurveRuler(const Controls::IConstCaptureCurve& curve);
  ~CGUIXCurveRuler() override;

  Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
  CGUIRulerGraphics& GetRulerGraphics() { return m_graphics; }
  Controls::CCurveViewer& GetViewer() { return m_viewer; }

 private:
  Controls::CCurveViewer m_viewer;
  CGUIRulerGraphics m_graphics;
};

// Labels a curve's values, vertically. Read-only.
class CGUIYCurveRuler : public GUI::CLightWidget {
 public:
  explicit CGUIYCurveRuler(const Controls::IConstCaptureCurve& curve);
  ~CGUIYCurveRuler() override;

  Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
  CGUIRulerGraphics& GetRulerGraphics() { return m_graphics; }
  Controls::CCurveViewer& GetViewer() { return m_viewer; }

 private:
  Controls::CCurveViewer m_viewer;
  CGUIRulerGraphics m_graphics;
};

}  // namespace Vexlo::DataModel::GUIWidgets
