/*
 * Reduces a widget's flags to one observable state value. The widget's state event runs Update,
 * which works the value out afresh from the current flags; SetPushed goes through the same Update.
 * Each constructor also calls it once, because the listener reports only later changes.
 */
#include "Vexlo/DataModel/GUIWidgets/WidgetStates.h"

namespace Vexlo::DataModel::GUIWidgets {

CPushableWidgetState::CPushableWidgetState(GUI::ILightWidget& widget)
    : Core::TValue<PushableWidget::EStateValue, Core::CEventProvider>(PushableWidget::kNormal), m_widget(widget) {
  m_widget.GetStateValue()->GetValueChangedEvent().AddListener(&m_updateCommand);
  Update();
}

CPushableWidgetState::~CPushableWidgetState() {
  m_widget.GetStateValue()->GetValueChangedEvent().RemoveListenerAll(&m_updateCommand);
}

void CPushableWidgetState::Update() {
  PushableWidget::EStateValue state = PushableWidget::kNormal;
  // Disabling does not clear m_pushed: a pushed widget that is disabled gives kDisabled, and once
  // enabled again it gives kPushed if nobody has called SetPushed(false).
  if (!m_widget.IsEnabled())
    state = PushableWidget::kDisabled;
  else if (m_pushed)
    state = PushableWidget::kPushed;
  else if (m_widget.IsMouseOver())
    state = PushableWidget::kHover;
  else if (m_widget.HasFocus())
    state = PushableWidget::kFocus;
  SetValue(state);
}

void CPushableWidgetState::SetPushed(bool pushed) {
  if (pushed == m_pushed)
    return;
  m_pushed = pushed;
  Update();
  m_pushedChanged.Notify();
}

CInactiveWidgetState::CInactiveWidgetState(GUI::ILightWidget& widget)
    : Core::TValue<InactiveWidget::EStateValue, Core::CEventProvider>(InactiveWidget::kNormal), m_widget(widget) {
  m_widget.GetStateValue()->GetValueChangedEvent().AddListener(&m_updateCommand);
  Update();
}

CInactiveWidgetState::~CInactiveWidgetState() {
  m_widget.GetStateValue()->GetValueChangedEvent().RemoveListenerAll(&m_updateCommand);
}

void CInactiveWidgetState::Update() {
  SetValue(m_widget.IsEnabled() ? InactiveWidget::kNormal : InactiveWidget::kDisabled);
}

}  // namespace Vexlo::DataModel::GUIWidgets
