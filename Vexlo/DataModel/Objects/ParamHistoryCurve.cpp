#include "Vexlo/DataModel/Objects/ParamHistoryCurve.h"

#include "Vexlo/DataModel/Objects/HistoryTimeInfo.h"

namespace Vexlo::DataModel::Objects {

CCurveFromParamOverTime::CCurveFromParamOverTime(const TIConstCaptureObject<double, IConstParamInfo>& source,
                                                 System::ITimerProvider* timerProvider, IClock* clock)
    : m_timerProvider(timerProvider),
      m_timerCommand(this, &CCurveFromParamOverTime::OnTimer),
      m_clock(clock),
      m_sourceInfoCommand(this, &CCurveFromParamOverTime::OnSourceInfoChanged) {
  Connect(source);
  SetRefreshTime(kDefaultRefreshTime);
  SetDuration(kDefaultDuration);
}

CCurveFromParamOverTime::~CCurveFromParamOverTime() {
  Detach();
  if (m_timerRegistered)
    m_timerProvider->RemoveTimer(&m_timerCommand, false);
}

void CCurveFromParamOverTime::Detach() {
  if (m_source != nullptr)
    m_source->GetInfo().GetChangedEvent().RemoveListenerAll(&m_sourceInfoCommand);
  m_source = nullptr;
  m_history.SetDefaultValue(0.0);
}

void CCurveFromParamOverTime::Connect(const TIConstCaptureObject<double, IConstParamInfo>& source) {
  Detach();
  m_source = &source;
  OnSourceInfoChanged();
  source.GetInfo().GetChangedEvent().AddListener(m_sourceInfoCommand);
}

void CCurveFromParamOverTime::Disconnect() { Detach(); }

void CCurveFromParamOverTime::OnSourceInfoChanged() {
  m_info.SetYInfo(m_source->GetInfo());
  m_history.SetDefaultValue(m_source->GetInfo().GetDefaultValue());
}

void CCurveFromParamOverTime::SetDuration(int ms) {
  m_duration = Detail::HistorySeconds(ms);
  m_history.SetDuration(m_duration);
  m_history.SetPointsCount(static_cast<uint32_t>(static_cast<int>(m_duration * 1000 / m_refreshTime)));
  m_info.SetXInfo(Detail::HistoryTimeInfo(ms));
}

void CCurveFromParamOverTime::SetRefreshTime(int ms) {
  m_refreshTime = ms > 1 ? ms : 1;
  if (m_timerProvider != nullptr) {
    if (m_timerRegistered)
      m_timerProvider->RemoveTimer(&m_timerCommand, false);
    m_timerProvider->AddTimer(ms, &m_timerCommand);
    m_timerRegistered = true;
  }
  m_history.SetPointsCount(
      static_cast<uint32_t>(static_cast<int>(static_cast<int>(m_duration * 1000) / m_refreshTime)));
}

void CCurveFromParamOverTime::OnTimer() {
  if (!m_running || m_source == nullptr)
    return;
  // Refused when it lands within the newest sample's time; listeners are
  // told either way, as the display scrolls on.
  m_history.AddValue(m_clock.GetSeconds(), m_source->GetValue());
  m_valueChanged.Notify();
}

}  // namespace Vexlo::DataModel::Objects
