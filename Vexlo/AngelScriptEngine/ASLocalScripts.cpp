/*
 * Turns script text into a function, runs it and hands back its result. ExecuteString drives the
 * path: CompileLocalFunction wraps and compiles the text, a context is chosen and run, and
 * CopyReturnValue fetches the result before the context is reset.
 */
#include "Vexlo/AngelScriptEngine/ASLocalScripts.h"

#include <angelscript.h>

#include <cstring>
#include <string>

namespace Vexlo::AngelScriptEngine {

using namespace AngelScript;

asIScriptFunction* CompileLocalFunction(asIScriptEngine* engine, const char* code, int typeId,
                                        asIScriptModule* module, const char* sectionName, int line) {
  if (!engine) return nullptr;
  const char* declaration = typeId == 0 ? "void" : engine->GetTypeDeclaration(typeId, true);
  if (!declaration) return nullptr;
  std::string text(declaration);
  text += " ";
  text += kLocalScriptName;
  text += "() {\n";
  if (code) text += code;
  // The line break ends a trailing // comment that would swallow the brace, and the semicolon
  // closes a last statement left without one.
  text += "\n;}";

  // Held because replacing a module can free types that nothing else refers to.
  asITypeInfo* type = (typeId & asTYPEID_MASK_OBJECT) ? engine->GetTypeInfoById(typeId) : nullptr;
  if (type) type->AddRef();
  if (!module) module = engine->GetModule(kLocalScriptName, asGM_ALWAYS_CREATE);
  asIScriptFunction* function = nullptr;
  int result = -1;
  if (module) {
    const char* section = sectionName && *sectionName ? sectionName : kLocalScriptName;
    result = module->CompileFunction(section, text.c_str(), line - 1, 0, &function);
  }
  if (type) type->Release();
  if (result < 0) {
    if (function) function->Release();
    return nullptr;
  }
  return function;
}

int CopyReturnValue(asIScriptContext& context, void* result, int typeId) {
  asIScriptEngine* engine = context.GetEngine();
  // Tested before the object mask, because a handle's type id can carry object bits too and would
  // then be assigned as a value.
  if (typeId & asTYPEID_OBJHANDLE) {
    void** address = static_cast<void**>(context.GetAddressOfReturnValue());
    if (!address) return -1;
    void* object = *address;
    *static_cast<void**>(result) = object;
    if (object) engine->AddRefScriptObject(object, engine->GetTypeInfoById(typeId));
    return 0;
  }
  if (typeId & asTYPEID_MASK_OBJECT) {
    void* object = context.GetReturnObject();
    if (!object) return -1;
    return engine->AssignScriptObject(result, object, engine->GetTypeInfoById(typeId));
  }
  const void* value = context.GetAddressOfReturnValue();
  const int size = engine->GetSizeOfPrimitiveType(typeId);
  if (!value || size <= 0) return -1;
  std::memcpy(result, value, static_cast<size_t>(size));
  return 0;
}

bool IsRunning(const asIScriptContext& context) {
  return context.GetState() == asEXECUTION_ACTIVE;
}

int ExecuteString(asIScriptEngine* engine, const char* code, void* result, int typeId, asIScriptModule* module,
                  asIScriptContext* context) {
  asIScriptFunction* function = CompileLocalFunction(engine, code, typeId, module, nullptr, 0);
  if (!function) return -1;

  // A context of another engine cannot run this engine's function.
  asIScriptContext* active = asGetActiveContext();
  if (active && active->GetEngine() != engine) active = nullptr;
  // A context already running on this thread comes first, then the caller's; a new one is made
  // only when both are null.
  asIScriptContext* run = active ? active : context;
  const bool own = run == nullptr;
  if (own) run = engine->CreateContext();
  const bool nested = run && IsRunning(*run);
  if (!run || (nested && run->PushState() < 0)) {
    if (own && run) run->Release();
    function->Release();
    return -1;
  }

  int state = run->Prepare(function);
  if (state >= 0) {
    state = run->Execute();
    // The return value lives in the context, so it is copied before PopState or Unprepare discards
    // it; a failed copy turns a finished run into -1.
    if (state == asEXECUTION_FINISHED && result && typeId != 0 && CopyReturnValue(*run, result, typeId) < 0)
      state = -1;
  }
  if (nested)
    run->PopState();
  else
    run->Unprepare();
  if (own) run->Release();
  function->Release();
  return state;
}

}  // namespace Vexlo::AngelScriptEngine
