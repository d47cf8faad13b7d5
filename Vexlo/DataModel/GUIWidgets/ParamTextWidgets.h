#pragma once
// A parameter's value as text: a read-only label that lets the mouse
// through to what lies beneath, and a control that is dragged, wheeled and
// keyed like a knob, whose text colour follows its widget state.

#include "Vexlo/Core/ArgEventProvider.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/DataModel/Controls/ParamControl.h"
#include "Vexlo/DataModel/Controls/ParamTextViewer.h"
#include "Vexlo/DataModel/GUIWidgets/ParamKnobControls.h"
#include "Vexlo/DataModel/GUIWidgets/WidgetStates.h"
#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/Graphics/GraphicsBase.h"
#include "Vexlo/Graphics/TextDrawer.h"

namespace Vexlo::DataModel::GUIWidgets {

// The text in the colour of the current widget state; its size follows the
// drawer, which sizes itself to the text when asked to.
class CTextControlGraphics : public Graphics::C2DGraphicsBase {
 public:
  // Neither is owned.
  CTextControlGraphics(const Core::TIConstValue<const char*>& text, const CPushableWidgetState& state);
  ~CTextControlGraphics() override;
  CTextControlGraphics(const CTextControlGraphics&) = delete;
  CTextControlGraphics& operator=(const CTextControlGraphics&) = delete;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override {
    m_drawer.Draw(surface, region);
  }
  bool HitTest(const Core::C2DPoint&) const override { return true; }
  bool IsTransparent() const override { return m_drawer.IsTransparent(); }
  void SetSize(const Core::C2DSize& size) override;

  // A state outside 0..4 is ignored. The current state's colour shows at
  // once, another's when that state comes.
  void SetStateTextColor(int state, const Graphics::CColor& color);
  Graphics::CColor GetStateTextColor(int state) const { return m_colors[state]; }
  Graphics::CTextDrawer& GetDrawer() { return m_drawer; }

 private:
  void OnStateChanged() { m_drawer.SetTextColor(m_colors[m_state.GetValue()]); }
  void OnDrawerSizeChanged() { SetSize(m_drawer.GetSize()); }
  void OnDrawerInvalidated(const Core::C2DRectangle& rectangle) { GetInvalidateEvent().Notify(rectangle); }

  Graphics::CTextDrawer m_drawer;
  Graphics::CColor m_colors[PushableWidget::kStateCount];
  const CPushableWidgetState& m_state;
  Core::TArgCommand<CTextControlGraphics, const Core::C2DRectangle&> m_invalidateListener{
      this, &CTextControlGraphics::OnDrawerInvalidated};
  Core::TCommand<CTextControlGraphics> m_sizeListener{this, &CTextControlGraphics::OnDrawerSizeChanged};
  Core::TCommand<CTextControlGraphics> m_stateListener{this, &CTextControlGraphics::OnStateChanged};
};

class CGUIParamTextWidget : public GUI::CLightWidget {
 public:
  // The flag is not used.
  CGUIParamTextWidget(const Controls::IConstCaptureParam& param, int flag);
  ~CGUIParamTextWidget() override;

  Graphics::I2DGraphics* GetGraphics() override { return &m_drawer; }
  Controls::CParamTextViewer& GetViewer() { return m_viewer; }
  Graphics::CTextDrawer& GetDrawer() { return m_drawer; }

 private:
  Controls::CParamTextViewer m_viewer;
  Graphics::CTextDrawer m_drawer;
};

class CGUIParamTextControl : public GUI::CLightWidget {
 public:
  CGUIParamTextControl(Controls::ICaptureParam& param, bool transparent);
  ~CGUIParamTextControl() override;

  // Pointer travel, in pixels, of the whole range; 0 makes drags do nothing.
  void SetPixelRange(int pixels);
  void SetHorizontalDrag(bool horizontal) { m_mouseControl.SetHorizontal(horizontal); }
  void SetResetModifierKeys(int modifier) { m_mouseControl.SetResetModifierKeys(modifier); }

  Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &m_keyboardControl; }
  GUI::IMouseTarget* GetMouseTarget() override { return &m_mouseControl; }

  Controls::CParamControl& GetControl() { return m_control; }
  Controls::CParamTextViewer& GetViewer() { return m_viewer; }
  CPushableWidgetState& GetPushableState() { return m_state; }
  CTextControlGraphics& GetTextGraphics() { return m_graphics; }
  CParamKnobMouseControl& GetMouseControl() { return m_mouseControl; }

 private:
  Controls::CParamControl m_control;
  Controls::CParamTextViewer m_viewer;
  CPushableWidgetState m_state;
  CTextControlGraphics m_graphics;
  CParamKnobMouseControl m_mouseControl;
  CParamKnobKeyboardControl m_keyboardControl;
};

}  // namespace Vexlo::DataModel::GUIWidgets
