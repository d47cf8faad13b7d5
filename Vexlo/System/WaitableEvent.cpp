#include "Vexlo/System/WaitableEvent.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>


#include "Vexlo/System/PreciseCPUWatch.h"

namespace Vexlo::System {
namespace {

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t), "the futex word is the atomic itself");

uint32_t* Word(std::atomic<uint32_t>& atomic) { return reinterpret_cast<uint32_t*>(&atomic); }

// Sleeps while the word reads expected, until an absolute time of the
// monotonic clock or, without one, until woken.
void SleepWhile(std::atomic<uint32_t>& word, uint32_t expected, const uint64_t* deadline) {
  timespec until{};
  if (deadline) {
    until.tv_sec = static_cast<time_t>(*deadline / 1000000000u);
    until.tv_nsec = static_cast<long>(*deadline % 1000000000u);
  }
  syscall(SYS_futex, Word(word), FUTEX_WAIT_BITSET_PRIVATE, expected, deadline ? &until : nullptr, nullptr,
          FUTEX_BITSET_MATCH_ANY);
}

}  // namespace

CWaitableEvent::CWaitableEvent(bool initialState) : state_(initialState ? 1 : 0) {}

bool CWaitableEvent::Set() {
  state_.store(1, std::memory_order_seq_cst);
  // A waiter counts itself before it looks at the state: either it sees
  // the state set, or this sees it counted.
  if (sleepers_.load(std::memory_order_seq_cst) == 0) return true;
  return syscall(SYS_futex, Word(state_), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0) >= 0;
}

bool CWaitableEvent::TryConsume() {
  uint32_t set = 1;
  return state_.compare_exchange_strong(set, 0, std::memory_order_acq_rel);
}

bool CWaitableEvent::WaitFor(const uint64_t* deadline) {
  for (;;) {
    if (TryConsume()) return true;
    if (deadline && CPreciseCPUWatch::Now() >= *deadline) return false;
    sleepers_.fetch_add(1, std::memory_order_seq_cst);
    // A Set between the look and the sleep changes the word, which ends
    // the sleep at once.
    if (state_.load(std::memory_order_seq_cst) == 0) SleepWhile(state_, 0, deadline);
    sleepers_.fetch_sub(1, std::memory_order_seq_cst);
  }
}

bool CWaitableEvent::Wait(int ms) {
  if (ms < 0) return WaitFor(nullptr);
  const uint64_t deadline = CPreciseCPUWatch::Now() + uint64_t(ms) * 1000000u;
  return WaitFor(&deadline);
}

bool CWaitableEvent::WaitUntil(uint64_t nanoseconds) { return WaitFor(&nanoseconds); }

}  // namespace Vexlo::System
