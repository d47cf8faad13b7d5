#include "Vexlo/System/WaitDeadline.h"

#include <cerrno>

namespace Vexlo::System::WaitDeadline {

timespec After(const timespec& now, int ms) {
  constexpr long kNanosPerSecond = 1000000000L;
  timespec deadline;
  deadline.tv_sec = now.tv_sec + ms / 1000;
  deadline.tv_nsec = static_cast<long>(ms % 1000) * 1000000L + now.tv_nsec;
  // Both terms are below one second, so one carry is enough.
  if (deadline.tv_nsec >= kNanosPerSecond) {
    deadline.tv_nsec -= kNanosPerSecond;
    deadline.tv_sec += 1;
  }
  return deadline;
}

bool InitCondition(pthread_cond_t& condition) {
  pthread_condattr_t attributes;
  if (pthread_condattr_init(&attributes) != 0) return false;
  bool ok = pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC) == 0 &&
            pthread_cond_init(&condition, &attributes) == 0;
  pthread_condattr_destroy(&attributes);
  return ok;
}

bool WaitForState(pthread_cond_t& condition, pthread_mutex_t& mutex,
                  const bool& state, int ms) {
  if (ms < 0) {
    while (!state) {
      if (pthread_cond_wait(&condition, &mutex) != 0) break;
    }
    return state;
  }
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const timespec deadline = After(now, ms);
  while (!state) {
    // ETIMEDOUT ends the wait; any other failure would repeat at once, so it
    // ends the wait as well rather than spinning.
    if (pthread_cond_timedwait(&condition, &mutex, &deadline) != 0) break;
  }
  return state;
}

}  // namespace Vexlo::System::WaitDeadline
