#pragma once
// Ticks counted by one provider (usually a loop of its own), commands run on
// a target thread. While a delivery waits on a busy target thread, further
// ticks of that timer are dropped, so the target never piles up more than
// one pending delivery per timer every 17 ticks.

#include <memory>

#include <boost/unordered_map.hpp>

#include "Vexlo/Core/Command.h"
#include "Vexlo/System/CriticalSection.h"
#include "Vexlo/System/ThreadInvoker.h"
#include "Vexlo/System/TimerProvider.h"

namespace Vexlo::System {

class CTimerWithThreadSynchronization : public ITimerProvider {
 public:
  // Ticks dropped while a delivery is pending before one more is posted.
  static constexpr int kMaxSkippedTicks = 16;

  CTimerWithThreadSynchronization(ITimerProvider* baseProvider, IThreadInvoker* targetInvoker);
  // Destroys the adapters; the owner stops the base provider's thread first.
  // Deliveries still queued on the target thread then run nothing.
  ~CTimerWithThreadSynchronization() override;

  CTimerWithThreadSynchronization(const CTimerWithThreadSynchronization&) = delete;
  CTimerWithThreadSynchronization& operator=(const CTimerWithThreadSynchronization&) = delete;

  // Both are called on the target thread.
  void AddTimer(int periodMs, Core::ICommand* command) override;
  void RemoveTimer(Core::ICommand* command, bool destroy) override;

  // The tick counted for one timer command, on the base provider's thread.
  class CThreadSyncCommandAdapter : public Core::ICommand {
   public:
    CThreadSyncCommandAdapter(Core::ICommand* timerCommand,
                              CTimerWithThreadSynchronization* owner);
    void Execute() override;
    ~CThreadSyncCommandAdapter() override = default;

   private:
    friend class CTimerWithThreadSynchronization;

    Core::ICommand* timerCommand_;
    CTimerWithThreadSynchronization* owner_;
    bool ready_ = true;
    CCriticalSection lock_;
    int skippedTicks_ = 0;
  };

 private:
  class CDelivery;
  // Shared with queued deliveries; cleared on destruction, so that a
  // delivery that runs after the timer is gone does nothing.
  using SelfLink = std::shared_ptr<CTimerWithThreadSynchronization*>;

  void Deliver(Core::ICommand* timerCommand);

  ITimerProvider* baseProvider_;
  IThreadInvoker* targetInvoker_;
  boost::unordered_map<Core::ICommand*, CThreadSyncCommandAdapter*> adapters_;
  SelfLink self_;
};

}  // namespace Vexlo::System
