/*
 * Runs Register for the chain and the four fold classes during static initialisation, keeping each
 * result in that class's flag for the function at the end to combine.
 */
#include "Vexlo/Math/Aggregate.h"

#include "Vexlo/Runtime/StaticFactory.h"

#define VEXLO_MATH_REGISTER_AGGREGATE(Class)                                         \
  template <>                                                                        \
  bool Vexlo::Runtime::TStaticFactory<Vexlo::Math::Class, Vexlo::Math::IFunction>::registered = \
      Vexlo::Runtime::TStaticFactory<Vexlo::Math::Class, Vexlo::Math::IFunction>::Register();

// The four operations are aliases of one template over different library functions, so each gets a
// flag of its own.
VEXLO_MATH_REGISTER_AGGREGATE(CFunctionsComposition)
VEXLO_MATH_REGISTER_AGGREGATE(CFunctionsSum)
VEXLO_MATH_REGISTER_AGGREGATE(CFunctionsDifference)
VEXLO_MATH_REGISTER_AGGREGATE(CFunctionsProduct)
VEXLO_MATH_REGISTER_AGGREGATE(CFunctionsDivision)
#undef VEXLO_MATH_REGISTER_AGGREGATE

bool Vexlo::Math::AreAggregateFactoriesRegistered() {
  using Runtime::TStaticFactory;
  // Also false when called before the initialisers above have run, since statics start out zero.
  return TStaticFactory<CFunctionsComposition, IFunction>::registered &&
         TStaticFactory<CFunctionsSum, IFunction>::registered &&
         TStaticFactory<CFunctionsDifference, IFunction>::registered &&
         TStaticFactory<CFunctionsProduct, IFunction>::registered &&
         TStaticFactory<CFunctionsDivision, IFunction>::registered;
}
