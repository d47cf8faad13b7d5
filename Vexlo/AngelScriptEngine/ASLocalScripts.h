#pragma once
// Pieces of script text compiled as functions of their own against a
// module's globals, and run, also from inside a running script: the state
// of a context already running on this thread is pushed around the nested
// run and popped afterwards.

namespace AngelScript {
class asIScriptContext;
class asIScriptEngine;
class asIScriptFunction;
class asIScriptModule;
}  // namespace AngelScript

namespace Vexlo::AngelScriptEngine {

// The name of the compiled functions and of their default section.
inline constexpr const char* kLocalScriptName = "_LocalScript_";

// The code as the body of a function returning typeId (0: void); null when
// it does not compile. Without a module a new one named "_LocalScript_" is
// made. The code's first line is reported as line + 1 (1 for line 0).
AngelScript::asIScriptFunction* CompileLocalFunction(AngelScript::asIScriptEngine* engine, const char* code,
                                                     int typeId, AngelScript::asIScriptModule* module,
                                                     const char* sectionName, int line);

// Compiles and runs the code; the execution state (0 when it ran to its
// end, the result then copied to result when both are given), or a
// negative value when it could not be compiled or started.
int ExecuteString(AngelScript::asIScriptEngine* engine, const char* code, void* result, int typeId,
                  AngelScript::asIScriptModule* module, AngelScript::asIScriptContext* context);

// Copies the return value of a finished run: a handle with a reference for
// the receiver, another object by assignment, a primitive by its size.
// -1 when the context holds no return value.
int CopyReturnValue(AngelScript::asIScriptContext& context, void* result, int typeId);

// Whether a run on the context must be nested: the context is running a
// script further down this thread's stack.
bool IsRunning(const AngelScript::asIScriptContext& context);

}  // namespace Vexlo::AngelScriptEngine
