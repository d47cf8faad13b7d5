/*
 * Turns the parse tree of a formula into nested function objects. Compile parses the text and
 * hands the root to BuildNode, which picks a method by node type; those methods call BuildNode
 * again for the children, so an object is made after its operands. TFormulaArity supplies the
 * classes that differ between number, curve and surface, which lets the walk be written once. A
 * null child makes its parent give up as well, and unique_ptr frees the parts built so far.
 */
#include "Common/Vexlo/SkinEngine/LocalFormulaBuilder.h"

#include <cstring>
#include <memory>

#include "Vexlo/Core/NumberText.h"
#include "Vexlo/Math/Aggregate.h"
#include "Vexlo/Math/BinaryFunctions.h"
#include "Vexlo/Math/Combination.h"
#include "Vexlo/Math/Composition.h"
#include "Vexlo/Math/Constants.h"
#include "Vexlo/Math/UnaryFunctions.h"

using namespace Vexlo::Math;

namespace {

// The objects that differ by arity: a number, a function applied to one
// part, and two parts combined. The made object owns its parts.
template <class T>
struct TFormulaArity;

template <>
struct TFormulaArity<IConstant> {
  static IConstant* Number(double value) { return new CConstant(value); }
  static IConstant* Compose(std::unique_ptr<IFunction>& function, std::unique_ptr<IConstant>& child) {
    // Ownership moves only after the constructor has returned: if new throws, the unique_ptrs
    // still hold both parts and free them.
    auto* made = new CConstantComposition(function.get(), child.get(), 1);
    function.release();
    child.release();
    return made;
  }
  static IConstant* Combine(std::unique_ptr<IConstant>& left, std::unique_ptr<IConstant>& right,
                            std::unique_ptr<IBinaryFunction>& function) {
    auto* made = new CConstantsCombination(left.get(), right.get(), function.get(), 1);
    left.release();
    right.release();
    function.release();
    return made;
  }
};

template <>
struct TFormulaArity<IFunction> {
  static IFunction* Number(double value) { return new CConstantFunction(value); }
  // A chain runs its elements in order: the child first, then the function.
  static IFunction* Compose(std::unique_ptr<IFunction>& function, std::unique_ptr<IFunction>& child) {
    auto* made = new CFunctionsComposition(2, 1);
    // For sqrt(abs(x)) slot 0 gets the object for abs(x) and slot 1 the root. Swapped, the root
    // would be taken of x itself, which has no real value for a negative x.
    made->SetChild(0, child.release());
    made->SetChild(1, function.release());
    return made;
  }
  static IFunction* Combine(std::unique_ptr<IFunction>& left, std::unique_ptr<IFunction>& right,
                            std::unique_ptr<IBinaryFunction>& function) {
    auto* made = new CFunctionsCombination(left.get(), right.get(), function.get(), 1);
    left.release();
    right.release();
    function.release();
    return made;
  }
};

template <>
struct TFormulaArity<IBinaryFunction> {
  static IBinaryFunction* Number(double value) { return new CConstantBinaryFunction(value); }
  static IBinaryFunction* Compose(std::unique_ptr<IFunction>& function, std::unique_ptr<IBinaryFunction>& child) {
    // The applied function takes a single value, so in sin(x*y) only the child, the surface x*y,
    // sees both variables.
    auto* made = new CBinaryFunctionComposition(function.get(), child.get(), 1);
    function.release();
    child.release();
    return made;
  }
  static IBinaryFunction* Combine(std::unique_ptr<IBinaryFunction>& left, std::unique_ptr<IBinaryFunction>& right,
                                  std::unique_ptr<IBinaryFunction>& function) {
    // All three parts have the same type in this arity, so swapped arguments would still compile:
    // the operands come first, the operator last.
    auto* made = new CBinaryFunctionsCombination(left.get(), right.get(), function.get(), 1);
    left.release();
    right.release();
    function.release();
    return made;
  }
};

// Pairs a formula name with the getter of a shared function object. The table owns nothing;
// BuildUnaryCall clones what the getter returns.
struct UnaryLibraryEntry {
  const char* name;
  const IFunction& (*shared)();
};

// Compared in this order, exactly and case-sensitively.
constexpr UnaryLibraryEntry kUnaryLibrary[] = {
    {"exp", &GetExpFunction},     {"log", &GetLogFunction},     {"cosh", &GetCoshFunction},
    {"sinh", &GetSinhFunction},   {"tanh", &GetTanhFunction},   {"sqrt", &GetSquareRootFunction},
    {"cos", &GetCosFunction},     {"sin", &GetSinFunction},     {"tan", &GetTanFunction},
    {"floor", &GetFloorFunction}, {"ceil", &GetCeilFunction},   {"round", &GetRoundFunction},
    {"abs", &GetAbsFunction},
};

// The two-operand operators by node type.
const IBinaryFunction* GetOperatorFunction(int type) {
  // A null tells BuildNode that the type is no operator. The objects returned are shared, so they
  // are cloned before a build may own them.
  switch (type) {
    case kFormulaOr: return &GetOrBinaryFunction();
    case kFormulaAnd: return &GetAndBinaryFunction();
    case kFormulaEquals: return &GetEqualityBinaryFunction();
    case kFormulaNotEquals: return &GetNotEqualBinaryFunction();
    case kFormulaLowerThan: return &GetLowerThanBinaryFunction();
    case kFormulaLowerThanEqual: return &GetLowerThanEqualBinaryFunction();
    case kFormulaGreaterThan: return &GetGreaterThanBinaryFunction();
    case kFormulaGreaterThanEqual: return &GetGreaterThanEqualBinaryFunction();
    case kFormulaPlus: return &GetSumBinaryFunction();
    case kFormulaMinus: return &GetDifferenceBinaryFunction();
    case kFormulaMult: return &GetProductBinaryFunction();
    case kFormulaDiv: return &GetDivisionBinaryFunction();
    case kFormulaMod: return &GetModuloBinaryFunction();
    case kFormulaPow: return &GetPowerBinaryFunction();
    default: return nullptr;
  }
}

// The name must not be null, since strcmp reads it. The result points into the static table and is
// not to be freed.
const UnaryLibraryEntry* FindUnaryLibraryEntry(const char* name) {
  for (const UnaryLibraryEntry& entry : kUnaryLibrary)
    if (std::strcmp(name, entry.name) == 0) return &entry;
  return nullptr;
}

// A name squared, "y^2": built as the name times itself, which is the
// correctly rounded square and needs no call of pow (pow answers 1 ulp off
// for a few squares). A name is a variable or a parameter, so building it
// twice costs nothing at evaluation; higher powers would round differently
// from pow in many more places and stay calls.
bool IsSquaredName(FormulaNode node) {
  if (GetFormulaNodeType(node) != kFormulaPow || GetFormulaNodeChildCount(node) != 2) return false;
  FormulaNode exponent = GetFormulaNodeChild(node, 1);
  // The exponent is compared as text and the base must be a bare name, so y^3, 2^2 and (y+1)^2 all
  // keep the power function.
  return GetFormulaNodeType(GetFormulaNodeChild(node, 0)) == kFormulaParam &&
         GetFormulaNodeType(exponent) == kFormulaInteger && std::strcmp(GetFormulaNodeText(exponent), "2") == 0;
}

// BuildNode already chooses the call method by child count, but those methods are public, so the
// unary and binary ones check it again through this.
bool HasCallName(FormulaNode node, int childCount) {
  return GetFormulaNodeChildCount(node) == childCount && GetFormulaNodeText(node)[0] != '\0';
}

}  // namespace

template <class T>
T* TLocalFormulaBuilder<T>::Compile(const char* text) {
  if (!text) return nullptr;
  try {
    // Nodes and their texts die with this object at the end of the try block, so a hook that keeps
    // a name must copy it.
    CFormulaParse parse(text);
    FormulaNode tree = parse.GetTree();
    // The tree is also null for a text over kMaxTextLength or a tree deeper than kMaxTreeDepth,
    // which limits the recursion of BuildNode to 256 levels.
    return tree ? BuildNode(tree) : nullptr;
  } catch (...) {
    return nullptr;
  }
}

template <class T>
T* TLocalFormulaBuilder<T>::BuildNode(FormulaNode node) {
  const int type = GetFormulaNodeType(node);
  switch (type) {
    case kFormulaParam:
      // The hooks are virtual, so a name or call nested deep in the formula still reaches the
      // derived builder's version.
      return BuildIdentifier(node);
    case kFormulaNegate:
      // BuildComposition owns the clone even when it fails, so there is nothing to free here.
      return BuildComposition(node, GetNegateFunction().Clone());
    case kFormulaNot:
      return BuildComposition(node, GetNotFunction().Clone());
    case kFormulaInteger:
    case kFormulaFloat: {
      const char* text = GetFormulaNodeText(node);
      char* end = nullptr;
      const double value = Vexlo::Core::NumberText::ParseDouble(text, &end);
      // An end still at the start means nothing was read, which must not pass for the number 0.
      return end != text ? MakeNumber(value) : nullptr;
    }
    case kFormulaBoolean: {
      const char* text = GetFormulaNodeText(node);
      // Truth values are plain numbers, so true * 3 builds the product of 1 and 3.
      if (std::strcmp(text, "true") == 0) return MakeNumber(1.0);
      if (std::strcmp(text, "false") == 0) return MakeNumber(0.0);
      return nullptr;
    }
    case kFormulaIdent:
      // The children of a call node are its arguments: max(a, b) has two and goes to
      // BuildBinaryCall. No arguments, or more than three, give null.
      switch (GetFormulaNodeChildCount(node)) {
        case 1: return BuildUnaryCall(node);
        case 2: return BuildBinaryCall(node);
        case 3: return BuildTernaryCall(node);
        default: return nullptr;
      }
    default:
      // This test has to precede the operator lookup, which knows the power type too and would
      // build y^2 with the power function.
      if (IsSquaredName(node)) return BuildSquare(node);
      if (const IBinaryFunction* function = GetOperatorFunction(type)) return BuildCombination(node, function->Clone());
      return nullptr;  // strings, dates and anything unknown
  }
}

template <class T>
T* TLocalFormulaBuilder<T>::BuildCombination(FormulaNode node, IBinaryFunction* function) {
  // Taken over before any check, so that each early return below frees the function.
  std::unique_ptr<IBinaryFunction> combine(function);
  if (!combine || GetFormulaNodeChildCount(node) != 2) return nullptr;
  // Left before right is also the order in which a parametrized builder adds parameters: for a + b
  // it adds a, then b.
  std::unique_ptr<T> left(BuildNode(GetFormulaNodeChild(node, 0)));
  if (!left) return nullptr;
  std::unique_ptr<T> right(BuildNode(GetFormulaNodeChild(node, 1)));
  if (!right) return nullptr;
  return TFormulaArity<T>::Combine(left, right, combine);
}

template <class T>
T* TLocalFormulaBuilder<T>::BuildSquare(FormulaNode node) {
  std::unique_ptr<IBinaryFunction> multiply(GetProductBinaryFunction().Clone());
  FormulaNode base = GetFormulaNodeChild(node, 0);
  std::unique_ptr<T> left(BuildNode(base));
  if (!left) return nullptr;
  // The combination owns both sides, so each needs its own object; sharing one would delete it
  // twice. For a parameter a, a^2 therefore adds the name a twice, each time with a new
  // placeholder.
  std::unique_ptr<T> right(BuildNode(base));
  if (!right) return nullptr;
  return TFormulaArity<T>::Combine(left, right, multiply);
}

template <class T>
T* TLocalFormulaBuilder<T>::BuildComposition(FormulaNode node, IFunction* function) {
  std::unique_ptr<IFunction> applied(function);
  if (!applied || GetFormulaNodeChildCount(node) != 1) return nullptr;
  std::unique_ptr<T> child(BuildNode(GetFormulaNodeChild(node, 0)));
  if (!child) return nullptr;
  return TFormulaArity<T>::Compose(applied, child);
}

template <class T>
T* TLocalFormulaBuilder<T>::BuildUnaryCall(FormulaNode node) {
  if (!HasCallName(node, 1)) return nullptr;
  const UnaryLibraryEntry* entry = FindUnaryLibraryEntry(GetFormulaNodeText(node));
  // An unknown name gives null before its argument is looked at; a known one gives null only when
  // the argument fails.
  return entry ? BuildComposition(node, entry->shared().Clone()) : nullptr;
}

template <class T>
T* TLocalFormulaBuilder<T>::BuildBinaryCall(FormulaNode node) {
  if (!HasCallName(node, 2)) return nullptr;
  const char* name = GetFormulaNodeText(node);
  if (std::strcmp(name, "min") == 0) return BuildCombination(node, GetMinBinaryFunction().Clone());
  if (std::strcmp(name, "max") == 0) return BuildCombination(node, GetMaxBinaryFunction().Clone());
  return nullptr;
}

template <class T>
T* TLocalFormulaBuilder<T>::BuildTernaryCall(FormulaNode node) {
  // No function object selects between two values, so "if" compiles to
  // nothing like every other three-argument call.
  (void)node;
  // The arguments are not visited, so names inside them add no parameters.
  return nullptr;
}

template <class T>
T* TLocalFormulaBuilder<T>::MakeNumber(double value) {
  // The literal 2 becomes a CConstant, a CConstantFunction or a CConstantBinaryFunction, so a
  // number can stand wherever the walk needs a T.
  return TFormulaArity<T>::Number(value);
}

template <class T>
const char* TLocalFormulaBuilder<T>::GetIdentifierName(FormulaNode node) {
  // The name is the child's text, not the node's own. An empty name counts as malformed too, so
  // callers need only the null test.
  if (GetFormulaNodeChildCount(node) != 1) return nullptr;
  const char* name = GetFormulaNodeText(GetFormulaNodeChild(node, 0));
  return name[0] != '\0' ? name : nullptr;
}

template <class T>
bool TLocalFormulaBuilder<T>::IsUnaryLibraryName(const char* name) {
  // Searches the same table as BuildUnaryCall, so a function added there is known to both.
  return name && FindUnaryLibraryEntry(name) != nullptr;
}

template <class T>
bool TLocalFormulaBuilder<T>::IsBinaryLibraryName(const char* name) {
  // Keep these names in step with BuildBinaryCall. A name handled only there would become a
  // parameter in a parametrized builder; one listed only here would give null there.
  return name && (std::strcmp(name, "min") == 0 || std::strcmp(name, "max") == 0);
}

// The template bodies are in this file, so other files link against these instances. A further
// arity needs a line here, its extern declaration in the header and its own TFormulaArity.
template class TLocalFormulaBuilder<IConstant>;
template class TLocalFormulaBuilder<IFunction>;
template class TLocalFormulaBuilder<IBinaryFunction>;
