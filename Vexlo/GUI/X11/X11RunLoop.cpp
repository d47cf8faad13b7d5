#include "Vexlo/GUI/X11/X11RunLoop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "Vexlo/Core/AutoLock.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/GUI/ModalResponder.h"

namespace Vexlo::GUI {

namespace {

constexpr int64_t kNsPerMs = 1000000;

// The thread keeps one reference to its loop; invokers bound to the loop keep
// theirs, so a loop that outlives its thread only refuses posts.
struct CThreadLoop {
  std::shared_ptr<CX11RunLoop> loop;
  ~CThreadLoop() {
    if (loop)
      loop->OnThreadEnded();
  }
};

thread_local CThreadLoop t_threadLoop;

}  // namespace

int GetNestedLoopCapMs() {
  IModalResponder* responder = GetModalResponder();
  return responder != nullptr ? responder->GetNestedLoopDeadlineMs() : -1;
}

int64_t CX11RunLoop::Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::shared_ptr<CX11RunLoop> CX11RunLoop::GetCurrent() {
  if (!t_threadLoop.loop)
    t_threadLoop.loop = std::make_shared<CX11RunLoop>();
  return t_threadLoop.loop;
}

CX11RunLoop::CX11RunLoop() : m_thread(pthread_self()) {
  m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

CX11RunLoop::~CX11RunLoop() {
  if (m_wakeFd >= 0)
    close(m_wakeFd);
}

bool CX11RunLoop::IsLoopThread() const { return pthread_equal(m_thread, pthread_self()) != 0; }

bool CX11RunLoop::IsAlive() const {
  Core::CAutoLock lock(m_queueLock);
  return m_alive;
}

void CX11RunLoop::OnThreadEnded() {
  std::deque<CQueued> dropped;
  {
    Core::CAutoLock lock(m_queueLock);
    m_alive = false;
    dropped.swap(m_queue);
  }
  // Outside the lock: a dropped call's destructor may take its invoker's locks.
  dropped.clear();
  m_timers.clear();
  m_timerIds.clear();
  m_heap.clear();
  m_source = nullptr;
}

void CX11RunLoop::ScheduleTimer(Core::ICommand* command, int periodMs) {
  if (command == nullptr)
    return;
  UnscheduleTimer(command);
  CTimer timer{command, static_cast<int64_t>(periodMs) * kNsPerMs, 0, m_nextTimerId++, false};
  timer.due = Now() + std::max<int64_t>(timer.periodNs, 0);
  m_timers.emplace(command, timer);
  m_timerIds.emplace(timer.id, command);
  m_heap.push_back({timer.due, timer.id});
  std::push_heap(m_heap.begin(), m_heap.end(), std::greater<>());
}

void CX11RunLoop::UnscheduleTimer(Core::ICommand* command) {
  auto found = m_timers.find(command);
  if (found == m_timers.end())
    return;
  // The heap entry goes stale and is dropped when it comes up.
  m_timerIds.erase(found->second.id);
  m_timers.erase(found);
}

bool CX11RunLoop::IsTimerScheduled(Core::ICommand* command) const {
  return m_timers.count(command) != 0;
}

int64_t CX11RunLoop::NextTimerDue() const { return m_heap.empty() ? -1 : m_heap.front().due; }

bool CX11RunLoop::FireDueTimers() {
  bool fired = false;
  const int64_t now = Now();
  // Only timers due at the start of the pass fire, each once: a timer whose
  // period is shorter than its command cannot hold the loop.
  std::vector<Core::ICommand*> due;
  std::vector<CHeapEntry> busy;
  while (!m_heap.empty() && m_heap.front().due <= now) {
    std::pop_heap(m_heap.begin(), m_heap.end(), std::greater<>());
    CHeapEntry entry = m_heap.back();
    m_heap.pop_back();
    auto id = m_timerIds.find(entry.id);
    if (id == m_timerIds.end())
      continue;  // removed or replaced
    CTimer& timer = m_timers.at(id->second);
    if (timer.firing) {
      busy.push_back({now + std::max<int64_t>(timer.periodNs, kNsPerMs), entry.id});
      continue;
    }
    if (timer.periodNs > 0) {
      // A loop that was not pumped for a while fires once, not once per
      // missed period.
      timer.due = std::max(timer.due + timer.periodNs, now + 1);
      m_heap.push_back({timer.due, timer.id});
      std::push_heap(m_heap.begin(), m_heap.end(), std::greater<>());
    } else {
      // Fired once; the provider keeps it recorded until removed.
      m_timerIds.erase(id);
      timer.id = 0;
    }
    due.push_back(timer.command);
  }
  for (const CHeapEntry& entry : busy) {
    m_heap.push_back(entry);
    std::push_heap(m_heap.begin(), m_heap.end(), std::greater<>());
  }
  for (Core::ICommand* command : due) {
    // A command run earlier in this pass may have removed this one.
    auto timer = m_timers.find(command);
    if (timer == m_timers.end())
      continue;
    fired = true;
    timer->second.firing = true;
    command->Execute();
    // The command may have removed (even destroyed) itself.
    timer = m_timers.find(command);
    if (timer != m_timers.end())
      timer->second.firing = false;
  }
  return fired;
}

bool CX11RunLoop::Post(std::shared_ptr<IX11PostedCall> call, bool heldWhileTracking) {
  {
    Core::CAutoLock lock(m_queueLock);
    if (!m_alive)
      return false;
    m_queue.push_back({std::move(call), heldWhileTracking});
  }
  Wake();
  return true;
}

void CX11RunLoop::Wake() {
  if (m_wakeFd < 0)
    return;
  uint64_t one = 1;
  [[maybe_unused]] ssize_t written = write(m_wakeFd, &one, sizeof one);
}

void CX11RunLoop::DrainWakeup() {
  if (m_wakeFd < 0)
    return;
  uint64_t count = 0;
  [[maybe_unused]] ssize_t read_ = read(m_wakeFd, &count, sizeof count);
}

bool CX11RunLoop::HasRunnablePosts() {
  Core::CAutoLock lock(m_queueLock);
  for (const CQueued& queued : m_queue)
    if (!queued.heldWhileTracking || m_tracking == 0)
      return true;
  return false;
}

bool CX11RunLoop::RunPosted() {
  // The calls queued when the pass began; later ones wait for the next pass,
  // so that a call posting itself again cannot hold the loop.
  std::size_t count;
  {
    Core::CAutoLock lock(m_queueLock);
    count = m_queue.size();
  }
  bool ran = false;
  std::size_t skipped = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<IX11PostedCall> call;
    {
      Core::CAutoLock lock(m_queueLock);
      if (m_queue.size() <= skipped)
        break;
      auto it = m_queue.begin() + static_cast<std::ptrdiff_t>(skipped);
      if (it->heldWhileTracking && m_tracking > 0) {
        ++skipped;  // stays in place, before later self-posts
        continue;
      }
      call = std::move(it->call);
      m_queue.erase(it);
    }
    call->Run();
    ran = true;
  }
  return ran;
}

void CX11RunLoop::BeginTracking() { ++m_tracking; }

void CX11RunLoop::EndTracking() {
  if (m_tracking > 0 && --m_tracking == 0)
    Wake();
}

void CX11RunLoop::AddDescriptor(int fd, Core::ICommand* command) {
  RemoveDescriptor(fd);
  if (fd >= 0 && command != nullptr)
    m_descriptors.push_back({fd, command});
}

void CX11RunLoop::RemoveDescriptor(int fd) {
  m_descriptors.erase(std::remove_if(m_descriptors.begin(), m_descriptors.end(),
                                     [fd](const CDescriptor& d) { return d.fd == fd; }),
                      m_descriptors.end());
}

bool CX11RunLoop::RunOnce(int timeoutMs) {
  IX11EventSource* source = m_source;
  int waitMs = timeoutMs;
  const int64_t due = NextTimerDue();
  if (due >= 0) {
    const int64_t untilDue = std::max<int64_t>(0, (due - Now() + kNsPerMs - 1) / kNsPerMs);
    if (waitMs < 0 || untilDue < waitMs)
      waitMs = static_cast<int>(untilDue);
  }
  if (HasRunnablePosts() || (source != nullptr && source->HasQueuedEvents()))
    waitMs = 0;

  // Before waiting, requests still buffered go out: what we wait for may
  // be their answer. A pass that does not wait flushes once, at its end.
  if (source != nullptr && waitMs != 0)
    source->Flush();

  // On the stack while few: a host idles the editor every few milliseconds,
  // and a pass with nothing to do allocates nothing.
  constexpr std::size_t kFixedDescriptors = 16;
  pollfd fixedFds[kFixedDescriptors];
  std::vector<pollfd> moreFds;
  const int displayFd = source != nullptr ? source->GetDescriptor() : -1;
  const std::size_t firstDescriptor = displayFd >= 0 ? 2 : 1;
  const std::size_t fdCount = firstDescriptor + m_descriptors.size();
  pollfd* fds = fixedFds;
  if (fdCount > kFixedDescriptors) {
    moreFds.resize(fdCount);
    fds = moreFds.data();
  }
  fds[0] = {m_wakeFd, POLLIN, 0};
  if (displayFd >= 0)
    fds[1] = {displayFd, POLLIN, 0};
  for (std::size_t i = 0; i < m_descriptors.size(); ++i)
    fds[firstDescriptor + i] = {m_descriptors[i].fd, POLLIN, 0};
  poll(fds, fdCount, waitMs);

  bool ran = false;
  if ((fds[0].revents & POLLIN) != 0)
    DrainWakeup();
  ++m_nesting;
  if (source != nullptr) {
    source->Dispatch(displayFd >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0);
    source = m_source;  // dispatch may lose the connection
  }
  ran |= FireDueTimers();
  ran |= RunPosted();
  // Copied: a descriptor's command may remove descriptors.
  std::vector<CDescriptor> ready;
  for (std::size_t i = firstDescriptor; i < fdCount; ++i)
    if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
      ready.push_back(m_descriptors[i - firstDescriptor]);
  for (const CDescriptor& d : ready) {
    bool stillThere = std::any_of(m_descriptors.begin(), m_descriptors.end(),
                                  [&d](const CDescriptor& e) { return e.fd == d.fd && e.command == d.command; });
    if (stillThere) {
      d.command->Execute();
      ran = true;
    }
  }
  if (source != nullptr) {
    source->Paint();
    source->Flush();
  }
  --m_nesting;
  return ran;
}

bool CX11RunLoop::RunUntilImpl(bool (*done)(void*), void* context, int deadlineMs) {
  const int cap = GetNestedLoopCapMs();
  if (cap >= 0 && (deadlineMs < 0 || cap < deadlineMs))
    deadlineMs = cap;
  const int64_t end = deadlineMs >= 0 ? Now() + static_cast<int64_t>(deadlineMs) * kNsPerMs : -1;
  while (!done(context)) {
    int waitMs = -1;
    if (end >= 0) {
      const int64_t left = end - Now();
      if (left <= 0)
        return false;
      waitMs = static_cast<int>((left + kNsPerMs - 1) / kNsPerMs);
    }
    // Bounded so that a condition changed from outside the loop (another
    // thread) is seen without an event.
    RunOnce(waitMs < 0 ? 50 : std::min(waitMs, 50));
  }
  return true;
}

}  // namespace Vexlo::GUI
