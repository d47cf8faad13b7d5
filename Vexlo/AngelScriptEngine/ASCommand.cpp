/*
 * Runs the held script with the stored log, dropping its result.
 */
#include "Vexlo/AngelScriptEngine/ASCommand.h"

namespace Vexlo::AngelScriptEngine {

void CASCommand::Execute() {
  if (IASScript* script = m_script.Get()) script->Execute(m_log);
}

}  // namespace Vexlo::AngelScriptEngine
