#pragma once
// Serves many timers from one base timer of a provider: the base period is
// the greatest common divisor of the timers' periods, and each base tick
// advances every timer. Takes no lock: all its calls come from the thread
// that runs the base provider's ticks.

#include <list>

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Enable.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/System/TimerProvider.h"

namespace Vexlo::System {

class CTimerSerializer : public Core::ICommand, public ITimerProvider, public Core::IEnable {
 public:
  // Enabled, with no timer and so not yet registered with the provider.
  explicit CTimerSerializer(ITimerProvider* baseProvider);
  // Does not unregister from the base provider: the owner removes it or
  // clears the provider's timers first.
  ~CTimerSerializer() override = default;

  CTimerSerializer(const CTimerSerializer&) = delete;
  CTimerSerializer& operator=(const CTimerSerializer&) = delete;

  // One base tick.
  void Execute() override;

  // The period is rounded up to a multiple of 10 ms, at least 10 ms. A
  // command added twice gets two entries.
  void AddTimer(int periodMs, Core::ICommand* command) override;
  // Removes the first entry of the command.
  void RemoveTimer(Core::ICommand* command, bool destroy) override;

  void Enable(bool enable) override;
  bool IsEnabled() const override { return enabled_; }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return enabledChanged_; }

  // Moves the registration to another provider; ends up enabled.
  void SetTimerProvider(ITimerProvider* provider);
  // Every timer starts its period afresh.
  void ResetCounters();

  // -1 while there is no timer.
  int GetBasePeriod() const { return basePeriod_; }

  static int RoundPeriod(int periodMs);

 private:
  struct CEntry {
    Core::ICommand* command;
    int elapsedMs;
    int periodMs;
  };
  using EntryList = std::list<CEntry>;

  void SetBasePeriod(int periodMs);

  EntryList entries_;
  EntryList::iterator cursor_;
  int basePeriod_ = -1;
  ITimerProvider* baseProvider_;
  bool enabled_ = true;
  mutable Core::CEventProvider enabledChanged_;
};

}  // namespace Vexlo::System
