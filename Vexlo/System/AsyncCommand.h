#pragma once

#include "Vexlo/Core/Command.h"
#include "Vexlo/System/ThreadInvoker.h"

namespace Vexlo::System {

// A command that, when run, has its bound call run later on the invoker's
// thread. The inner command is posted without ownership, so the async command
// must outlive every post it made (its owner removes it from the invoker's
// reach, e.g. by stopping the loop, before destroying it).
template <class T>
class TAsyncCommand : public Core::ICommand {
public:
  TAsyncCommand(IThreadInvoker* invoker, T* object, typename Core::TCommand<T>::Method method)
      : m_command(object, method), m_invoker(invoker) {}

  void Execute() override { m_invoker->Post(&m_command, false); }

private:
  Core::TCommand<T> m_command;
  IThreadInvoker* m_invoker;
};

}  // namespace Vexlo::System
