#pragma once

#include <atomic>

#include "Vexlo/Core/Command.h"
#include "Vexlo/System/CriticalSection.h"
#include "Vexlo/System/ThreadInvoker.h"

namespace Vexlo::DataModel {

// Carries a multi-thread proxy's update and capture-sync commands to the
// consumer's thread. The consumer's invoker cannot withdraw what was posted
// to it, so nothing posted points at the proxy: posts point at this relay,
// which outlives both the proxy and every post, and the proxy detaches from
// it before it goes. A post that runs after that finds nobody and does
// nothing.
//
// At most one post of each kind is queued at a time; a run re-arms its kind
// before it looks at the proxy, so a change that comes in while the update
// runs is either seen by it or posts again.
class CProxyPostRelay {
public:
  enum EKind { kUpdate = 0, kSync = 1 };

  // The commands stay the proxy's; the relay runs them on the consumer's
  // thread. Without a consumer invoker nothing is ever posted.
  static CProxyPostRelay* Create(System::IThreadInvoker* consumer, Core::ICommand* update,
                                 Core::ICommand* sync);
  CProxyPostRelay(const CProxyPostRelay&) = delete;
  CProxyPostRelay& operator=(const CProxyPostRelay&) = delete;

  // Any thread; never waits.
  void Post(EKind kind);
  // Waits for a posted command that is running, then cuts the proxy off and
  // gives up the proxy's hold; the relay must not be used afterwards.
  void Detach();

private:
  class CPosted;

  CProxyPostRelay(System::IThreadInvoker* consumer, Core::ICommand* update, Core::ICommand* sync);
  ~CProxyPostRelay() = default;

  void Run(EKind kind);
  void AddRef() { m_refs.fetch_add(1); }
  void Release();

  System::IThreadInvoker* m_consumer;
  System::CCriticalSection m_lock;
  // Guarded by m_lock; null once the proxy has detached.
  Core::ICommand* m_commands[2];
  std::atomic<bool> m_queued[2];
  std::atomic<int> m_refs{1};
};

// Runs f on the invoker's thread and waits for it. An invoker whose thread
// no longer runs cannot run it; nothing runs there then either, so f runs
// here rather than leaving listeners behind or a write undone.
template <class F>
void InvokeAndWait(System::IThreadInvoker& invoker, F&& f) {
  struct CCall : Core::ICommand {
    explicit CCall(F& f) : f(f) {}
    void Execute() override {
      ran = true;
      f();
    }
    F& f;
    bool ran = false;
  } call(f);
  if (!invoker.Invoke(&call, false) && !call.ran)
    f();
}

}  // namespace Vexlo::DataModel
