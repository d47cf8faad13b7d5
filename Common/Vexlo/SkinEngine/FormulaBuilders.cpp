/*
 * Gives a bare name its value in each arity: pi is tested first, then the builder's own variable
 * names. A null means the name is unknown, which fails the formula unless a derived builder makes
 * it a parameter.
 */
#include "Common/Vexlo/SkinEngine/FormulaBuilders.h"

#include <cstring>

#include "Vexlo/Math/BinaryFunctions.h"
#include "Vexlo/Math/UnaryFunctions.h"

using namespace Vexlo::Math;

namespace {

// The double nearest to pi; "pi" means it in every formula, even where a
// variable has the same name.
constexpr double kPi = 3.141592653589793;

bool IsPi(const char* name) { return std::strcmp(name, "pi") == 0; }

}  // namespace

IConstant* CConstantFormulaBuilder::BuildIdentifier(FormulaNode node) {
  const char* name = GetIdentifierName(node);
  if (name && IsPi(name)) return MakeNumber(kPi);
  return nullptr;
}

IFunction* CFunctionFormulaBuilder::BuildIdentifier(FormulaNode node) {
  const char* name = GetIdentifierName(node);
  if (!name) return nullptr;
  if (IsPi(name)) return MakeNumber(kPi);
  // The getter gives a shared object, so a clone is returned: the caller owns the result and may
  // delete it.
  if (m_variableName == name) return GetIdentityFunction().Clone();
  return nullptr;
}

IBinaryFunction* CBinaryFunctionFormulaBuilder::BuildIdentifier(FormulaNode node) {
  const char* name = GetIdentifierName(node);
  if (!name) return nullptr;
  if (IsPi(name)) return MakeNumber(kPi);
  if (m_firstVariableName == name) return GetXBinaryFunction().Clone();
  if (m_secondVariableName == name) return GetYBinaryFunction().Clone();
  return nullptr;
}
