/*
 * Puts a parameter in front of a target and lets a timed link carry its value there. SetValue
 * changes this object at once and the link follows as its source listener, while two commands on
 * the target bring outside changes of value and description back. The m_setting flag and the
 * link's own step state keep those two directions from feeding each other.
 */
#include "Vexlo/DataModel/Objects/CaptureParamAnimation.h"

#include <cmath>

namespace Vexlo::DataModel::Objects {

CCaptureParamAnimation::CCaptureParamAnimation(System::ITimerProvider* timerProvider, ICaptureParam* target,
                                               IClock* clock)
    : m_link(timerProvider, nullptr, nullptr),
      m_targetValueCommand(this, &CCaptureParamAnimation::OnTargetChanged),
      m_targetInfoCommand(this, &CCaptureParamAnimation::OnTargetInfoChanged) {
  m_link.SetClock(clock);
  m_link.SetDuration(m_transitionTime);
  m_link.Enable(true);
  if (target != nullptr)
    Connect(*target);
}

CCaptureParamAnimation::~CCaptureParamAnimation() { Disconnect(); }

void CCaptureParamAnimation::Connect(ICaptureParam& target) {
  // The order matters: the value is taken over before this object becomes the link's source, so
  // connecting starts no glide, and m_target is set before the listeners that dereference it.
  Disconnect();
  m_info.SetFrom(target.GetInfo());
  m_link.SetDestination(&target);
  SetValue(target.GetValue());
  m_link.SetSource(this);
  m_target = &target;
  target.GetValueChangedEvent().AddListener(m_targetValueCommand);
  target.GetInfo().GetChangedEvent().AddListener(m_targetInfoCommand);
}

// Calls into the target to remove the listeners, so a target must stay alive until it is
// disconnected or replaced.
void CCaptureParamAnimation::Disconnect() {
  if (m_target != nullptr) {
    m_target->GetValueChangedEvent().RemoveListenerAll(&m_targetValueCommand);
    m_target->GetInfo().GetChangedEvent().RemoveListenerAll(&m_targetInfoCommand);
    m_target = nullptr;
  }
  m_link.Disconnect();
}

void CCaptureParamAnimation::SetValue(double value) {
  m_setting = true;
  // NaN compares unequal to everything, so the inequality alone would let it through.
  if (!std::isnan(value) && value != m_value) {
    m_value = value;
    m_valueChanged.Notify();
  }
  m_setting = false;
}

void CCaptureParamAnimation::Enable(bool enable) {
  if (enable == m_enabled)
    return;
  m_enabled = enable;
  // A duration of 0 makes transfers immediate, while m_transitionTime keeps the real time for the
  // next enabling.
  m_link.SetDuration(enable ? m_transitionTime : 0);
  m_enabledChanged.Notify();
}

void CCaptureParamAnimation::SetDuration(int ms) {
  m_transitionTime = ms;
  if (m_enabled)
    m_link.SetDuration(ms);
}

void CCaptureParamAnimation::OnTargetChanged() {
  // The link's own steps are not echoed back: only changes made elsewhere
  // (host automation, another widget) become this parameter's value.
  if (m_link.GetDestination() == nullptr || m_setting || m_link.IsInStep())
    return;
  SetValue(m_target->GetValue());
}

void CCaptureParamAnimation::OnTargetInfoChanged() { m_info.SetFrom(m_target->GetInfo()); }

}  // namespace Vexlo::DataModel::Objects
