#pragma once

#include <vector>

#include "Vexlo/Core/Command.h"

namespace Vexlo::AppEngine {

// The queue of connect commands that a model section makes while it is read
// and runs at one of its build steps: in the order they were queued, every
// one even after a failure, each destroyed right after the step.
class CConnectCommandList {
 public:
  using Command = Core::TIReturnCommand<bool>;

  CConnectCommandList() = default;
  CConnectCommandList(const CConnectCommandList&) = delete;
  CConnectCommandList& operator=(const CConnectCommandList&) = delete;
  // Commands never run are destroyed without running.
  ~CConnectCommandList();

  // Takes the command over; null is ignored.
  void Add(Command* command);
  // True when every command succeeded. The list is empty afterwards;
  // commands queued while it runs wait for the next run.
  bool Run();
  void Clear();

  bool IsEmpty() const { return m_commands.empty(); }
  int GetCount() const { return static_cast<int>(m_commands.size()); }

 private:
  std::vector<Command*> m_commands;
};

}  // namespace Vexlo::AppEngine
