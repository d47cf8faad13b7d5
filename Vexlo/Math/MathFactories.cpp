/*
 * Combines the registration flags of the math units into one answer; a single failure makes the
 * result false without stopping the remaining readers.
 */
#include "Vexlo/Math/MathFactories.h"

#include "Vexlo/Math/Aggregate.h"
#include "Vexlo/Math/BinaryFunctions.h"
#include "Vexlo/Math/Combination.h"
#include "Vexlo/Math/Constants.h"
#include "Vexlo/Math/FunctionProxy.h"
#include "Vexlo/Math/SweptCurvesFunction.h"
#include "Vexlo/Math/SweptValues.h"
#include "Vexlo/Math/UnaryFunctions.h"

namespace Vexlo::Math {

// A unit with creatable classes adds its flag reader here.
bool AreMathFactoriesRegistered() {
  bool all = true;
  // The call stands left of && so that it still runs after an earlier reader has returned false.
  all = AreConstantFactoriesRegistered() && all;
  all = AreUnaryFunctionFactoriesRegistered() && all;
  all = AreBinaryFunctionFactoriesRegistered() && all;
  all = AreFunctionProxyFactoriesRegistered() && all;
  all = AreCombinationFactoriesRegistered() && all;
  all = AreAggregateFactoriesRegistered() && all;
  all = AreSweptValuesFactoryRegistered() && all;
  all = AreSweptCurvesFactoryRegistered() && all;
  return all;
}

}  // namespace Vexlo::Math
