/*
 * Provides one shared object for many of the library's scalar functions and registers a factory
 * for every entry of the library table. The getters all go through SharedInstance, which builds
 * its object on the first call and returns the same one afterwards. Registration is separate: it
 * runs during static initialisation and leaves one flag per class, which the last function
 * combines into a single answer.
 */
#include "Vexlo/Math/UnaryFunctions.h"

#include <new>

#include "Vexlo/Runtime/StaticFactory.h"

namespace Vexlo::Math {

namespace {

// Never destroyed: borrowers may still use it from other static destructors.
// Built in static storage rather than on the heap, so that a plug-in module
// unloaded by its host leaves no allocation behind.
template <UnaryScalarFunction F>
const IFunction& SharedInstance() {
  // Each F gets its own storage and instance, because every instantiation has its own statics. A
  // plain byte array has no alignment guarantee for the class, hence alignas.
  alignas(TFunction<F>) static unsigned char storage[sizeof(TFunction<F>)];
  // The language runs this initialiser once even when threads race. The pointer is kept as
  // IFunction because that is a virtual base, which need not start at the storage's own address.
  static const IFunction* const instance = new (storage) TFunction<F>();
  return *instance;
}

}  // namespace

// The references stay valid across calls, so two calls of one getter return the same address. TodB
// and FromdB are registered from the table below but have no getter here.
const IFunction& GetIdentityFunction() { return SharedInstance<&FunctionsLibrary::Identity>(); }
const IFunction& GetNegateFunction() { return SharedInstance<&FunctionsLibrary::Negate>(); }
const IFunction& GetSquareFunction() { return SharedInstance<&FunctionsLibrary::Square>(); }
const IFunction& GetSquareRootFunction() { return SharedInstance<&FunctionsLibrary::SquareRoot>(); }
const IFunction& GetExpFunction() { return SharedInstance<&FunctionsLibrary::Exp>(); }
const IFunction& GetLogFunction() { return SharedInstance<&FunctionsLibrary::Log>(); }
const IFunction& GetNormExpFunction() { return SharedInstance<&FunctionsLibrary::NormExp>(); }
const IFunction& GetNormLogFunction() { return SharedInstance<&FunctionsLibrary::NormLog>(); }
const IFunction& GetNormExp1Function() { return SharedInstance<&FunctionsLibrary::NormExp1>(); }
const IFunction& GetNormLog1Function() { return SharedInstance<&FunctionsLibrary::NormLog1>(); }
const IFunction& GetNormExp2Function() { return SharedInstance<&FunctionsLibrary::NormExp2>(); }
const IFunction& GetNormLog2Function() { return SharedInstance<&FunctionsLibrary::NormLog2>(); }
const IFunction& GetNormExp3Function() { return SharedInstance<&FunctionsLibrary::NormExp3>(); }
const IFunction& GetNormLog3Function() { return SharedInstance<&FunctionsLibrary::NormLog3>(); }
const IFunction& GetNotFunction() { return SharedInstance<&FunctionsLibrary::Not>(); }
const IFunction& GetCosFunction() { return SharedInstance<&FunctionsLibrary::Cos>(); }
const IFunction& GetSinFunction() { return SharedInstance<&FunctionsLibrary::Sin>(); }
const IFunction& GetTanFunction() { return SharedInstance<&FunctionsLibrary::Tan>(); }
const IFunction& GetCoshFunction() { return SharedInstance<&FunctionsLibrary::Cosh>(); }
const IFunction& GetSinhFunction() { return SharedInstance<&FunctionsLibrary::Sinh>(); }
const IFunction& GetTanhFunction() { return SharedInstance<&FunctionsLibrary::Tanh>(); }
const IFunction& GetFloorFunction() { return SharedInstance<&FunctionsLibrary::Floor>(); }
const IFunction& GetCeilFunction() { return SharedInstance<&FunctionsLibrary::Ceil>(); }
const IFunction& GetRoundFunction() { return SharedInstance<&FunctionsLibrary::Round>(); }
const IFunction& GetAbsFunction() { return SharedInstance<&FunctionsLibrary::Abs>(); }

}  // namespace Vexlo::Math

// Explicit specialisations initialise in the order written, which is the
// table's order.
#define VEXLO_MATH_REGISTER_UNARY(name, id)                                                  \
  template <>                                                                              \
  bool Vexlo::Runtime::TStaticFactory<Vexlo::Math::TFunction<&Vexlo::Math::FunctionsLibrary::name>, \
                                      Vexlo::Math::IFunction>::registered =                 \
      Vexlo::Runtime::TStaticFactory<Vexlo::Math::TFunction<&Vexlo::Math::FunctionsLibrary::name>, \
                                     Vexlo::Math::IFunction>::Register();
// Expanded outside Vexlo::Math because a specialisation must be defined in a namespace that
// encloses its template, and TStaticFactory belongs to Vexlo::Runtime.
VEXLO_MATH_UNARY_LIBRARY(VEXLO_MATH_REGISTER_UNARY)
#undef VEXLO_MATH_REGISTER_UNARY

bool Vexlo::Math::AreUnaryFunctionFactoriesRegistered() {
  bool all = true;
#define VEXLO_MATH_READ_UNARY_FLAG(name, id)                                                  \
  all = Vexlo::Runtime::TStaticFactory<TFunction<&FunctionsLibrary::name>, IFunction>::registered && all;
  // Each expansion folds one flag into the result, so a single failed registration makes the
  // answer false.
  VEXLO_MATH_UNARY_LIBRARY(VEXLO_MATH_READ_UNARY_FLAG)
#undef VEXLO_MATH_READ_UNARY_FLAG
  return all;
}
