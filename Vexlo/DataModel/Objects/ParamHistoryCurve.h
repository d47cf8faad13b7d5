#pragma once

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/RefreshTime.h"
#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/Objects/CurveInfo.h"
#include "Vexlo/DataModel/Objects/HistoryClock.h"
#include "Vexlo/Math/SweptValues.h"
#include "Vexlo/System/TimerProvider.h"

namespace Vexlo::DataModel::Objects {

// A parameter's recent history as a read-only curve of value against time
// (x from -duration to 0 seconds, 0 being the newest sample), for scrolling
// graphs. It samples its source on a timer and notifies after every tick.
// The source is observed, not owned; the timer provider must outlive the
// history.
class CCurveFromParamOverTime : public virtual TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>,
                                public virtual Core::IRefreshTime {
public:
  using IClock = Detail::CHistoryClock::IClock;
  static constexpr int kDefaultRefreshTime = 50;
  static constexpr int kDefaultDuration = 10000;

  // The clock (borrowed) is for tests; null is the machine clock.
  CCurveFromParamOverTime(const TIConstCaptureObject<double, IConstParamInfo>& source,
                          System::ITimerProvider* timerProvider, IClock* clock = nullptr);
  CCurveFromParamOverTime(const CCurveFromParamOverTime&) = delete;
  CCurveFromParamOverTime& operator=(const CCurveFromParamOverTime&) = delete;

  void Disconnect() override;
  ~CCurveFromParamOverTime() override;
  // Discards the recorded samples. Below 1 ms the history is sized for 1 ms.
  void SetRefreshTime(int ms) override;
  int GetRefreshTime() const override { return static_cast<int>(m_refreshTime); }
  const IConstCurveInfo& GetInfo() const override { return m_info; }
  const IConstObjectInfo& GetObjectInfo() const override { return m_info; }
  const Math::IFunction& GetValue() const override { return m_history; }
  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  // A history has no gestures: the events are never notified.
  Core::IEventProvider& GetCaptureBeginEvent() const override { return m_captureBegin; }
  Core::IEventProvider& GetCaptureEndEvent() const override { return m_captureEnd; }
  bool IsCaptured() const override { return false; }

  void Connect(const TIConstCaptureObject<double, IConstParamInfo>& source);
  // Discards the recorded samples.
  void SetDuration(int ms);
  // Stops recording; the clock goes on, so recording resumes at the present.
  void Pause(bool pause) { m_running = !pause; }
  bool IsPaused() const { return !m_running; }

private:
  void OnTimer();
  void OnSourceInfoChanged();
  void Detach();

  const TIConstCaptureObject<double, IConstParamInfo>* m_source = nullptr;
  System::ITimerProvider* m_timerProvider;
  Core::TCommand<CCurveFromParamOverTime> m_timerCommand;
  bool m_timerRegistered = false;
  mutable Core::CEventProvider m_valueChanged;
  mutable Core::CEventProvider m_captureBegin;
  mutable Core::CEventProvider m_captureEnd;
  Math::CSweptValues m_history;
  CCurveInfo m_info;
  double m_refreshTime = kDefaultRefreshTime;
  double m_duration = 0.0;  // seconds, as the history holds it
  bool m_running = true;
  Detail::CHistoryClock m_clock;
  Core::TCommand<CCurveFromParamOverTime> m_sourceInfoCommand;
};

}  // namespace Vexlo::DataModel::Objects
