#include "Vexlo/System/ThreadedTimer.h"

namespace Vexlo::System {

CThreadedTimer::CThreadedTimer(IThreadInvoker* targetInvoker, bool startEnabled)
    : synchronizedTimer_(&loop_, targetInvoker),
      enabled_(startEnabled) {
  if (startEnabled) loop_.Start();
}

// The members go in reverse order, the loop last; its thread must end before
// the adapters it ticks are destroyed.
CThreadedTimer::~CThreadedTimer() { loop_.Stop(); }

void CThreadedTimer::AddTimer(int periodMs, Core::ICommand* command) {
  synchronizedTimer_.AddTimer(periodMs, command);
}

void CThreadedTimer::RemoveTimer(Core::ICommand* command, bool destroy) {
  synchronizedTimer_.RemoveTimer(command, destroy);
}

void CThreadedTimer::Enable(bool enable) {
  if (enable == enabled_) return;
  enabled_ = enable;
  if (!enable)
    loop_.Stop();
  else if (!loop_.IsAlive())
    loop_.Start();
  enabledChanged_.Notify();
}

}  // namespace Vexlo::System
