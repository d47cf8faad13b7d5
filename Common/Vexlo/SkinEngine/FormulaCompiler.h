#pragma once
// Compiling formula texts of skins into function objects. Each call is
// independent (any thread); the result is new and owned by the caller, and
// null on any failure, which is reported to nobody: the caller writes its
// own message.

#include "Vexlo/Math/IConstant.h"
#include "Vexlo/Math/IFunction.h"

// A number: only literals, "pi" and the library functions.
Vexlo::Math::IConstant* ParseConstantFormula(const char* formula);
// A curve of the one variable variableName (the name is copied).
Vexlo::Math::IFunction* ParseFunctionFormula(const char* formula, const char* variableName);
