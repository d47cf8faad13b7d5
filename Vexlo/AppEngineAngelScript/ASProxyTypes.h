#pragma once
// The script types of the proxies, all reference types of the namespace
// "Vx" that scripts cannot create: the eleven base types and, per skin, the
// classes of skin objects with members and of collections. Each function
// registers, under the class name when one is given and under its kind's
// base name otherwise, the type, its operators and the implicit conversions
// to the base types of its kind (each conversion and each handle a script
// keeps adds a reference to the proxy's block).
//
// Each gives false without an engine and when the engine refused any part.
// A refusal leaves the engine's configuration failed for good (no later
// build succeeds): callers register only names that are free and valid.

#include <string>
#include <string_view>

namespace AngelScript {
class asIScriptEngine;
}

namespace Vexlo::AppEngineAngelScript {

// The namespace of every proxy type.
extern const char* const kProxyNamespace;

// Makes kProxyNamespace the engine's default namespace for its lifetime.
class CASProxyNamespaceScope {
 public:
  explicit CASProxyNamespaceScope(AngelScript::asIScriptEngine& engine);
  ~CASProxyNamespaceScope();
  CASProxyNamespaceScope(const CASProxyNamespaceScope&) = delete;
  CASProxyNamespaceScope& operator=(const CASProxyNamespaceScope&) = delete;

 private:
  AngelScript::asIScriptEngine& m_engine;
  std::string m_previous;
};

// The operators registered on the proxy types: a class member of such a
// name is refused by the engine.
bool IsProxyMethodName(std::string_view name);

bool RegisterObjectProxy(AngelScript::asIScriptEngine* engine, const char* className = nullptr);
// Registers the funcdef "void CallbackFunc()" the first time only.
bool RegisterEventProxy(AngelScript::asIScriptEngine* engine, const char* className = nullptr);
bool RegisterConstParamProxy(AngelScript::asIScriptEngine* engine, const char* className = nullptr);
bool RegisterParamProxy(AngelScript::asIScriptEngine* engine, const char* className = nullptr);
bool RegisterConstStringProxy(AngelScript::asIScriptEngine* engine, const char* className = nullptr);
bool RegisterStringProxy(AngelScript::asIScriptEngine* engine, const char* className = nullptr);
bool RegisterConstCurveProxy(AngelScript::asIScriptEngine* engine, const char* className = nullptr);
bool RegisterCurveProxy(AngelScript::asIScriptEngine* engine, const char* className = nullptr);
bool RegisterConstSurfaceProxy(AngelScript::asIScriptEngine* engine, const char* className = nullptr);
bool RegisterSurfaceProxy(AngelScript::asIScriptEngine* engine, const char* className = nullptr);
bool RegisterActionProxy(AngelScript::asIScriptEngine* engine, const char* className = nullptr);
// The element type (a type of this namespace) gives the indexing operators;
// without one the collection converts to Object and nothing else.
bool RegisterCollectionProxy(AngelScript::asIScriptEngine* engine, const char* className = nullptr,
                             const char* elementTypeName = nullptr);

// The registration of a kind (EProxyKind); a collection passes its element
// type name. False for a kind outside 0 to 11.
bool RegisterProxyType(AngelScript::asIScriptEngine* engine, int kind, const char* className,
                       const char* elementTypeName);

}  // namespace Vexlo::AppEngineAngelScript
