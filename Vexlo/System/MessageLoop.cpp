#include "Vexlo/System/MessageLoop.h"

#include <algorithm>
#include <limits>

#include "Vexlo/Core/AutoLock.h"
#include "Vexlo/Core/Command.h"

namespace Vexlo::System {

using Core::CAutoLock;
using Core::ICommand;

namespace {

// Timers fall due on a grid of the machine clock whose step is their period,
// at most this much: timers of commensurate periods, started at different
// moments, then fall due together and share one wake-up of the loop thread.
constexpr int kLargestGridMs = 50;

}  // namespace

CMessageLoop::CMessageLoop()
    : thread_(new Core::TCommand<CMessageLoop>(this, &CMessageLoop::LoopProcedure), true, false),
      timerSerializer_(this) {
  timers_.max_load_factor(1.0f);
  timers_.rehash(16);
}

CMessageLoop::~CMessageLoop() {
  Stop();
  {
    CAutoLock lock(queueLock_);
    for (CQueueRecord* record : queue_) {
      // Invoke callers are released when the loop ends, so none is left
      // here; should one be, it must not wait for ever.
      CInvokeWait* wait = record->invokeWait;
      delete record;
      if (wait) wait->done.Set();
    }
    queue_.clear();
  }
  CAutoLock lock(timerLock_);
  for (auto& [command, entry] : timers_) delete entry;
  timers_.clear();
  dueList_.clear();
}

bool CMessageLoop::Start() {
  if (IsInvokerThread()) {
    // Restarted from a command of a loop that was told to stop: it simply
    // goes on.
    running_ = true;
    return true;
  }
  if (alive_ && running_) return true;
  // A loop that stopped itself is still winding down or not yet joined.
  if (thread_.IsJoinable()) thread_.Wait(-1);
  running_ = true;
  if (thread_.Start() != 0) {
    running_ = false;
    return false;
  }
  started_.Wait(-1);
  return true;
}

void CMessageLoop::Stop() {
  const bool onLoopThread = IsInvokerThread();
  if (alive_) {
    running_ = false;
    wakeUp_.Set();
  }
  // Joins also a thread that ended after a Stop from inside the loop, which
  // would otherwise never be joined.
  if (!onLoopThread && thread_.IsJoinable()) thread_.Wait(-1);
}

bool CMessageLoop::Post(ICommand* command, bool owned) {
  {
    CAutoLock lock(queueLock_);
    queue_.push_back(new CQueueRecord(command, owned, nullptr));
  }
  wakeUp_.Set();
  return true;
}

bool CMessageLoop::Invoke(ICommand* command, bool owned) {
  if (IsInvokerThread()) {
    if (command) command->Execute();
    if (owned && command) delete command;
    return true;
  }
  CInvokeWait wait;
  {
    CAutoLock lock(queueLock_);
    if (!acceptsInvokes_) {
      if (owned && command) delete command;
      return false;
    }
    queue_.push_front(new CQueueRecord(command, owned, &wait));
  }
  wakeUp_.Set();
  wait.done.Wait(-1);
  return wait.ran;
}

bool CMessageLoop::IsInvokerThread() {
  return hasLoopThread_ && IsSameThread(loopThreadId_, GetCurrentThreadId());
}

int64_t CMessageLoop::MsToTicks(int ms) const {
  return int64_t(timebase_.NanosecondsToTicks(uint64_t(std::max(ms, 0)) * 1000000u));
}

void CMessageLoop::CDueList::push_back(CTimerEntry* entry) {
  entry->nextDue = nullptr;
  if (tail_)
    tail_->nextDue = entry;
  else
    head_ = entry;
  tail_ = entry;
}

void CMessageLoop::CDueList::pop_front() {
  if (!head_) return;
  head_ = head_->nextDue;
  if (!head_) tail_ = nullptr;
}

void CMessageLoop::CDueList::remove(CTimerEntry* entry) {
  CTimerEntry* previous = nullptr;
  for (CTimerEntry* at = head_; at; previous = at, at = at->nextDue) {
    if (at != entry) continue;
    (previous ? previous->nextDue : head_) = at->nextDue;
    if (tail_ == at) tail_ = previous;
    return;
  }
}

// The first grid point a whole period from now: the first run never comes
// early, and at most one grid step late.
uint64_t CMessageLoop::FirstDue(uint64_t now, int64_t period) const {
  if (period <= 0) return now;
  const uint64_t grid = uint64_t(std::min(period, MsToTicks(kLargestGridMs)));
  const uint64_t earliest = now + uint64_t(period);
  return (earliest + grid - 1) / grid * grid;
}

// A period after the previous due time, so that the timer keeps its period
// whatever the wake-up latency; a run that starts a whole period late skips
// what it missed instead of running again at once to catch up.
uint64_t CMessageLoop::NextDue(uint64_t due, int64_t period, uint64_t now) {
  if (period <= 0) return now;
  uint64_t next = due + uint64_t(period);
  if (next <= now) next += ((now - next) / uint64_t(period) + 1) * uint64_t(period);
  return next;
}

void CMessageLoop::AddTimer(int periodMs, ICommand* command) {
  if (!command) return;
  auto* fresh = new CTimerEntry();
  fresh->periodTicks = MsToTicks(periodMs);
  fresh->command = command;
  fresh->dueTicks = FirstDue(CPreciseCPUWatch::Now(), fresh->periodTicks);
  bool inserted = false;
  {
    CAutoLock lock(timerLock_);
    auto [it, isNew] = timers_.emplace(command, fresh);
    inserted = isNew;
    if (!isNew) {
      CTimerEntry* entry = it->second;
      entry->periodTicks = fresh->periodTicks;
      entry->dueTicks = fresh->dueTicks;
      EndPause(entry);
      if (entry->due) {
        dueList_.remove(entry);
        entry->due = false;
      }
    }
  }
  if (!inserted) delete fresh;
  wakeUp_.Set();
}

void CMessageLoop::RemoveTimer(ICommand* command, bool destroy) {
  CTimerEntry* runningEntry = nullptr;
  {
    CAutoLock lock(timerLock_);
    auto it = timers_.find(command);
    if (it != timers_.end()) {
      CTimerEntry* entry = it->second;
      timers_.erase(it);
      EndPause(entry);
      if (entry->due) {
        dueList_.remove(entry);
        entry->due = false;
      }
      entry->removed = true;
      if (entry->running && !IsInvokerThread()) {
        ++entry->waiters;
        runningEntry = entry;
      }
      // From inside its own run the loop deletes the entry once the run has
      // ended; otherwise nothing refers to it any more.
      DeleteIfUnused(entry);
    }
  }
  if (runningEntry) {
    // Not under the timer lock: the running command may itself add or
    // remove timers. Once this lock has been had, the run has ended or will
    // see the removal and not start.
    runningEntry->lock.Lock();
    runningEntry->lock.Unlock();
    CAutoLock lock(timerLock_);
    --runningEntry->waiters;
    DeleteIfUnused(runningEntry);
  }
  if (destroy && command) delete command;
}

void CMessageLoop::EndPause(CTimerEntry* entry) {
  if (!entry->paused) return;
  entry->paused = false;
  pausedCount_.fetch_sub(1);
}

bool CMessageLoop::PauseTimer(ICommand* command, uint32_t resumeCount) {
  CAutoLock lock(timerLock_);
  auto it = timers_.find(command);
  if (it == timers_.end()) return false;
  if (it->second->paused) return true;
  CTimerEntry* entry = it->second;
  // Counted before the resumes are looked at, as ResumeTimers counts its
  // resume before it looks at the paused: one of the two sees the other.
  pausedCount_.fetch_add(1);
  if (resumeCount_.load() != resumeCount) {
    pausedCount_.fetch_sub(1);
    return false;
  }
  entry->paused = true;
  if (entry->due) {
    dueList_.remove(entry);
    entry->due = false;
  }
  return true;
}

void CMessageLoop::ResumeTimers() {
  resumeCount_.fetch_add(1);
  if (pausedCount_.load() == 0) return;
  if (!resumeRequested_.exchange(true)) wakeUp_.Set();
}

void CMessageLoop::ResumePaused() {
  CAutoLock lock(timerLock_);
  const uint64_t now = CPreciseCPUWatch::Now();
  for (auto& [command, entry] : timers_) {
    if (!entry->paused) continue;
    EndPause(entry);
    entry->dueTicks = FirstDue(now, entry->periodTicks);
  }
}

void CMessageLoop::DeleteIfUnused(CTimerEntry* entry) {
  if (entry->removed && !entry->running && entry->waiters == 0) delete entry;
}

void CMessageLoop::LoopProcedure() {
  {
    CAutoLock lock(queueLock_);
    acceptsInvokes_ = true;
  }
  loopThreadId_ = GetCurrentThreadId();
  hasLoopThread_ = true;
  alive_ = true;
  started_.Set();
  int64_t due = nextDue_;
  for (;;) {
    // Until the earliest timer is due, to the tick: a wait in whole
    // milliseconds would wake before it and spin through the rest. With
    // timers due already there is nothing to wait for; a wake-up set
    // meanwhile only costs one more pass later.
    if (due < 0)
      wakeUp_.Wait(-1);
    else if (due > 0)
      wakeUp_.WaitUntil(timebase_.TicksToNanoseconds(uint64_t(due)));
    for (;;) {
      if (!running_) return EndLoop();
      const bool ranCommand = RunNextCommand();
      const bool ranTimer = RunNextTimer();
      if (!ranCommand && !ranTimer) break;
    }
    if (!running_) return EndLoop();
    if (resumeRequested_.exchange(false)) ResumePaused();
    due = nextDue_ = ComputeNextDue();
  }
}

bool CMessageLoop::RunNextCommand() {
  CQueueRecord* record = nullptr;
  {
    CAutoLock lock(queueLock_);
    if (queue_.empty()) return false;
    record = queue_.front();
    queue_.pop_front();
  }
  if (ICommand* command = record->Get()) command->Execute();
  CInvokeWait* wait = record->invokeWait;
  delete record;
  if (wait) {
    wait->ran = true;
    // The caller may return and free its wait record as soon as this is set.
    wait->done.Set();
  }
  return true;
}

bool CMessageLoop::RunNextTimer() {
  CTimerEntry* entry = nullptr;
  {
    CAutoLock lock(timerLock_);
    if (dueList_.empty()) return false;
    entry = dueList_.front();
    dueList_.pop_front();
    entry->due = false;
    // Keeps the entry alive even if it is removed before its lock is taken.
    entry->running = true;
  }
  // The entry's lock is always taken before the timer lock, never under it:
  // the command that runs under it may itself add or remove timers.
  entry->lock.Lock();
  bool removed = false;
  {
    CAutoLock lock(timerLock_);
    removed = entry->removed;
    if (!removed)
      entry->dueTicks = NextDue(entry->dueTicks, entry->periodTicks, CPreciseCPUWatch::Now());
  }
  // A remover that got the entry's lock first has returned and may have
  // destroyed the command.
  if (!removed) entry->command->Execute();
  entry->lock.Unlock();
  CAutoLock lock(timerLock_);
  entry->running = false;
  DeleteIfUnused(entry);
  return true;
}

int64_t CMessageLoop::ComputeNextDue() {
  CAutoLock lock(timerLock_);
  if (timers_.empty()) return -1;
  const uint64_t now = CPreciseCPUWatch::Now();
  uint64_t earliest = std::numeric_limits<uint64_t>::max();
  for (auto& [command, entry] : timers_) {
    // A due entry waits in the due list until it has run.
    if (entry->due || entry->paused) continue;
    if (entry->dueTicks <= now) {
      entry->due = true;
      dueList_.push_back(entry);
    } else {
      earliest = std::min(earliest, entry->dueTicks);
    }
  }
  if (!dueList_.empty()) return 0;
  // Only paused timers: nothing falls due before a wake-up.
  if (earliest == std::numeric_limits<uint64_t>::max()) return -1;
  return int64_t(std::min<uint64_t>(earliest, uint64_t(std::numeric_limits<int64_t>::max())));
}

void CMessageLoop::EndLoop() {
  // Invoke callers still queued would otherwise wait for a loop that no
  // longer runs: they are released with "not run".
  std::list<CQueueRecord*> released;
  {
    CAutoLock lock(queueLock_);
    acceptsInvokes_ = false;
    for (auto it = queue_.begin(); it != queue_.end();) {
      if ((*it)->invokeWait) {
        released.push_back(*it);
        it = queue_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (CQueueRecord* record : released) {
    CInvokeWait* wait = record->invokeWait;
    delete record;
    wait->ran = false;
    wait->done.Set();
  }
  started_.Reset();
  hasLoopThread_ = false;
  alive_ = false;
}

}  // namespace Vexlo::System
