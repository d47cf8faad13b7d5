#pragma once
// The skinned parameter button, which steps its parameter through the
// frames of a film strip one click at a time, and the momentary switch,
// which holds its parameter at the top of its view while it is pushed.

#include "Vexlo/DataModel/Controls/ParamControl.h"
#include "Vexlo/DataModel/GUIWidgets/ParamButtonControls.h"
#include "Vexlo/DataModel/GUIWidgets/ParamKnobGraphics.h"
#include "Vexlo/DataModel/GUIWidgets/PushableImageWidgetGraphics.h"
#include "Vexlo/DataModel/GUIWidgets/WidgetStates.h"
#include "Vexlo/GUI/LightWidget.h"

namespace Vexlo::DataModel::GUIWidgets {

// The frame count is also the count of positions stepped through (fewer
// when the parameter has fewer values).
class CGUIImageParamButton : public GUI::CLightWidget {
 public:
  // The parameter is not owned; the skin rebinds the control later.
  explicit CGUIImageParamButton(Controls::ICaptureParam& param);
  ~CGUIImageParamButton() override;

  void SetLoop(bool loop) { m_userControl.SetLoop(loop); }
  bool IsLoop() const { return m_userControl.IsLoop(); }

  Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &m_userControl; }
  GUI::IMouseTarget* GetMouseTarget() override { return &m_userControl; }

  Controls::CParamControl& GetControl() { return m_control; }
  CPushableWidgetState& GetPushableState() { return m_state; }
  CParamKnobGraphics& GetKnobGraphics() { return m_graphics; }
  CButtonUserControl& GetUserControl() { return m_userControl; }

 private:
  Controls::CParamControl m_control;
  CPushableWidgetState m_state;
  CParamKnobGraphics m_graphics;
  CButtonUserControl m_userControl;
};

// Shows the image of its state only; the parameter has two positions.
class CGUIImageParamToggleSwitch : public GUI::CLightWidget {
 public:
  explicit CGUIImageParamToggleSwitch(Controls::ICaptureParam& param);
  ~CGUIImageParamToggleSwitch() override;

  Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &m_userControl; }
  GUI::IMouseTarget* GetMouseTarget() override { return &m_userControl; }

  Controls::CParamControl& GetControl() { return m_control; }
  CPushableWidgetState& GetPushableState() { return m_state; }
  CPushableImageWidgetGraphics& GetImageGraphics() { return m_graphics; }
  CToggleSwitchUserControl& GetUserControl() { return m_userControl; }

 private:
  Controls::CParamControl m_control;
  CPushableWidgetState m_state;
  CPushableImageWidgetGraphics m_graphics;
  CToggleSwitchUserControl m_userControl;
};

}  // namespace Vexlo::DataModel::GUIWidgets
