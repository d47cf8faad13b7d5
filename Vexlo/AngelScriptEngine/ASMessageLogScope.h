#pragma once
// Makes a given message log the current one for the length of a call and
// restores the previous one on every way out; a null log keeps the current.

#include "Vexlo/Core/IMessageLog.h"

namespace Vexlo::AngelScriptEngine {

class CASMessageLogScope {
 public:
  CASMessageLogScope(Core::IMessageLog*& current, Core::IMessageLog* log) : m_current(current), m_previous(current) {
    if (log) m_current = log;
  }
  ~CASMessageLogScope() { m_current = m_previous; }
  CASMessageLogScope(const CASMessageLogScope&) = delete;
  CASMessageLogScope& operator=(const CASMessageLogScope&) = delete;

 private:
  Core::IMessageLog*& m_current;
  Core::IMessageLog* m_previous;
};

}  // namespace Vexlo::AngelScriptEngine
