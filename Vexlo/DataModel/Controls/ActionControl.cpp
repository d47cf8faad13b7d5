/*
 * Relays the enabled and description events of one bound action through events the control owns,
 * so observers keep their subscriptions when SetAction swaps the action.
 */
#include "Vexlo/DataModel/Controls/ActionControl.h"

namespace Vexlo::DataModel::Controls {

CActionControl::CActionControl(Objects::IConstAction& action)
    : m_enabledListener(this, &CActionControl::OnEnabledChanged), m_infoListener(this, &CActionControl::OnInfoChanged) {
  SetAction(action);
}

CActionControl::~CActionControl() {
  m_action->GetEnabledChangedEvent().RemoveListenerAll(&m_enabledListener);
  m_action->GetInfo().GetChangedEvent().RemoveListenerAll(&m_infoListener);
}

void CActionControl::SetAction(Objects::IConstAction& action) {
  // Without an action bound the control counts as enabled.
  bool wasEnabled = true;
  // The old state and events are reached through m_action, so both are dealt with before it is
  // overwritten.
  if (m_action) {
    wasEnabled = m_action->IsEnabled();
    m_action->GetEnabledChangedEvent().RemoveListenerAll(&m_enabledListener);
    m_action->GetInfo().GetChangedEvent().RemoveListenerAll(&m_infoListener);
  }
  m_action = &action;
  m_action->GetEnabledChangedEvent().AddListener(m_enabledListener);
  m_action->GetInfo().GetChangedEvent().AddListener(m_infoListener);
  m_actionChanged.Notify();
  // Two enabled actions swapped for each other raise no enabled event.
  if (IsEnabled() != wasEnabled) m_enabledChanged.Notify();
  m_infoChanged.Notify();
}

}  // namespace Vexlo::DataModel::Controls
