#include "Vexlo/AppEngine/ModelCommands.h"

#include "Vexlo/System/Shell.h"

namespace Vexlo::AppEngine {

// The shared launcher starts the handler directly with the URL as its one
// argument and refuses one that a program would read as an option.
void COpenUrlFunctionWrapperCommand::Execute() {
  if (m_url) System::OpenWithApplication(m_url->GetValue(), nullptr);
}

void CEventConnector::Disconnect() {
  if (m_event && m_command) m_event->RemoveListenerAll(m_command);
}

}  // namespace Vexlo::AppEngine
