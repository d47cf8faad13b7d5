#include "Vexlo/System/PreciseCPUWatch.h"

#include <time.h>

namespace Vexlo::System {

// The monotonic clock counts nanoseconds, so one tick is one nanosecond; the
// timebase stays explicit so that callers never assume it.
CPreciseCPUWatch::CPreciseCPUWatch() : numerator_(1), denominator_(1) {}

uint64_t CPreciseCPUWatch::Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}

void CPreciseCPUWatch::Start() {
  start_ = Now();
  running_ = true;
}

void CPreciseCPUWatch::Stop() {
  if (running_) {
    stop_ = Now();
    running_ = false;
  }
}

void CPreciseCPUWatch::Reset() {
  start_ = stop_ = Now();
  running_ = false;
}

uint64_t CPreciseCPUWatch::GetElapsedTicks() const {
  return (running_ ? Now() : stop_) - start_;
}

uint64_t CPreciseCPUWatch::TicksToNanoseconds(uint64_t ticks) const {
  return ticks * numerator_ / denominator_;
}

uint64_t CPreciseCPUWatch::NanosecondsToTicks(uint64_t nanoseconds) const {
  return nanoseconds * denominator_ / numerator_;
}

}  // namespace Vexlo::System
