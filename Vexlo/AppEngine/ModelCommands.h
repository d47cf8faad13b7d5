#pragma once
// Two small objects through which MODEL elements attach behaviour to model
// objects: the command behind an OpenUrl action, and the tie between a
// parameter's change event and a script command.

#include "Vexlo/AppEngine/SkinModelKinds.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Disconnect.h"
#include "Vexlo/Core/EventProvider.h"

namespace Vexlo::Core {
template <class I>
class TIConnect;
}  // namespace Vexlo::Core

namespace Vexlo::AppEngine {

// Opens the URL that a string object holds with the system's default
// handler. The string is observed, not owned; after Disconnect executing
// does nothing.
class COpenUrlFunctionWrapperCommand : public Core::ICommand, public Core::IDisconnect {
 public:
  COpenUrlFunctionWrapperCommand() = default;
  // What opening answered is not used: a failure has nowhere to be shown.
  void Execute() override;
  ~COpenUrlFunctionWrapperCommand() override = default;
  void Connect(StringKind::R& url) { m_url = &url; }
  void Disconnect() override { m_url = nullptr; }

 private:
  StringKind::R* m_url = nullptr;
};

// Unties a command from the event it listens to when the model disconnects
// its objects; it neither adds the listener nor destroys anything.
class CEventConnector : public Core::IDisconnect {
 public:
  CEventConnector(Core::IEventProvider& event, Core::ICommand& command) : m_event(&event), m_command(&command) {}
  void Disconnect() override;
  ~CEventConnector() override = default;

 private:
  Core::IEventProvider* m_event;
  Core::ICommand* m_command;
};

}  // namespace Vexlo::AppEngine
