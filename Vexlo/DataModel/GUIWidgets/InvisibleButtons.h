#pragma once
// Buttons and switches that draw nothing: laid over any artwork, they make
// their whole rectangle clickable and never hide what lies behind them.
// They behave exactly as their image counterparts.

#include "Vexlo/DataModel/Controls/ParamControl.h"
#include "Vexlo/DataModel/GUIWidgets/ParamButtonControls.h"
#include "Vexlo/DataModel/GUIWidgets/WidgetStates.h"
#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/Graphics/SimpleGraphics.h"

namespace Vexlo::DataModel::GUIWidgets {

// Steps through the positions of its viewer configuration; a continuous
// parameter is only captured and released.
class CGUIInvisibleParamButton : public GUI::CLightWidget {
 public:
  explicit CGUIInvisibleParamButton(Controls::ICaptureParam& param);
  ~CGUIInvisibleParamButton() override;

  void SetLoop(bool loop) { m_userControl.SetLoop(loop); }
  bool IsLoop() const { return m_userControl.IsLoop(); }

  Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &m_userControl; }
  GUI::IMouseTarget* GetMouseTarget() override { return &m_userControl; }

  Controls::CParamControl& GetControl() { return m_control; }
  CPushableWidgetState& GetPushableState() { return m_state; }
  CButtonUserControl& GetUserControl() { return m_userControl; }

 private:
  Graphics::C2DEmptyGraphics m_graphics{true};
  Controls::CParamControl m_control;
  CPushableWidgetState m_state;
  CButtonUserControl m_userControl;
};

class CGUIInvisibleParamToggleSwitch : public GUI::CLightWidget {
 public:
  explicit CGUIInvisibleParamToggleSwitch(Controls::ICaptureParam& param);
  ~CGUIInvisibleParamToggleSwitch() override;

  Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
  GUI::IKeyboardTarget* GetKeyboardTarget() override { return &m_userControl; }
  GUI::IMouseTarget* GetMouseTarget() override { return &m_userControl; }

  Controls::CParamControl& GetControl() { return m_control; }
  CPushableWidgetState& GetPushableState() { return m_state; }

 private:
  Graphics::C2DEmptyGraphics m_graphics{true};
  Controls::CParamControl m_control;
  CPushableWidgetState m_state;
  CToggleSwitchUserControl m_userControl;
};

}  // namespace Vexlo::DataModel::GUIWidgets
