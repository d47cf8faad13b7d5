/*
 * Republishes a parameter's changes and gestures from timer ticks. The source's notifications only
 * set atomic flags; OnTimer compares the gesture flag with the last published state and lets
 * UpdateValue refresh the cache. The writable form skips the wait: it calls the source, updates
 * the same cache and gesture state, and notifies at once.
 */
#include "Vexlo/DataModel/Objects/CaptureParamTimerProxy.h"

#include "Vexlo/Core/AutoLock.h"

namespace Vexlo::DataModel::Objects {

CConstCaptureParamTimerProxy::CConstCaptureParamTimerProxy(
    const TIConstCaptureObject<double, IConstParamInfo>& source, System::ITimerProvider* timerProvider)
    : m_cachedValue(source.GetValue()),
      m_source(&source),
      m_timerProvider(timerProvider),
      m_valueCommand(this, &CConstCaptureParamTimerProxy::OnSourceValueChanged),
      m_beginCommand(this, &CConstCaptureParamTimerProxy::OnSourceCaptureBegin),
      m_endCommand(this, &CConstCaptureParamTimerProxy::OnSourceCaptureEnd),
      m_timerCommand(this, &CConstCaptureParamTimerProxy::OnTimer) {
  source.GetCaptureBeginEvent().AddListener(m_beginCommand);
  source.GetCaptureEndEvent().AddListener(m_endCommand);
  source.GetValueChangedEvent().AddListener(m_valueCommand);
  if (m_timerProvider != nullptr)
    m_timerProvider->AddTimer(m_refreshTime, &m_timerCommand);
  // A gesture already in progress is taken over silently: listeners get its end but no begin.
  m_captured = source.IsCaptured();
  m_sourceCaptured = m_captured;
}

CConstCaptureParamTimerProxy::~CConstCaptureParamTimerProxy() {
  // The commands are members, so the source and the timer must let go of them before they are
  // destroyed.
  m_source->GetCaptureBeginEvent().RemoveListenerAll(&m_beginCommand);
  m_source->GetCaptureEndEvent().RemoveListenerAll(&m_endCommand);
  m_source->GetValueChangedEvent().RemoveListenerAll(&m_valueCommand);
  if (m_timerProvider != nullptr)
    m_timerProvider->RemoveTimer(&m_timerCommand, false);
}

void CConstCaptureParamTimerProxy::SetRefreshTime(int ms) {
  // A new period means removing the timer and adding it again; without a provider only the number
  // is kept.
  if (m_timerProvider != nullptr) {
    m_timerProvider->RemoveTimer(&m_timerCommand, false);
    m_timerProvider->AddTimer(ms, &m_timerCommand);
  }
  m_refreshTime = ms;
}

void CConstCaptureParamTimerProxy::EnableUpdates(bool enable) {
  Core::CAutoLock lock(m_lock);
  // While updates are off the pending flag stays set, so a change reported meanwhile is delivered
  // by the first update after they return.
  m_updatesEnabled = enable;
}

void CConstCaptureParamTimerProxy::UpdateValue() {
  Core::CAutoLock lock(m_lock);
  if (!m_updatesEnabled || !(m_changePending.load() || m_poll))
    return;
  // Cleared before the read: a change landing during the read is either
  // seen by it or leaves the flag for the next tick.
  m_changePending.store(false);
  const double old = m_cachedValue;
  m_cachedValue = m_source->GetValue();
  // A reported change notifies even if the value came back: 3, 4, 3 between two ticks gives one
  // notification, but none in poll mode.
  if (!m_poll || m_cachedValue != old)
    m_valueChanged.Notify();
}

void CConstCaptureParamTimerProxy::OnTimer() {
  if (!m_running)
    return;
  const bool wasCaptured = m_captured;
  // Read once, so both comparisons below see the same state even if the source flips the flag
  // during the tick.
  const bool captured = m_sourceCaptured.load();
  m_captured = captured;
  // A gesture's begin comes before the value of the same tick, its end
  // after it.
  if (captured && !wasCaptured)
    m_captureBegin.Notify();
  UpdateValue();
  if (!captured && wasCaptured)
    m_captureEnd.Notify();
}

CCaptureParamTimerProxy::CCaptureParamTimerProxy(TICaptureObject<double, IConstParamInfo>& source,
                                                 System::ITimerProvider* timerProvider)
    : CConstCaptureParamTimerProxy(source, timerProvider), m_writableSource(&source) {}

CCaptureParamTimerProxy::~CCaptureParamTimerProxy() = default;

void CCaptureParamTimerProxy::BeginCapture() {
  const bool wasCaptured = m_captured;
  // Set before the source is called, so code that runs from there already sees the proxy as
  // captured. Repeated calls all reach the source, but only the first notifies.
  m_captured = true;
  m_writableSource->BeginCapture();
  if (!wasCaptured)
    m_captureBegin.Notify();
}

void CCaptureParamTimerProxy::EndCapture() {
  const bool wasCaptured = m_captured;
  m_captured = false;
  m_writableSource->EndCapture();
  if (wasCaptured)
    m_captureEnd.Notify();
}

void CCaptureParamTimerProxy::SetValue(double x) {
  const double old = m_cachedValue;
  // A source change not yet published is absorbed by this write, so it must be notified here even
  // when the value ends up equal to the cached one.
  const bool pending = m_changePending.load();
  m_writableSource->SetValue(x);
  // The source's own notification of this write is absorbed here.
  m_changePending.store(false);
  m_cachedValue = m_writableSource->GetValue();
  if (m_cachedValue != old || pending)
    m_valueChanged.Notify();
}

}  // namespace Vexlo::DataModel::Objects
