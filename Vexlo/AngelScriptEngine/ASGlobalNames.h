#pragma once
// The names already given out in an engine's global namespace, and what
// makes a text a name a script can use. The engine refuses a registration
// under a taken or malformed name, and a single refusal leaves its whole
// configuration failed (no later build succeeds): whoever registers names
// that come from outside (skin ids, libraries loaded late) asks here first.

#include <string>
#include <unordered_set>

namespace AngelScript {
class asIScriptEngine;
}

namespace Vexlo::AngelScriptEngine {

// A letter or "_" followed by letters, digits and "_", and not one of the
// script language's reserved words.
bool IsScriptIdentifier(const char* text);

class CASGlobalNames {
 public:
  // The global functions, properties, types, enums, typedefs and funcdefs
  // of the global namespace as they are now.
  explicit CASGlobalNames(const AngelScript::asIScriptEngine& engine);

  bool IsTaken(const std::string& name) const { return m_names.count(name) != 0; }
  // A name registered since.
  void Add(const std::string& name) { m_names.insert(name); }

 private:
  std::unordered_set<std::string> m_names;
};

}  // namespace Vexlo::AngelScriptEngine
