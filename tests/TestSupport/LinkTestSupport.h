#pragma once
// Deterministic surroundings for links: parameters with a range, a record
// of gestures, a clock moved by hand and timers ticked by hand.

#include <cstdint>
#include <map>

#include "Vexlo/Core/Capture.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/System/TimerProvider.h"
#include "tests/TestSupport/FunctionCommand.h"

namespace TestSupport {

// A real parameter (clamping, notifying only on change) over [min, max].
class CRangedParam : public Vexlo::DataModel::Objects::CCaptureParam {
 public:
  CRangedParam(double min, double max, double value = 0.0) {
    GetInfo().SetMaxValue(max);
    GetInfo().SetMinValue(min);
    SetValue(value);
  }
};

// Counts the gestures a capture object publishes.
class CGestureLog {
 public:
  explicit CGestureLog(const Vexlo::Core::IConstCapture& object)
      : object_(object), begin_([this] { ++begins; }), end_([this] { ++ends; }) {
    object_.GetCaptureBeginEvent().AddListener(begin_);
    object_.GetCaptureEndEvent().AddListener(end_);
  }
  ~CGestureLog() {
    object_.GetCaptureBeginEvent().RemoveListenerAll(&begin_);
    object_.GetCaptureEndEvent().RemoveListenerAll(&end_);
  }
  int begins = 0;
  int ends = 0;

 private:
  const Vexlo::Core::IConstCapture& object_;
  CFunctionCommand begin_;
  CFunctionCommand end_;
};

// Machine time in nanoseconds (the stopwatch's timebase), moved by the test.
class CManualClock : public Vexlo::Core::TIReturnCommand<uint64_t> {
 public:
  uint64_t Execute() override { return now_; }
  void AdvanceMs(double ms) { now_ += uint64_t(ms * 1000000.0); }

 private:
  uint64_t now_ = 1000000000;
};

// Runs its timers only when told to.
class CManualTimerProvider : public Vexlo::System::ITimerProvider {
 public:
  void AddTimer(int periodMs, Vexlo::Core::ICommand* command) override { timers_[command] = periodMs; }
  void RemoveTimer(Vexlo::Core::ICommand* command, bool destroy) override {
    timers_.erase(command);
    if (destroy)
      delete command;
  }
  void Tick() {
    const std::map<Vexlo::Core::ICommand*, int> running = timers_;
    for (const auto& timer : running)
      timer.first->Execute();
  }
  int GetCount() const { return int(timers_.size()); }
  // -1 when the command is not registered.
  int GetPeriod(Vexlo::Core::ICommand* command) const {
    const auto found = timers_.find(command);
    return found == timers_.end() ? -1 : found->second;
  }
  int GetOnlyPeriod() const { return timers_.size() == 1 ? timers_.begin()->second : -1; }

 private:
  std::map<Vexlo::Core::ICommand*, int> timers_;
};

}  // namespace TestSupport
