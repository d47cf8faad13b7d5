/*
 * Makes a parameter clickable without drawing anything: empty graphics give the widget its area,
 * and one user control handles mouse and keys.
 */
#include "Vexlo/DataModel/GUIWidgets/InvisibleButtons.h"

namespace Vexlo::DataModel::GUIWidgets {

// No position count is set here, so the steps come from how the control is configured.
CGUIInvisibleParamButton::CGUIInvisibleParamButton(Controls::ICaptureParam& param)
    : m_control(param),
      m_state(*this),
      m_userControl(*this, m_control, m_state, CLightWidget::GetMouseTarget(), CLightWidget::GetKeyboardTarget()) {
  SetFocusOnMouseEnter(true);
  ConnectGraphics();
}

CGUIInvisibleParamButton::~CGUIInvisibleParamButton() { DisconnectGraphics(); }

CGUIInvisibleParamToggleSwitch::CGUIInvisibleParamToggleSwitch(Controls::ICaptureParam& param)
    : m_control(param),
      m_state(*this),
      m_userControl(*this, m_control, m_state, CLightWidget::GetMouseTarget(), CLightWidget::GetKeyboardTarget()) {
  // A switch has just two ends, so the count is fixed here.
  m_control.SetPositionsCount(2);
  SetFocusOnMouseEnter(true);
  ConnectGraphics();
}

CGUIInvisibleParamToggleSwitch::~CGUIInvisibleParamToggleSwitch() { DisconnectGraphics(); }

}  // namespace Vexlo::DataModel::GUIWidgets
