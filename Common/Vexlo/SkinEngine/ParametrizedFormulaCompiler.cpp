/*
 * Turns a formula text into a function object whose unknown names can still be set after
 * compiling. The three entry points differ in function type, builder and number of variable names,
 * and share one template for the work. That template creates an empty parametrised function, lets
 * a builder register names in it while it compiles, then hands it the compiled result.
 */
#include "Common/Vexlo/SkinEngine/ParametrizedFormulaCompiler.h"

#include <memory>

#include "Common/Vexlo/SkinEngine/ParametrizedFormulaBuilders.h"

using namespace Vexlo::Math;

namespace {

// A failed build leaves the maps pointing at objects that went with it, so
// the parametrised function is destroyed then, never handed out.
template <class T, class Builder, class... Names>
TIParametrizedFunction<T>* Compile(const char* formula, Names... variableNames) {
  auto function = std::make_unique<TParametrizedFunction<T>>();
  // The builder keeps a plain pointer to the function, so the function has to exist first and
  // outlive the compile.
  Builder builder(function.get(), variableNames...);
  T* compiled = builder.Compile(formula);
  if (!compiled) return nullptr;
  // From here the function owns the compiled object that its name maps point into.
  function->SetFunction(compiled);
  return function.release();
}

}  // namespace

TIParametrizedFunction<IConstant>* ParseParametrizedConstantFormula(const char* formula) {
  return Compile<IConstant, TParametrizedFunctionFormulaBuilder<IConstant>>(formula);
}

// With "a*x" and the variable name "x", x stays the argument and a becomes a number parameter, 0
// until it is set.
TIParametrizedFunction<IFunction>* ParseParametrizedFunctionFormula(const char* formula, const char* variableName) {
  return Compile<IFunction, CParametrizedFunctionFormulaBuilder>(formula, variableName);
}

TIParametrizedFunction<IBinaryFunction>* ParseParametrizedBinaryFunctionFormula(const char* formula,
                                                                                const char* firstVariableName,
                                                                                const char* secondVariableName) {
  return Compile<IBinaryFunction, CParametrizedBinaryFunctionFormulaBuilder>(formula, firstVariableName,
                                                                             secondVariableName);
}
