#pragma once
// Stopwatch on the machine's monotonic clock, in machine ticks. Timers keep
// their periods in ticks and convert with the timebase, so the arithmetic
// stays integral however fine the clock is.

#include <cstdint>

namespace Vexlo::System {

class CPreciseCPUWatch {
 public:
  // Constructed stopped at zero, with the machine's timebase.
  CPreciseCPUWatch();
  virtual ~CPreciseCPUWatch() = default;

  // The machine's clock now, in ticks.
  static uint64_t Now();

  // Running from now on.
  void Start();
  // Freezes the elapsed time.
  void Stop();
  // Stopped with nothing elapsed: start = stop = now.
  void Reset();
  bool IsRunning() const { return running_; }

  // (now when running, else the stop time) - start.
  uint64_t GetElapsedTicks() const;
  uint64_t GetElapsedNanoseconds() const { return TicksToNanoseconds(GetElapsedTicks()); }

  uint64_t TicksToNanoseconds(uint64_t ticks) const;
  uint64_t NanosecondsToTicks(uint64_t nanoseconds) const;
  uint32_t GetNumerator() const { return numerator_; }
  uint32_t GetDenominator() const { return denominator_; }

 private:
  uint64_t start_ = 0;
  uint64_t stop_ = 0;
  bool running_ = false;
  uint32_t numerator_;
  uint32_t denominator_;
};

}  // namespace Vexlo::System
