#include "Vexlo/Math/Combination.h"

#include "Vexlo/Math/Composition.h"
#include "Vexlo/Math/Constants.h"
#include "Vexlo/Math/UnaryFunctions.h"
#include "Vexlo/Runtime/StaticFactory.h"

template <>
bool Vexlo::Runtime::TStaticFactory<Vexlo::Math::CConstantsCombination, Vexlo::Math::IConstant>::registered =
    Vexlo::Runtime::TStaticFactory<Vexlo::Math::CConstantsCombination, Vexlo::Math::IConstant>::Register();
template <>
bool Vexlo::Runtime::TStaticFactory<Vexlo::Math::CFunctionsCombination, Vexlo::Math::IFunction>::registered =
    Vexlo::Runtime::TStaticFactory<Vexlo::Math::CFunctionsCombination, Vexlo::Math::IFunction>::Register();
template <>
bool Vexlo::Runtime::TStaticFactory<Vexlo::Math::CBinaryFunctionsCombination,
                                    Vexlo::Math::IBinaryFunction>::registered =
    Vexlo::Runtime::TStaticFactory<Vexlo::Math::CBinaryFunctionsCombination,
                                   Vexlo::Math::IBinaryFunction>::Register();

namespace Vexlo::Math {

CConstantsCombination::CConstantsCombination()
    : TNFunctionsCombination(new CConstant(0.0), new CConstant(0.0), GetAverageBinaryFunction().Clone(), 1) {}

double CConstantsCombination::GetValue() const {
  const double x = m_func1->GetValue();
  const double y = m_func2->GetValue();
  return m_combineFunction->GetValue(x, y);
}

IConstant* CConstantsCombination::Clone() const {
  return new CConstantsCombination(CloneFunc1(), CloneFunc2(), CloneCombineFunction(), 1);
}

const IConstant* CConstantsCombination::CreateDefaultFunction() const { return new CConstant(0.0); }

CFunctionsCombination::CFunctionsCombination()
    : TNFunctionsCombination(&GetIdentityFunction(), &GetIdentityFunction(), &GetAverageBinaryFunction(), 0) {}

double CFunctionsCombination::GetValue(double x) const {
  const double first = m_func1->GetValue(x);
  const double second = m_func2->GetValue(x);
  return m_combineFunction->GetValue(first, second);
}

IFunction* CFunctionsCombination::Clone() const {
  return new CFunctionsCombination(CloneFunc1(), CloneFunc2(), CloneCombineFunction(), 1);
}

const IFunction* CFunctionsCombination::CreateDefaultFunction() const { return GetIdentityFunction().Clone(); }

CBinaryFunctionsCombination::CBinaryFunctionsCombination()
    : TNFunctionsCombination(&GetAverageBinaryFunction(), &GetAverageBinaryFunction(), &GetAverageBinaryFunction(),
                             0) {}

double CBinaryFunctionsCombination::GetValue(double x, double y) const {
  const double first = m_func1->GetValue(x, y);
  const double second = m_func2->GetValue(x, y);
  return m_combineFunction->GetValue(first, second);
}

IBinaryFunction* CBinaryFunctionsCombination::Clone() const {
  return new CBinaryFunctionsCombination(CloneFunc1(), CloneFunc2(), CloneCombineFunction(), 1);
}

const IBinaryFunction* CBinaryFunctionsCombination::CreateDefaultFunction() const {
  return GetAverageBinaryFunction().Clone();
}

bool AreCombinationFactoriesRegistered() {
  using Runtime::TStaticFactory;
  return TStaticFactory<CConstantsCombination, IConstant>::registered &&
         TStaticFactory<CFunctionsCombination, IFunction>::registered &&
         TStaticFactory<CBinaryFunctionsCombination, IBinaryFunction>::registered &&
         AreCompositionFactoriesRegistered();
}

}  // namespace Vexlo::Math
