#pragma once
// Coalesces refresh requests: Execute (from any thread) asks for a run, and
// the command runs at most once per tick of the provider, only when asked.

#include <atomic>

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/RefreshTime.h"
#include "Vexlo/Core/Ownership.h"
#include "Vexlo/System/TimerProvider.h"

namespace Vexlo::System {

class CTimerCommandAdapter : public Core::ICommand, public Core::IRefreshTime {
 public:
  // Registers its tick with the provider at 50 ms.
  CTimerCommandAdapter(ITimerProvider* provider, Core::ICommand* command, bool owned);
  // Unregisters its tick, then destroys the command when owned.
  ~CTimerCommandAdapter() override;

  CTimerCommandAdapter(const CTimerCommandAdapter&) = delete;
  CTimerCommandAdapter& operator=(const CTimerCommandAdapter&) = delete;

  // Requests a run at the next tick.
  void Execute() override;
  void SetRefreshTime(int ms) override;
  int GetRefreshTime() const override { return periodMs_; }
  // The tick, on the provider's thread.
  virtual void OnTimer();

 private:
  void RegisterTick();

  // Set from any thread; a request lost or doubled by a race only moves a
  // refresh by one tick.
  std::atomic<bool> refreshRequested_{false};
  ITimerProvider* provider_;
  Core::TOwnership<Core::ICommand> command_;
  // Owned through the provider: removed from it with destroy.
  Core::TCommand<CTimerCommandAdapter>* tick_ = nullptr;
  int periodMs_ = 50;
};

}  // namespace Vexlo::System
