#pragma once

#include <cstdint>

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/RefreshTime.h"
#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/Objects/HistoryClock.h"
#include "Vexlo/DataModel/Objects/HistoryTimeInfo.h"
#include "Vexlo/System/TimerProvider.h"

namespace Vexlo::DataModel::Objects::Detail {

// What every history shares: a source observed, not owned, sampled on a
// timer into the swept function CHistory and published read-only, x being
// the time. The derived class samples, follows the source's description and
// empties the history when the source goes. The timer provider must outlive
// the history.
template <class TSource, class TValue, class TInfo, class CHistory, class CInfo>
class THistoryObject : public virtual TIConstCaptureObjectWrapper<const TValue&, TInfo>,
                       public virtual Core::IRefreshTime {
public:
  using IClock = CHistoryClock::IClock;

  THistoryObject(const THistoryObject&) = delete;
  THistoryObject& operator=(const THistoryObject&) = delete;

  void Disconnect() override { Detach(); }
  // Not through Detach: the derived part is gone, and nobody is told.
  ~THistoryObject() override {
    if (m_source != nullptr)
      m_source->GetInfo().GetChangedEvent().RemoveListenerAll(&m_sourceInfoCommand);
    if (m_timerRegistered)
      m_timerProvider->RemoveTimer(&m_timerCommand, false);
  }
  // Discards the recording. Below 1 ms the history is sized for 1 ms.
  void SetRefreshTime(int ms) override {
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
  int GetRefreshTime() const override { return static_cast<int>(m_refreshTime); }
  const TInfo& GetInfo() const override { return m_info; }
  // The owner names and describes the history here.
  CInfo& EditInfo() { return m_info; }
  const IConstObjectInfo& GetObjectInfo() const override { return m_info; }
  const TValue& GetValue() const override { return m_history; }
  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  // A history has no gestures: the events are never notified.
  Core::IEventProvider& GetCaptureBeginEvent() const override { return m_captureBegin; }
  Core::IEventProvider& GetCaptureEndEvent() const override { return m_captureEnd; }
  bool IsCaptured() const override { return false; }

  void Connect(const TSource& source) {
    Detach();
    m_source = &source;
    OnSourceInfoChanged();
    source.GetInfo().GetChangedEvent().AddListener(m_sourceInfoCommand);
  }
  // Stops recording; the clock goes on, so recording resumes at the present.
  void Pause(bool pause) { m_running = !pause; }
  bool IsPaused() const { return !m_running; }

protected:
  // The clock (borrowed) is for tests; null is the machine clock.
  THistoryObject(System::ITimerProvider* timerProvider, IClock* clock)
      : m_timerProvider(timerProvider),
        m_timerCommand(this, &THistoryObject::OnTimer),
        m_clock(clock),
        m_sourceInfoCommand(this, &THistoryObject::OnSourceInfoChanged) {}

  // Discards the recording.
  void SetHistoryDuration(int ms) {
    m_duration = HistorySeconds(ms);
    m_history.SetDuration(m_duration);
    m_history.SetPointsCount(static_cast<uint32_t>(static_cast<int>(m_duration * 1000 / m_refreshTime)));
    m_info.SetXInfo(HistoryTimeInfo(ms));
  }
  CHistory& History() { return m_history; }
  CInfo& Info() { return m_info; }
  void NotifyValueChanged() { m_valueChanged.Notify(); }

private:
  virtual void Sample(const TSource& source, float seconds) = 0;
  virtual void FollowSourceInfo(const TSource& source) = 0;
  virtual void OnDetached() = 0;

  void Detach() {
    if (m_source != nullptr)
      m_source->GetInfo().GetChangedEvent().RemoveListenerAll(&m_sourceInfoCommand);
    m_source = nullptr;
    OnDetached();
  }
  void OnSourceInfoChanged() { FollowSourceInfo(*m_source); }
  void OnTimer() {
    if (!m_running || m_source == nullptr)
      return;
    // Listeners are told even of a refused sample, as the display scrolls on.
    Sample(*m_source, m_clock.GetSeconds());
    m_valueChanged.Notify();
  }

  const TSource* m_source = nullptr;
  System::ITimerProvider* m_timerProvider;
  Core::TCommand<THistoryObject> m_timerCommand;
  bool m_timerRegistered = false;
  mutable Core::CEventProvider m_valueChanged;
  mutable Core::CEventProvider m_captureBegin;
  mutable Core::CEventProvider m_captureEnd;
  CHistory m_history;
  CInfo m_info;
  double m_refreshTime = 1.0;  // set by the derived constructor before use
  double m_duration = 0.0;     // seconds, as the history holds it
  bool m_running = true;
  CHistoryClock m_clock;
  Core::TCommand<THistoryObject> m_sourceInfoCommand;
};

}  // namespace Vexlo::DataModel::Objects::Detail
