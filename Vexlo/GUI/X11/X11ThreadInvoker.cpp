/*
 * Hands commands from other threads to the run loop's thread and lets a worker wait until its
 * command has run. Each command is wrapped in a call that is both queued in the loop and listed in
 * the shared pending set. Run and Cancel compete for that entry under the set lock: the one that
 * erases it decides whether the command runs or is dropped. The call's state then moves from
 * queued through running to done, or to dropped, and each change wakes the waiting worker.
 */
#include "Vexlo/GUI/X11/X11ThreadInvoker.h"

#include <pthread.h>

#include <set>

#include "Vexlo/Core/AutoLock.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/GUI/X11/X11RunLoop.h"
#include "Vexlo/System/CriticalSection.h"
#include "Vexlo/System/WaitDeadline.h"

namespace Vexlo::GUI {

// Shared by the invoker and every call it queued, so that a call the loop
// runs after the invoker went finds locks to take and a set that no longer
// holds it. Lock order: execution lock, then set lock.
struct CX11ThreadInvoker::CCore {
  System::CCriticalSection executionLock;
  System::CCriticalSection setLock;
  // Raw pointers do here, since a call takes itself out in its destructor.
  std::set<CCall*> pending;
  std::shared_ptr<CX11RunLoop> loop;
};

class CX11ThreadInvoker::CCall : public IX11PostedCall {
public:
  enum class EState { kQueued, kRunning, kDone, kDropped };

  CCall(std::shared_ptr<CCore> core, Core::ICommand* command, bool owned)
      : m_core(std::move(core)), m_command(command), m_owned(owned) {
    pthread_mutex_init(&m_mutex, nullptr);
    System::WaitDeadline::InitCondition(m_changed);
  }

  ~CCall() override {
    {
      Core::CAutoLock lock(m_core->setLock);
      m_core->pending.erase(this);
    }
    DropCommand();
    pthread_cond_destroy(&m_changed);
    pthread_mutex_destroy(&m_mutex);
  }

  // Erasing the entry claims the call: after that CancelAll no longer finds it, and a call
  // cancelled earlier returns here without touching its command. The execution lock is held to the
  // end, so CancelAll from another thread gets through only after a running command has finished.
  void Run() override {
    Core::CAutoLock execution(m_core->executionLock);
    {
      Core::CAutoLock set(m_core->setLock);
      if (m_core->pending.erase(this) == 0)
        return;  // cancelled or withdrawn
    }
    SetState(EState::kRunning);
    if (m_command != nullptr)
      m_command->Execute();
    // Comes before the state turns to done, so an owned command is already destroyed when Invoke
    // returns to the worker.
    DropCommand();
    SetState(EState::kDone);
  }

  // With the set lock held: the call will never run.
  void Cancel() {
    m_core->pending.erase(this);
    DropCommand();
    SetState(EState::kDropped);
  }

  // The worker's side of Invoke.
  bool WaitForRun() {
    pthread_mutex_lock(&m_mutex);
    bool started = WaitFor([this] { return m_state != EState::kQueued; }, kInvokeStartTimeoutMs);
    pthread_mutex_unlock(&m_mutex);
    if (!started) {
      // The timeout alone does not settle it, as Run may just have claimed the call. If it is
      // still listed it is withdrawn; if not, the wait below has no limit: a command started at
      // 1990 ms that takes 5 s holds the worker for all of it. The state mutex is released first
      // because Cancel takes it with the set lock held.
      Core::CAutoLock set(m_core->setLock);
      if (m_core->pending.count(this) != 0) {
        Cancel();
        return false;
      }
    }
    pthread_mutex_lock(&m_mutex);
    WaitFor([this] { return m_state == EState::kDone || m_state == EState::kDropped; }, -1);
    const bool ran = m_state == EState::kDone;
    pthread_mutex_unlock(&m_mutex);
    return ran;
  }

private:
  // Call with m_mutex held; a negative ms waits without limit. The condition is tested again after
  // each wakeup, so a spurious one does no harm and a change that coincides with the timeout still
  // counts.
  template <class F>
  bool WaitFor(F condition, int ms) {
    bool state = condition();
    const timespec now = [] {
      timespec t{};
      clock_gettime(CLOCK_MONOTONIC, &t);
      return t;
    }();
    const timespec deadline = System::WaitDeadline::After(now, ms < 0 ? 0 : ms);
    while (!state) {
      int result = ms < 0 ? pthread_cond_wait(&m_changed, &m_mutex)
                          : pthread_cond_timedwait(&m_changed, &m_mutex, &deadline);
      state = condition();
      if (result != 0 && !state)
        break;
    }
    return state;
  }

  void SetState(EState state) {
    pthread_mutex_lock(&m_mutex);
    m_state = state;
    pthread_cond_broadcast(&m_changed);
    pthread_mutex_unlock(&m_mutex);
  }

  void DropCommand() {
    if (m_owned && m_command != nullptr)
      delete m_command;
    m_command = nullptr;
    m_owned = false;
  }

  std::shared_ptr<CCore> m_core;
  Core::ICommand* m_command;
  bool m_owned;
  pthread_mutex_t m_mutex;
  pthread_cond_t m_changed;
  EState m_state = EState::kQueued;
};

CX11ThreadInvoker::CX11ThreadInvoker(std::shared_ptr<CX11RunLoop> loop)
    : m_core(std::make_shared<CCore>()) {
  m_core->loop = std::move(loop);
}

CX11ThreadInvoker::~CX11ThreadInvoker() { CancelAll(); }

bool CX11ThreadInvoker::IsBound() const {
  Core::CAutoLock set(m_core->setLock);
  return m_core->loop != nullptr;
}

void CX11ThreadInvoker::SetRunLoop(std::shared_ptr<CX11RunLoop> loop) {
  if (!loop)
    CancelAll();
  Core::CAutoLock set(m_core->setLock);
  m_core->loop = std::move(loop);
}

void CX11ThreadInvoker::CancelAll() {
  Core::CAutoLock execution(m_core->executionLock);
  Core::CAutoLock set(m_core->setLock);
  // Each Cancel erases its own entry, which ends the loop. The call object may still sit in the
  // run loop's queue.
  while (!m_core->pending.empty())
    (*m_core->pending.begin())->Cancel();
}

bool CX11ThreadInvoker::IsInvokerThread() {
  Core::CAutoLock set(m_core->setLock);
  return m_core->loop != nullptr && m_core->loop->IsLoopThread();
}

std::shared_ptr<CX11RunLoop> CX11ThreadInvoker::RunningLoop(Core::ICommand* command, bool owned) {
  std::shared_ptr<CX11RunLoop> loop;
  {
    Core::CAutoLock set(m_core->setLock);
    loop = m_core->loop;
  }
  if (loop && loop->IsAlive())
    return loop;
  // Refused: the caller gave the command away all the same.
  if (owned)
    delete command;
  return nullptr;
}

std::shared_ptr<CX11ThreadInvoker::CCall> CX11ThreadInvoker::NewPendingCall(Core::ICommand* command, bool owned) {
  auto call = std::make_shared<CCall>(m_core, command, owned);
  Core::CAutoLock set(m_core->setLock);
  m_core->pending.insert(call.get());
  return call;
}

bool CX11ThreadInvoker::Post(Core::ICommand* command, bool owned) {
  std::shared_ptr<CX11RunLoop> loop = RunningLoop(command, owned);
  if (!loop)
    return false;
  // A refused post drops the call, whose destructor destroys the command.
  return loop->Post(NewPendingCall(command, owned), loop->IsLoopThread());
}

bool CX11ThreadInvoker::Invoke(Core::ICommand* command, bool owned) {
  std::shared_ptr<CX11RunLoop> loop = RunningLoop(command, owned);
  if (!loop)
    return false;
  // Waiting would block the very thread that has to run the call, so the command runs directly,
  // still under the execution lock.
  if (loop->IsLoopThread()) {
    {
      Core::CAutoLock execution(m_core->executionLock);
      if (command != nullptr)
        command->Execute();
    }
    if (owned)
      delete command;
    return true;
  }
  std::shared_ptr<CCall> call = NewPendingCall(command, owned);
  // Not held during mouse tracking, since the worker stays blocked until the call runs.
  if (!loop->Post(call, false))
    return false;
  return call->WaitForRun();
}

}  // namespace Vexlo::GUI
