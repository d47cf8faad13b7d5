#pragma once
// Read-only image widgets that follow a parameter: the image meter shows
// the frame of a film strip that the value picks (a knob that cannot be
// turned), the linear meter a track filled up to the value, with an
// optional thumb. Both show their "disabled" images while the widget is
// disabled, and neither takes the pointer: clicks reach what lies below.

#include "Vexlo/Core/ArgEventProvider.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/DataModel/Controls/ParamViewer.h"
#include "Vexlo/DataModel/GUIWidgets/LinearMeterGraphics.h"
#include "Vexlo/DataModel/GUIWidgets/WidgetStates.h"
#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/Graphics/GraphicsBase.h"
#include "Vexlo/Graphics/ImageDrawers.h"

namespace Vexlo::DataModel::GUIWidgets {

// Strip 0 is shown while disabled, strip 1 otherwise; the frame is the
// viewer's position over the frame count.
class CGUIImageParamMeterGraphics : public Graphics::C2DGraphicsBase {
 public:
  using StateValue = Core::TIConstValue<InactiveWidget::EStateValue>;

  // Neither is owned; both must outlive the graphics.
  CGUIImageParamMeterGraphics(Controls::IParamViewer& viewer, const StateValue& state);
  ~CGUIImageParamMeterGraphics() override;
  CGUIImageParamMeterGraphics(const CGUIImageParamMeterGraphics&) = delete;
  CGUIImageParamMeterGraphics& operator=(const CGUIImageParamMeterGraphics&) = delete;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
  bool HitTest(const Core::C2DPoint& point) const override { return m_drawer.HitTest(point); }
  bool IsTransparent() const override { return m_drawer.IsTransparent(); }
  // The drawer takes the size too; negative sides are stored as 0.
  void SetSize(const Core::C2DSize& size) override;

  // Frames per strip, and as many positions for the viewer, which snaps the
  // value to them; 0 leaves nothing to draw.
  void SetImagesCount(int count);
  int GetImagesCount() const { return m_frameCount; }
  void SetVerticalStrip(bool vertical);
  // State 0 (disabled) or 1 (normal); others are ignored.
  void SetStateImage(int state, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask);
  void SetStateAlphaImage(int state, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
                          int opacity);
  // One frame of the largest strip.
  void FitSizeToImages();
  const Graphics::CMultiFilmStripDrawer& GetDrawer() const { return m_drawer; }
  void Update();

 private:
  void OnDrawerInvalidated(const Core::C2DRectangle& rectangle) { GetInvalidateEvent().Notify(rectangle); }

  Graphics::CMultiFilmStripDrawer m_drawer;
  int m_frameCount = 2;
  Controls::IParamViewer& m_viewer;
  const StateValue& m_state;
  Core::TCommand<CGUIImageParamMeterGraphics> m_updateListener{this, &CGUIImageParamMeterGraphics::Update};
  Core::TArgCommand<CGUIImageParamMeterGraphics, const Core::C2DRectangle&> m_invalidateListener{
      this, &CGUIImageParamMeterGraphics::OnDrawerInvalidated};
};

class CGUIImageParamMeter : public GUI::CLightWidget {
 public:
  // The parameter is not owned; the skin rebinds the viewer later.
  explicit CGUIImageParamMeter(const Controls::IConstCaptureParam& param);
  ~CGUIImageParamMeter() override;

  Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
  Controls::CParamViewer& GetViewer() { return m_viewer; }
  CGUIImageParamMeterGraphics& GetMeterGraphics() { return m_graphics; }

 private:
  Controls::CParamViewer m_viewer;
  CInactiveWidgetState m_state;
  CGUIImageParamMeterGraphics m_graphics;
};

// Two images per catalog: 0 while the widget is disabled, 1 in any other
// state (hover and focus show nothing of their own).
class CGUIImageParamLinearMeterGraphics
    : public TGUISkinParamLinearMeterGraphics<2, GUI::IWidgetBase::EWidgetState> {
 public:
  CGUIImageParamLinearMeterGraphics(Controls::IParamViewer& viewer, const StateValue& state);
  int GetStateIndex(GUI::IWidgetBase::EWidgetState state) const override;
};

class CGUIImageParamLinearMeter : public GUI::CLightWidget {
 public:
  explicit CGUIImageParamLinearMeter(const Controls::IConstCaptureParam& param);
  ~CGUIImageParamLinearMeter() override;

  Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
  Controls::CParamViewer& GetViewer() { return m_viewer; }
  CGUIImageParamLinearMeterGraphics& GetMeterGraphics() { return m_graphics; }

 private:
  Controls::CParamViewer m_viewer;
  CGUIImageParamLinearMeterGraphics m_graphics;
};

}  // namespace Vexlo::DataModel::GUIWidgets
