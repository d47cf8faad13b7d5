#pragma once
// A thumb image moved over a pad by two parameters: x left to right, y
// bottom to top, with a third (z) on the wheel and keys. The pad edits
// like a scratch pad whose pointer travel is the thumb's, so that a drag
// keeps the thumb under the pointer. Only the thumb is drawn and only the
// thumb catches the pointer; the pad's background is the skin's.

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/Controls/ParamControl.h"
#include "Vexlo/DataModel/GUIWidgets/WidgetStates.h"
#include "Vexlo/DataModel/GUIWidgets/XYPads.h"
#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/Graphics/GraphicsBase.h"
#include "Vexlo/Graphics/ImageCatalog.h"

namespace Vexlo::DataModel::GUIWidgets {

class CImageJoystickGraphics : public Graphics::C2DGraphicsBase {
 public:
  // None is owned; all must outlive the graphics.
  CImageJoystickGraphics(const CPushableWidgetState& state, const Controls::IParamViewer& x,
                         const Controls::IParamViewer& y);
  ~CImageJoystickGraphics() override;
  CImageJoystickGraphics(const CImageJoystickGraphics&) = delete;
  CImageJoystickGraphics& operator=(const CImageJoystickGraphics&) = delete;

  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
  // Only the thumb is sensitive.
  bool HitTest(const Core::C2DPoint& point) const override;
  bool IsTransparent() const override { return true; }

  // A state outside 0..4 is ignored.
  void SetStateImage(int state, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask);
  void SetStateAlphaImage(int state, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
                          int opacity);
  void SetHMargin(int margin);
  int GetHMargin() const { return m_hMargin; }
  void SetVMargin(int margin);
  int GetVMargin() const { return m_vMargin; }
  // -1 (the default) is half the normal thumb's width or height.
  void SetThumbCenter(int x, int y);
  Core::IEventProvider& GetMarginsChangedEvent() { return m_marginsChanged; }

  // The thumb's top-left corner for the current positions and size.
  Core::C2DPoint GetThumbPosition() const;
  void OnPositionChanged();
  void OnStateChanged() { InvalidateAll(); }

 private:
  Core::C2DRectangle ThumbRectangle(const Core::C2DPoint& position) const;

  Core::C2DPoint m_thumbPosition;
  int m_centerX = -1;
  int m_centerY = -1;
  Graphics::CDynamicImageCatalog m_images{PushableWidget::kStateCount};
  const CPushableWidgetState& m_state;
  const Controls::IParamViewer& m_x;
  const Controls::IParamViewer& m_y;
  int m_hMargin = 0;
  int m_vMargin = 0;
  Core::TCommand<CImageJoystickGraphics> m_positionListener{this, &CImageJoystickGraphics::OnPositionChanged};
  Core::TCommand<CImageJoystickGraphics> m_stateListener{this, &CImageJoystickGraphics::OnStateChanged};
  Core::CEventProvider m_marginsChanged;
};

class CGUIImageParamJoystick : public GUI::CLightWidget {
 public:
  // The parameters are not owned; the skin rebinds the controls later.
  CGUIImageParamJoystick(Controls::ICaptureParam& x, Controls::ICaptureParam& y, Controls::ICaptureParam& z);
  ~CGUIImageParamJoystick() override;

  Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
  GUI::IMouseTarget* GetMouseTarget() override { return &m_mouseControl; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &m_keyboardControl; }

  // Off for a joystick without a z parameter.
  void SetZEnabled(bool enabled);
  // The x and y travel of both controls become the pad's less its margins.
  void UpdatePixelRanges();
  void SetResetModifierKeys(int modifier) { m_mouseControl.SetResetModifierKeys(modifier); }

  Controls::CParamControl& GetXControl() { return m_x; }
  Controls::CParamControl& GetYControl() { return m_y; }
  Controls::CParamControl& GetZControl() { return m_z; }
  CPushableWidgetState& GetPushableState() { return m_state; }
  CImageJoystickGraphics& GetJoystickGraphics() { return m_graphics; }
  CScratchPadMouseControl& GetMouseControl() { return m_mouseControl; }
  CScratchPadKeyboardControl& GetKeyboardControl() { return m_keyboardControl; }

 private:
  Controls::CParamControl m_x;
  Controls::CParamControl m_y;
  Controls::CParamControl m_z;
  CPushableWidgetState m_state;
  CImageJoystickGraphics m_graphics;
  CScratchPadMouseControl m_mouseControl;
  CScratchPadKeyboardControl m_keyboardControl;
  Core::TCommand<CGUIImageParamJoystick> m_rangesCommand{this, &CGUIImageParamJoystick::UpdatePixelRanges};
};

}  // namespace Vexlo::DataModel::GUIWidgets
