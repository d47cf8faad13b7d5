#include "Vexlo/AppEngine/ModelTriggers.h"

#include <atomic>
#include <cmath>

#include "Vexlo/AppEngine/SkinModelFactory.h"
#include "Vexlo/Core/AutoLock.h"
#include "Vexlo/System/CriticalSection.h"

namespace Vexlo::AppEngine {

// What an async trigger posts points here, never at the trigger: the
// invoker cannot withdraw a post, and the trigger may be gone (its model
// destroyed) before the post runs. The relay lives until the trigger and
// every post have let go of it.
class CTriggerPostRelay {
 public:
  explicit CTriggerPostRelay(CActionTrigger* trigger) : m_trigger(trigger) {}
  CTriggerPostRelay(const CTriggerPostRelay&) = delete;
  CTriggerPostRelay& operator=(const CTriggerPostRelay&) = delete;

  bool Post(System::IThreadInvoker& invoker) { return invoker.Post(new CPosted(this), true); }
  // Waits for a post that is running, then cuts the trigger off.
  void Detach() {
    {
      Core::CAutoLock lock(m_lock);
      m_trigger = nullptr;
    }
    Release();
  }

 private:
  // Destroyed by the invoker whether it ran or was dropped.
  class CPosted : public Core::ICommand {
   public:
    explicit CPosted(CTriggerPostRelay* relay) : m_relay(relay) { m_relay->m_refs.fetch_add(1); }
    ~CPosted() override { m_relay->Release(); }
    void Execute() override {
      Core::CAutoLock lock(m_relay->m_lock);
      if (m_relay->m_trigger) m_relay->m_trigger->RunAction();
    }

   private:
    CTriggerPostRelay* m_relay;
  };

  ~CTriggerPostRelay() = default;
  void Release() {
    if (m_refs.fetch_sub(1) == 1) delete this;
  }

  System::CCriticalSection m_lock;
  CActionTrigger* m_trigger;
  std::atomic<int> m_refs{1};
};

CActionTrigger::CActionTrigger(System::IThreadInvoker* invoker, ITriggerMonitor* monitor)
    : m_invoker(invoker), m_monitor(monitor) {}

CActionTrigger::~CActionTrigger() {
  if (m_relay) m_relay->Detach();
  if (m_event) m_event->RemoveListenerAll(this);
}

void CActionTrigger::SetEvent(Core::IEventProvider& event) {
  if (m_event) m_event->RemoveListenerAll(this);
  m_event = &event;
  event.AddListener(*this);
}

void CActionTrigger::Disconnect() {
  if (m_event) m_event->RemoveListenerAll(this);
  m_event = nullptr;
  m_action = nullptr;
  if (m_condition) m_condition->Disconnect();
}

void CActionTrigger::Pause(bool pause) {
  if (pause == m_paused) return;
  m_paused = pause;
  if (!pause && m_pending) {
    m_pending = false;
    Execute();
  }
}

void CActionTrigger::Execute() {
  if (m_paused) {
    m_pending = true;
    return;
  }
  if (m_monitor && m_monitor->IsMonitoring()) {
    ++m_brackets;
    m_monitor->BeginTriggeredAction();
  }
  if (m_async && m_invoker) {
    if (!m_relay) m_relay = new CTriggerPostRelay(this);
    m_relay->Post(*m_invoker);
    return;
  }
  RunAction();
}

void CActionTrigger::RunAction() {
  if (m_paused) {
    m_pending = true;
    return;
  }
  // A NaN compares neither below nor above 0: it counts as zero.
  const bool allowed = !m_condition || m_condition->GetValue() < 0.0 || m_condition->GetValue() > 0.0;
  if (m_action && allowed) m_action->Execute();
  if (m_brackets > 0) {
    --m_brackets;
    if (m_monitor) m_monitor->EndTriggeredAction();
  }
}

CAppEngineTimer::~CAppEngineTimer() {
  if (m_running && m_provider) m_provider->RemoveTimer(this, false);
  m_running = false;
}

void CAppEngineTimer::SetRefreshTime(int ms) {
  if (ms == m_period) return;
  m_period = ms;
  if (m_running && m_provider) {
    m_provider->RemoveTimer(this, false);
    m_provider->AddTimer(m_period, this);
  }
}

void CAppEngineTimer::Enable(bool enable) {
  if (enable == m_running) return;
  m_running = enable;
  if (m_provider) {
    if (enable)
      m_provider->AddTimer(m_period, this);
    else
      m_provider->RemoveTimer(this, false);
  }
  m_enabledChanged.Notify();
}

}  // namespace Vexlo::AppEngine
