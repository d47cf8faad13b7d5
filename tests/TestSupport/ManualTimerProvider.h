#pragma once
// A timer provider whose timers fire only when the test says so, and a
// clock that moves only when the test moves it: timed behaviour becomes
// deterministic.

#include <cstdint>
#include <vector>

#include "Vexlo/Core/Command.h"
#include "Vexlo/System/PreciseCPUWatch.h"
#include "Vexlo/System/TimerProvider.h"

namespace TestSupport {

class CManualTimerProvider : public Vexlo::System::ITimerProvider {
 public:
  struct Timer {
    int periodMs;
    Vexlo::Core::ICommand* command;
  };

  ~CManualTimerProvider() override = default;
  void AddTimer(int periodMs, Vexlo::Core::ICommand* command) override {
    timers_.push_back({periodMs, command});
  }
  void RemoveTimer(Vexlo::Core::ICommand* command, bool destroy) override {
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (it->command == command) {
        timers_.erase(it);
        break;
      }
    }
    if (destroy) delete command;
  }

  // Runs every registered timer once, in registration order.
  void Tick() {
    const std::vector<Timer> timers = timers_;
    for (const Timer& timer : timers) timer.command->Execute();
  }
  const std::vector<Timer>& GetTimers() const { return timers_; }

 private:
  std::vector<Timer> timers_;
};

// The stopwatch's machine ticks, moved by hand in milliseconds.
class CManualClock : public Vexlo::Core::TIReturnCommand<uint64_t> {
 public:
  uint64_t Execute() override { return ticks_; }
  void AdvanceMs(double ms) {
    ticks_ += watch_.NanosecondsToTicks(static_cast<uint64_t>(ms * 1000000.0));
  }

 private:
  Vexlo::System::CPreciseCPUWatch watch_;
  uint64_t ticks_ = 1000;
};

}  // namespace TestSupport
