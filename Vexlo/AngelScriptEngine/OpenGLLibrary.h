#pragma once
// OpenGL 1.1 immediate-mode drawing for scripts: the GL scalar type names,
// the GL constants as read-only globals, the GL functions that take and
// give plain values, and array forms of glLightfv, glLightiv, glMaterialfv
// and glMaterialiv. Registered into one engine on request (the wrapper's
// LoadLibrary("OpenGL")); the GL calls run on the thread that draws.

#include <cstddef>
#include <cstdint>

namespace AngelScript {
class asIScriptEngine;
}

namespace Vexlo::AngelScriptEngine {

// Registers everything into the engine, unless the script library was
// built without native calling conventions ("AS_MAX_PORTABILITY" among its
// options), which the direct bindings need; scripts that use GL names then
// fail to compile. Constants and functions whose names the engine already
// gives out (a skin's variables) are left out; when a GL type name is taken
// nothing is registered.
void RegisterOpenGLLibrary(AngelScript::asIScriptEngine* engine);
// The same against a given options text instead of the library's own.
void RegisterOpenGLLibrary(AngelScript::asIScriptEngine* engine, const char* libraryOptions);

struct COpenGLTypeName {
  const char* name;
  const char* scriptType;
};

struct COpenGLConstant {
  enum EType { kEnum, kBitfield };
  const char* name;
  uint32_t value;
  EType type;
};

struct COpenGLFunction {
  const char* declaration;
  void (*function)();
};

// The library's tables, in registration order.
const COpenGLTypeName* GetOpenGLTypeNames(size_t& count);
const COpenGLConstant* GetOpenGLConstants(size_t& count);
// The direct bindings only; the four array forms are registered after them.
const COpenGLFunction* GetOpenGLFunctions(size_t& count);

// How many array elements GL reads for a light or material parameter name.
int GetOpenGLParameterCount(uint32_t pname);

}  // namespace Vexlo::AngelScriptEngine
