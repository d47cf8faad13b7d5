/*
 * Counts refused registrations and logs them in the form "Error: cannot register print (-10)".
 */
#include "Vexlo/AngelScriptEngine/ASRegistrations.h"

#include <string>

#include "Vexlo/Core/NumberText.h"

namespace Vexlo::AngelScriptEngine {

bool CASRegistrations::Check(int result, const char* what) {
  if (result >= 0) return true;
  // Counted before the log is looked at, so a refusal without a log still fails the series.
  ++m_refused;
  if (m_log) {
    char code[32];
    Core::NumberText::FormatInt(code, sizeof code, result);
    const std::string text = std::string("Error: cannot register ") + (what ? what : "") + " (" + code + ")";
    m_log->AddMessage(Core::IMessageLog::kError, text.c_str(), 0);
  }
  return false;
}

}  // namespace Vexlo::AngelScriptEngine
