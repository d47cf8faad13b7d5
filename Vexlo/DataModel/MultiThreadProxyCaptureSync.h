#pragma once

#include <atomic>

#include "Vexlo/Core/Capture.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/MultiThreadProxyRelay.h"
#include "Vexlo/System/ThreadInvoker.h"

namespace Vexlo::DataModel {

// The gesture state a multi-thread proxy mirrors: the source's begin and end
// land in a pending flag on the source thread and post a capture sync to the
// consumer, where Sync moves it into the cached flag and notifies.
class CProxyCaptureSync {
public:
  CProxyCaptureSync() = default;
  CProxyCaptureSync(const CProxyCaptureSync&) = delete;
  CProxyCaptureSync& operator=(const CProxyCaptureSync&) = delete;

  // What the proxy's relay runs for its capture-sync posts.
  Core::ICommand* GetSyncCommand() { return &m_syncCommand; }
  Core::IEventProvider& GetBeginEvent() const { return m_begin; }
  Core::IEventProvider& GetEndEvent() const { return m_end; }
  bool IsCaptured() const { return m_cached; }

  // Source thread, from the proxy's construction and destruction.
  void Connect(const Core::IConstCapture& source, CProxyPostRelay* relay);
  void Disconnect(const Core::IConstCapture& source);
  // Consumer thread.
  void Sync();
  // Consumer thread: the writable form's own gestures, carried out on the
  // source thread while the caller waits. The cached flag turns at once and
  // the caller's thread is notified, so the sync that the source's own event
  // posts finds nothing left to notify.
  void Begin(System::IThreadInvoker& sourceInvoker, Core::ICapture& source);
  void End(System::IThreadInvoker& sourceInvoker, Core::ICapture& source);

private:
  using Listener = Core::TCommand<CProxyCaptureSync>;

  // Source thread. Posted on every change of gesture state: judged against
  // the cached flag here, an end arriving while the consumer applies the
  // begin would be missed.
  void OnSourceBegin();
  void OnSourceEnd();

  mutable Core::CEventProvider m_begin;
  mutable Core::CEventProvider m_end;
  std::atomic<bool> m_cached{false};
  std::atomic<bool> m_pending{false};
  Core::TCommand<CProxyCaptureSync> m_syncCommand{this, &CProxyCaptureSync::Sync};
  Core::ICommand* m_beginListener = nullptr;
  Core::ICommand* m_endListener = nullptr;
  CProxyPostRelay* m_relay = nullptr;
};

}  // namespace Vexlo::DataModel
