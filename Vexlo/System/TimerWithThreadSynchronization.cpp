/*
 * Carries ticks from the base provider's thread to the target thread. Each timer command has an
 * adapter that the base provider ticks; the adapter posts a delivery to the target invoker, and
 * the delivery calls Deliver, which looks the command up again before running it. The adapter's
 * ready flag, guarded by its lock because both threads use it, holds back further posts until a
 * delivery has arrived.
 */
#include "Vexlo/System/TimerWithThreadSynchronization.h"

#include "Vexlo/Core/AutoLock.h"

namespace Vexlo::System {

using Core::CAutoLock;
using Core::ICommand;

// Runs on the target thread: the timer command, when it is still registered.
class CTimerWithThreadSynchronization::CDelivery : public ICommand {
 public:
  CDelivery(SelfLink owner, ICommand* timerCommand)
      : owner_(std::move(owner)), timerCommand_(timerCommand) {}
  void Execute() override {
    // The link is empty once the timer object is gone, so a late delivery ends here.
    if (CTimerWithThreadSynchronization* owner = *owner_) owner->Deliver(timerCommand_);
  }

 private:
  SelfLink owner_;
  ICommand* timerCommand_;
};

CTimerWithThreadSynchronization::CTimerWithThreadSynchronization(ITimerProvider* baseProvider,
                                                                 IThreadInvoker* targetInvoker)
    : baseProvider_(baseProvider),
      targetInvoker_(targetInvoker),
      self_(std::make_shared<CTimerWithThreadSynchronization*>(this)) {
  adapters_.max_load_factor(1.0f);
  adapters_.rehash(16);
}

CTimerWithThreadSynchronization::~CTimerWithThreadSynchronization() {
  *self_ = nullptr;
  for (auto& [command, adapter] : adapters_) delete adapter;
  adapters_.clear();
}

void CTimerWithThreadSynchronization::AddTimer(int periodMs, ICommand* command) {
  if (!command) return;
  CThreadSyncCommandAdapter*& adapter = adapters_[command];
  if (!adapter) adapter = new CThreadSyncCommandAdapter(command, this);
  // Also for a known command: with a message loop as base this changes the
  // period of its one registration.
  baseProvider_->AddTimer(periodMs, adapter);
}

void CTimerWithThreadSynchronization::RemoveTimer(ICommand* command, bool destroy) {
  auto it = adapters_.find(command);
  if (it != adapters_.end()) {
    CThreadSyncCommandAdapter* adapter = it->second;
    adapters_.erase(it);
    // The base provider both forgets and destroys the adapter. Its map entry is already gone, so a
    // delivery still queued for this command finds nothing.
    baseProvider_->RemoveTimer(adapter, true);
  }
  if (destroy && command) delete command;
}

// The pointer serves only as a key until it is found, since the command may have been removed, and
// even destroyed, after the post.
void CTimerWithThreadSynchronization::Deliver(ICommand* timerCommand) {
  auto it = adapters_.find(timerCommand);
  if (it == adapters_.end()) return;
  {
    CAutoLock lock(it->second->lock_);
    it->second->ready_ = true;
  }
  // Runs outside the lock and after the last use of the adapter, because the command may remove
  // its own timer and destroy the adapter with it.
  timerCommand->Execute();
}

CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::CThreadSyncCommandAdapter(
    ICommand* timerCommand, CTimerWithThreadSynchronization* owner)
    : timerCommand_(timerCommand), owner_(owner) {}

void CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::Execute() {
  {
    CAutoLock lock(lock_);
    // With no delivery arriving, ticks 1 to 16 after a post are counted and dropped; tick 17 finds
    // the count at 16, posts again and restarts it.
    if (!ready_ && skippedTicks_ < kMaxSkippedTicks) {
      ++skippedTicks_;
      return;
    }
    ready_ = false;
    skippedTicks_ = 0;
  }
  owner_->targetInvoker_->Post(new CDelivery(owner_->self_, timerCommand_), true);
}

}  // namespace Vexlo::System
