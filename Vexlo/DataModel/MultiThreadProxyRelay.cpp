/*
 * Queues a proxy's commands on the consumer's thread and counts references, so that the relay
 * lives until the proxy and the last post have let go.
 */
#include "Vexlo/DataModel/MultiThreadProxyRelay.h"

#include "Vexlo/Core/AutoLock.h"

namespace Vexlo::DataModel {

// Handed over to the invoker, which destroys it whether it ran or was
// dropped, so the relay's count always comes back down.
class CProxyPostRelay::CPosted : public Core::ICommand {
public:
  CPosted(CProxyPostRelay* relay, EKind kind) : m_relay(relay), m_kind(kind) { m_relay->AddRef(); }
  ~CPosted() override { m_relay->Release(); }
  void Execute() override { m_relay->Run(m_kind); }

private:
  CProxyPostRelay* m_relay;
  EKind m_kind;
};

CProxyPostRelay* CProxyPostRelay::Create(System::IThreadInvoker* consumer, Core::ICommand* update,
                                         Core::ICommand* sync) {
  return new CProxyPostRelay(consumer, update, sync);
}

CProxyPostRelay::CProxyPostRelay(System::IThreadInvoker* consumer, Core::ICommand* update,
                                 Core::ICommand* sync)
    : m_consumer(consumer), m_commands{update, sync}, m_queued{false, false} {}

void CProxyPostRelay::Post(EKind kind) {
  // A second post while one is queued is dropped; the queued run will pick up the newer state.
  if (m_consumer == nullptr || m_queued[kind].exchange(true))
    return;
  // Without this reset a refused post would leave its kind marked as queued and block all later
  // ones.
  if (!m_consumer->Post(new CPosted(this, kind), true))
    m_queued[kind] = false;
}

void CProxyPostRelay::Run(EKind kind) {
  m_queued[kind] = false;
  Core::CAutoLock lock(m_lock);
  if (m_commands[kind] != nullptr)
    m_commands[kind]->Execute();
}

void CProxyPostRelay::Detach() {
  {
    Core::CAutoLock lock(m_lock);
    m_commands[kUpdate] = nullptr;
    m_commands[kSync] = nullptr;
  }
  // Outside the lock's scope, since this may delete the relay and m_lock with it.
  Release();
}

void CProxyPostRelay::Release() {
  // With two posts queued the count is 3; Detach leaves 2, and destroying the second post deletes
  // the relay.
  if (m_refs.fetch_sub(1) == 1)
    delete this;
}

}  // namespace Vexlo::DataModel
