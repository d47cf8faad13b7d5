#pragma once

#include <atomic>

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/CaptureObjectTimerProxy.h"
#include "Vexlo/DataModel/Objects/IParamInfo.h"
#include "Vexlo/System/CriticalSection.h"
#include "Vexlo/System/TimerProvider.h"

namespace Vexlo::DataModel::Objects {

// Publishes a parameter that changes on another thread (the audio thread)
// on the thread of a timer provider (the user interface's). The source's
// notifications only store a flag, so the source's side never allocates,
// locks or runs listeners; each tick pulls the value and the gesture state
// and notifies on the timer's thread. Changes between two ticks reach the
// listeners as one notification. The source and the timer provider must
// outlive the proxy.
class CConstCaptureParamTimerProxy
    : public virtual TIConstCaptureObjectTimerProxy<TIConstCaptureObject<double, IConstParamInfo>> {
public:
  static constexpr int kDefaultRefreshTime = 50;

  // Without a timer provider nothing ticks: the owner calls UpdateValue.
  CConstCaptureParamTimerProxy(const TIConstCaptureObject<double, IConstParamInfo>& source,
                               System::ITimerProvider* timerProvider);
  CConstCaptureParamTimerProxy(const CConstCaptureParamTimerProxy&) = delete;
  CConstCaptureParamTimerProxy& operator=(const CConstCaptureParamTimerProxy&) = delete;

  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  ~CConstCaptureParamTimerProxy() override;
  // The cached value: reading never touches the source.
  double GetValue() const override { return m_cachedValue; }
  const IConstParamInfo& GetInfo() const override { return m_source->GetInfo(); }
  const IConstObjectInfo& GetObjectInfo() const override { return m_source->GetObjectInfo(); }
  Core::IEventProvider& GetCaptureBeginEvent() const override { return m_captureBegin; }
  Core::IEventProvider& GetCaptureEndEvent() const override { return m_captureEnd; }
  bool IsCaptured() const override { return m_captured; }
  void SetRefreshTime(int ms) override;
  int GetRefreshTime() const override { return m_refreshTime; }
  void UpdateValue() override;
  void EnableUpdates(bool enable) override;

  // A paused proxy ignores its ticks; what changed meanwhile is delivered,
  // once, by the first tick after resuming.
  void Pause(bool pause) { m_running = !pause; }
  bool IsPaused() const { return !m_running; }
  // In poll mode every tick reads the source, also without a reported
  // change, and notifies only when the value moved.
  void SetPollMode(bool poll) { m_poll = poll; }

protected:
  virtual void OnTimer();

  // For the writable form, which notifies on its caller's thread.
  double m_cachedValue;
  std::atomic<bool> m_changePending{false};
  bool m_captured = false;
  mutable Core::CEventProvider m_valueChanged;
  mutable Core::CEventProvider m_captureBegin;
  mutable Core::CEventProvider m_captureEnd;

private:
  // The source's listeners, on whatever thread the source notifies.
  void OnSourceCaptureBegin() { m_sourceCaptured.store(true); }
  void OnSourceCaptureEnd() { m_sourceCaptured.store(false); }
  void OnSourceValueChanged() { m_changePending.store(true); }

  std::atomic<bool> m_sourceCaptured{false};
  const TIConstCaptureObject<double, IConstParamInfo>* m_source;
  System::ITimerProvider* m_timerProvider;
  Core::TCommand<CConstCaptureParamTimerProxy> m_valueCommand;
  Core::TCommand<CConstCaptureParamTimerProxy> m_beginCommand;
  Core::TCommand<CConstCaptureParamTimerProxy> m_endCommand;
  Core::TCommand<CConstCaptureParamTimerProxy> m_timerCommand;
  bool m_running = true;
  int m_refreshTime = kDefaultRefreshTime;
  System::CCriticalSection m_lock;
  bool m_updatesEnabled = true;
  bool m_poll = false;
};

// The writable proxy: writes and gestures go straight to the source on the
// caller's thread and are notified there.
class CCaptureParamTimerProxy
    : public virtual TICaptureObjectTimerProxy<TIConstCaptureObject<double, IConstParamInfo>,
                                               TICaptureObject<double, IConstParamInfo>>,
      public CConstCaptureParamTimerProxy {
public:
  CCaptureParamTimerProxy(TICaptureObject<double, IConstParamInfo>& source,
                          System::ITimerProvider* timerProvider);
  ~CCaptureParamTimerProxy() override;

  void BeginCapture() override;
  void EndCapture() override;
  // The cache takes what the source holds after the write, not x: a source
  // that clamps or refuses x must not be shown with a value it never had.
  void SetValue(double x) override;

private:
  TICaptureObject<double, IConstParamInfo>* m_writableSource;
};

}  // namespace Vexlo::DataModel::Objects
