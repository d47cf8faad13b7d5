#pragma once
// A timer provider with a thread of its own: ticks are counted on that
// thread, so a busy target thread cannot make them drift, and the timer
// commands run on the target invoker's thread.

#include "Vexlo/Core/Enable.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/System/MTEventProvider.h"
#include "Vexlo/System/MessageLoop.h"
#include "Vexlo/System/ThreadInvoker.h"
#include "Vexlo/System/TimerProvider.h"
#include "Vexlo/System/TimerWithThreadSynchronization.h"

namespace Vexlo::System {

class CThreadedTimer : public ITimerProvider, public Core::IEnable {
 public:
  CThreadedTimer(IThreadInvoker* targetInvoker, bool startEnabled);
  // Stops and joins the timer thread before anything else goes.
  ~CThreadedTimer() override;

  CThreadedTimer(const CThreadedTimer&) = delete;
  CThreadedTimer& operator=(const CThreadedTimer&) = delete;

  // Called on the target thread.
  void AddTimer(int periodMs, Core::ICommand* command) override;
  void RemoveTimer(Core::ICommand* command, bool destroy) override;

  // False stops the timer thread (joining it), true starts it again.
  void Enable(bool enable) override;
  bool IsEnabled() const override { return enabled_; }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return enabledChanged_; }

 private:
  CMessageLoop loop_;
  CTimerWithThreadSynchronization synchronizedTimer_;
  bool enabled_;
  mutable CMTEventProvider enabledChanged_;
};

}  // namespace Vexlo::System
