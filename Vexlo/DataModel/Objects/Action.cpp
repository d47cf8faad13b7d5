/*
 * Runs a held command on request and reports through events when it is enabled, disabled, starts
 * or stops running.
 */
#include "Vexlo/DataModel/Objects/Action.h"

namespace Vexlo::DataModel::Objects {

CAction::CAction(Core::ICommand* command, bool owned) : m_command(command, owned ? 1 : 0) {}

CAction::~CAction() = default;

void CAction::Enable(bool enable) {
  if (enable == m_enabled)
    return;
  m_enabled = enable;
  m_enabledChanged.Notify();
}

void CAction::Execute() {
  Core::ICommand* command = m_command.Get();
  if (!m_enabled || command == nullptr)
    return;
  // Counts nested runs: 0 to 1 notifies, an inner 1 to 2 and back stays silent, and 1 to 0
  // notifies.
  if (m_runningCount++ == 0)
    m_runningChanged.Notify();
  command->Execute();
  if (--m_runningCount == 0)
    m_runningChanged.Notify();
}

void CAction::Disconnect() { m_command.Set(nullptr, 0); }

void CAction::SetCommand(Core::ICommand* command, bool owned) { m_command.Set(command, owned ? 1 : 0); }

}  // namespace Vexlo::DataModel::Objects
