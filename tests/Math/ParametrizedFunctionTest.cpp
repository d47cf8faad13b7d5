/*
 * Compiles formula texts with free names, binds values and functions to these names, and checks
 * what the compiled formula then returns. The three parse functions yield a constant, a curve over
 * one variable or a surface over two, each as an object the caller owns, or null for a text they
 * reject. A name is listed by its role as a bare value, a call with one argument or a call with
 * two, and the same name can have more than one role. Until bound, these roles act as zero,
 * Identity and Average.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Common/Vexlo/SkinEngine/ParametrizedFormulaCompiler.h"
#include "Vexlo/Math/BinaryFunctions.h"
#include "Vexlo/Math/Constants.h"

namespace {

using Vexlo::Math::CConstantFunction;
using Vexlo::Math::IBinaryFunction;
using Vexlo::Math::IConstant;
using Vexlo::Math::IFunction;
using Vexlo::Math::TIParametrizedFunction;
using NameIterator = Vexlo::Containers::IConstValueIterator<const char*>;
using Names = std::vector<std::string>;

// factor * x * x, counting its live instances to see that each binding
// keeps exactly one clone and frees the previous one.
class CountedSquare : public CConstantFunction {
 public:
  CountedSquare(double factor, int* live) : CConstantFunction(factor), m_live(live) { ++*m_live; }
  // Clone goes through this constructor, so copies have to be counted here. Otherwise their
  // destructors would take away instances that were never added.
  CountedSquare(const CountedSquare& other) : CConstantFunction(other), m_live(other.m_live) { ++*m_live; }
  ~CountedSquare() override { --*m_live; }
  double GetValue(double x) const override { return GetConstantValue() * x * x; }
  // Needed so that a bound copy still squares and still counts. A clone of the base class would do
  // neither.
  IFunction* Clone() const override { return new CountedSquare(*this); }

 private:
  // Shared by all copies of an instance, so the counter in the test must outlive the formulas that
  // hold clones.
  int* m_live;
};

// Takes ownership of the iterator. The names are sorted because their order is not part of the
// check, but repeated names are kept, so "a * 2 + a" fails if a is listed twice.
Names Collect(NameIterator* created) {
  std::unique_ptr<NameIterator> iterator(created);
  Names names;
  for (iterator->First(); !iterator->IsDone(); iterator->Next()) names.push_back(iterator->GetValue());
  std::sort(names.begin(), names.end());
  return names;
}

// The expected lists have to be written in sorted order, with capitals first, as in {"A", "a"}.
// The formula only labels a failure.
template <class T>
void ExpectNames(const TIParametrizedFunction<T>& function, const Names& values, const Names& functions,
                 const Names& binaryFunctions, const char* formula) {
  EXPECT_EQ(Collect(function.CreateParameterNamesIterator()), values) << formula;
  EXPECT_EQ(Collect(function.CreateFunctionParameterNamesIterator()), functions) << formula;
  EXPECT_EQ(Collect(function.CreateBinaryFunctionParameterNamesIterator()), binaryFunctions) << formula;
}

using ConstantFormula = std::unique_ptr<TIParametrizedFunction<IConstant>>;
using CurveFormula = std::unique_ptr<TIParametrizedFunction<IFunction>>;
using SurfaceFormula = std::unique_ptr<TIParametrizedFunction<IBinaryFunction>>;

TEST(ParametrizedFunctionTest, FreeNamesAreListedByHowTheFormulaUsesThem) {
  struct Case {
    const char* formula;
    Names values, functions, binaryFunctions;
  };
  // The same f appears as a value and as a function in "f + f(1)". In "g(1, 3) + g(h(2), k)" the
  // names are also found inside the arguments of another free name. Library names such as min, sin
  // and pi are never listed.
  const Case constants[] = {
      {"a * 2 + a", {"a"}, {}, {}},
      {"A + a", {"A", "a"}, {}, {}},
      {"f + f(1)", {"f"}, {"f"}, {}},
      {"g(1, 3) + g(h(2), k)", {"k"}, {"h"}, {"g"}},
      {"min(a, b) + sin(c)", {"a", "b", "c"}, {}, {}},
      {"pi * 2", {}, {}, {}},
  };
  for (const Case& c : constants) {
    ConstantFormula function(ParseParametrizedConstantFormula(c.formula));
    ASSERT_NE(function, nullptr) << c.formula;
    ExpectNames(*function, c.values, c.functions, c.binaryFunctions, c.formula);
  }

  // The builder's variables are no parameters, also where the variable is
  // named like a library function.
  CurveFormula curve(ParseParametrizedFunctionFormula("sin(x) + t * exp(x)", "x"));
  ASSERT_NE(curve, nullptr);
  ExpectNames(*curve, {"t"}, {}, {}, "sin(x) + t * exp(x)");
  SurfaceFormula surface(ParseParametrizedBinaryFunctionFormula("u * v + w(u) + k", "u", "v"));
  ASSERT_NE(surface, nullptr);
  // Here w is called with one argument and so counts as a one-argument function, although the
  // formula itself has two variables.
  ExpectNames(*surface, {"k"}, {"w"}, {}, "u * v + w(u) + k");
}

TEST(ParametrizedFunctionTest, ValueParametersStartAtZeroAndFollowEveryBinding) {
  ConstantFormula function(ParseParametrizedConstantFormula("a * 2 + a + A"));
  ASSERT_NE(function, nullptr);
  EXPECT_EQ(function->GetFunction()->GetValue(), 0.0);
  EXPECT_TRUE(function->SetParameterValue("a", 3.0));
  // Both places of a follow the binding, while A is still zero: 3 * 2 + 3 + 0 = 9. With a = -1 the
  // sum is -3, and A = 10 then raises it to 7, so binding one name leaves the other as it was.
  EXPECT_EQ(function->GetFunction()->GetValue(), 9.0);
  EXPECT_TRUE(function->SetParameterValue("a", -1.0));
  EXPECT_EQ(function->GetFunction()->GetValue(), -3.0);
  EXPECT_TRUE(function->SetParameterValue("A", 10.0));
  EXPECT_EQ(function->GetFunction()->GetValue(), 7.0);

  CurveFormula curve(ParseParametrizedFunctionFormula("gain * x", "x"));
  ASSERT_NE(curve, nullptr);
  EXPECT_TRUE(curve->SetParameterValue("gain", 0.5));
  EXPECT_EQ(curve->GetFunction()->GetValue(4.0), 2.0);
  SurfaceFormula surface(ParseParametrizedBinaryFunctionFormula("x - y + offset", "x", "y"));
  ASSERT_NE(surface, nullptr);
  EXPECT_TRUE(surface->SetParameterValue("offset", 100.0));
  EXPECT_EQ(surface->GetFunction()->GetValue(3.0, 1.0), 102.0);
}

TEST(ParametrizedFunctionTest, FunctionParametersDefaultToIdentityAndAverage) {
  ConstantFormula function(ParseParametrizedConstantFormula("f(2) * 10 + g(1, 3)"));
  ASSERT_NE(function, nullptr);
  // Unbound, f returns its argument and g the average: 2 * 10 + (1 + 3) / 2 = 22.
  EXPECT_EQ(function->GetFunction()->GetValue(), 22.0);

  int live = 0;
  {
    // The block destroys the caller's object before the formula is evaluated, so the formula can
    // only work if it holds a clone.
    const CountedSquare square(1.0, &live);
    EXPECT_TRUE(function->SetFunctionParameter("f", square));
    EXPECT_TRUE(function->SetBinaryFunctionParameter("g", Vexlo::Math::GetProductBinaryFunction()));
  }
  EXPECT_EQ(live, 1) << "the formula keeps its own clone, never the caller's object";
  // With the square and the product bound, this is 2 * 2 * 10 + 1 * 3 = 43.
  EXPECT_EQ(function->GetFunction()->GetValue(), 43.0);
  function.reset();
  EXPECT_EQ(live, 0);
}

TEST(ParametrizedFunctionTest, RebindingAFunctionReachesEveryOccurrenceAndFreesTheOldClone) {
  int live = 0;
  CurveFormula curve(ParseParametrizedFunctionFormula("f(1) + f(2) + f(x)", "x"));
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->GetFunction()->GetValue(3.0), 6.0);

  // The argument is a temporary that is gone at the end of the statement. What is left in live is
  // the clone held by the formula.
  EXPECT_TRUE(curve->SetFunctionParameter("f", CountedSquare(1.0, &live)));
  EXPECT_EQ(live, 1);
  EXPECT_EQ(curve->GetFunction()->GetValue(3.0), 1.0 + 4.0 + 9.0);

  EXPECT_TRUE(curve->SetFunctionParameter("f", CountedSquare(2.0, &live)));
  EXPECT_EQ(live, 1) << "one clone shared by the three occurrences, the previous one freed";
  // All three calls have to see the new factor: 2 * (1 + 4 + 9) = 28. A call still bound to the
  // old clone would make the sum smaller.
  EXPECT_EQ(curve->GetFunction()->GetValue(3.0), 2.0 * (1.0 + 4.0 + 9.0));

  // A copy of the compiled function owns copies of its own.
  std::unique_ptr<IFunction> copy(curve->GetFunction()->Clone());
  // The formula goes first, so the copy must get along without any clone the formula owned. Once
  // the copy is gone too, live has to be back at zero.
  curve.reset();
  EXPECT_EQ(copy->GetValue(3.0), 28.0);
  copy.reset();
  EXPECT_EQ(live, 0);
}

TEST(ParametrizedFunctionTest, BindingReachesOnlyNamesTheFormulaUsesInThatRole) {
  int live = 0;
  ConstantFormula function(ParseParametrizedConstantFormula("f + f(1) + pi"));
  ASSERT_NE(function, nullptr);
  // Read from the formula instead of written as a number, because it contains pi. With f unbound
  // it is 0 + 1 + pi.
  const double unbound = function->GetFunction()->GetValue();

  const CountedSquare square(5.0, &live);
  EXPECT_FALSE(function->SetParameterValue("g", 1.0));
  EXPECT_FALSE(function->SetParameterValue(nullptr, 1.0));
  EXPECT_FALSE(function->SetParameterValue("F", 1.0)) << "names are case-sensitive";
  EXPECT_FALSE(function->SetParameterValue("pi", 1.0));
  EXPECT_FALSE(function->SetFunctionParameter("g", square));
  EXPECT_FALSE(function->SetFunctionParameter(nullptr, square));
  // The formula calls f with one argument only, so a two-argument function finds no place to go.
  EXPECT_FALSE(function->SetBinaryFunctionParameter("f", Vexlo::Math::GetProductBinaryFunction()));
  EXPECT_EQ(function->GetFunction()->GetValue(), unbound);
  // The one live instance is the local square itself.
  EXPECT_EQ(live, 1) << "a refused binding clones nothing";

  EXPECT_TRUE(function->SetParameterValue("f", 10.0));
  EXPECT_EQ(function->GetFunction()->GetValue(), unbound + 10.0) << "the value reaches only the bare f";
  EXPECT_TRUE(function->SetFunctionParameter("f", square));
  // Binding the function changes f(1) from 1 to 5 * 1 * 1 = 5, and the bare f keeps its 10.
  EXPECT_EQ(function->GetFunction()->GetValue(), unbound + 10.0 + 5.0 - 1.0);
}

TEST(ParametrizedFunctionTest, TextsThePlainCompilerRejectsStillFail) {
  // Covers a null text, calls with no or too many arguments, the name if, quoted text alone and as
  // an argument, and a formula that breaks off. Free names must not turn any of these into a valid
  // formula.
  const char* failing[] = {nullptr, "f()", "h(1, 2, 3)", "if(a, 1, 2)", "'text'", "f('a')", "a +", "sin(1, 2, 3)"};
  for (const char* formula : failing) {
    // Wrapping the result in the owning pointer frees the object if a text is accepted by mistake.
    EXPECT_EQ(ConstantFormula(ParseParametrizedConstantFormula(formula)), nullptr) << (formula ? formula : "null");
    EXPECT_EQ(CurveFormula(ParseParametrizedFunctionFormula(formula, "x")), nullptr) << (formula ? formula : "null");
    EXPECT_EQ(SurfaceFormula(ParseParametrizedBinaryFunctionFormula(formula, "x", "y")), nullptr)
        << (formula ? formula : "null");
  }
}

// A library call whose argument fails must fail once: trying its name again
// as a parameter would rebuild the argument at every level, doubling the
// work per nested call.
TEST(ParametrizedFunctionTest, NestedLibraryCallsOverAFailingArgumentFailQuickly) {
  std::string unary, binary;
  // With 60 levels, twice the work per level would mean about 2^60 steps, while a single pass
  // takes almost no time. The limit of ten seconds can therefore be generous and still tell the
  // two apart on a slow machine.
  for (int i = 0; i < 60; ++i) {
    unary += "sin(";
    binary += "min(1, ";
  }
  // The quoted text is the innermost argument and the part that fails. Every call around it is
  // well formed, so the failure has to travel up through all levels.
  unary += "'x'";
  binary += "'x'";
  unary += std::string(60, ')');
  binary += std::string(60, ')');

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ConstantFormula(ParseParametrizedConstantFormula(unary.c_str())), nullptr);
  EXPECT_EQ(SurfaceFormula(ParseParametrizedBinaryFunctionFormula(binary.c_str(), "x", "y")), nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

}  // namespace
