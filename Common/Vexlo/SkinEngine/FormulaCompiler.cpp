/*
 * Runs a builder made for the one call over the text and returns its result, null included,
 * unchanged.
 */
#include "Common/Vexlo/SkinEngine/FormulaCompiler.h"

#include "Common/Vexlo/SkinEngine/FormulaBuilders.h"

Vexlo::Math::IConstant* ParseConstantFormula(const char* formula) {
  CConstantFormulaBuilder builder;
  return builder.Compile(formula);
}

Vexlo::Math::IFunction* ParseFunctionFormula(const char* formula, const char* variableName) {
  CFunctionFormulaBuilder builder(variableName);
  return builder.Compile(formula);
}
