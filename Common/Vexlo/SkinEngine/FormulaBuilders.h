#pragma once
// The builders of the three arities. They differ in what a bare name means:
// only "pi" for a number, the variable for a curve, the two variables for a
// surface. Parametrised builders derive from these and turn the names they
// reject into parameters.

#include "Common/Vexlo/SkinEngine/LocalFormulaBuilder.h"
#include "Vexlo/Core/CharString.h"

class CConstantFormulaBuilder : public TLocalFormulaBuilder<Vexlo::Math::IConstant> {
 public:
  Vexlo::Math::IConstant* BuildIdentifier(FormulaNode node) override;
};

class CFunctionFormulaBuilder : public TLocalFormulaBuilder<Vexlo::Math::IFunction> {
 public:
  explicit CFunctionFormulaBuilder(const char* variableName) : m_variableName(variableName) {}

  Vexlo::Math::IFunction* BuildIdentifier(FormulaNode node) override;

 private:
  Vexlo::Core::CCharString m_variableName;
};

class CBinaryFunctionFormulaBuilder : public TLocalFormulaBuilder<Vexlo::Math::IBinaryFunction> {
 public:
  CBinaryFunctionFormulaBuilder(const char* firstVariableName, const char* secondVariableName)
      : m_firstVariableName(firstVariableName), m_secondVariableName(secondVariableName) {}

  // When both names are equal the name means the first variable.
  Vexlo::Math::IBinaryFunction* BuildIdentifier(FormulaNode node) override;

 private:
  Vexlo::Core::CCharString m_firstVariableName;
  Vexlo::Core::CCharString m_secondVariableName;
};
