#pragma once

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/Ownership.h"
#include "Vexlo/DataModel/Objects/ActionInfo.h"
#include "Vexlo/DataModel/Objects/IAction.h"

namespace Vexlo::DataModel::Objects {

// The action that runs a command object it holds. Runs nest: a command that
// runs its own action again keeps the action running until the outermost run
// returns, and only that outermost run tells the running listeners.
class CAction : public virtual IConstActionWrapper {
public:
  // With owned true the action deletes command when it lets it go.
  explicit CAction(Core::ICommand* command = nullptr, bool owned = false);
  CAction(const CAction&) = delete;
  CAction& operator=(const CAction&) = delete;

  bool IsEnabled() const override { return m_enabled; }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enabledChanged; }
  ~CAction() override;
  bool IsRunning() const override { return m_runningCount > 0; }
  Core::IEventProvider& GetRunningChangedEvent() const override { return m_runningChanged; }
  const IConstActionInfo& GetInfo() const override { return m_info; }
  // Disabling during a run does not stop it.
  void Enable(bool enable) override;
  // Does nothing while disabled or without a command.
  void Execute() override;
  void Disconnect() override;

  // The owner names the action and sets its picture here.
  CActionInfo& GetInfo() { return m_info; }
  // Re-setting the command already held keeps it alive.
  void SetCommand(Core::ICommand* command, bool owned);

private:
  CActionInfo m_info;
  Core::TOwnership<Core::ICommand> m_command;
  mutable Core::CEventProvider m_enabledChanged;
  mutable Core::CEventProvider m_runningChanged;
  bool m_enabled = true;
  int m_runningCount = 0;
};

}  // namespace Vexlo::DataModel::Objects
