#include "Vexlo/AngelScriptEngine/OpenGLLibrary.h"

#include <GL/gl.h>
#include <angelscript.h>
#include <angelscript/scriptarray.h>

#include <cstring>
#include <string>

#include "Vexlo/AngelScriptEngine/ASGlobalNames.h"

namespace Vexlo::AngelScriptEngine {

using namespace AngelScript;

namespace {

// GLboolean is an 8-bit unsigned integer for scripts, as in C, not bool.
const COpenGLTypeName kTypeNames[] = {
    {"GLenum", "uint"},     {"GLboolean", "uint8"}, {"GLbitfield", "uint"}, {"GLbyte", "int8"},
    {"GLshort", "int16"},   {"GLint", "int"},       {"GLsizei", "int"},     {"GLubyte", "uint8"},
    {"GLushort", "uint16"}, {"GLuint", "uint"},     {"GLfloat", "float"},   {"GLclampf", "float"},
    {"GLdouble", "double"}, {"GLclampd", "double"},
};

// GL reads as many elements as the parameter name needs from the first
// one on; an array shorter than that would let it read past its end, so the
// call is not made and the script gets the array's own out-of-bounds error.
template <class T, void (*Call)(GLenum, GLenum, const T*)>
void CallWithArray(GLenum target, GLenum pname, const CScriptArray& values) {
  if (values.GetSize() < static_cast<asUINT>(GetOpenGLParameterCount(pname))) {
    if (asIScriptContext* context = asGetActiveContext()) context->SetException("Index out of bounds");
    return;
  }
  Call(target, pname, static_cast<const T*>(values.At(0)));
}

struct CArrayFunction {
  const char* declaration;
  asSFuncPtr function;
};

// The name in a function declaration: the word before its "(".
bool IsNameOfTakenFunction(const CASGlobalNames& taken, const char* declaration) {
  const char* open = std::strchr(declaration, '(');
  if (!open) return false;
  const char* end = open;
  while (end > declaration && end[-1] == ' ') --end;
  const char* begin = end;
  while (begin > declaration && begin[-1] != ' ') --begin;
  return taken.IsTaken(std::string(begin, end));
}

}  // namespace

const COpenGLTypeName* GetOpenGLTypeNames(size_t& count) {
  count = sizeof kTypeNames / sizeof kTypeNames[0];
  return kTypeNames;
}

int GetOpenGLParameterCount(uint32_t pname) {
  switch (pname) {
    case GL_SPOT_DIRECTION:
    case GL_COLOR_INDEXES:
      return 3;
    case GL_SPOT_EXPONENT:
    case GL_SPOT_CUTOFF:
    case GL_CONSTANT_ATTENUATION:
    case GL_LINEAR_ATTENUATION:
    case GL_QUADRATIC_ATTENUATION:
    case GL_SHININESS:
      return 1;
    default:
      // Colours and positions; an unknown name reads no more than these.
      return 4;
  }
}

void RegisterOpenGLLibrary(asIScriptEngine* engine) { RegisterOpenGLLibrary(engine, asGetLibraryOptions()); }

void RegisterOpenGLLibrary(asIScriptEngine* engine, const char* libraryOptions) {
  if (!engine || (libraryOptions && std::strstr(libraryOptions, "AS_MAX_PORTABILITY"))) return;
  // A skin's variables may already hold some of the names; registering one
  // again would fail the engine's whole configuration. Without its type
  // names nothing of the library can be declared.
  CASGlobalNames taken(*engine);
  size_t count = 0;
  const COpenGLTypeName* names = GetOpenGLTypeNames(count);
  for (size_t i = 0; i < count; ++i)
    if (taken.IsTaken(names[i].name)) return;
  for (size_t i = 0; i < count; ++i) engine->RegisterTypedef(names[i].name, names[i].scriptType);

  const COpenGLConstant* constants = GetOpenGLConstants(count);
  std::string declaration;
  for (size_t i = 0; i < count; ++i) {
    if (taken.IsTaken(constants[i].name)) continue;
    declaration = constants[i].type == COpenGLConstant::kBitfield ? "const GLbitfield " : "const GLenum ";
    declaration += constants[i].name;
    // Declared const: the engine only reads the shared value.
    engine->RegisterGlobalProperty(declaration.c_str(), const_cast<uint32_t*>(&constants[i].value));
  }

  const COpenGLFunction* functions = GetOpenGLFunctions(count);
  for (size_t i = 0; i < count; ++i)
    if (!IsNameOfTakenFunction(taken, functions[i].declaration))
      engine->RegisterGlobalFunction(functions[i].declaration, asFunctionPtr(functions[i].function), asCALL_CDECL);

  const CArrayFunction arrayFunctions[] = {
      {"void glLightfv(GLenum light, GLenum pname, const array<GLfloat>& ) ",
       asFUNCTION((CallWithArray<GLfloat, glLightfv>))},
      {"void glLightiv(GLenum light, GLenum pname, const array<GLint>& ) ",
       asFUNCTION((CallWithArray<GLint, glLightiv>))},
      {"void glMaterialfv(GLenum light, GLenum pname, const array<GLfloat>& ) ",
       asFUNCTION((CallWithArray<GLfloat, glMaterialfv>))},
      {"void glMaterialiv(GLenum light, GLenum pname, const array<GLint>& ) ",
       asFUNCTION((CallWithArray<GLint, glMaterialiv>))},
  };
  for (const CArrayFunction& function : arrayFunctions)
    if (!IsNameOfTakenFunction(taken, function.declaration))
      engine->RegisterGlobalFunction(function.declaration, function.function, asCALL_CDECL);
}

}  // namespace Vexlo::AngelScriptEngine
