#pragma once

#include "Vexlo/Core/AutoLock.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/CaptureObjectTimerProxy.h"
#include "Vexlo/DataModel/MultiThreadProxyCaptureSync.h"
#include "Vexlo/DataModel/MultiThreadProxyRelay.h"
#include "Vexlo/System/CriticalSection.h"
#include "Vexlo/System/ThreadInvoker.h"

namespace Vexlo::DataModel {

// The multi-thread proxy of an object value (a curve, a surface, a custom
// property value), which has no cheap comparison: every source change makes
// a copy on the source thread, at most one copy waits for the consumer, and
// a batch of changes costs one update there. TValue is the value's class;
// the source and both invokers must outlive the proxy.
template <class TSource, class TConstInfo, class TValue>
class TConstObjectMTProxy : public virtual TIConstCaptureObjectProxy<TSource> {
public:
  TConstObjectMTProxy(TSource* source, System::IThreadInvoker* consumerInvoker,
                      System::IThreadInvoker* sourceInvoker)
      : m_consumerInvoker(consumerInvoker),
        m_sourceInvoker(sourceInvoker),
        m_source(source),
        m_updateCommand(this, &TConstObjectMTProxy::UpdateValue),
        m_relay(CProxyPostRelay::Create(consumerInvoker, &m_updateCommand,
                                        m_captureSync.GetSyncCommand())) {
    InvokeAndWait(*m_sourceInvoker, [this] { ConnectToSource(); });
  }
  TConstObjectMTProxy(const TConstObjectMTProxy&) = delete;
  TConstObjectMTProxy& operator=(const TConstObjectMTProxy&) = delete;

  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  ~TConstObjectMTProxy() override {
    InvokeAndWait(*m_sourceInvoker, [this] { DisconnectFromSource(); });
    // Posts still queued with the consumer run into the relay, not here.
    m_relay->Detach();
    delete m_cached;
    Core::CAutoLock pending(m_pendingLock);
    delete m_pending;
  }
  // The object stays valid until the cached copy next changes.
  const TValue& GetValue() const override {
    if (m_consumerInvoker == nullptr)
      const_cast<TConstObjectMTProxy*>(this)->UpdateValue();
    return *m_cached;
  }
  const TConstInfo& GetInfo() const override { return m_source->GetInfo(); }
  const IConstObjectInfo& GetObjectInfo() const override { return m_source->GetObjectInfo(); }
  Core::IEventProvider& GetCaptureBeginEvent() const override { return m_captureSync.GetBeginEvent(); }
  Core::IEventProvider& GetCaptureEndEvent() const override { return m_captureSync.GetEndEvent(); }
  bool IsCaptured() const override {
    if (m_consumerInvoker == nullptr)
      const_cast<TConstObjectMTProxy*>(this)->m_captureSync.Sync();
    return m_captureSync.IsCaptured();
  }
  // Listeners run with the proxy lock held and the pending lock free.
  void UpdateValue() override {
    Core::CAutoLock lock(m_lock);
    if (!m_updatesEnabled)
      return;
    TValue* copy;
    {
      Core::CAutoLock pending(m_pendingLock);
      copy = m_pending;
      m_pending = nullptr;
    }
    if (copy == nullptr)
      return;
    delete m_cached;
    m_cached = copy;
    m_valueChanged.Notify();
  }
  void EnableUpdates(bool enable) override {
    Core::CAutoLock lock(m_lock);
    m_updatesEnabled = enable;
  }

  // Source thread. The copy is made outside the lock; a copy that still
  // waits is superseded. The relay posts only when no update is queued, so
  // a copy left behind by an update that ran while updates were disabled
  // still gets one.
  void OnSourceValueChanged() {
    TValue* copy = m_source->GetValue().Clone();
    TValue* superseded;
    {
      Core::CAutoLock pending(m_pendingLock);
      superseded = m_pending;
      m_pending = copy;
    }
    delete superseded;
    m_relay->Post(CProxyPostRelay::kUpdate);
  }
  // Source thread, from construction and destruction.
  void ConnectToSource() {
    m_captureSync.Connect(*m_source, m_relay);
    m_valueChangedListener = new Listener(this, &TConstObjectMTProxy::OnSourceValueChanged);
    m_source->GetValueChangedEvent().AddListener(m_valueChangedListener);
    m_cached = m_source->GetValue().Clone();
  }
  void DisconnectFromSource() {
    m_captureSync.Disconnect(*m_source);
    m_source->GetValueChangedEvent().RemoveListener(m_valueChangedListener, true);
  }

protected:
  using Listener = Core::TCommand<TConstObjectMTProxy>;

  mutable Core::CEventProvider m_valueChanged;
  CProxyCaptureSync m_captureSync;
  System::IThreadInvoker* m_consumerInvoker;
  System::IThreadInvoker* m_sourceInvoker;
  System::CCriticalSection m_pendingLock;
  TValue* m_cached = nullptr;
  TValue* m_pending = nullptr;
  TSource* m_source;

private:
  Core::ICommand* m_valueChangedListener = nullptr;
  Core::TCommand<TConstObjectMTProxy> m_updateCommand;
  System::CCriticalSection m_lock;
  bool m_updatesEnabled = true;
  CProxyPostRelay* m_relay;
};

// The writable form: the cached copy takes the written value at once; its
// change notification comes through the update that the source's own
// notification posts.
template <class TSource, class TConstSource, class TConstInfo, class TValue>
class TObjectMTProxy : public TConstObjectMTProxy<TConstSource, TConstInfo, TValue>,
                       public virtual TICaptureObjectProxy<TConstSource, TSource> {
  using Base = TConstObjectMTProxy<TConstSource, TConstInfo, TValue>;

public:
  TObjectMTProxy(TSource* source, System::IThreadInvoker* consumerInvoker,
                 System::IThreadInvoker* sourceInvoker)
      : Base(source, consumerInvoker, sourceInvoker), m_writableSource(source) {}
  ~TObjectMTProxy() override = default;

  void BeginCapture() override { this->m_captureSync.Begin(*this->m_sourceInvoker, *m_writableSource); }
  void EndCapture() override { this->m_captureSync.End(*this->m_sourceInvoker, *m_writableSource); }
  // The caller's object is passed by reference and waits until the source
  // has copied it.
  void SetValue(const TValue& value) override {
    TValue* copy = value.Clone();
    delete this->m_cached;
    this->m_cached = copy;
    InvokeAndWait(*this->m_sourceInvoker, [this, &value] { m_writableSource->SetValue(value); });
  }

private:
  TSource* m_writableSource;
};

}  // namespace Vexlo::DataModel
