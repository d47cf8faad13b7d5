/*
 * Drives a list of timers from one registration with the base provider. Adding or removing a timer
 * recomputes the common base period, and a changed period is passed on by registering again.
 * Execute adds that period to each entry's counter and runs the commands that are due; a shared
 * cursor lets those commands remove timers meanwhile.
 */
#include "Vexlo/System/TimerSerializer.h"

#include <numeric>

namespace Vexlo::System {

CTimerSerializer::CTimerSerializer(ITimerProvider* baseProvider)
    : cursor_(entries_.end()), baseProvider_(baseProvider) {}

// Integer division does the rounding: 20 gives 29 / 10 = 2 and stays 20, 21 gives 30 / 10 = 3 and
// becomes 30, and anything below 10 becomes 10.
int CTimerSerializer::RoundPeriod(int periodMs) {
  return ((periodMs < 10 ? 19 : periodMs + 9) / 10) * 10;
}

void CTimerSerializer::Execute() {
  cursor_ = entries_.begin();
  while (cursor_ != entries_.end()) {
    CEntry& entry = *cursor_;
    // Moved on before the command runs: it may remove its own entry.
    ++cursor_;
    entry.elapsedMs += basePeriod_;
    if (entry.elapsedMs >= entry.periodMs) {
      // Reset before the call, because the command may erase this entry and leave the reference
      // dangling.
      entry.elapsedMs = 0;
      entry.command->Execute();
    }
  }
}

void CTimerSerializer::AddTimer(int periodMs, Core::ICommand* command) {
  const int period = RoundPeriod(periodMs);
  entries_.push_back({command, 0, period});
  const int base = basePeriod_ == -1 ? period : std::gcd(basePeriod_, period);
  SetBasePeriod(base == 0 ? 10 : base);
}

void CTimerSerializer::RemoveTimer(Core::ICommand* command, bool destroy) {
  if (!command) return;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->command != command) continue;
    // A command run by Execute may remove the very entry due next; the cursor steps past it before
    // the erase invalidates it.
    if (it == cursor_) ++cursor_;
    entries_.erase(it);
    break;
  }
  if (destroy) delete command;
  if (entries_.empty()) {
    if (baseProvider_) baseProvider_->RemoveTimer(this, false);
    basePeriod_ = -1;
    return;
  }
  // Computed afresh because a removal can lengthen the base: 20, 30 and 40 share 10, but without
  // the 30 they share 20.
  int base = 0;
  for (const CEntry& entry : entries_) base = std::gcd(base, entry.periodMs);
  SetBasePeriod(std::max(base, 10));
}

void CTimerSerializer::SetBasePeriod(int periodMs) {
  if (periodMs == basePeriod_) return;
  basePeriod_ = periodMs;
  if (enabled_) {
    // Registering again is how the provider learns the new period.
    Enable(false);
    Enable(true);
  }
}

void CTimerSerializer::Enable(bool enable) {
  if (enable == enabled_) return;
  enabled_ = enable;
  if (baseProvider_) {
    if (enable && basePeriod_ != -1)
      baseProvider_->AddTimer(basePeriod_, this);
    else
      baseProvider_->RemoveTimer(this, false);
  }
  enabledChanged_.Notify();
}

void CTimerSerializer::SetTimerProvider(ITimerProvider* provider) {
  Enable(false);
  baseProvider_ = provider;
  Enable(true);
}

void CTimerSerializer::ResetCounters() {
  for (CEntry& entry : entries_) entry.elapsedMs = 0;
}

}  // namespace Vexlo::System
