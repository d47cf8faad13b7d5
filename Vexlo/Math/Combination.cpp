/*
 * Combines two operands with a two-variable function, for constants, functions of x and functions
 * of x and y. In the two function classes, Classify tags the operands and the combining function
 * by their exact class, and GetValue switches on these tags to compute the common cases without a
 * virtual GetValue call. The tags describe the current pointers, so Classify has to run after a
 * member is replaced and before the next evaluation. The constants class keeps no tags here and
 * calls its members each time.
 */
#include "Vexlo/Math/Combination.h"

#include <typeinfo>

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

namespace {

// Exact classes only: a class derived from one of these may compute anything.
template <class T, class I>
bool Is(const I* member) {
  // The null test comes first because typeid on a dereferenced null pointer throws
  // std::bad_typeid.
  return member && typeid(*member) == typeid(T);
}

ECombinationPart OperatorOf(const IBinaryFunction* function) {
  if (Is<TBinaryFunction<&FunctionsLibrary::Sum>>(function)) return ECombinationPart::kSum;
  if (Is<TBinaryFunction<&FunctionsLibrary::Difference>>(function)) return ECombinationPart::kDifference;
  if (Is<TBinaryFunction<&FunctionsLibrary::Product>>(function)) return ECombinationPart::kProduct;
  if (Is<TBinaryFunction<&FunctionsLibrary::Division>>(function)) return ECombinationPart::kDivision;
  return ECombinationPart::kOther;
}

// The same expressions as the library's Sum, Difference, Product and Division.
inline double Combined(ECombinationPart part, const IBinaryFunction* function, double first, double second) {
  switch (part) {
    case ECombinationPart::kSum: return first + second;
    case ECombinationPart::kDifference: return first - second;
    case ECombinationPart::kProduct: return first * second;
    case ECombinationPart::kDivision: return first / second;
    // Reached for kOther, which OperatorOf also gives for null, so function must be set by the
    // time a value is asked for.
    default: return function->GetValue(first, second);
  }
}

ECombinationPart PartOf(const IFunction* function) {
  if (Is<TFunction<&FunctionsLibrary::Identity>>(function)) return ECombinationPart::kFirstVariable;
  if (Is<CConstantFunction>(function)) return ECombinationPart::kNumber;
  return ECombinationPart::kOther;
}

ECombinationPart PartOf(const IBinaryFunction* function) {
  if (Is<TBinaryFunction<&FunctionsLibrary::X>>(function)) return ECombinationPart::kFirstVariable;
  if (Is<TBinaryFunction<&FunctionsLibrary::Y>>(function)) return ECombinationPart::kSecondVariable;
  if (Is<CConstantBinaryFunction>(function)) return ECombinationPart::kNumber;
  return ECombinationPart::kOther;
}

// A number is read on every call, not kept: parameters are numbers whose
// value changes.
inline double PartValue(ECombinationPart part, const IFunction* function, double x) {
  switch (part) {
    case ECombinationPart::kFirstVariable: return x;
    // The cast is unchecked: it holds because PartOf gives kNumber only for exactly
    // CConstantFunction, so part must stem from this same pointer.
    case ECombinationPart::kNumber: return static_cast<const CConstantFunction*>(function)->GetConstantValue();
    default: return function->GetValue(x);
  }
}

inline double PartValue(ECombinationPart part, const IBinaryFunction* function, double x, double y) {
  switch (part) {
    case ECombinationPart::kFirstVariable: return x;
    case ECombinationPart::kSecondVariable: return y;
    case ECombinationPart::kNumber:
      // The qualified name bypasses virtual dispatch, which is right because the tag proves the
      // exact class.
      return static_cast<const CConstantBinaryFunction*>(function)->CConstantBinaryFunction::GetValue(x, y);
    default: return function->GetValue(x, y);
  }
}

}  // namespace

// One flag covers all three members, and the two new constants must be owned, so the shared
// average is cloned rather than borrowed.
CConstantsCombination::CConstantsCombination()
    : TNFunctionsCombination(new CConstant(0.0), new CConstant(0.0), GetAverageBinaryFunction().Clone(), 1) {}

double CConstantsCombination::GetValue() const {
  // Separate statements evaluate the first operand before the second; as arguments of one call
  // their order would be unspecified.
  const double x = m_func1->GetValue();
  const double y = m_func2->GetValue();
  return m_combineFunction->GetValue(x, y);
}

IConstant* CConstantsCombination::Clone() const {
  // The copies are passed with flag 1, so the clone owns its parts even when this object only
  // borrows them.
  return new CConstantsCombination(CloneFunc1(), CloneFunc2(), CloneCombineFunction(), 1);
}

const IConstant* CConstantsCombination::CreateDefaultFunction() const { return new CConstant(0.0); }

CFunctionsCombination::CFunctionsCombination()
    : TNFunctionsCombination(&GetIdentityFunction(), &GetIdentityFunction(), &GetAverageBinaryFunction(), 0) {
  Classify();
}

double CFunctionsCombination::GetValue(double x) const {
  // With the identity, a number holding 3 and Sum, x = 2 gives first = 2, second = 3 and the
  // result 5.
  const double first = PartValue(m_part1, m_func1, x);
  const double second = PartValue(m_part2, m_func2, x);
  return Combined(m_operator, m_combineFunction, first, second);
}

// A stale kNumber would make PartValue cast an object of another class, so the tags are renewed
// together.
void CFunctionsCombination::Classify() {
  m_part1 = PartOf(m_func1);
  m_part2 = PartOf(m_func2);
  m_operator = OperatorOf(m_combineFunction);
}

IFunction* CFunctionsCombination::Clone() const {
  return new CFunctionsCombination(CloneFunc1(), CloneFunc2(), CloneCombineFunction(), 1);
}

const IFunction* CFunctionsCombination::CreateDefaultFunction() const { return GetIdentityFunction().Clone(); }

// The three slots borrow one static object, which needs flag 0: an owner would delete it three
// times, though it never came from the heap. Average is not among the tagged classes, so each tag
// becomes kOther.
CBinaryFunctionsCombination::CBinaryFunctionsCombination()
    : TNFunctionsCombination(&GetAverageBinaryFunction(), &GetAverageBinaryFunction(), &GetAverageBinaryFunction(),
                             0) {
  Classify();
}

double CBinaryFunctionsCombination::GetValue(double x, double y) const {
  const double first = PartValue(m_part1, m_func1, x, y);
  const double second = PartValue(m_part2, m_func2, x, y);
  return Combined(m_operator, m_combineFunction, first, second);
}

void CBinaryFunctionsCombination::Classify() {
  m_part1 = PartOf(m_func1);
  m_part2 = PartOf(m_func2);
  m_operator = OperatorOf(m_combineFunction);
}

IBinaryFunction* CBinaryFunctionsCombination::Clone() const {
  return new CBinaryFunctionsCombination(CloneFunc1(), CloneFunc2(), CloneCombineFunction(), 1);
}

const IBinaryFunction* CBinaryFunctionsCombination::CreateDefaultFunction() const {
  // A clone, because the shared instance itself must never be deleted.
  return GetAverageBinaryFunction().Clone();
}

bool AreCombinationFactoriesRegistered() {
  using Runtime::TStaticFactory;
  // The composition check is called only when the three flags here are true.
  return TStaticFactory<CConstantsCombination, IConstant>::registered &&
         TStaticFactory<CFunctionsCombination, IFunction>::registered &&
         TStaticFactory<CBinaryFunctionsCombination, IBinaryFunction>::registered &&
         AreCompositionFactoriesRegistered();
}

}  // namespace Vexlo::Math
