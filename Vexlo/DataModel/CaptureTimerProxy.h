#pragma once

#include <atomic>
#include <type_traits>

#include "Vexlo/Core/AutoLock.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/ValueKind.h"
#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/CaptureObjectFactory.h"
#include "Vexlo/DataModel/CaptureObjectTimerProxy.h"
#include "Vexlo/System/CriticalSection.h"
#include "Vexlo/System/Thread.h"
#include "Vexlo/System/ThreadInvoker.h"
#include "Vexlo/System/TimerProvider.h"

namespace Vexlo::DataModel {

// Republishes a value factory that changes on another thread (the audio
// thread) on the thread of a timer service (the user interface's). The
// source's notifications only raise flags, so the producer never allocates,
// locks or waits; each tick turns the flags into gesture and change
// notifications, and the value is copied out of the factory only when a
// reader asks for it after a change. T is a constant object reference or
// char const*. The source and the timer service must outlive the proxy.
template <class T, class TConstInfo>
class TConstCaptureObjectTimerProxy
    : public virtual TIConstCaptureObjectTimerProxy<TIConstCaptureObject<T, TConstInfo>> {
public:
  using Source = TIConstCaptureObjectFactory<T, TConstInfo>;
  static constexpr int kDefaultRefreshTime = 50;

  TConstCaptureObjectTimerProxy(Source* source, System::ITimerProvider* timerProvider)
      : TConstCaptureObjectTimerProxy(source, timerProvider, DeferTimer{}) {
    StartTimer();
  }
  TConstCaptureObjectTimerProxy(const TConstCaptureObjectTimerProxy&) = delete;
  TConstCaptureObjectTimerProxy& operator=(const TConstCaptureObjectTimerProxy&) = delete;

  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  ~TConstCaptureObjectTimerProxy() override {
    m_source->GetCaptureBeginEvent().RemoveListener(m_captureBeginCommand, true);
    m_source->GetCaptureEndEvent().RemoveListener(m_captureEndCommand, true);
    m_source->GetValueChangedEvent().RemoveListener(m_sourceChangedCommand, true);
    StopTimer();
    DropCache();
  }
  // The copy fetched after the last update; texts may be null.
  T GetValue() const override {
    if (m_cache == nullptr)
      m_cache = m_source->CreateValue();
    if constexpr (std::is_reference_v<T>)
      return *m_cache;
    else
      return m_cache;
  }
  const TConstInfo& GetInfo() const override { return m_source->GetInfo(); }
  const IConstObjectInfo& GetObjectInfo() const override { return m_source->GetInfo(); }
  Core::IEventProvider& GetCaptureBeginEvent() const override { return m_captureBegin; }
  Core::IEventProvider& GetCaptureEndEvent() const override { return m_captureEnd; }
  void SetRefreshTime(int ms) override {
    m_timerProvider->RemoveTimer(m_timerCommand, true);
    m_timerCommand = new Command(this, &TConstCaptureObjectTimerProxy::OnTimer);
    m_timerProvider->AddTimer(ms, m_timerCommand);
    m_refreshTime = ms;
  }
  int GetRefreshTime() const override { return m_refreshTime; }
  bool IsCaptured() const override { return m_captured; }
  void UpdateValue() override {
    Core::CAutoLock lock(m_lock);
    if (!m_sourceChanged || !m_updatesEnabled)
      return;
    // Lowered before the copy goes, so that the fetch that follows is at
    // least as new as the change that raised it.
    m_sourceChanged = false;
    DropCache();
    m_valueChanged.Notify();
  }
  void EnableUpdates(bool enable) override {
    Core::CAutoLock lock(m_lock);
    m_updatesEnabled = enable;
  }
  // Within one tick a gesture's begin comes before its value, its end after.
  virtual void OnTimer() {
    if (!m_alive)
      return;
    const bool was = m_captured;
    const bool now = m_pendingCapture;
    m_captured = now;
    if (now && now != was)
      m_captureBegin.Notify();
    UpdateValue();
    if (now != was && !m_captured)
      m_captureEnd.Notify();
  }

  // A paused proxy ignores its ticks; what changed meanwhile is delivered,
  // once, by the first tick after resuming.
  bool IsPaused() const { return !m_alive; }
  void SetPaused(bool paused) { m_alive = !paused; }

  // The producer's side: one flag each, nothing more.
  void OnSourceValueChanged() { m_sourceChanged = true; }
  void OnSourceCaptureBegin() { m_pendingCapture = true; }
  void OnSourceCaptureEnd() { m_pendingCapture = false; }

protected:
  using Kind = Core::TValueKind<T>;
  using Command = Core::TCommand<TConstCaptureObjectTimerProxy>;

  // A timer on another thread may tick at once, and a tick calls OnTimer
  // virtually: a derived proxy starts the timer at the end of its own
  // constructor, once the object is complete, and stops it first thing in
  // its destructor.
  struct DeferTimer {};
  TConstCaptureObjectTimerProxy(Source* source, System::ITimerProvider* timerProvider, DeferTimer)
      : m_source(source),
        m_timerProvider(timerProvider),
        m_timerInvoker(dynamic_cast<System::IThreadInvoker*>(timerProvider)),
        m_ownThread(System::GetCurrentThreadId()) {
    m_captureBeginCommand = new Command(this, &TConstCaptureObjectTimerProxy::OnSourceCaptureBegin);
    m_captureEndCommand = new Command(this, &TConstCaptureObjectTimerProxy::OnSourceCaptureEnd);
    m_sourceChangedCommand = new Command(this, &TConstCaptureObjectTimerProxy::OnSourceValueChanged);
    m_source->GetCaptureBeginEvent().AddListener(m_captureBeginCommand);
    m_source->GetCaptureEndEvent().AddListener(m_captureEndCommand);
    m_source->GetValueChangedEvent().AddListener(m_sourceChangedCommand);
    // Read before the timer is registered: a timer running on its own thread
    // may tick at once and must find the state complete.
    const bool captured = m_source->IsCaptured();
    m_captured = captured;
    m_pendingCapture = captured;
  }
  void StartTimer() {
    m_timerCommand = new Command(this, &TConstCaptureObjectTimerProxy::OnTimer);
    m_timerProvider->AddTimer(kDefaultRefreshTime, m_timerCommand);
  }
  // When this returns no tick runs or starts.
  void StopTimer() {
    if (m_timerCommand == nullptr)
      return;
    m_timerProvider->RemoveTimer(m_timerCommand, true);
    m_timerCommand = nullptr;
  }

  // The proxy's own thread: the timer service's when it is also a thread
  // invoker, else the thread that built the proxy.
  bool IsOwnThread() const {
    if (m_timerInvoker != nullptr)
      return m_timerInvoker->IsInvokerThread();
    return System::IsSameThread(m_ownThread, System::GetCurrentThreadId());
  }
  // Writes always reach the source on the caller's thread. The cache and the
  // published gesture state belong to the proxy's thread: a write made there
  // updates them and notifies at once; from any other thread only the source
  // is written, and the source's own notifications (value changed, capture
  // begin and end) raise the flags that the next tick turns into the
  // proxy's notifications there. Nothing waits for the proxy's thread, and
  // no write is lost when that thread is busy or gone.
  template <class WriteSource, class UpdateOwnState>
  void Write(WriteSource&& writeSource, UpdateOwnState&& updateOwnState) {
    if (!IsOwnThread()) {
      writeSource();
      return;
    }
    updateOwnState();
  }
  void DropCache() {
    Kind::Free(m_cache);
    m_cache = nullptr;
  }

  mutable Core::CEventProvider m_valueChanged;
  mutable Core::CEventProvider m_captureBegin;
  mutable Core::CEventProvider m_captureEnd;
  std::atomic<bool> m_sourceChanged{false};
  std::atomic<bool> m_captured{false};
  std::atomic<bool> m_pendingCapture{false};
  mutable typename Kind::Copy m_cache = nullptr;
  Source* m_source;

private:
  System::ITimerProvider* m_timerProvider;
  System::IThreadInvoker* m_timerInvoker;
  System::ThreadId m_ownThread;
  Core::ICommand* m_timerCommand = nullptr;
  Core::ICommand* m_sourceChangedCommand = nullptr;
  Core::ICommand* m_captureBeginCommand = nullptr;
  Core::ICommand* m_captureEndCommand = nullptr;
  std::atomic<bool> m_alive{true};
  int m_refreshTime = kDefaultRefreshTime;
  System::CCriticalSection m_lock;
  bool m_updatesEnabled = true;
};

// The writable proxy: writes and gestures go to the source at once, on the
// caller's thread; the proxy notifies them on its own thread (see Write).
template <class T, class TConstInfo>
class TCaptureObjectTimerProxy
    : public virtual TICaptureObjectTimerProxy<TIConstCaptureObject<T, TConstInfo>,
                                               TICaptureObject<T, TConstInfo>>,
      public TConstCaptureObjectTimerProxy<T, TConstInfo> {
  using Base = TConstCaptureObjectTimerProxy<T, TConstInfo>;
  using typename Base::Kind;

public:
  using WritableSource = TICaptureObjectFactory<T, TConstInfo>;

  TCaptureObjectTimerProxy(WritableSource* source, System::ITimerProvider* timerProvider)
      : Base(source, timerProvider, typename Base::DeferTimer{}), m_writableSource(source) {
    this->StartTimer();
  }
  ~TCaptureObjectTimerProxy() override { this->StopTimer(); }

  // The source's own gesture events bring the pending state to the same
  // place during these calls, so the next tick announces nothing more.
  void BeginCapture() override {
    this->Write([this] { WritableCapture().BeginCapture(); },
                [this] {
                  const bool was = this->m_captured.exchange(true);
                  WritableCapture().BeginCapture();
                  if (!was)
                    this->m_captureBegin.Notify();
                });
  }
  void EndCapture() override {
    this->Write([this] { WritableCapture().EndCapture(); },
                [this] {
                  const bool was = this->m_captured.exchange(false);
                  WritableCapture().EndCapture();
                  if (was)
                    this->m_captureEnd.Notify();
                });
  }
  // Notified on every call, also for an equal text.
  void SetValue(T value) override {
    this->Write([this, &value] { WritableValue().SetValue(value); },
                [this, &value] {
                  WritableValue().SetValue(value);
                  if constexpr (std::is_reference_v<T>) {
                    this->DropCache();
                    this->m_cache = Kind::MakeCopy(value);
                  } else if (this->m_cache == nullptr || !Kind::IsEqual(value, this->m_cache)) {
                    this->DropCache();
                    this->m_cache = Kind::MakeCopy(value);
                  }
                  // After the copy is stored: the change this write caused
                  // must not make the next tick drop the fresh copy.
                  this->m_sourceChanged = false;
                  this->m_valueChanged.Notify();
                });
  }

private:
  Core::ICapture& WritableCapture() { return *static_cast<Core::ICapture*>(m_writableSource); }
  Core::TIValueFactory<T>& WritableValue() {
    return *static_cast<Core::TIValueFactory<T>*>(m_writableSource);
  }

  WritableSource* m_writableSource;
};

}  // namespace Vexlo::DataModel
