#include "Common/Vexlo/SkinEngine/ParametrizedFormulaBuilders.h"

using namespace Vexlo::Math;

namespace {

// The name of a call node with that many arguments; null when it has none.
const char* GetCallName(FormulaNode node, int argumentCount) {
  if (GetFormulaNodeChildCount(node) != argumentCount) return nullptr;
  const char* name = GetFormulaNodeText(node);
  return name[0] != '\0' ? name : nullptr;
}

}  // namespace

template <class T>
T* TParametrizedFunctionFormulaBuilder<T>::BuildIdentifier(FormulaNode node) {
  if (T* known = Base::BuildIdentifier(node)) return known;
  const char* name = this->GetIdentifierName(node);
  if (!m_function || !name) return nullptr;
  auto* placeholder = new typename TParametrizedFunction<T>::Placeholder(0.0);
  m_function->AddParameter(name, placeholder);
  return placeholder;
}

template <class T>
T* TParametrizedFunctionFormulaBuilder<T>::BuildUnaryCall(FormulaNode node) {
  const char* name = GetCallName(node, 1);
  // A library call that gave nothing failed in its argument; a proxy would
  // not make the argument build.
  if (!m_function || !name || this->IsUnaryLibraryName(name)) return Base::BuildUnaryCall(node);
  auto* proxy = new CFunctionProxy();
  m_function->AddFunctionParameter(name, proxy);
  return this->BuildComposition(node, proxy);
}

template <class T>
T* TParametrizedFunctionFormulaBuilder<T>::BuildBinaryCall(FormulaNode node) {
  const char* name = GetCallName(node, 2);
  if (!m_function || !name || this->IsBinaryLibraryName(name)) return Base::BuildBinaryCall(node);
  auto* proxy = new CBinaryFunctionProxy();
  m_function->AddBinaryFunctionParameter(name, proxy);
  return this->BuildCombination(node, proxy);
}

template class TParametrizedFunctionFormulaBuilder<IConstant>;
template class TParametrizedFunctionFormulaBuilder<IFunction>;
template class TParametrizedFunctionFormulaBuilder<IBinaryFunction>;
