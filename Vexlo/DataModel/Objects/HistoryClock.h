#pragma once

#include <cstdint>

#include "Vexlo/Core/Command.h"
#include "Vexlo/System/PreciseCPUWatch.h"

namespace Vexlo::DataModel::Objects::Detail {

// The time base of a history: seconds since the history was made, in single
// precision as the samples are stored. The clock answers the machine time in
// the stopwatch's ticks; null means the machine clock.
class CHistoryClock {
public:
  using IClock = Core::TIReturnCommand<uint64_t>;

  // Borrows clock.
  explicit CHistoryClock(IClock* clock) : m_clock(clock), m_start(Now()) {}

  float GetSeconds() const {
    const double ticks = static_cast<double>(Now() - m_start);
    const double milliseconds = m_watch.GetNumerator() * ticks / (m_watch.GetDenominator() * 1e6);
    return static_cast<float>(milliseconds * 0.001);
  }

private:
  uint64_t Now() const { return m_clock != nullptr ? m_clock->Execute() : System::CPreciseCPUWatch::Now(); }

  System::CPreciseCPUWatch m_watch;  // the timebase
  IClock* m_clock;
  uint64_t m_start;
};

}  // namespace Vexlo::DataModel::Objects::Detail
