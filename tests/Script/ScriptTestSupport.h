#pragma once
// What the script suites share: an engine wrapper made for a test with a
// log of its own, and running script text with a typed result.

#include <gtest/gtest.h>

#include <angelscript.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Vexlo/AngelScriptEngine/ASEngine.h"
#include "Vexlo/CoreUtilities/MemMessageLog.h"

namespace ScriptTest {

struct CMessage {
  int32_t type;
  std::string text;
  bool operator==(const CMessage& other) const { return type == other.type && text == other.text; }
};

inline std::ostream& operator<<(std::ostream& out, const CMessage& message) {
  return out << "{" << message.type << ", \"" << message.text << "\"}";
}

inline std::vector<CMessage> Messages(const Vexlo::CoreUtilities::CMemMessageLog& log) {
  std::vector<CMessage> messages;
  for (uint32_t i = 0; i < log.GetCount(); ++i)
    messages.push_back({log.GetMessageType(static_cast<int>(i)), log.GetMessageText(static_cast<int>(i))});
  return messages;
}

// Whether some message of the type matches the whole pattern.
inline bool HasMessage(const Vexlo::CoreUtilities::CMemMessageLog& log, int32_t type, const std::string& pattern) {
  const std::regex expression(pattern);
  for (const CMessage& message : Messages(log))
    if (message.type == type && std::regex_match(message.text, expression)) return true;
  return false;
}

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine.Create(&log)) << ::testing::PrintToString(Messages(log)); }

  // Runs the code as a function returning T; the run's success.
  template <class T>
  bool Evaluate(const char* code, T& result, const char* typeDeclaration) {
    const int typeId = engine.GetEngine()->GetTypeIdByDecl(typeDeclaration);
    std::unique_ptr<Vexlo::AngelScriptEngine::IASScript> script(engine.CompileTyped(code, typeId, &log));
    return script && script->Execute(&result, typeId, &log);
  }
  bool Run(const char* code) {
    std::unique_ptr<Vexlo::AngelScriptEngine::IASScript> script(engine.Compile(code, &log, nullptr, 0));
    return script && script->Execute(&log);
  }
  bool AddGlobals(const char* code) {
    return engine.AddScriptSection("globals", code, &log) && engine.BuildScripts(&log);
  }

  Vexlo::CoreUtilities::CMemMessageLog log;
  Vexlo::AngelScriptEngine::CASEngine engine;
};

}  // namespace ScriptTest
