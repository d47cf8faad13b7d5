#pragma once
// Collects posted commands and runs them in batches on the ticks of a timer
// provider, on the provider's thread. Invoke bypasses the queue and goes to
// the target invoker.

#include <atomic>
#include <list>

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/RefreshTime.h"
#include "Vexlo/Core/Ownership.h"
#include "Vexlo/System/CriticalSection.h"
#include "Vexlo/System/ThreadInvoker.h"
#include "Vexlo/System/TimerProvider.h"

namespace Vexlo::System {

class CThreadInvokerSerializer : public IThreadInvoker,
                                 public Core::ICommand,
                                 public Core::IRefreshTime {
 public:
  // Created inactive: posts wait until StartRefresh and the next tick.
  CThreadInvokerSerializer(IThreadInvoker* targetInvoker, ITimerProvider* timerProvider,
                           int periodMs);
  // Destroys what is still queued without running it. Does not unregister
  // its tick: the owner calls StopRefresh first.
  ~CThreadInvokerSerializer() override;

  CThreadInvokerSerializer(const CThreadInvokerSerializer&) = delete;
  CThreadInvokerSerializer& operator=(const CThreadInvokerSerializer&) = delete;

  // Synchronous, through the target invoker; false without one.
  bool Invoke(Core::ICommand* command, bool owned) override;
  bool Post(Core::ICommand* command, bool owned) override;
  bool IsInvokerThread() override;

  void SetRefreshTime(int ms) override;
  int GetRefreshTime() const override { return periodMs_; }

  // The tick: runs the queue, including what is posted during the batch.
  void Execute() override;

  void StartRefresh();
  void StopRefresh();
  void ClearQueue();

 private:
  using Record = Core::TOwnership<Core::ICommand>;

  std::list<Record*> queue_;
  ITimerProvider* timerProvider_;
  IThreadInvoker* targetInvoker_;
  // Lock order: run lock, then queue lock.
  CCriticalSection queueLock_;
  CCriticalSection runLock_;
  int periodMs_;
  std::atomic<bool> active_{false};
};

}  // namespace Vexlo::System
