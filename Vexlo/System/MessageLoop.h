#pragma once
// A thread that runs a queue of commands and a set of periodic timers. Any
// thread may post, invoke and change timers; commands and timers run one at
// a time on the loop thread.

#include <atomic>
#include <cstdint>
#include <list>

#include <boost/unordered_map.hpp>

#include "Vexlo/Core/Ownership.h"
#include "Vexlo/System/CriticalSection.h"
#include "Vexlo/System/Event.h"
#include "Vexlo/System/PreciseCPUWatch.h"
#include "Vexlo/System/Thread.h"
#include "Vexlo/System/ThreadInvoker.h"
#include "Vexlo/System/TimerProvider.h"
#include "Vexlo/System/TimerSerializer.h"
#include "Vexlo/System/WaitableEvent.h"

namespace Vexlo::System {

class CMessageLoop : public IThreadInvoker, public ITimerProvider {
 public:
  CMessageLoop();
  // Stops the loop; queued commands are destroyed when owned but not run,
  // timer commands are left alone.
  ~CMessageLoop() override;

  CMessageLoop(const CMessageLoop&) = delete;
  CMessageLoop& operator=(const CMessageLoop&) = delete;

  // Runs the loop thread; returns once it has started. False only when the
  // thread could not be created.
  bool Start();
  // Ends the loop after the command or timer in hand and, unless called on
  // the loop thread, joins it. Queued posts stay queued for a later Start.
  void Stop();
  // Whether the loop procedure runs.
  bool IsAlive() const { return alive_; }

  // Runs the command on the loop thread before anything posted earlier and
  // waits for it. False, with an owned command destroyed, when the command
  // could not run because the loop is not running or stopped meanwhile.
  bool Invoke(Core::ICommand* command, bool owned) override;
  bool Post(Core::ICommand* command, bool owned) override;
  bool IsInvokerThread() override;

  // Registering a command again changes its period and restarts it.
  void AddTimer(int periodMs, Core::ICommand* command) override;
  // When this returns on another thread, a run of the timer in progress has
  // ended and no further run starts.
  void RemoveTimer(Core::ICommand* command, bool destroy) override;

  // A timer with nothing to do can pause, so that an idle loop thread
  // sleeps: it stops falling due until ResumeTimers. The run that pauses
  // reads ResumeCount before it looks for work and passes what it read; a
  // resume in between leaves the timer running. Registering the timer again
  // or removing it ends the pause. True when the timer is paused.
  uint32_t ResumeCount() const { return resumeCount_.load(); }
  bool PauseTimer(Core::ICommand* command, uint32_t resumeCount);
  // Every paused timer falls due again a period later. Takes no lock and
  // allocates nothing: any thread may call it, the audio thread included,
  // and it wakes the loop only when a timer is paused.
  void ResumeTimers();

  // Many timers sharing one base timer of this loop.
  CTimerSerializer& GetTimerSerializer() { return timerSerializer_; }

 private:
  // What an Invoke caller waits on; lives on the caller's stack.
  struct CInvokeWait {
    CEvent done{false};
    bool ran = false;
  };
  struct CQueueRecord : Core::TOwnership<Core::ICommand> {
    CQueueRecord(Core::ICommand* command, bool owned, CInvokeWait* wait)
        : TOwnership(command, owned ? 1 : 0), invokeWait(wait) {}
    CInvokeWait* invokeWait;
  };
  struct CTimerEntry {
    // When the timer next falls due, on the machine clock
    // (CPreciseCPUWatch::Now).
    uint64_t dueTicks = 0;
    int64_t periodTicks = 0;
    Core::ICommand* command = nullptr;
    // Held by the loop thread while the command runs; taken before the
    // timer lock, never under it.
    CCriticalSection lock;
    // The rest is guarded by the timer lock. An entry removed while it runs
    // lives on until the run has ended and every remover waiting for that
    // has stopped looking at it.
    bool due = false;
    // Not falling due until the loop's timers resume.
    bool paused = false;
    // The next entry of the due list.
    CTimerEntry* nextDue = nullptr;
    bool running = false;
    bool removed = false;
    int waiters = 0;
  };
  using TimerMap = boost::unordered_map<Core::ICommand*, CTimerEntry*>;
  // The entries waiting to run, in the order they fell due, linked through
  // the entries: a timer falling due allocates nothing.
  class CDueList {
   public:
    bool empty() const { return head_ == nullptr; }
    CTimerEntry* front() const { return head_; }
    void push_back(CTimerEntry* entry);
    void pop_front();
    void remove(CTimerEntry* entry);
    void clear() { head_ = tail_ = nullptr; }

   private:
    CTimerEntry* head_ = nullptr;
    CTimerEntry* tail_ = nullptr;
  };

  void LoopProcedure();
  bool RunNextCommand();
  bool RunNextTimer();
  // Moves the timers that are due to the due list; answers when the loop
  // must look again: -1 not before a wake-up, 0 at once, else the machine
  // clock's ticks at the earliest due time.
  int64_t ComputeNextDue();
  void ResumePaused();
  // The caller holds the timer lock.
  void EndPause(CTimerEntry* entry);
  void EndLoop();
  int64_t MsToTicks(int ms) const;
  uint64_t FirstDue(uint64_t now, int64_t period) const;
  static uint64_t NextDue(uint64_t due, int64_t period, uint64_t now);
  static void DeleteIfUnused(CTimerEntry* entry);

  CCriticalSection queueLock_;
  std::list<CQueueRecord*> queue_;
  TimerMap timers_;
  CDueList dueList_;
  CCriticalSection timerLock_;
  std::atomic<bool> running_{false};
  std::atomic<bool> alive_{false};
  CWaitableEvent wakeUp_{false};
  CEvent started_{false};
  CCommandThread thread_;
  int64_t nextDue_ = -1;
  std::atomic<uint32_t> resumeCount_{0};
  std::atomic<uint32_t> pausedCount_{0};
  std::atomic<bool> resumeRequested_{false};
  CTimerSerializer timerSerializer_;
  std::atomic<bool> hasLoopThread_{false};
  std::atomic<ThreadId> loopThreadId_{};
  // Guarded by the queue lock: Invoke only queues while the loop can still
  // run what it queues.
  bool acceptsInvokes_ = false;
  // Timebase of the machine clock, for ms <-> ticks.
  CPreciseCPUWatch timebase_;
};

}  // namespace Vexlo::System
