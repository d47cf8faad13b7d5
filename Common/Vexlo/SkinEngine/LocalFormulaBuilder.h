#pragma once
// The walk that turns a formula's parse tree into a function object of one
// arity. What names, calls and applications mean is left to five hooks;
// builders live on the stack of one compilation and keep no other state.

#include "Common/Vexlo/SkinEngine/FormulaTree.h"
#include "Vexlo/Math/IBinaryFunction.h"
#include "Vexlo/Math/IConstant.h"
#include "Vexlo/Math/IFunction.h"

// T is Vexlo::Math::IConstant, IFunction or IBinaryFunction. Every operation
// returns a new object owned by the caller, or null when the formula (or the
// part of it at the node) does not compile; function objects handed in belong
// to the build from then on, whatever the outcome.
template <class T>
class TLocalFormulaBuilder {
 public:
  // Null for a null text, a syntax error, anything the hooks reject, and
  // when anything throws: compilation is where exceptions stop.
  T* Compile(const char* text);
  T* BuildNode(FormulaNode node);
  // The function over the node's two children.
  T* BuildCombination(FormulaNode node, Vexlo::Math::IBinaryFunction* function);

  // A PARAM node: a name used as a value.
  virtual T* BuildIdentifier(FormulaNode node) = 0;
  // The function applied to the node's only child.
  virtual T* BuildComposition(FormulaNode node, Vexlo::Math::IFunction* function);
  // Call nodes by number of arguments; the library functions by name.
  virtual T* BuildUnaryCall(FormulaNode node);
  virtual T* BuildBinaryCall(FormulaNode node);
  // Reserved for "if", which has no meaning yet: always null.
  virtual T* BuildTernaryCall(FormulaNode node);

 protected:
  TLocalFormulaBuilder() = default;
  // Not deleted through the base: builders live on the stack.
  ~TLocalFormulaBuilder() = default;

  // The number object of the builder's arity.
  static T* MakeNumber(double value);
  // A name to the power of 2, as the name times itself.
  T* BuildSquare(FormulaNode node);
  // The name of a PARAM node: its one child's text; null when malformed.
  static const char* GetIdentifierName(FormulaNode node);
  // Whether BuildUnaryCall and BuildBinaryCall know the name. A derived
  // builder asks before giving the name a meaning of its own: when the base
  // knew the name, a null from it means the arguments failed, and building
  // them a second time would only fail again, at a cost that doubles with
  // every nested call.
  static bool IsUnaryLibraryName(const char* name);
  static bool IsBinaryLibraryName(const char* name);
};

extern template class TLocalFormulaBuilder<Vexlo::Math::IConstant>;
extern template class TLocalFormulaBuilder<Vexlo::Math::IFunction>;
extern template class TLocalFormulaBuilder<Vexlo::Math::IBinaryFunction>;
