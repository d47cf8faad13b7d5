/*
 * Keeps a native push button in step with an action through two listeners on the control, and runs
 * the action inside one capture when clicked.
 */
#include "Vexlo/DataModel/GUIWidgets/SysActionButton.h"

namespace Vexlo::DataModel::GUIWidgets {

CGUISysActionButton::CGUISysActionButton(Objects::IConstAction& action) : m_control(action) {
  m_control.GetEnabledChangedEvent().AddListener(m_enabledListener);
  m_control.GetActionInfoChangedEvent().AddListener(m_infoListener);
  // The listeners only hear later changes, so both handlers run once here to set the first enabled
  // state and caption.
  OnEnabledChanged();
  OnActionInfoChanged();
}

CGUISysActionButton::~CGUISysActionButton() {
  m_control.GetActionInfoChangedEvent().RemoveListenerAll(&m_infoListener);
  m_control.GetEnabledChangedEvent().RemoveListenerAll(&m_enabledListener);
}

void CGUISysActionButton::OnClicked() {
  if (!m_control.IsEnabled())
    return;
  // One gesture of the control, as the image action buttons run theirs.
  m_control.BeginCapture();
  m_control.GetAction().Execute();
  m_control.EndCapture();
}

void CGUISysActionButton::OnActionInfoChanged() {
  const char* name = m_control.GetAction().GetInfo().GetName();
  SetText(name ? name : "");
}

}  // namespace Vexlo::DataModel::GUIWidgets
