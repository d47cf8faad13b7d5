#pragma once

#include "Vexlo/Core/AutoLock.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/CaptureObjectTimerProxy.h"
#include "Vexlo/DataModel/MultiThreadProxyCaptureSync.h"
#include "Vexlo/DataModel/MultiThreadProxyHolders.h"
#include "Vexlo/DataModel/MultiThreadProxyRelay.h"
#include "Vexlo/System/CriticalSection.h"
#include "Vexlo/System/ThreadInvoker.h"

namespace Vexlo::DataModel {

// Makes a capture object of one thread (the source's) usable on another (the
// consumer's). Source changes land in a pending copy on the source thread and
// are posted to the consumer, where UpdateValue moves them into the cached
// copy and notifies. Without a consumer invoker nothing is posted: GetValue
// and IsCaptured catch up on the calling thread. Values are held by value in
// THolder (texts, parameter values) and compared, so an unchanged value
// costs no notification. The source and both invokers must outlive the
// proxy.
template <class TSource, class TConstInfo, class T, class THolder>
class TConstCaptureValueMTProxy : public virtual TIConstCaptureObjectProxy<TSource> {
public:
  TConstCaptureValueMTProxy(TSource* source, System::IThreadInvoker* consumerInvoker,
                            System::IThreadInvoker* sourceInvoker)
      : m_consumerInvoker(consumerInvoker),
        m_sourceInvoker(sourceInvoker),
        m_source(source),
        m_updateCommand(this, &IProxyValueUpdate::UpdateValue),
        m_relay(CProxyPostRelay::Create(consumerInvoker, &m_updateCommand,
                                        m_captureSync.GetSyncCommand())) {
    InvokeAndWait(*m_sourceInvoker, [this] { ConnectToSource(); });
  }
  TConstCaptureValueMTProxy(const TConstCaptureValueMTProxy&) = delete;
  TConstCaptureValueMTProxy& operator=(const TConstCaptureValueMTProxy&) = delete;

  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  ~TConstCaptureValueMTProxy() override {
    InvokeAndWait(*m_sourceInvoker, [this] { DisconnectFromSource(); });
    // Posts still queued with the consumer run into the relay, not here.
    m_relay->Detach();
  }
  // A text stays valid until the cached value next changes.
  T GetValue() const override {
    if (m_consumerInvoker == nullptr)
      const_cast<TConstCaptureValueMTProxy*>(this)->UpdateValue();
    return m_cached.Get();
  }
  const TConstInfo& GetInfo() const override { return m_source->GetInfo(); }
  const IConstObjectInfo& GetObjectInfo() const override { return m_source->GetObjectInfo(); }
  Core::IEventProvider& GetCaptureBeginEvent() const override { return m_captureSync.GetBeginEvent(); }
  Core::IEventProvider& GetCaptureEndEvent() const override { return m_captureSync.GetEndEvent(); }
  bool IsCaptured() const override {
    if (m_consumerInvoker == nullptr)
      const_cast<TConstCaptureValueMTProxy*>(this)->m_captureSync.Sync();
    return m_captureSync.IsCaptured();
  }
  // Listeners run with the proxy lock held and the exchange lock free.
  void UpdateValue() override {
    Core::CAutoLock lock(m_lock);
    if (!m_updatesEnabled)
      return;
    bool changed;
    {
      Core::CAutoLock exchange(m_exchangeLock);
      changed = !m_cached.Equals(m_pending.Get());
      if (changed)
        m_cached.Set(m_pending.Get());
    }
    if (changed)
      m_valueChanged.Notify();
  }
  // Enabling does not catch up by itself.
  void EnableUpdates(bool enable) override {
    Core::CAutoLock lock(m_lock);
    m_updatesEnabled = enable;
  }

  // Source thread. The comparison with the cached value and the consumer's
  // storing of a new one share the exchange lock: a change that lands while
  // an update is being applied is compared with the value that update
  // leaves, so it cannot be taken for no change and lost.
  void OnSourceValueChanged() {
    const T value = m_source->GetValue();
    bool differs;
    {
      Core::CAutoLock exchange(m_exchangeLock);
      m_pending.Set(value);
      differs = !m_cached.Equals(value);
    }
    if (differs)
      m_relay->Post(CProxyPostRelay::kUpdate);
  }
  // Source thread, from construction and destruction.
  void ConnectToSource() {
    m_captureSync.Connect(*m_source, m_relay);
    m_valueChangedListener = new Listener(this, &TConstCaptureValueMTProxy::OnSourceValueChanged);
    m_source->GetValueChangedEvent().AddListener(m_valueChangedListener);
    m_cached.Set(m_source->GetValue());
    m_pending.Set(m_cached.Get());
  }
  void DisconnectFromSource() {
    m_captureSync.Disconnect(*m_source);
    m_source->GetValueChangedEvent().RemoveListener(m_valueChangedListener, true);
  }

protected:
  using Listener = Core::TCommand<TConstCaptureValueMTProxy>;

  // Consumer thread: the writable form's cached value, under the same lock
  // as the source side's comparison.
  bool StoreCached(T value) {
    Core::CAutoLock exchange(m_exchangeLock);
    if (m_cached.Equals(value))
      return false;
    m_cached.Set(value);
    return true;
  }

  mutable Core::CEventProvider m_valueChanged;
  CProxyCaptureSync m_captureSync;
  System::IThreadInvoker* m_consumerInvoker;
  System::IThreadInvoker* m_sourceInvoker;
  THolder m_cached;
  THolder m_pending;
  TSource* m_source;

private:
  Core::ICommand* m_valueChangedListener = nullptr;
  Core::TCommand<IProxyValueUpdate> m_updateCommand;
  System::CCriticalSection m_lock;
  System::CCriticalSection m_exchangeLock;
  bool m_updatesEnabled = true;
  CProxyPostRelay* m_relay;
};

// The writable form: writes are carried out on the source thread while the
// caller waits, and notified on the caller's.
template <class TSource, class TConstSource, class TConstInfo, class T, class THolder>
class TCaptureValueMTProxy : public TConstCaptureValueMTProxy<TConstSource, TConstInfo, T, THolder>,
                             public virtual TICaptureObjectProxy<TConstSource, TSource> {
  using Base = TConstCaptureValueMTProxy<TConstSource, TConstInfo, T, THolder>;

public:
  TCaptureValueMTProxy(TSource* source, System::IThreadInvoker* consumerInvoker,
                       System::IThreadInvoker* sourceInvoker)
      : Base(source, consumerInvoker, sourceInvoker), m_writableSource(source) {}
  ~TCaptureValueMTProxy() override = default;

  void BeginCapture() override { this->m_captureSync.Begin(*this->m_sourceInvoker, *m_writableSource); }
  void EndCapture() override { this->m_captureSync.End(*this->m_sourceInvoker, *m_writableSource); }
  // A text is passed as the caller's pointer: the caller waits until the
  // source has copied it.
  void SetValue(T value) override {
    const bool differs = this->StoreCached(value);
    InvokeAndWait(*this->m_sourceInvoker, [this, value] {
      m_writableSource->SetValue(value);
      // The source may clamp or refuse the value; reading it back makes the
      // proxy follow what the source holds rather than what was asked for.
      this->OnSourceValueChanged();
    });
    if (differs)
      this->m_valueChanged.Notify();
  }

private:
  TSource* m_writableSource;
};

}  // namespace Vexlo::DataModel
