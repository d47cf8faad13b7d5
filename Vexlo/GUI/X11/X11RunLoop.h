#pragma once
// The GUI thread's run loop. Inside a host nobody pumps our X connection, so
// the loop is driven from the outside: the host's idle calls pump it once,
// and every nested loop (modal runs, message boxes, menus) pumps it until
// its own end. It also runs without a display, so timers and posted calls
// work in a host that has none.
//
// One loop per thread, made on first use. Timers fire in every pump, nested
// ones included; posted calls run in the order they were posted, except
// that a call the loop's own thread posted to itself waits while the mouse
// is being tracked (a press held, a menu open).

#include <pthread.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "Vexlo/System/CriticalSection.h"

namespace Vexlo::Core {
class ICommand;
}

namespace Vexlo::GUI {

// What the loop runs for a posted call; the invoker that made it decides
// whether it still runs.
class IX11PostedCall {
public:
  virtual void Run() = 0;
  virtual ~IX11PostedCall() = default;
};

// The part of the loop that serves the X connection and paints: installed by
// the display layer, so the loop itself knows nothing of X.
class IX11EventSource {
public:
  // The descriptor to wait on, -1 for none (no display, or connection lost).
  virtual int GetDescriptor() = 0;
  // Whether events are queued already, so that the loop must not wait.
  virtual bool HasQueuedEvents() = 0;
  // Handles every event queued; readable tells that the descriptor has
  // data, so that the connection is read only then.
  virtual void Dispatch(bool readable) = 0;
  // Paints each damaged top-level once.
  virtual void Paint() = 0;
  // Sends what is buffered before the loop waits.
  virtual void Flush() = 0;
  virtual ~IX11EventSource() = default;
};

class CX11RunLoop {
public:
  // The calling thread's loop, made on first use.
  static std::shared_ptr<CX11RunLoop> GetCurrent();

  CX11RunLoop();
  ~CX11RunLoop();
  CX11RunLoop(const CX11RunLoop&) = delete;
  CX11RunLoop& operator=(const CX11RunLoop&) = delete;

  bool IsLoopThread() const;
  // False once the loop's thread has ended: posts are then refused.
  bool IsAlive() const;
  // Called as the loop's thread ends: drops what is queued, refuses more.
  void OnThreadEnded();

  // Timers: one per command, period in milliseconds used as given; a period
  // of 0 or less fires once, at the next pump. Scheduling a scheduled
  // command again replaces its period.
  void ScheduleTimer(Core::ICommand* command, int periodMs);
  void UnscheduleTimer(Core::ICommand* command);
  bool IsTimerScheduled(Core::ICommand* command) const;

  // Any thread. Answers false when the loop no longer runs (the call is not
  // taken). heldWhileTracking marks a call the loop's thread posts to
  // itself.
  bool Post(std::shared_ptr<IX11PostedCall> call, bool heldWhileTracking);

  // Mouse tracking nests (a press inside a menu); self-posts wait until the
  // outermost tracking ends.
  void BeginTracking();
  void EndTracking();
  bool IsTracking() const { return m_tracking > 0; }

  // A descriptor whose readability runs the command (hosted editors with a
  // connection of their own). The command is not owned.
  void AddDescriptor(int fd, Core::ICommand* command);
  void RemoveDescriptor(int fd);

  void SetEventSource(IX11EventSource* source) { m_source = source; }
  IX11EventSource* GetEventSource() const { return m_source; }

  // One pass: waits at most timeoutMs (0 never waits, negative waits until
  // something happens), then dispatches X events, fires due timers, runs the
  // posted calls that were queued when the pass began, serves the
  // descriptors and paints. Answers whether anything ran.
  bool RunOnce(int timeoutMs);
  // What a host's idle call does: one pass that never waits.
  bool Pump() { return RunOnce(0); }

  // Nested loops run until done() answers true or the deadline (ms, negative
  // for none) passes; the modal responder's test deadline caps every one.
  // Answers whether done() ended the loop.
  template <class F>
  bool RunUntil(F&& done, int deadlineMs);

  int GetNestingDepth() const { return m_nesting; }

  // The monotonic clock the loop schedules on, in nanoseconds.
  static int64_t Now();

private:
  struct CTimer {
    Core::ICommand* command;
    int64_t periodNs;
    int64_t due;
    uint64_t id;
    // A timer whose command runs (a nested loop inside it) does not fire
    // again until the command returns.
    bool firing;
  };
  struct CHeapEntry {
    int64_t due;
    uint64_t id;
    bool operator>(const CHeapEntry& other) const {
      return due != other.due ? due > other.due : id > other.id;
    }
  };
  struct CQueued {
    std::shared_ptr<IX11PostedCall> call;
    bool heldWhileTracking;
  };
  struct CDescriptor {
    int fd;
    Core::ICommand* command;
  };

  bool FireDueTimers();
  bool RunPosted();
  int64_t NextTimerDue() const;
  bool HasRunnablePosts();
  void DrainWakeup();
  void Wake();
  bool RunUntilImpl(bool (*done)(void*), void* context, int deadlineMs);

  pthread_t m_thread;
  bool m_alive = true;
  int m_wakeFd = -1;
  IX11EventSource* m_source = nullptr;

  // Timers live on the loop's thread only.
  std::unordered_map<Core::ICommand*, CTimer> m_timers;
  std::unordered_map<uint64_t, Core::ICommand*> m_timerIds;
  std::vector<CHeapEntry> m_heap;
  uint64_t m_nextTimerId = 1;

  mutable System::CCriticalSection m_queueLock;
  std::deque<CQueued> m_queue;

  std::vector<CDescriptor> m_descriptors;
  int m_tracking = 0;
  int m_nesting = 0;
};

// The longest a nested loop may run when the modal responder sets a deadline
// (tests do), in milliseconds; -1 when none.
int GetNestedLoopCapMs();

template <class F>
bool CX11RunLoop::RunUntil(F&& done, int deadlineMs) {
  auto thunk = [](void* context) { return (*static_cast<std::remove_reference_t<F>*>(context))(); };
  return RunUntilImpl(thunk, &done, deadlineMs);
}

}  // namespace Vexlo::GUI
