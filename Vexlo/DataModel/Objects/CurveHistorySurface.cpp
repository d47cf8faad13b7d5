#include "Vexlo/DataModel/Objects/CurveHistorySurface.h"

#include "Vexlo/DataModel/Objects/HistoryTimeInfo.h"
#include "Vexlo/Math/Constants.h"

namespace Vexlo::DataModel::Objects {

CCaptureSurfaceFromCurveOverTime::CCaptureSurfaceFromCurveOverTime(const Source& source,
                                                                   System::ITimerProvider* timerProvider,
                                                                   IClock* clock)
    : m_timerProvider(timerProvider),
      m_timerCommand(this, &CCaptureSurfaceFromCurveOverTime::OnTimer),
      m_clock(clock),
      m_sourceInfoCommand(this, &CCaptureSurfaceFromCurveOverTime::OnSourceInfoChanged) {
  Connect(source);
  SetRefreshTime(kDefaultRefreshTime);
  SetDuration(kDefaultDuration);
}

CCaptureSurfaceFromCurveOverTime::~CCaptureSurfaceFromCurveOverTime() {
  if (m_source != nullptr)
    m_source->GetInfo().GetChangedEvent().RemoveListenerAll(&m_sourceInfoCommand);
  if (m_timerRegistered)
    m_timerProvider->RemoveTimer(&m_timerCommand, false);
}

void CCaptureSurfaceFromCurveOverTime::Detach() {
  if (m_source != nullptr)
    m_source->GetInfo().GetChangedEvent().RemoveListenerAll(&m_sourceInfoCommand);
  m_source = nullptr;
  m_history.SetDefaultFunction(nullptr);
  m_valueChanged.Notify();
}

void CCaptureSurfaceFromCurveOverTime::Connect(const Source& source) {
  Detach();
  m_source = &source;
  OnSourceInfoChanged();
  source.GetInfo().GetChangedEvent().AddListener(m_sourceInfoCommand);
}

void CCaptureSurfaceFromCurveOverTime::Disconnect() { Detach(); }

void CCaptureSurfaceFromCurveOverTime::OnSourceInfoChanged() {
  const IConstCurveInfo& curve = m_source->GetInfo();
  const Math::CConstantFunction defaultFunction(curve.GetYInfo().GetDefaultValue());
  m_history.SetDefaultFunction(&defaultFunction);
  m_info.SetYInfo(curve.GetXInfo());
  m_info.SetZInfo(curve.GetYInfo());
}

void CCaptureSurfaceFromCurveOverTime::SetDuration(int ms) {
  m_duration = Detail::HistorySeconds(ms);
  m_history.SetDuration(m_duration);
  m_history.SetPointsCount(static_cast<uint32_t>(static_cast<int>(m_duration * 1000 / m_refreshTime)));
  m_info.SetXInfo(Detail::HistoryTimeInfo(ms));
  m_valueChanged.Notify();
}

void CCaptureSurfaceFromCurveOverTime::SetRefreshTime(int ms) {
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

void CCaptureSurfaceFromCurveOverTime::OnTimer() {
  if (!m_running || m_source == nullptr)
    return;
  // The history keeps a clone: the source may change its curve at any time.
  m_history.AddCurve(&m_source->GetValue(), m_clock.GetSeconds());
  m_valueChanged.Notify();
}

}  // namespace Vexlo::DataModel::Objects
