// The global functions that every script sees: print, rand, and running,
// compiling and evaluating script text from inside a script.

#include <angelscript.h>
#include <angelscript/scriptany.h>

#include <cstdio>

#include "Vexlo/AngelScriptEngine/ASEngine.h"
#include "Vexlo/AngelScriptEngine/ASLocalScripts.h"

namespace Vexlo::AngelScriptEngine {

using namespace AngelScript;

// Text that contains "return" anywhere passes unchanged and must itself return an any handle.
// Other text is taken as one expression, without its closing semicolon, which would break the
// parentheses: "1 + 2;" becomes "return any(1 + 2);".
std::string MakeEvalCode(const char* text) {
  std::string code(text ? text : "");
  if (code.find("return") != std::string::npos) return code;
  if (!code.empty() && code.back() == ';') code.pop_back();
  return "return any(" + code + ");";
}

void CASEngine::Print(const std::string& text) {
  // Without a log the text is printed through "%s", so a percent sign in it stays as it is.
  if (m_log)
    m_log->AddMessage(Core::IMessageLog::kInformation, text.c_str(), 0);
  else
    std::printf("%s", text.c_str());
}

double CASEngine::Rand(double min, double max) {
  return m_randomSource ? m_randomSource->GetUniform(min, max) : m_random.GetUniform(min, max);
}

bool CASEngine::ExecText(const std::string& code) {
  if (!EnsureModule()) return false;
  // Type id 0 compiles the text as a void function; a failed compile comes back negative and so
  // counts as not finished.
  return ExecuteString(m_engine, code.c_str(), nullptr, 0, m_module, m_context) == asEXECUTION_FINISHED;
}

bool CASEngine::ExecCode(const CBytecode& code) { return code.Get().Execute(nullptr); }

CASEngine::CBytecode* CASEngine::MakeBytecode(IASScript* script) const {
  return script ? new CBytecode(script) : nullptr;
}

CASEngine::CBytecode* CASEngine::CompileText(const std::string& code) {
  return MakeBytecode(Compile(code.c_str(), nullptr, nullptr, 0));
}

CScriptAny* CASEngine::EvalText(const std::string& code) {
  if (!EnsureModule()) return nullptr;
  CScriptAny* result = nullptr;
  const std::string wrapped = MakeEvalCode(code.c_str());
  if (ExecuteString(m_engine, wrapped.c_str(), &result, m_anyHandleTypeId, m_module, m_context) !=
      asEXECUTION_FINISHED) {
    if (result) result->Release();
    return nullptr;
  }
  // CopyReturnValue took a reference for this pointer, which now passes to the caller; a script
  // that returns a null handle gives null here too.
  return result;
}

CScriptAny* CASEngine::EvalCode(const CBytecode& code) {
  CScriptAny* result = nullptr;
  // Execute also checks the result type, so bytecode with another result gives null even when it
  // ran to its end.
  if (!code.Get().Execute(&result, m_anyHandleTypeId, nullptr)) {
    if (result) result->Release();
    return nullptr;
  }
  return result;
}

CASEngine::CBytecode* CASEngine::CompileEvalText(const std::string& code) {
  const std::string wrapped = MakeEvalCode(code.c_str());
  return MakeBytecode(CompileTyped(wrapped.c_str(), m_anyHandleTypeId, nullptr));
}

}  // namespace Vexlo::AngelScriptEngine
