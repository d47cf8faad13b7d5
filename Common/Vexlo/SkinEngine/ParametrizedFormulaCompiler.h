#pragma once
// Compiling formula texts into parametrised functions, whose free names are
// bound later. Each call is independent (any thread); the result is new and
// owned by the caller, and null on any failure, reported to nobody.

#include "Vexlo/Math/IParametrizedFunction.h"

Vexlo::Math::TIParametrizedFunction<Vexlo::Math::IConstant>* ParseParametrizedConstantFormula(const char* formula);
// The variable names are copied; they are no parameters.
Vexlo::Math::TIParametrizedFunction<Vexlo::Math::IFunction>* ParseParametrizedFunctionFormula(
    const char* formula, const char* variableName);
// When both names are equal the name means the first variable.
Vexlo::Math::TIParametrizedFunction<Vexlo::Math::IBinaryFunction>* ParseParametrizedBinaryFunctionFormula(
    const char* formula, const char* firstVariableName, const char* secondVariableName);
