/*
 * Provides shared instances of the two-variable library functions and registers their classes with
 * the runtime factory. Each getter goes through one template that builds its object on the first
 * call and returns the same one from then on. Registration is separate: it runs during static
 * initialisation from the header's table, and the last function walks the same table to combine
 * the resulting flags.
 */
#include "Vexlo/Math/BinaryFunctions.h"

#include <new>

#include "Vexlo/Runtime/StaticFactory.h"

namespace Vexlo::Math {

namespace {

// Never destroyed: borrowers may still use it from other static destructors.
// Built in static storage rather than on the heap, so that a plug-in module
// unloaded by its host leaves no allocation behind.
template <BinaryScalarFunction F>
const IBinaryFunction& SharedInstance() {
  // A plain byte array has an alignment of 1, while the object holds a virtual table pointer;
  // alignas makes the placement below valid.
  alignas(TBinaryFunction<F>) static unsigned char storage[sizeof(TBinaryFunction<F>)];
  // Initialised once per F, even when several threads make the first call together. Placement new
  // allocates nothing here, so a borrower must not delete the result.
  static const IBinaryFunction* const instance = new (storage) TBinaryFunction<F>();
  return *instance;
}

}  // namespace

// Module and Distance are in the table, and so registered, but have no getter in this list.
const IBinaryFunction& GetAverageBinaryFunction() { return SharedInstance<&FunctionsLibrary::Average>(); }
const IBinaryFunction& GetMaxBinaryFunction() { return SharedInstance<&FunctionsLibrary::Max>(); }
const IBinaryFunction& GetMinBinaryFunction() { return SharedInstance<&FunctionsLibrary::Min>(); }
const IBinaryFunction& GetSumBinaryFunction() { return SharedInstance<&FunctionsLibrary::Sum>(); }
const IBinaryFunction& GetDifferenceBinaryFunction() { return SharedInstance<&FunctionsLibrary::Difference>(); }
const IBinaryFunction& GetProductBinaryFunction() { return SharedInstance<&FunctionsLibrary::Product>(); }
const IBinaryFunction& GetPowerBinaryFunction() { return SharedInstance<&FunctionsLibrary::Power>(); }
const IBinaryFunction& GetDivisionBinaryFunction() { return SharedInstance<&FunctionsLibrary::Division>(); }
const IBinaryFunction& GetEqualityBinaryFunction() { return SharedInstance<&FunctionsLibrary::Equality>(); }
const IBinaryFunction& GetNotEqualBinaryFunction() { return SharedInstance<&FunctionsLibrary::NotEqual>(); }
const IBinaryFunction& GetLowerThanBinaryFunction() { return SharedInstance<&FunctionsLibrary::LowerThan>(); }
const IBinaryFunction& GetLowerThanEqualBinaryFunction() { return SharedInstance<&FunctionsLibrary::LowerThanEqual>(); }
const IBinaryFunction& GetGreaterThanBinaryFunction() { return SharedInstance<&FunctionsLibrary::GreaterThan>(); }
const IBinaryFunction& GetGreaterThanEqualBinaryFunction() { return SharedInstance<&FunctionsLibrary::GreaterThanEqual>(); }
const IBinaryFunction& GetAndBinaryFunction() { return SharedInstance<&FunctionsLibrary::And>(); }
const IBinaryFunction& GetOrBinaryFunction() { return SharedInstance<&FunctionsLibrary::Or>(); }
const IBinaryFunction& GetModuloBinaryFunction() { return SharedInstance<&FunctionsLibrary::Modulo>(); }
const IBinaryFunction& GetXBinaryFunction() { return SharedInstance<&FunctionsLibrary::X>(); }
const IBinaryFunction& GetYBinaryFunction() { return SharedInstance<&FunctionsLibrary::Y>(); }

}  // namespace Vexlo::Math

// Explicit specialisations initialise in the order written, which is the
// table's order.
#define VEXLO_MATH_REGISTER_BINARY(name, id)                                                   \
  template <>                                                                                \
  bool Vexlo::Runtime::TStaticFactory<                                                       \
      Vexlo::Math::TBinaryFunction<&Vexlo::Math::FunctionsLibrary::name>,                    \
      Vexlo::Math::IBinaryFunction>::registered =                                            \
      Vexlo::Runtime::TStaticFactory<                                                        \
          Vexlo::Math::TBinaryFunction<&Vexlo::Math::FunctionsLibrary::name>,                \
          Vexlo::Math::IBinaryFunction>::Register();
// The id goes unused here because the class takes it from TBinaryFunctionClassId. A new table
// entry is registered here and checked below without further changes.
VEXLO_MATH_BINARY_LIBRARY(VEXLO_MATH_REGISTER_BINARY)
#undef VEXLO_MATH_REGISTER_BINARY

bool Vexlo::Math::AreBinaryFunctionFactoriesRegistered() {
  bool all = true;
#define VEXLO_MATH_READ_BINARY_FLAG(name, id) \
  all = Vexlo::Runtime::TStaticFactory<TBinaryFunction<&FunctionsLibrary::name>, IBinaryFunction>::registered && all;
  // The flag stands left of && so that each one is read even after a false: with Max false, all
  // stays false, yet Min's flag is still read.
  VEXLO_MATH_BINARY_LIBRARY(VEXLO_MATH_READ_BINARY_FLAG)
#undef VEXLO_MATH_READ_BINARY_FLAG
  return all;
}
