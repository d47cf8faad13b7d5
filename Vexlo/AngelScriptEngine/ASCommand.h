#pragma once
// A compiled script as a framework command: listeners, actions and triggers
// run scripts through it.

#include "Vexlo/AngelScriptEngine/ASScript.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Ownership.h"

namespace Vexlo::AngelScriptEngine {

class CASCommand : public Core::ICommand {
 public:
  // log (not owned, may be null) is handed to every run of the script.
  explicit CASCommand(IASScript* script = nullptr, int owned = 0, Core::IMessageLog* log = nullptr)
      : m_script(script, owned), m_log(log) {}

  // Runs the script when one is held; its outcome is the script's business.
  void Execute() override;
  // The previous script is destroyed when it was owned and is not the new one.
  void SetScript(IASScript* script, int owned) { m_script.Set(script, owned); }
  bool HasScript() const { return m_script.Get() != nullptr; }
  IASScript* GetScript() const { return m_script.Get(); }

 private:
  Core::TOwnership<IASScript> m_script;
  Core::IMessageLog* m_log;
};

}  // namespace Vexlo::AngelScriptEngine
