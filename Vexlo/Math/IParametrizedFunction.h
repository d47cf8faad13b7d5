#pragma once
// A compiled formula whose free names stay open and are bound later, by name:
// a value for a bare name, a function of one variable for a call with one
// argument, a function of two variables for a call with two. Until a name is
// bound its value is 0, its one-variable function the identity and its
// two-variable function the average of the two arguments.

#include "Vexlo/Containers/IConstValueIterator.h"
#include "Vexlo/Math/IBinaryFunction.h"
#include "Vexlo/Math/IConstant.h"
#include "Vexlo/Math/IFunction.h"

namespace Vexlo::Math {

// T is IConstant, IFunction or IBinaryFunction. Nothing is locked: a user
// that evaluates on one thread and binds on another keeps the two apart.
template <class T>
class TIParametrizedFunction {
 public:
  // The compiled function, owned by this object; it shows every binding at
  // its next evaluation.
  virtual const T* GetFunction() const = 0;
  // Each answers whether the formula uses the name in that role; a null name
  // or a name the formula does not use in that role changes nothing. The
  // functions are cloned, the caller's objects never kept.
  virtual bool SetParameterValue(const char* name, double value) = 0;
  virtual bool SetFunctionParameter(const char* name, const IFunction& function) = 0;
  virtual bool SetBinaryFunctionParameter(const char* name, const IBinaryFunction& function) = 0;
  // New iterators over the names of each role, for the caller to delete.
  // They read this object in place and must not outlive it.
  virtual Containers::IConstValueIterator<const char*>* CreateParameterNamesIterator() const = 0;
  virtual Containers::IConstValueIterator<const char*>* CreateFunctionParameterNamesIterator() const = 0;
  virtual Containers::IConstValueIterator<const char*>* CreateBinaryFunctionParameterNamesIterator() const = 0;
  virtual ~TIParametrizedFunction() = default;
};

}  // namespace Vexlo::Math
