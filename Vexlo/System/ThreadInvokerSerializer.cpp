/*
 * Holds posted commands in a list until a timer tick drains it. Post appends under the queue lock;
 * Execute, the tick, takes that lock only to pop a record and runs the command under the run lock
 * alone, so a running command can post more work. ClearQueue takes both locks in the same order
 * and so waits for a batch on another thread to end.
 */
#include "Vexlo/System/ThreadInvokerSerializer.h"

#include "Vexlo/Core/AutoLock.h"

namespace Vexlo::System {

using Core::CAutoLock;

CThreadInvokerSerializer::CThreadInvokerSerializer(IThreadInvoker* targetInvoker,
                                                   ITimerProvider* timerProvider, int periodMs)
    : timerProvider_(timerProvider), targetInvoker_(targetInvoker), periodMs_(periodMs) {}

CThreadInvokerSerializer::~CThreadInvokerSerializer() { ClearQueue(); }

bool CThreadInvokerSerializer::Invoke(Core::ICommand* command, bool owned) {
  if (targetInvoker_) return targetInvoker_->Invoke(command, owned);
  if (owned && command) delete command;
  return false;
}

bool CThreadInvokerSerializer::Post(Core::ICommand* command, bool owned) {
  CAutoLock lock(queueLock_);
  queue_.push_back(new Record(command, owned ? 1 : 0));
  return true;
}

bool CThreadInvokerSerializer::IsInvokerThread() {
  return targetInvoker_ && targetInvoker_->IsInvokerThread();
}

// A provider learns the period only through AddTimer, so an active timer is registered again; an
// inactive one picks the value up in StartRefresh.
void CThreadInvokerSerializer::SetRefreshTime(int ms) {
  if (ms == periodMs_) return;
  periodMs_ = ms;
  if (active_) {
    timerProvider_->RemoveTimer(this, false);
    timerProvider_->AddTimer(periodMs_, this);
  }
}

void CThreadInvokerSerializer::Execute() {
  CAutoLock runLock(runLock_);
  // Read again before each record: StopRefresh during a batch lets the current command finish and
  // leaves the rest queued.
  while (active_) {
    Record* record = nullptr;
    {
      CAutoLock lock(queueLock_);
      if (queue_.empty()) break;
      record = queue_.front();
      queue_.pop_front();
    }
    if (Core::ICommand* command = record->Get()) command->Execute();
    delete record;
  }
}

void CThreadInvokerSerializer::StartRefresh() {
  active_ = true;
  timerProvider_->AddTimer(periodMs_, this);
}

void CThreadInvokerSerializer::StopRefresh() {
  active_ = false;
  timerProvider_->RemoveTimer(this, false);
}

void CThreadInvokerSerializer::ClearQueue() {
  CAutoLock runLock(runLock_);
  CAutoLock lock(queueLock_);
  for (Record* record : queue_) delete record;
  queue_.clear();
}

}  // namespace Vexlo::System
