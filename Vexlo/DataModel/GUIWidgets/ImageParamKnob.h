#pragma once
// The skinned knob: a parameter shown as one frame of a film strip, turned
// by dragging, the wheel and the keyboard, reset to its default, and typed
// into through the fine-edit dialog.

#include "Vexlo/DataModel/Controls/ParamControl.h"
#include "Vexlo/DataModel/GUIWidgets/ParamKnobControls.h"
#include "Vexlo/DataModel/GUIWidgets/ParamKnobGraphics.h"
#include "Vexlo/DataModel/GUIWidgets/WidgetStates.h"
#include "Vexlo/GUI/LightWidget.h"

namespace Vexlo::DataModel::GUIWidgets {

// The control is built first and goes last, so that the graphics and the
// input controls never outlive what they read.
class CGUIImageParamKnob : public GUI::CLightWidget {
 public:
  // The parameter is not owned; the skin rebinds the control later.
  explicit CGUIImageParamKnob(Controls::ICaptureParam& param);
  ~CGUIImageParamKnob() override;

  // The pointer travel, in pixels, of the whole range.
  void SetPixelRange(int pixels);
  void SetHorizontalDrag(bool horizontal) { m_mouseControl.SetHorizontal(horizontal); }

  Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &m_keyboardControl; }
  GUI::IMouseTarget* GetMouseTarget() override { return &m_mouseControl; }

  Controls::CParamControl& GetControl() { return m_control; }
  CPushableWidgetState& GetPushableState() { return m_state; }
  CParamKnobGraphics& GetKnobGraphics() { return m_graphics; }
  CParamKnobMouseControl& GetMouseControl() { return m_mouseControl; }
  CParamKnobKeyboardControl& GetKeyboardControl() { return m_keyboardControl; }

 private:
  Controls::CParamControl m_control;
  CPushableWidgetState m_state;
  CParamKnobGraphics m_graphics;
  CParamKnobMouseControl m_mouseControl;
  CParamKnobKeyboardControl m_keyboardControl;
};

}  // namespace Vexlo::DataModel::GUIWidgets
