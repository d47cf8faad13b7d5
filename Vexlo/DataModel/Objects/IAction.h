#pragma once

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Disconnect.h"
#include "Vexlo/Core/Enable.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/Objects/IActionInfo.h"
#include "Vexlo/Runtime/InterfaceIds.h"

namespace Vexlo::DataModel::Objects {

// A command the user interface runs by name (menu entries, buttons, skin
// triggers, scripts). Being a command, an action can be registered wherever a
// listener is expected.
class IConstAction : public virtual Core::IConstEnable, public virtual Core::ICommand {
public:
  ~IConstAction() override = default;
  // True while at least one execution, nested ones included, is in
  // progress.
  virtual bool IsRunning() const = 0;
  virtual Core::IEventProvider& GetRunningChangedEvent() const = 0;
  virtual const IConstActionInfo& GetInfo() const = 0;
};

class IAction : public virtual IConstAction, public virtual Core::IEnable {
public:
  ~IAction() override = default;
};

// An action that calls into another object; Disconnect cuts it from that
// object, after which it does nothing.
class IConstActionWrapper : public virtual IAction, public virtual Core::IDisconnect {
public:
  ~IConstActionWrapper() override = default;
};

}  // namespace Vexlo::DataModel::Objects
