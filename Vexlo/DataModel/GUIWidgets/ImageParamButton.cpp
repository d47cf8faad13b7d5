/*
 * Assembles two clickable parameter widgets whose single user control serves as both mouse and
 * keyboard target. The control and state are built first, because graphics and input hold on to
 * them.
 */
#include "Vexlo/DataModel/GUIWidgets/ImageParamButton.h"

namespace Vexlo::DataModel::GUIWidgets {

CGUIImageParamButton::CGUIImageParamButton(Controls::ICaptureParam& param)
    : m_control(param),
      m_state(*this),
      m_graphics(m_control, m_state),
      m_userControl(*this, m_control, m_state, CLightWidget::GetMouseTarget(), CLightWidget::GetKeyboardTarget()) {
  SetFocusOnMouseEnter(true);
  // A two-frame strip is the starting point until another count is set.
  m_graphics.SetImagesCount(2);
  ConnectGraphics();
}

CGUIImageParamButton::~CGUIImageParamButton() { DisconnectGraphics(); }

CGUIImageParamToggleSwitch::CGUIImageParamToggleSwitch(Controls::ICaptureParam& param)
    : m_control(param),
      m_state(*this),
      m_graphics(m_state),
      m_userControl(*this, m_control, m_state, CLightWidget::GetMouseTarget(), CLightWidget::GetKeyboardTarget()) {
  // These graphics know the state but not the parameter, so the position count is set on the
  // control directly.
  m_control.SetPositionsCount(2);
  SetFocusOnMouseEnter(true);
  ConnectGraphics();
}

CGUIImageParamToggleSwitch::~CGUIImageParamToggleSwitch() { DisconnectGraphics(); }

}  // namespace Vexlo::DataModel::GUIWidgets
