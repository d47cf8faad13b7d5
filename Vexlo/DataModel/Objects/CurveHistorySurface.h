#pragma once

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/RefreshTime.h"
#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/Objects/HistoryClock.h"
#include "Vexlo/DataModel/Objects/ICurveInfo.h"
#include "Vexlo/DataModel/Objects/SurfaceInfo.h"
#include "Vexlo/Math/SweptCurvesFunction.h"
#include "Vexlo/System/TimerProvider.h"

namespace Vexlo::DataModel::Objects {

// A curve's recent history as a read-only surface: x is the time (-duration
// to 0 seconds), y the curve's x, and the value the curve's y, for
// spectrogram-like displays. It samples a copy of its source curve on a
// timer and notifies after every tick. The source is observed, not owned;
// the timer provider must outlive the history.
class CCaptureSurfaceFromCurveOverTime
    : public virtual TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>,
      public virtual Core::IRefreshTime {
public:
  using IClock = Detail::CHistoryClock::IClock;
  using Source = TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>;
  static constexpr int kDefaultRefreshTime = 100;
  static constexpr int kDefaultDuration = 10000;

  // The clock (borrowed) is for tests; null is the machine clock.
  CCaptureSurfaceFromCurveOverTime(const Source& source, System::ITimerProvider* timerProvider,
                                   IClock* clock = nullptr);
  CCaptureSurfaceFromCurveOverTime(const CCaptureSurfaceFromCurveOverTime&) = delete;
  CCaptureSurfaceFromCurveOverTime& operator=(const CCaptureSurfaceFromCurveOverTime&) = delete;

  void Disconnect() override;
  ~CCaptureSurfaceFromCurveOverTime() override;
  // Discards the recorded curves. Below 1 ms the history is sized for 1 ms.
  void SetRefreshTime(int ms) override;
  int GetRefreshTime() const override { return static_cast<int>(m_refreshTime); }
  const IConstSurfaceInfo& GetInfo() const override { return m_info; }
  const IConstObjectInfo& GetObjectInfo() const override { return m_info; }
  const Math::IBinaryFunction& GetValue() const override { return m_history; }
  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  // A history has no gestures: the events are never notified.
  Core::IEventProvider& GetCaptureBeginEvent() const override { return m_captureBegin; }
  Core::IEventProvider& GetCaptureEndEvent() const override { return m_captureEnd; }
  bool IsCaptured() const override { return false; }

  void Connect(const Source& source);
  // Discards the recorded curves and notifies.
  void SetDuration(int ms);
  // Stops recording; the clock goes on, so recording resumes at the present.
  void Pause(bool pause) { m_running = !pause; }
  bool IsPaused() const { return !m_running; }

private:
  void OnTimer();
  void OnSourceInfoChanged();
  void Detach();

  const Source* m_source = nullptr;
  System::ITimerProvider* m_timerProvider;
  Core::TCommand<CCaptureSurfaceFromCurveOverTime> m_timerCommand;
  bool m_timerRegistered = false;
  mutable Core::CEventProvider m_valueChanged;
  mutable Core::CEventProvider m_captureBegin;
  mutable Core::CEventProvider m_captureEnd;
  Math::CSweptCurvesFunction m_history;
  CSurfaceInfo m_info;
  double m_refreshTime = kDefaultRefreshTime;
  double m_duration = 0.0;  // seconds, as the history holds it
  bool m_running = true;
  Detail::CHistoryClock m_clock;
  Core::TCommand<CCaptureSurfaceFromCurveOverTime> m_sourceInfoCommand;
};

}  // namespace Vexlo::DataModel::Objects
