#pragma once
// One compiled piece of script, as the rest of the system runs it.

#include "Vexlo/Core/IMessageLog.h"

namespace Vexlo::AngelScriptEngine {

class IASScript {
 public:
  // Runs the script; true when it ran to its end. A log given here receives
  // the messages of this run only; null keeps the engine's current log.
  virtual bool Execute(Core::IMessageLog* log) = 0;
  // The same, then copies the script's result to result when its type id is
  // typeId; true only when it ran to its end with a result of that type.
  virtual bool Execute(void* result, int typeId, Core::IMessageLog* log) = 0;
  virtual ~IASScript() = default;
};

}  // namespace Vexlo::AngelScriptEngine
