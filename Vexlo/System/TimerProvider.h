#pragma once
// Something that runs commands periodically. A timer is identified by its
// command pointer; the provider never owns the command, but RemoveTimer
// destroys it on request so that callers can hand over and forget.

namespace Vexlo::Core {
class ICommand;
}

namespace Vexlo::System {

class ITimerProvider {
 public:
  virtual void AddTimer(int periodMs, Vexlo::Core::ICommand* command) = 0;
  virtual void RemoveTimer(Vexlo::Core::ICommand* command, bool destroy) = 0;
  virtual ~ITimerProvider() = default;
};

}  // namespace Vexlo::System
