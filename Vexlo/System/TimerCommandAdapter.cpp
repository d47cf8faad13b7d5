/*
 * Merges the Execute calls made between two ticks into one run of the command: Execute only raises
 * a flag, and OnTimer, reached through the registered tick, takes it down and runs the command.
 */
#include "Vexlo/System/TimerCommandAdapter.h"

namespace Vexlo::System {

CTimerCommandAdapter::CTimerCommandAdapter(ITimerProvider* provider, Core::ICommand* command,
                                           bool owned)
    : provider_(provider), command_(command, owned ? 1 : 0) {
  RegisterTick();
}

CTimerCommandAdapter::~CTimerCommandAdapter() { provider_->RemoveTimer(tick_, true); }

void CTimerCommandAdapter::RegisterTick() {
  tick_ = new Core::TCommand<CTimerCommandAdapter>(this, &CTimerCommandAdapter::OnTimer);
  provider_->AddTimer(periodMs_, tick_);
}

void CTimerCommandAdapter::Execute() { refreshRequested_ = true; }

void CTimerCommandAdapter::OnTimer() {
  // Cleared before the command runs, so a request made during the run is kept for the next tick.
  if (!refreshRequested_.exchange(false)) return;
  if (Core::ICommand* command = command_.Get()) command->Execute();
}

void CTimerCommandAdapter::SetRefreshTime(int ms) {
  provider_->RemoveTimer(tick_, true);
  periodMs_ = ms;
  RegisterTick();
}

}  // namespace Vexlo::System
