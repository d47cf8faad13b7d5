/*
 * Keeps two parameters in step: a value change or capture gesture on either is mirrored on the
 * other through listeners registered on both. Enable adds or removes those listeners once both
 * parameters are set. Value changes meet in Update, which maps through the curve or its inverse
 * and writes the other side, either absolutely or, in difference mode, by the mapped step. When
 * the link is set up, the first parameter leads and the second follows. While enabled, both
 * parameters must stay alive, because disabling calls into them.
 */
#include "Vexlo/DataModel/Objects/CaptureParamConnection.h"

namespace Vexlo::DataModel::Objects {

CCaptureParamConnection::CCaptureParamConnection()
    : m_firstCaptured(this, &CCaptureParamConnection::OnFirstCaptured),
      m_firstChanged(this, &CCaptureParamConnection::OnFirstChanged),
      m_firstReleased(this, &CCaptureParamConnection::OnFirstReleased),
      m_secondCaptured(this, &CCaptureParamConnection::OnSecondCaptured),
      m_secondChanged(this, &CCaptureParamConnection::OnSecondChanged),
      m_secondReleased(this, &CCaptureParamConnection::OnSecondReleased) {
  Math::GetCurveFunctions(kParamValueCurveLinear, m_curve, m_inverse);
}

CCaptureParamConnection::~CCaptureParamConnection() { Enable(false); }

void CCaptureParamConnection::Enable(bool enable) {
  if (enable == m_enabled)
    return;
  // With a slot still empty only the flag is kept; SetParam switches off and on around the change,
  // so the steps run once the second slot is filled.
  if (!HasBoth())
    m_enabled = enable;
  else if (enable)
    RunEnablingSteps();
  else
    RunDisablingSteps();
  m_enabledChanged.Notify();
}

void CCaptureParamConnection::RunEnablingSteps() {
  // A gesture already under way sent its begin event before the listeners existed, so it is
  // mirrored by hand here.
  if (m_first->IsCaptured())
    OnFirstCaptured();
  Register(*m_first, m_firstCaptured, m_firstChanged, m_firstReleased);
  if (!m_first->IsCaptured() && m_second->IsCaptured())
    OnSecondCaptured();
  Register(*m_second, m_secondCaptured, m_secondChanged, m_secondReleased);
  m_registered = true;
  m_enabled = true;
  // In difference mode the update that follows then sees a step of zero and leaves the second
  // parameter where it is; otherwise the second takes the mapped first value.
  StoreLastValues();
  OnFirstChanged();
}

void CCaptureParamConnection::RunDisablingSteps() {
  m_enabled = false;
  // Listeners go first, so that ending the mirrored gestures below does not call back into this
  // object.
  if (m_registered) {
    Unregister(*m_first, m_firstCaptured, m_firstChanged, m_firstReleased);
    Unregister(*m_second, m_secondCaptured, m_secondChanged, m_secondReleased);
    m_registered = false;
  }
  if (m_secondCapturedByConnection)
    OnFirstReleased();
  if (m_firstCapturedByConnection)
    OnSecondReleased();
}

void CCaptureParamConnection::Register(ICaptureParam& param, Core::ICommand& captured, Core::ICommand& changed,
                                       Core::ICommand& released) {
  param.GetCaptureBeginEvent().AddListener(captured);
  param.GetValueChangedEvent().AddListener(changed);
  param.GetCaptureEndEvent().AddListener(released);
}

void CCaptureParamConnection::Unregister(ICaptureParam& param, Core::ICommand& captured, Core::ICommand& changed,
                                         Core::ICommand& released) {
  param.GetCaptureBeginEvent().RemoveListenerAll(&captured);
  param.GetValueChangedEvent().RemoveListenerAll(&changed);
  param.GetCaptureEndEvent().RemoveListenerAll(&released);
}

void CCaptureParamConnection::Pause(bool pause) {
  if (pause == m_paused)
    return;
  m_paused = pause;
  // Values may have moved apart during the pause. Running both sets of steps aligns them again, or
  // in difference mode takes them as the new starting point, without firing the enabled event.
  if (!pause && m_enabled && HasBoth()) {
    RunDisablingSteps();
    RunEnablingSteps();
  }
}

void CCaptureParamConnection::Disconnect() {
  SetParam(m_first, nullptr);
  SetParam(m_second, nullptr);
}

void CCaptureParamConnection::SetParam(ICaptureParam*& slot, ICaptureParam* param) {
  // Remembers the setting across the swap, so Disconnect leaves the connection enabled but idle
  // until both slots are filled again.
  const bool wasEnabled = m_enabled;
  Enable(false);
  slot = param;
  Enable(wasEnabled);
}

void CCaptureParamConnection::SetFirstParam(ICaptureParam* param) { SetParam(m_first, param); }

void CCaptureParamConnection::SetSecondParam(ICaptureParam* param) { SetParam(m_second, param); }

void CCaptureParamConnection::SetReverse(bool reverse) {
  if (reverse == m_reverse)
    return;
  m_reverse = reverse;
  if (m_enabled)
    OnFirstChanged();
  m_reverseChanged.Notify();
}

void CCaptureParamConnection::SetResponseCurve(EParamValueCurve code) {
  Math::GetCurveFunctions(code, m_curve, m_inverse);
  if (m_enabled)
    OnFirstChanged();
}

void CCaptureParamConnection::SetNormalized(bool normalized) {
  if (normalized == m_normalized)
    return;
  m_normalized = normalized;
  if (m_enabled)
    OnFirstChanged();
}

void CCaptureParamConnection::SetDifferenceMode(bool differenceMode) {
  if (differenceMode == m_differenceMode)
    return;
  m_differenceMode = differenceMode;
  // Switching the mode on moves nothing, as the present offset is what it preserves; switching it
  // off drops the offset.
  if (m_enabled && !differenceMode)
    OnFirstChanged();
}

// The connection begins a gesture only on a parameter that is not already in
// one, and remembers it: it must never end a gesture that someone else
// began (the user's own, on the parameter that drives it).
void CCaptureParamConnection::OnFirstCaptured() {
  if (m_second == nullptr || m_second->IsCaptured())
    return;
  m_secondCapturedByConnection = true;
  m_second->BeginCapture();
}

void CCaptureParamConnection::OnFirstReleased() {
  if (!m_secondCapturedByConnection)
    return;
  // Cleared before EndCapture, so a handler that leads back here cannot end the gesture twice.
  m_secondCapturedByConnection = false;
  if (m_second != nullptr)
    m_second->EndCapture();
}

void CCaptureParamConnection::OnSecondCaptured() {
  if (m_first == nullptr || m_first->IsCaptured())
    return;
  m_firstCapturedByConnection = true;
  m_first->BeginCapture();
}

void CCaptureParamConnection::OnSecondReleased() {
  if (!m_firstCapturedByConnection)
    return;
  m_firstCapturedByConnection = false;
  if (m_first != nullptr)
    m_first->EndCapture();
}

void CCaptureParamConnection::OnFirstChanged() {
  if (HasBoth())
    Update(*m_first, *m_second, m_lastFirstValue);
}

void CCaptureParamConnection::OnSecondChanged() {
  if (HasBoth())
    Update(*m_second, *m_first, m_lastSecondValue);
}

// The depth bounds the echo: the other parameter's change notification comes
// back here while the outer update runs and is ignored, unless the
// constraint wants a clamped value sent back.
void CCaptureParamConnection::Update(ICaptureParam& from, ICaptureParam& to, double lastFromValue) {
  if (m_paused)
    return;
  ++m_updateDepth;
  if (m_updateDepth == 1 || (m_constraint && !m_differenceMode)) {
    const double x = from.GetValue();
    if (m_differenceMode) {
      // With a map that returns x unchanged, a first value going from 0.2 to 0.5 moves a second
      // value of 0.6 to 0.9.
      to.SetValue(to.GetValue() + Map(from, to, x) - Map(from, to, lastFromValue));
    } else {
      const double y = Map(from, to, x);
      to.SetValue(y);
      // If y is 12 and the other side clamps it to 10, the value mapped back from 10 is written to
      // the sender. The depth test allows this once, and the 0.0 is not read outside difference
      // mode.
      if (to.GetValue() != y && m_constraint && m_updateDepth == 1)
        Update(to, from, 0.0);
    }
    // Reads back what both sides really hold after clamping, so the next difference starts from
    // there.
    StoreLastValues();
  }
  --m_updateDepth;
}

double CCaptureParamConnection::Map(const ICaptureParam& from, const ICaptureParam& to, double x) const {
  const Math::IFunction& function = &from == m_first ? *m_curve : *m_inverse;
  return MapLinkedParamValue(x, from.GetInfo(), to.GetInfo(), function, m_normalized, m_reverse);
}

void CCaptureParamConnection::StoreLastValues() {
  m_lastFirstValue = m_first->GetValue();
  m_lastSecondValue = m_second->GetValue();
}

}  // namespace Vexlo::DataModel::Objects
