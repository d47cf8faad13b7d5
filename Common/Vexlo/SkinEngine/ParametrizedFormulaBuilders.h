#pragma once
// Builders that keep the names the plain builders reject as parameters of a
// TParametrizedFunction: a bare name becomes a number placeholder at 0, a
// call of an unknown one-argument function a proxy to the identity, of an
// unknown two-argument function a proxy to the average. What the plain
// builder knows ("pi", its variables, the library) keeps its meaning.

#include "Common/Vexlo/SkinEngine/FormulaBuilders.h"
#include "Common/Vexlo/SkinEngine/ParametrizedFunction.h"

namespace ParametrizedFunctionDetail {

template <class T>
struct TPlainBuilder;
template <>
struct TPlainBuilder<Vexlo::Math::IConstant> {
  using Type = CConstantFormulaBuilder;
};
template <>
struct TPlainBuilder<Vexlo::Math::IFunction> {
  using Type = CFunctionFormulaBuilder;
};
template <>
struct TPlainBuilder<Vexlo::Math::IBinaryFunction> {
  using Type = CBinaryFunctionFormulaBuilder;
};

}  // namespace ParametrizedFunctionDetail

// The hooks are the same for the three arities, so they live here once.
template <class T>
class TParametrizedFunctionFormulaBuilder : public ParametrizedFunctionDetail::TPlainBuilder<T>::Type {
 public:
  using Base = typename ParametrizedFunctionDetail::TPlainBuilder<T>::Type;

  // function receives the parameters (not owned); without one the builder
  // behaves as its base. variableNames are those of the base builder.
  template <class... Names>
  explicit TParametrizedFunctionFormulaBuilder(TParametrizedFunction<T>* function, Names... variableNames)
      : Base(variableNames...), m_function(function) {}

  T* BuildIdentifier(FormulaNode node) override;
  T* BuildUnaryCall(FormulaNode node) override;
  T* BuildBinaryCall(FormulaNode node) override;

 private:
  TParametrizedFunction<T>* m_function;
};

class CParametrizedFunctionFormulaBuilder : public TParametrizedFunctionFormulaBuilder<Vexlo::Math::IFunction> {
 public:
  CParametrizedFunctionFormulaBuilder(TParametrizedFunction<Vexlo::Math::IFunction>* function,
                                      const char* variableName)
      : TParametrizedFunctionFormulaBuilder(function, variableName) {}
};

class CParametrizedBinaryFunctionFormulaBuilder
    : public TParametrizedFunctionFormulaBuilder<Vexlo::Math::IBinaryFunction> {
 public:
  CParametrizedBinaryFunctionFormulaBuilder(TParametrizedFunction<Vexlo::Math::IBinaryFunction>* function,
                                            const char* firstVariableName, const char* secondVariableName)
      : TParametrizedFunctionFormulaBuilder(function, firstVariableName, secondVariableName) {}
};

extern template class TParametrizedFunctionFormulaBuilder<Vexlo::Math::IConstant>;
extern template class TParametrizedFunctionFormulaBuilder<Vexlo::Math::IFunction>;
extern template class TParametrizedFunctionFormulaBuilder<Vexlo::Math::IBinaryFunction>;
