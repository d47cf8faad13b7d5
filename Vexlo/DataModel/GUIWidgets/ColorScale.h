#pragma once
// The colour scale: a bar showing the gradient over the range of one
// parameter description, bent and cropped by its viewer configuration
// exactly as the plots bound to the same kind of configuration show it.

#include "Vexlo/Core/Command.h"
#include "Vexlo/DataModel/Controls/ParamViewerConfig.h"
#include "Vexlo/DataModel/GUIWidgets/HSVColorGradient.h"
#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/Graphics/Bitmap.h"
#include "Vexlo/Graphics/GraphicsBase.h"

namespace Vexlo::DataModel::GUIWidgets {

class CColorScaleGraphics : public Graphics::C2DGraphicsBase {
 public:
  // The configuration is not owned and must outlive the graphics.
  explicit CColorScaleGraphics(const Controls::IParamViewerConfig& config);
  ~CColorScaleGraphics() override;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
  bool HitTest(const Core::C2DPoint&) const override { return true; }
  bool IsTransparent() const override { return false; }

  // Both repaint even when the colour is the same.
  void SetLowColor(const Graphics::CColor& color);
  void SetHighColor(const Graphics::CColor& color);
  // Low end at the bottom, high end at the top.
  void SetVertical(bool vertical);
  bool IsVertical() const { return m_vertical; }
  const CHSVColorGradient& GetGradient() const { return m_gradient; }
  // One pixel thick; it only grows.
  const Graphics::CDIBBitmap& GetStrip() const { return m_strip; }

 private:
  void OnConfigChanged() { InvalidateAll(); }
  void RefreshStrip(int count) const;

  const Controls::IParamViewerConfig& m_config;
  CHSVColorGradient m_gradient;
  bool m_vertical = false;
  mutable Graphics::CDIBBitmap m_strip;
  Core::TCommand<CColorScaleGraphics> m_configListener{this, &CColorScaleGraphics::OnConfigChanged};
};

// Read-only: pointer events pass through to what lies behind.
class CGUIColorScaleViewer : public GUI::CLightWidget {
 public:
  // The description is not owned; the skin rebinds the configuration later.
  explicit CGUIColorScaleViewer(const Objects::IConstParamInfo& info);
  ~CGUIColorScaleViewer() override;

  Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
  CColorScaleGraphics& GetScaleGraphics() { return m_graphics; }
  Controls::CParamViewerConfig& GetViewerConfig() { return m_config; }

 private:
  Controls::CParamViewerConfig m_config;
  CColorScaleGraphics m_graphics;
};

}  // namespace Vexlo::DataModel::GUIWidgets
