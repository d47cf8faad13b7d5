/*
 * Builds and tears down a script engine and runs text compiled against it. Create registers the
 * script interface and ends with the context and the builder; files and sections go through the
 * builder into one module, which Compile uses too. A compiled function lives in a CASScript, which
 * runs on the shared main context and is linked in m_scripts so that ReleaseEngine can make it let
 * go in time. The engine's callbacks write to whatever log m_log holds at that moment.
 */
#include "Vexlo/AngelScriptEngine/ASEngine.h"

#include <angelscript.h>
#include <angelscript/scriptany.h>
#include <angelscript/scriptarray.h>
#include <angelscript/scriptbuilder.h>
#include <angelscript/scriptdictionary.h>
#include <angelscript/scripthandle.h>
#include <angelscript/scriptmath.h>
#include <angelscript/scriptstdstring.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "Vexlo/AngelScriptEngine/ASConfinedFile.h"
#include "Vexlo/AngelScriptEngine/ASLocalScripts.h"
#include "Vexlo/AngelScriptEngine/ASMessageLogScope.h"
#include "Vexlo/AngelScriptEngine/ASRegistrations.h"
#include "Vexlo/AngelScriptEngine/ASScriptSources.h"
#include "Vexlo/AngelScriptEngine/OpenGLLibrary.h"
#include "Vexlo/Core/NumberText.h"

namespace Vexlo::AngelScriptEngine {

using namespace AngelScript;

namespace {

// Where an engine keeps the wrapper that made it.
constexpr asPWORD kWrapperUserData = 0x56584153;  // "VXAS"

// Bounds of a script's own stacks. Without them, endless recursion in a
// script would take all memory before anything stopped it; with them, the
// run ends with a "Stack overflow" exception. The call stack is made whole
// at once: grown frame by frame, the library copies it at every call, which
// makes a deep recursion take seconds.
constexpr asPWORD kMaxScriptStackBytes = 1024 * 1024;
constexpr asPWORD kMaxScriptCallDepth = 4096;

// Thread support is set up once per process, whichever wrapper comes first, and undone at exit
// rather than with a wrapper, as others may still need it.
void PrepareLibraryOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    asPrepareMultithread();
    std::atexit([] { asUnprepareMultithread(); });
  });
}

// Location("main", 3, 7) gives " in main(3:7)". section must not be null.
std::string Location(const char* section, int row, int column) {
  char numbers[64];
  Core::NumberText::Format(numbers, sizeof numbers, "(%d:%d)", row, column);
  return std::string(" in ") + section + numbers;
}

}  // namespace

CASEngine::CASEngine() = default;

// Scripts still alive are detached here, so deleting them later no longer touches the wrapper.
CASEngine::~CASEngine() { ReleaseEngine(); }

void CASEngine::GarbageCollectStep() {
  if (m_engine) m_engine->GarbageCollect(asGC_ONE_STEP);
}

void CASEngine::GarbageCollectFull() {
  if (m_engine) m_engine->GarbageCollect(asGC_FULL_CYCLE);
}

CASEngine* CASEngine::FromEngine(asIScriptEngine* engine) {
  return engine ? static_cast<CASEngine*>(engine->GetUserData(kWrapperUserData)) : nullptr;
}

bool CASEngine::Create(Core::IMessageLog* log) {
  CASMessageLogScope scope(m_log, log);
  ReleaseEngine();
  PrepareLibraryOnce();
  // The library refuses any version number but its own.
  m_engine = asCreateScriptEngine(ANGELSCRIPT_VERSION);
  if (!m_engine) {
    AddMessage(Core::IMessageLog::kError, "Error: the script engine cannot be created");
    return false;
  }
  m_engine->SetUserData(this, kWrapperUserData);
  // Configure comes before the registrations because it installs the message callback, through
  // which the library explains what it refuses.
  if (!Configure()) return false;

  CASRegistrations registrations(m_log);
  RegisterAddOns(registrations);
  m_anyHandleTypeId = m_engine->GetTypeIdByDecl("any@");
  RegisterGlobalFunctions(registrations);
  RegisterMore(*m_engine, registrations);
  if (!registrations.Succeeded()) return false;

  m_context = m_engine->CreateContext();
  if (!m_context) {
    AddMessage(Core::IMessageLog::kError, "Error: the script context cannot be created");
    return false;
  }
  m_context->SetExceptionCallback(asFUNCTION(OnException), this, asCALL_CDECL);
  // EnsureModule needs the builder and Compile needs the context as well, so after a failed Create
  // neither gets anywhere.
  m_builder = new CScriptBuilder();
  m_builder->SetIncludeCallback(IncludeScriptFile, nullptr);
  return true;
}

bool CASEngine::Configure() {
  if (m_engine->SetMessageCallback(asFUNCTION(OnMessage), this, asCALL_CDECL) < 0) return false;
  m_engine->SetEngineProperty(asEP_AUTO_GARBAGE_COLLECT, 0);
  // Skins may rely on references to values that the engine cannot prove alive.
  m_engine->SetEngineProperty(asEP_ALLOW_UNSAFE_REFERENCES, 1);
  m_engine->SetEngineProperty(asEP_BUILD_WITHOUT_LINE_CUES, 1);
  m_engine->SetEngineProperty(asEP_OPTIMIZE_BYTECODE, 1);
  // With this on, 'A' in a script is the number 65 rather than a string. Scripts relying on that
  // would change meaning without it, so this result is checked below.
  const int literals = m_engine->SetEngineProperty(asEP_USE_CHARACTER_LITERALS, 1);
  m_engine->SetEngineProperty(asEP_INCLUDE_JIT_INSTRUCTIONS, 1);
  m_engine->SetEngineProperty(asEP_MAX_STACK_SIZE, kMaxScriptStackBytes);
  m_engine->SetEngineProperty(asEP_INIT_CALL_STACK_SIZE, kMaxScriptCallDepth);
  m_engine->SetEngineProperty(asEP_MAX_CALL_STACK_SIZE, kMaxScriptCallDepth);
  if (literals < 0) {
    AddMessage(Core::IMessageLog::kError, "Error: the script engine refuses character literals");
    return false;
  }
  return true;
}

// The add-ons report nothing; each is checked by what it adds.
bool CASEngine::RegisterAddOns(CASRegistrations& check) {
  // The order matters: the string utilities use both string and array<T> in their declarations,
  // and the file type and the dictionary also need string to exist.
  RegisterStdString(m_engine);
  check.CheckPresent(m_engine->GetTypeInfoByName("string") != nullptr, "string");
  RegisterScriptArray(m_engine, true);
  check.CheckPresent(m_engine->GetDefaultArrayTypeId() >= 0 && m_engine->GetTypeInfoByName("array"), "array<T>");
  RegisterStdStringUtils(m_engine);
  asITypeInfo* string = m_engine->GetTypeInfoByName("string");
  check.CheckPresent(string && string->GetMethodByName("split"), "string utilities");
  RegisterScriptMath(m_engine);
  check.CheckPresent(m_engine->GetGlobalFunctionByDecl("float sqrt(float)") != nullptr, "math");
  RegisterConfinedFile(*m_engine, check);
  RegisterScriptHandle(m_engine);
  check.CheckPresent(m_engine->GetTypeInfoByName("ref") != nullptr, "ref");
  RegisterScriptAny(m_engine);
  check.CheckPresent(m_engine->GetTypeInfoByName("any") != nullptr, "any");
  RegisterScriptDictionary(m_engine);
  check.CheckPresent(m_engine->GetTypeInfoByName("dictionary") != nullptr, "dictionary");
  return check.Succeeded();
}

bool CASEngine::RegisterGlobalFunctions(CASRegistrations& check) {
  asIScriptEngine& engine = *m_engine;
  // Binds a method of this wrapper as a global script function. The engine keeps the bare pointer,
  // so the wrapper must stay at its address as long as the engine lives.
  const auto global = [&](const char* declaration, const asSFuncPtr& function) {
    check.Check(engine.RegisterGlobalFunction(declaration, function, asCALL_THISCALL_ASGLOBAL, this), declaration);
  };
  global("void print(const string &in)", asMETHOD(CASEngine, Print));
  global("double rand(double min=0,double max=1)", asMETHOD(CASEngine, Rand));
  // Registered before the functions that name it. It gets no factory here: scripts obtain one from
  // compile or compileEval.
  check.Check(engine.RegisterObjectType("bytecode", 0, asOBJ_REF), "bytecode");
  check.Check(engine.RegisterObjectBehaviour("bytecode", asBEHAVE_ADDREF, "void f()", asMETHOD(CBytecode, AddRef),
                                             asCALL_THISCALL),
              "bytecode addref");
  check.Check(engine.RegisterObjectBehaviour("bytecode", asBEHAVE_RELEASE, "void f()", asMETHOD(CBytecode, Release),
                                             asCALL_THISCALL),
              "bytecode release");
  global("bool exec(const string &in)", asMETHOD(CASEngine, ExecText));
  global("bool exec(const bytecode &in)", asMETHOD(CASEngine, ExecCode));
  global("bytecode@ compile(const string &in)", asMETHOD(CASEngine, CompileText));
  global("any@ eval(const string &in)", asMETHOD(CASEngine, EvalText));
  global("any@ eval(const bytecode &in)", asMETHOD(CASEngine, EvalCode));
  global("bytecode@ compileEval(const string &in)", asMETHOD(CASEngine, CompileEvalText));
  return check.Succeeded();
}

void CASEngine::ReleaseEngine() {
  // The library insists that nothing outside holds on to a module's
  // functions when it goes (it aborts otherwise): every script still alive
  // lets go of its function first, and refuses to run from then on.
  while (m_scripts) m_scripts->Detach();
  // The context holds references to the engine and to the function last prepared in it, so it goes
  // before the engine is shut down.
  if (m_context) {
    m_context->Release();
    m_context = nullptr;
  }
  if (m_engine) {
    m_engine->ShutDownAndRelease();
    m_engine = nullptr;
  }
  delete m_builder;
  m_builder = nullptr;
  // Cleared so that the next engine can load the library again.
  m_openGLLoaded = false;
  m_module = nullptr;
  m_anyHandleTypeId = 0;
  asThreadCleanup();
}

bool CASEngine::LoadLibrary(const char* name) {
  if (!name || std::strcmp(name, "OpenGL") != 0 || m_openGLLoaded || !m_engine) return false;
  m_openGLLoaded = true;
  RegisterOpenGLLibrary(m_engine);
  return true;
}

// Starts the module on first need; later calls return the same one, so added sections and compiled
// text share it. A failed start leaves m_module null and is tried again next time.
asIScriptModule* CASEngine::EnsureModule() {
  if (m_module) return m_module;
  if (!m_engine || !m_builder || m_builder->StartNewModule(m_engine, nullptr) < 0) return nullptr;
  m_module = m_builder->GetModule();
  return m_module;
}

bool CASEngine::AddScriptFile(const char* path, Core::IMessageLog* log) {
  CASMessageLogScope scope(m_log, log);
  if (!EnsureModule()) return false;
  return AddScriptFileSection(*m_builder, path) >= 0;
}

bool CASEngine::AddScriptSection(const char* name, const char* code, Core::IMessageLog* log) {
  CASMessageLogScope scope(m_log, log);
  if (!EnsureModule()) return false;
  const char* text = code ? code : "";
  // The builder returns 0 for a section name it already has and skips the text, which still counts
  // as success here: two sections named "a" keep the first one's code. A null name becomes the
  // empty name and follows the same rule.
  return m_builder->AddSectionFromMemory(name ? name : "", text, static_cast<unsigned>(std::strlen(text)), 0) >= 0;
}

bool CASEngine::BuildScripts(Core::IMessageLog* log) {
  CASMessageLogScope scope(m_log, log);
  if (!EnsureModule()) return false;
  return m_builder->BuildModule() >= 0;
}

IASScript* CASEngine::Compile(const char* code, Core::IMessageLog* log, const char* sectionName, int line) {
  CASMessageLogScope scope(m_log, log);
  if (!m_engine || !m_context) return nullptr;
  asIScriptModule* module = EnsureModule();
  if (!module) return nullptr;
  // Type id 0 stands for void. The new CASScript takes over the function's reference and releases
  // it in Detach.
  asIScriptFunction* function = CompileLocalFunction(m_engine, code, 0, module, sectionName, line);
  return function ? new CASScript(*this, function) : nullptr;
}

// The same type id has to be passed to Execute later, otherwise Run yields no value.
IASScript* CASEngine::CompileTyped(const char* code, int typeId, Core::IMessageLog* log) {
  CASMessageLogScope scope(m_log, log);
  if (!m_engine || !m_context) return nullptr;
  asIScriptModule* module = EnsureModule();
  if (!module) return nullptr;
  asIScriptFunction* function = CompileLocalFunction(m_engine, code, typeId, module, nullptr, 0);
  return function ? new CASScript(*this, function) : nullptr;
}

// OpenConfined reads the folders at each open, so a change also applies to scripts already
// compiled.
void CASEngine::SetFileFolders(const char* skinFolder, const char* userSkinsFolder) {
  m_skinFolder = skinFolder;
  m_userSkinsFolder = userSkinsFolder;
}

void CASEngine::AddMessage(int32_t type, const char* text) const {
  if (m_log) m_log->AddMessage(type, text, 0);
}

// An error at row 3, column 7 of section "main" becomes "Error: ", the library's text and " in
// main(3:7)". Types other than error and warning get no prefix.
void CASEngine::OnMessage(const asSMessageInfo* message, void* wrapper) {
  auto* self = static_cast<CASEngine*>(wrapper);
  if (!self || !self->m_log) return;
  if (!message) {
    self->m_log->AddMessage(Core::IMessageLog::kInformation, "Unknown Error", 0);
    return;
  }
  std::string text;
  int32_t type = Core::IMessageLog::kInformation;
  if (message->type == asMSGTYPE_ERROR) {
    text = "Error: ";
    type = Core::IMessageLog::kError;
  } else if (message->type == asMSGTYPE_WARNING) {
    text = "Warning: ";
    type = Core::IMessageLog::kWarning;
  }
  if (message->message) text += message->message;
  if (message->section && *message->section) text += Location(message->section, message->row, message->col);
  self->m_log->AddMessage(type, text.c_str(), 0);
}

void CASEngine::OnException(asIScriptContext* context, void* wrapper) {
  auto* self = static_cast<CASEngine*>(wrapper);
  if (!self || !self->m_log || !context) return;
  std::string text = "Exception: ";
  if (const char* exception = context->GetExceptionString()) text += exception;
  int column = 0;
  const char* section = nullptr;
  // The line is the return value; column and section come back through the pointers.
  const int line = context->GetExceptionLineNumber(&column, &section);
  if (section && *section) text += Location(section, line, column);
  self->m_log->AddMessage(Core::IMessageLog::kError, text.c_str(), 0);
}

// Joins the wrapper's list at its head and takes over the caller's reference to function.
CASEngine::CASScript::CASScript(CASEngine& owner, asIScriptFunction* function)
    : m_owner(owner), m_function(function), m_next(owner.m_scripts) {
  if (m_next) m_next->m_previous = this;
  owner.m_scripts = this;
}

CASEngine::CASScript::~CASScript() { Detach(); }

void CASEngine::CASScript::Detach() {
  // A held function doubles as the mark of being in the list. Testing it first makes a second call
  // do nothing and leaves m_owner, possibly gone by then, untouched.
  if (!m_function) return;
  m_function->Release();
  m_function = nullptr;
  if (m_previous)
    m_previous->m_next = m_next;
  else
    m_owner.m_scripts = m_next;
  if (m_next) m_next->m_previous = m_previous;
  m_previous = m_next = nullptr;
}

bool CASEngine::CASScript::Execute(Core::IMessageLog* log) { return Run(nullptr, 0, false, log); }

bool CASEngine::CASScript::Execute(void* result, int typeId, Core::IMessageLog* log) {
  return Run(result, typeId, true, log);
}

// False covers a script that could not start, one that did not finish, a wrong return type and a
// failed copy of the value.
bool CASEngine::CASScript::Run(void* result, int typeId, bool typed, Core::IMessageLog* log) {
  // Checked first: a detached script may have outlived its wrapper too.
  if (!m_function) return false;
  CASMessageLogScope scope(m_owner.m_log, log);
  asIScriptContext* context = m_owner.m_context;
  if (!context) return false;
  // A script can start another, as through exec, while the context is busy. The outer state is
  // then pushed, and popped after the inner run, so that the outer script continues where it
  // stood.
  const bool nested = IsRunning(*context);
  if (nested && context->PushState() < 0) return false;
  bool finished = false;
  // A wrong type does not prevent the run: the script's effects happen, but nothing is copied and
  // the call returns false.
  const bool matches = !typed || m_function->GetReturnTypeId() == typeId;
  if (context->Prepare(m_function) >= 0) {
    finished = context->Execute() == asEXECUTION_FINISHED;
    // The value is copied before PopState, which discards it. A null result or type id 0 skips the
    // copy without failing.
    if (finished && typed && matches && result && typeId != 0 && CopyReturnValue(*context, result, typeId) < 0)
      finished = false;
  }
  // A context left prepared prepares the same function again at a fraction
  // of the cost: commands run the same script over and over.
  if (nested) context->PopState();
  return finished && matches;
}

}  // namespace Vexlo::AngelScriptEngine
