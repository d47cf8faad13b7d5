/*
 * Running and clearing both swap the queue into a local vector first, so a command queued
 * meanwhile lands in the emptied member and cannot disturb the loop.
 */
#include "Vexlo/AppEngine/ConnectCommandList.h"

#include <memory>

namespace Vexlo::AppEngine {

CConnectCommandList::~CConnectCommandList() { Clear(); }

void CConnectCommandList::Add(Command* command) {
  if (command) m_commands.push_back(command);
}

bool CConnectCommandList::Run() {
  std::vector<Command*> commands;
  commands.swap(m_commands);
  bool all = true;
  for (Command* command : commands) {
    std::unique_ptr<Command> owned(command);
    // Execute stands left of && so that an earlier failure cannot skip it.
    all = owned->Execute() && all;
  }
  return all;
}

void CConnectCommandList::Clear() {
  std::vector<Command*> commands;
  commands.swap(m_commands);
  for (Command* command : commands) delete command;
}

}  // namespace Vexlo::AppEngine
