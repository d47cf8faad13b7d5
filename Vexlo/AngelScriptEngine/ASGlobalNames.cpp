/*
 * Tells whether a name can still be registered in an engine's global namespace. IsScriptIdentifier
 * judges only the spelling, while CASGlobalNames copies the names in use into a set once, when it
 * is built. A registration needs both answers, and a name registered later is known to the set
 * only through Add.
 */
#include "Vexlo/AngelScriptEngine/ASGlobalNames.h"

#include <angelscript.h>

#include <cstddef>
#include <cstring>

namespace Vexlo::AngelScriptEngine {

using namespace AngelScript;

namespace {

// The words the engine refuses as names of properties and variables.
constexpr const char* kReservedWords[] = {
    "and",   "auto",  "bool",   "break",     "case",      "cast",    "catch",   "class",  "const",   "continue",
    "default", "do",  "double", "else",      "enum",      "false",   "float",   "for",    "funcdef", "if",
    "import", "in",   "inout",  "int",       "int8",      "int16",   "int32",   "int64",  "interface", "is",
    "mixin", "namespace", "not", "null",     "or",        "out",     "private", "protected", "return", "switch",
    "true",  "try",   "typedef", "uint",     "uint8",     "uint16",  "uint32",  "uint64", "void",    "while",
    "xor"};

// Plain ranges keep the answer independent of the C locale, and bytes outside ASCII count as
// neither letter nor digit.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool InGlobalNamespace(const char* nameSpace) { return !nameSpace || !*nameSpace; }

}  // namespace

bool IsScriptIdentifier(const char* text) {
  if (!text || !IsLetter(*text)) return false;
  std::size_t length = 1;
  for (const char* c = text + 1; *c; ++c, ++length)
    if (!IsLetter(*c) && !IsDigit(*c)) return false;
  // Every reserved word is 2 to 9 small letters and digits.
  if (length < 2 || length > 9 || *text < 'a' || *text > 'z') return true;
  // Reached only by texts that could be in the list: "int8" is compared and refused, while "Int8"
  // and "_if" were accepted above by their first character.
  for (const char* word : kReservedWords)
    if (std::strcmp(word, text) == 0) return false;
  return true;
}

CASGlobalNames::CASGlobalNames(const asIScriptEngine& engine) {
  for (asUINT i = 0; i < engine.GetGlobalFunctionCount(); ++i) {
    const asIScriptFunction* function = engine.GetGlobalFunctionByIndex(i);
    // Overloads share one entry, and a function inside a namespace leaves its name free in the
    // global one.
    if (function && InGlobalNamespace(function->GetNamespace())) m_names.insert(function->GetName());
  }
  for (asUINT i = 0; i < engine.GetGlobalPropertyCount(); ++i) {
    const char* name = nullptr;
    const char* nameSpace = nullptr;
    if (engine.GetGlobalPropertyByIndex(i, &name, &nameSpace) >= 0 && name && InGlobalNamespace(nameSpace))
      m_names.insert(name);
  }
  // Object types, enums, typedefs and funcdefs all arrive as asITypeInfo, so one check serves the
  // four lists.
  const auto addType = [this](const asITypeInfo* type) {
    if (type && type->GetName() && InGlobalNamespace(type->GetNamespace())) m_names.insert(type->GetName());
  };
  for (asUINT i = 0; i < engine.GetObjectTypeCount(); ++i) addType(engine.GetObjectTypeByIndex(i));
  for (asUINT i = 0; i < engine.GetEnumCount(); ++i) addType(engine.GetEnumByIndex(i));
  for (asUINT i = 0; i < engine.GetTypedefCount(); ++i) addType(engine.GetTypedefByIndex(i));
  for (asUINT i = 0; i < engine.GetFuncdefCount(); ++i) addType(engine.GetFuncdefByIndex(i));
}

}  // namespace Vexlo::AngelScriptEngine
