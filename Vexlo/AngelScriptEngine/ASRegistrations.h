#pragma once
// Collects the outcome of a series of registrations into a script engine:
// every refused one is logged by name, and the series fails as a whole.

#include "Vexlo/Core/IMessageLog.h"

namespace Vexlo::AngelScriptEngine {

class CASRegistrations {
 public:
  explicit CASRegistrations(Core::IMessageLog* log) : m_log(log) {}

  // A negative result is a refusal; answers whether it was accepted.
  bool Check(int result, const char* what);
  // For registrations that report nothing: whether what they add is there.
  bool CheckPresent(bool present, const char* what) { return Check(present ? 0 : -1, what); }
  bool Succeeded() const { return m_refused == 0; }
  int GetRefusedCount() const { return m_refused; }

 private:
  Core::IMessageLog* m_log;
  int m_refused = 0;
};

}  // namespace Vexlo::AngelScriptEngine
