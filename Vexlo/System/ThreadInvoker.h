#pragma once
// A thread that other threads can hand work to: a message loop, the GUI run
// loop, or a batching queue in front of one of them.

namespace Vexlo::Core {
class ICommand;
}

namespace Vexlo::System {

class IThreadInvoker {
 public:
  // Runs the command on the invoker's thread and returns once it has run.
  // With owned true the invoker destroys the command after running it.
  // False when the command could not run because the invoker's thread does
  // not run (an owned command is then destroyed all the same).
  virtual bool Invoke(Vexlo::Core::ICommand* command, bool owned) = 0;
  // Queues the command and returns at once.
  virtual bool Post(Vexlo::Core::ICommand* command, bool owned) = 0;
  virtual bool IsInvokerThread() = 0;
  virtual ~IThreadInvoker() = default;
};

}  // namespace Vexlo::System
