#pragma once
// The one wrapper around a script engine: it creates and configures the
// engine with its add-ons and the system's global script functions, owns
// the main context, the module and the module builder, routes compiler
// messages and script exceptions to a message log, compiles pieces of text
// into scripts and runs them, also from inside a running script.
//
// Skins are user content, some downloaded: whatever a script may reach is
// registered here. Scripts get no way to start a process, and file access
// is confined to the folders the owner names (SetFileFolders).

#include <cstdint>
#include <string>

#include "Vexlo/AngelScriptEngine/ASScript.h"
#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/IMessageLog.h"
#include "Vexlo/Core/RefCountItem.h"
#include "Vexlo/Math/RandomGenerator.h"

namespace AngelScript {
class asIScriptContext;
class asIScriptEngine;
class asIScriptFunction;
class asIScriptModule;
class CScriptAny;
class CScriptBuilder;
struct asSMessageInfo;
}  // namespace AngelScript

namespace Vexlo::AngelScriptEngine {

class CASRegistrations;

// Where the script function rand draws from.
class IASRandomSource {
 public:
  virtual double GetUniform(double min, double max) = 0;
  virtual ~IASRandomSource() = default;
};

class CASEngine {
 public:
  class CASScript;
  // The script type "bytecode": a counted compiled script.
  using CBytecode = Core::RefCountItem<IASScript&, Core::OwnedPtr<IASScript>>;

  CASEngine();
  virtual ~CASEngine();
  CASEngine(const CASEngine&) = delete;
  CASEngine& operator=(const CASEngine&) = delete;

  // Reference cycles made by scripts are reclaimed only here or when the
  // engine is released: automatic collection is off.
  virtual void GarbageCollectStep();
  virtual void GarbageCollectFull();

  // Releases any previous engine, then builds everything anew; false when a
  // step failed (what was built stays until ReleaseEngine).
  bool Create(Core::IMessageLog* log);
  void ReleaseEngine();

  void SetMessageLog(Core::IMessageLog* log) { m_log = log; }
  Core::IMessageLog* GetMessageLog() const { return m_log; }
  AngelScript::asIScriptEngine* GetEngine() const { return m_engine; }
  AngelScript::asIScriptContext* GetMainContext() const { return m_context; }
  // The type id of "any@" (0 before Create).
  int GetAnyHandleTypeId() const { return m_anyHandleTypeId; }

  // True only for "OpenGL", once per engine.
  bool LoadLibrary(const char* name);

  bool AddScriptFile(const char* path, Core::IMessageLog* log);
  bool AddScriptSection(const char* name, const char* code, Core::IMessageLog* log);
  bool BuildScripts(Core::IMessageLog* log);

  // New scripts (the caller owns them; a script kept past ReleaseEngine
  // no longer runs),
  // or null when the code does not compile. Line 0 reports the code's first
  // line as line 1, line n as n + 1.
  IASScript* Compile(const char* code, Core::IMessageLog* log, const char* sectionName, int line);
  IASScript* CompileTyped(const char* code, int typeId, Core::IMessageLog* log);

  // The folders whose files the script type file may open (either may be
  // null or empty); relative names are taken from the skin's folder.
  void SetFileFolders(const char* skinFolder, const char* userSkinsFolder);
  const char* GetSkinFolder() const { return m_skinFolder.GetString(); }
  const char* GetUserSkinsFolder() const { return m_userSkinsFolder.GetString(); }

  // Null restores the wrapper's own generator.
  void SetRandomSource(IASRandomSource* source) { m_randomSource = source; }

  // The engine's message and exception callbacks, each given this wrapper.
  static void OnMessage(const AngelScript::asSMessageInfo* message, void* wrapper);
  static void OnException(AngelScript::asIScriptContext* context, void* wrapper);

  // The wrapper that created an engine, for the functions registered in it.
  static CASEngine* FromEngine(AngelScript::asIScriptEngine* engine);

 protected:
  // Registrations a derived engine adds at the end of Create's own; any
  // refused one fails Create as Create's own do.
  virtual void RegisterMore(AngelScript::asIScriptEngine& /*engine*/, CASRegistrations& /*registrations*/) {}

 private:
  friend class CASScript;

  bool Configure();
  bool RegisterAddOns(CASRegistrations& registrations);
  bool RegisterGlobalFunctions(CASRegistrations& registrations);
  AngelScript::asIScriptModule* EnsureModule();
  void AddMessage(int32_t type, const char* text) const;
  CBytecode* MakeBytecode(IASScript* script) const;

  // The global script functions, called like global functions on this.
  void Print(const std::string& text);
  double Rand(double min, double max);
  bool ExecText(const std::string& code);
  bool ExecCode(const CBytecode& code);
  CBytecode* CompileText(const std::string& code);
  AngelScript::CScriptAny* EvalText(const std::string& code);
  AngelScript::CScriptAny* EvalCode(const CBytecode& code);
  CBytecode* CompileEvalText(const std::string& code);

  AngelScript::asIScriptEngine* m_engine = nullptr;
  AngelScript::asIScriptContext* m_context = nullptr;
  AngelScript::asIScriptModule* m_module = nullptr;
  AngelScript::CScriptBuilder* m_builder = nullptr;
  Core::IMessageLog* m_log = nullptr;
  bool m_openGLLoaded = false;
  int m_anyHandleTypeId = 0;
  Math::CRandomGenerator m_random;
  IASRandomSource* m_randomSource = nullptr;
  Core::CCharString m_skinFolder;
  Core::CCharString m_userSkinsFolder;
  // The scripts alive, newest first.
  CASScript* m_scripts = nullptr;
};

// One compiled function of a wrapper, holding a reference to the function.
// A script kept past its engine's release has let go of the function by
// then and refuses to run.
class CASEngine::CASScript : public IASScript {
 public:
  CASScript(CASEngine& owner, AngelScript::asIScriptFunction* function);
  ~CASScript() override;
  CASScript(const CASScript&) = delete;
  CASScript& operator=(const CASScript&) = delete;

  bool Execute(Core::IMessageLog* log) override;
  bool Execute(void* result, int typeId, Core::IMessageLog* log) override;

 private:
  friend class CASEngine;
  bool Run(void* result, int typeId, bool typed, Core::IMessageLog* log);
  // Releases the function and leaves the wrapper's list.
  void Detach();

  CASEngine& m_owner;
  AngelScript::asIScriptFunction* m_function;
  CASScript* m_previous = nullptr;
  CASScript* m_next;
};

// The text that eval compiles for an expression: a text holding "return"
// anywhere is taken as it is, any other is returned as an any (one ";" that
// ends it dropped).
std::string MakeEvalCode(const char* text);

}  // namespace Vexlo::AngelScriptEngine
