/*
 * Pins down the formula language in two stages. The first parses texts and compares the tree,
 * rendered as one line, the node types, the error counts and the reports on stderr. The second
 * compiles formulas into constants and functions of one or two variables, then checks their values
 * and the objects they are built from. Both stages meet the same limits on nesting and tree depth,
 * so a change to the grammar or a limit usually shows in both.
 */
#include <gtest/gtest.h>

#include <string>

#include "Common/Vexlo/SkinEngine/FormulaTree.h"

namespace {

// "(op left right)" with node texts, leaves bare: the shape of a tree in one
// line.
std::string Render(FormulaNode node) {
  // A node without children renders as its bare text, so "f()" gives just "f", while a variable x
  // has its name as a child and gives "(PARAM x)".
  std::string text = GetFormulaNodeText(node);
  const int count = GetFormulaNodeChildCount(node);
  if (count == 0) return text;
  for (int i = 0; i < count; ++i) text += " " + Render(GetFormulaNodeChild(node, i));
  return "(" + text + ")";
}

// The rendered tree, or "error" when the parse counted syntax errors.
std::string ParseTree(const char* text) {
  CFormulaParse parse(text);
  // The count is asked first, so "error" wins over whatever tree exists. "none" is left for a
  // parse that counts no syntax error and still yields no tree, as with a null, overlong or too
  // deep text.
  if (parse.GetSyntaxErrorCount() > 0) return "error";
  FormulaNode tree = parse.GetTree();
  return tree ? Render(tree) : "none";
}

struct TreeCase {
  const char* text;
  const char* tree;
};

TEST(FormulaLanguageTest, PrecedenceAndAssociativity) {
  // Two rules differ from common notation: the sign binds tighter than ^, and ^ groups from the
  // left. So "-2^2" is (-2)^2 and "2^3^2" is (2^3)^2. The operators %, / and * share one level and
  // also group from the left.
  const TreeCase cases[] = {
      {"-2^2", "(^ (NEGATE 2) 2)"},
      {"2^3^2", "(^ (^ 2 3) 2)"},
      {"2^-1", "(^ 2 (NEGATE 1))"},
      {"-a*b", "(* (NEGATE (PARAM a)) (PARAM b))"},
      {"!a == b", "(== (! (PARAM a)) (PARAM b))"},
      {"a - b - c", "(- (- (PARAM a) (PARAM b)) (PARAM c))"},
      {"2 + 3 * 4", "(+ 2 (* 3 4))"},
      {"(2 + 3) * 4", "(* (+ 2 3) 4)"},
      {"1 + 2 % 3 / 4", "(+ 1 (/ (% 2 3) 4))"},
      {"a < b < c", "(< (< (PARAM a) (PARAM b)) (PARAM c))"},
      {"a = b", "(= (PARAM a) (PARAM b))"},
      {"a <> b != c", "(!= (<> (PARAM a) (PARAM b)) (PARAM c))"},
      {"a + 1 >= b == c <= 2", "(== (>= (+ (PARAM a) 1) (PARAM b)) (<= (PARAM c) 2))"},
      {"a > 0 && b <= 1", "(&& (> (PARAM a) 0) (<= (PARAM b) 1))"},
      {"a || b && c", "(|| (PARAM a) (&& (PARAM b) (PARAM c)))"},
      {"a or b and not c", "(or (PARAM a) (and (PARAM b) (not (PARAM c))))"},
      {"-(-1)", "(NEGATE (NEGATE 1))"},
      {"((1))", "1"},
  };
  for (const TreeCase& c : cases) EXPECT_EQ(ParseTree(c.text), c.tree) << c.text;
}

TEST(FormulaLanguageTest, CallsNamesAndLiterals) {
  // Word operators count only as whole lower-case words: "order" and "android" stay names, and so
  // do "OR" and "True". Strings and dates keep their delimiters and escapes unprocessed in the
  // node text. Numbers have no exponent form, which makes "1e3" an error.
  const TreeCase cases[] = {
      {"f ( 1 , 2 )", "(f 1 2)"},
      {"f()", "f"},
      {"sin(x) * 0.5 + 0.5", "(+ (* (sin (PARAM x)) 0.5) 0.5)"},
      {"f(a, g(b || c))", "(f (PARAM a) (g (|| (PARAM b) (PARAM c))))"},
      {"pi", "(PARAM pi)"},
      {"gain.value", "(PARAM gain.value)"},
      {"order or nothing", "(or (PARAM order) (PARAM nothing))"},
      {"android and trueValue", "(and (PARAM android) (PARAM trueValue))"},
      {"OR + True", "(+ (PARAM OR) (PARAM True))"},
      {"true.x", "(PARAM true.x)"},
      {"$a_1", "(PARAM $a_1)"},
      {"1e3", "error"},
      {"'it\\'s'", "'it\\'s'"},
      {"'\\u00e9\\n'", "'\\u00e9\\n'"},
      {"#2020-01-01\n#", "#2020-01-01\n#"},
      {"\t1\r\n+\f2 ", "(+ 1 2)"},
  };
  for (const TreeCase& c : cases) EXPECT_EQ(ParseTree(c.text), c.tree) << c.text;
}

TEST(FormulaLanguageTest, NodeTypes) {
  struct TypeCase {
    const char* text;
    int type;
  } const cases[] = {
      {"1.5", kFormulaFloat},   {".5", kFormulaFloat},      {"10", kFormulaInteger},
      {"true", kFormulaBoolean}, {"false", kFormulaBoolean}, {"'s'", kFormulaString},
      {"#d#", kFormulaDateTime}, {"x", kFormulaParam},        {"f(1)", kFormulaIdent},
      {"-x", kFormulaNegate},    {"!x", kFormulaNot},          {"not x", kFormulaNot},
      {"a || b", kFormulaOr},    {"a and b", kFormulaAnd},     {"a == b", kFormulaEquals},
      {"a <> b", kFormulaNotEquals}, {"a < b", kFormulaLowerThan}, {"a <= b", kFormulaLowerThanEqual},
      {"a > b", kFormulaGreaterThan}, {"a >= b", kFormulaGreaterThanEqual}, {"a + b", kFormulaPlus},
      {"a - b", kFormulaMinus},  {"a * b", kFormulaMult},      {"a / b", kFormulaDiv},
      {"a % b", kFormulaMod},    {"a ^ b", kFormulaPow},
  };
  for (const auto& c : cases) {
    CFormulaParse parse(c.text);
    EXPECT_EQ(GetFormulaNodeType(parse.GetTree()), c.type) << c.text;
  }
  // A variable takes two nodes, the kFormulaParam node and below it a kFormulaIdent leaf with the
  // name. Code that walks the tree must go one level down to find the name.
  CFormulaParse reference("x");
  EXPECT_EQ(GetFormulaNodeType(GetFormulaNodeChild(reference.GetTree(), 0)), kFormulaIdent);
}

// Lexical errors are reported and skipped; what is left parses as usual.
TEST(FormulaLanguageTest, LexicalErrorsAreSkipped) {
  // What is dropped can be more than the offending character. "a b" is a syntax error, so "a & b"
  // can give a alone only if b goes along with the &. In the same way "1.x" vanishes whole: "1.x
  // 2" leaves a valid 2, but "1.x + 2" leaves "+ 2", which lacks its left operand.
  const TreeCase cases[] = {
      {"1 + ?2", "(+ 1 2)"},
      {"a & b", "(PARAM a)"},
      {"a | b", "(PARAM a)"},
      {"1.", "error"},
      {"1.x 2", "2"},
      {"1.x + 2", "error"},
      // The bad escape drops "'a\\q", the unclosed quote at the end drops itself.
      {"'a\\qb'", "(PARAM b)"},
      {"1 + \x01 2", "(+ 1 2)"},
  };
  for (const TreeCase& c : cases) EXPECT_EQ(ParseTree(c.text), c.tree) << c.text;
}

TEST(FormulaLanguageTest, SyntaxErrors) {
  // An operand takes one sign or negation at most, so "--1" and "not not a" fail where "-(-1)"
  // parses. The result of a call can't be called again, an argument list can't end in a comma, and
  // the word or can't name a function. Blank text is an error too, not an empty tree.
  const char* const texts[] = {"", "   ", "1 2", "a b", "a 1", "a !b", "a = = b", "(1", "1)", "--1", "- -1",
                               "-!a", "not not a", "f(1)(2)", "f(1,)", "1 +", "or(1)", "()"};
  for (const char* text : texts) {
    // The parse is queried directly, as ParseTree would return "error" without showing whether a
    // tree was left; a failed parse must offer none.
    CFormulaParse parse(text);
    EXPECT_GT(parse.GetSyntaxErrorCount(), 0) << text;
    EXPECT_EQ(parse.GetTree(), nullptr) << text;
  }
}

std::string Repeat(const std::string& part, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += part;
  return text;
}

// Errors are reported on stderr, a few short lines per parse however long
// the text and however many errors it holds.
TEST(FormulaLanguageTest, ErrorReportsStayShort) {
  // The text has 10000 lexical errors, followed by one syntax error at "1 1". The limit on reports
  // must not swallow the later syntax error, so both kinds are looked for in under 1000
  // characters.
  const std::string garbage = Repeat("? ", 10000) + "1 1";
  testing::internal::CaptureStderr();
  const std::string tree = ParseTree(garbage.c_str());
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(tree, "error");
  EXPECT_NE(report.find("lexical error near '?'"), std::string::npos);
  EXPECT_NE(report.find("syntax error near '1'"), std::string::npos);
  EXPECT_LT(report.size(), 1000u);
}

// Hostile texts must fail cleanly, not exhaust the stack or the memory.
TEST(FormulaLanguageTest, NestingDepthAndLengthAreBounded) {
  // 64 open parentheses are the most that is accepted, and nested calls meet the same limit. The
  // 20000 unclosed ones must be refused by that limit rather than by running out of stack.
  const std::string nested = Repeat("(", 64) + "1" + Repeat(")", 64);
  EXPECT_EQ(ParseTree(nested.c_str()), "1");
  const std::string tooNested = Repeat("(", 65) + "1" + Repeat(")", 65);
  EXPECT_EQ(ParseTree(tooNested.c_str()), "error");
  const std::string calls = Repeat("f(", 64) + "1" + Repeat(")", 64);
  EXPECT_NE(ParseTree(calls.c_str()), "error");
  const std::string tooManyCalls = Repeat("f(", 65) + "1" + Repeat(")", 65);
  EXPECT_EQ(ParseTree(tooManyCalls.c_str()), "error");
  const std::string unclosed = Repeat("(", 20000);
  EXPECT_EQ(ParseTree(unclosed.c_str()), "error");

  // Each "+1" puts the sum so far one level deeper on the left, so n plus signs make a tree of n +
  // 1 levels: "1+1+1+1" has 4. This chain reaches kMaxTreeDepth exactly. One more sign gives
  // "none" and not "error", since the text itself is well formed.
  const std::string chain = "1" + Repeat("+1", CFormulaParse::kMaxTreeDepth - 1);
  EXPECT_NE(ParseTree(chain.c_str()), "none");
  const std::string longChain = chain + "+1";
  EXPECT_EQ(ParseTree(longChain.c_str()), "none");

  // Blanks count towards the length: kMaxTextLength spaces and one digit are a single character
  // too many.
  const std::string tooLong = std::string(CFormulaParse::kMaxTextLength, ' ') + "1";
  EXPECT_EQ(ParseTree(tooLong.c_str()), "none");
  EXPECT_EQ(ParseTree(nullptr), "none");
}

}  // namespace

// ---- Compilation -----------------------------------------------------------

#include <cmath>
#include <memory>
#include <typeinfo>

#include "Common/Vexlo/SkinEngine/FormulaBuilders.h"
#include "Common/Vexlo/SkinEngine/FormulaCompiler.h"
#include "TestSupport/ScopedLocale.h"
#include "Vexlo/Math/Aggregate.h"
#include "Vexlo/Math/BinaryFunctions.h"
#include "Vexlo/Math/Combination.h"
#include "Vexlo/Math/Composition.h"
#include "Vexlo/Math/Constants.h"
#include "Vexlo/Math/UnaryFunctions.h"

namespace {

using namespace Vexlo::Math;

struct ValueCase {
  const char* text;
  double value;
};

TEST(FormulaCompilationTest, ConstantValues) {
  // Comparisons and logical operators yield 1 or 0 as plain numbers, so they can be added: "!0 +
  // not 1" is 1 + 0. Halves round up here, which makes the last case 2 + 3 + 3 + 4 = 12. A skipped
  // lexical error does not stop compilation, hence 3 for "1 + ?2".
  const ValueCase cases[] = {
      {"2 + 3 * 4", 14},
      {"(2 + 3) * 4", 20},
      {"2 - 3 - 4", -5},
      {"-2^2", 4},
      {"2^3^2", 64},
      {"2^-1", 0.5},
      {"true + true", 2},
      {"false", 0},
      {"pi * 2", 6.283185307179586},
      {".5 + 1.25 + 10", 11.75},
      {"7 / 2", 3.5},
      {"7 % 3", 1},
      {"1 < 2 && 2 <= 2", 1},
      {"3 > 4 || 4 >= 5", 0},
      {"1 == 1.0 and 1 = 1", 1},
      {"1 <> 1 or 1 != 1", 0},
      {"!0 + not 1", 1},
      {"-(-1)", 1},
      {"sqrt(4)", 2},
      {"min(3, max(1, 2))", 2},
      {"1 + ?2", 3},
      {"exp(0) + log(1) + cosh(0) + sinh(0) + tanh(0)", 2},
      {"cos(0) + sin(0) + tan(0)", 1},
      {"floor(2.5) + ceil(2.1) + round(2.5) + abs(-4)", 12},
  };
  for (const ValueCase& c : cases) {
    // The caller owns the compiled object, so each result goes straight into a unique_ptr.
    std::unique_ptr<IConstant> constant(ParseConstantFormula(c.text));
    ASSERT_NE(constant, nullptr) << c.text;
    EXPECT_DOUBLE_EQ(constant->GetValue(), c.value) << c.text;
  }
}

TEST(FormulaCompilationTest, NumbersIgnoreTheProcessLocale) {
  // German notation uses a decimal comma. A conversion that followed the locale would stop at the
  // point, read 1 and 0, and give 1 instead of 1.75.
  ScopedLocale locale("de_DE.UTF-8");
  std::unique_ptr<IConstant> constant(ParseConstantFormula("1.5 + 0.25"));
  ASSERT_NE(constant, nullptr);
  EXPECT_EQ(constant->GetValue(), 1.75);
}

// Every failure gives nothing; partly built objects must not leak (the
// sanitizer build checks).
TEST(FormulaCompilationTest, Failures) {
  // The groups fail at different stages: the first in the parser, the others as well-formed trees
  // that can't be compiled. Names are case-sensitive, so "Pi" and "Sin" are unknown, and strings
  // and dates parse but have no numeric value.
  const char* const texts[] = {
      "", "   ", "1 2", "(1", "1)", "1.5e3", "1 +",           // syntax
      "x", "Pi", "Sin(1)", "foo(1)",                            // unknown names
      "min(1)", "max(1, 2, 3)", "sin(1, 2)", "f()", "abs()",  // arity
      "f(1, 2, 3, 4)", "if(1, 2, 3)",                           // no three-argument call compiles
      "'text'", "#2020-01-01#", "1 + 'a'", "min(2, #d#)", "-'a'",
  };
  for (const char* text : texts) EXPECT_EQ(ParseConstantFormula(text), nullptr) << text;
  EXPECT_EQ(ParseConstantFormula(nullptr), nullptr);
  EXPECT_EQ(ParseFunctionFormula(nullptr, "x"), nullptr);
}

TEST(FormulaCompilationTest, FunctionOfOneVariable) {
  std::unique_ptr<IFunction> curve(ParseFunctionFormula("sin(t) * 0.5 + t^2", "t"));
  ASSERT_NE(curve, nullptr);
  EXPECT_DOUBLE_EQ(curve->GetValue(1.0), std::sin(1.0) * 0.5 + 1.0);
  EXPECT_DOUBLE_EQ(curve->GetValue(-2.0), std::sin(-2.0) * 0.5 + 4.0);

  std::unique_ptr<IFunction> negated(ParseFunctionFormula("-t^2", "t"));
  ASSERT_NE(negated, nullptr);
  // The sign applies before the power here as well: (-3)^2 is 9, not -9.
  EXPECT_DOUBLE_EQ(negated->GetValue(3.0), 9.0);

  // A formula need not use its variable; a plain number becomes a function that gives 2 for every
  // argument.
  std::unique_ptr<IFunction> number(ParseFunctionFormula("2", "t"));
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->GetValue(5.0), 2.0);

  // Only the exact variable name is accepted, case included, and without a variable name "x" is
  // simply unknown.
  EXPECT_EQ(ParseFunctionFormula("x", "t"), nullptr);
  EXPECT_EQ(ParseFunctionFormula("T", "t"), nullptr);
  EXPECT_EQ(ParseFunctionFormula("x", nullptr), nullptr);

  // The built-in constant wins over a variable of the same name: the argument is 0.0, yet the
  // result is pi.
  std::unique_ptr<IFunction> pi(ParseFunctionFormula("pi", "pi"));
  ASSERT_NE(pi, nullptr);
  EXPECT_EQ(pi->GetValue(0.0), 3.141592653589793);
}

TEST(FormulaCompilationTest, FunctionOfTwoVariables) {
  // One builder compiles several formulas in turn, and each result is a separate object owned by
  // the caller. The first one gives 5 - (-1) * 2 + abs(-1) = 8.
  CBinaryFunctionFormulaBuilder builder("x", "y");
  std::unique_ptr<IBinaryFunction> surface(builder.Compile("x - y * 2 + abs(y)"));
  ASSERT_NE(surface, nullptr);
  EXPECT_DOUBLE_EQ(surface->GetValue(5.0, -1.0), 8.0);
  std::unique_ptr<IBinaryFunction> number(builder.Compile("pi"));
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->GetValue(1.0, 2.0), 3.141592653589793);
  EXPECT_EQ(builder.Compile("z"), nullptr);

  // With equal names the first parameter is taken, so a yields 1.0 and the second argument can't
  // be reached.
  CBinaryFunctionFormulaBuilder sameNames("a", "a");
  std::unique_ptr<IBinaryFunction> first(sameNames.Compile("a"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetValue(1.0, 2.0), 1.0);
}

// The parts the builder makes, in the order the function objects expect,
// each an owned clone: never a shared library instance.
TEST(FormulaCompilationTest, BuiltObjects) {
  // The chain runs from child 0 upwards: the variable enters as an identity function and its value
  // then goes to negate. Equal type ids with different addresses prove that each part is a clone,
  // which matters because the chain owns its children and deletes them.
  std::unique_ptr<IFunction> negated(ParseFunctionFormula("-t", "t"));
  auto* chain = dynamic_cast<CFunctionsComposition*>(negated.get());
  ASSERT_NE(chain, nullptr);
  ASSERT_EQ(chain->GetCount(), 2);
  EXPECT_EQ(chain->GetOwned(), 1);
  EXPECT_STREQ(chain->GetChild(0)->GetTypeId(), GetIdentityFunction().GetTypeId());
  EXPECT_NE(chain->GetChild(0), &GetIdentityFunction());
  EXPECT_STREQ(chain->GetChild(1)->GetTypeId(), GetNegateFunction().GetTypeId());
  EXPECT_NE(chain->GetChild(1), &GetNegateFunction());

  std::unique_ptr<IFunction> difference(ParseFunctionFormula("t - 1", "t"));
  auto* curveCombination = dynamic_cast<CFunctionsCombination*>(difference.get());
  ASSERT_NE(curveCombination, nullptr);
  EXPECT_EQ(curveCombination->GetOwned(), 1);
  EXPECT_NE(dynamic_cast<const CConstantFunction*>(curveCombination->GetFunc2()), nullptr);
  EXPECT_STREQ(curveCombination->GetCombineFunction()->GetTypeId(), GetDifferenceBinaryFunction().GetTypeId());
  EXPECT_NE(curveCombination->GetCombineFunction(), &GetDifferenceBinaryFunction());

  // Constant parts are not folded into one number: the root stays a composition over the
  // combination built for 2 ^ 2.
  std::unique_ptr<IConstant> root(ParseConstantFormula("sqrt(2 ^ 2)"));
  auto* applied = dynamic_cast<CConstantComposition*>(root.get());
  ASSERT_NE(applied, nullptr);
  EXPECT_TRUE(applied->Function().IsOwned());
  EXPECT_STREQ(applied->Function().Get()->GetTypeId(), GetSquareRootFunction().GetTypeId());
  EXPECT_NE(dynamic_cast<const CConstantsCombination*>(applied->ConstFunction().Get()), nullptr);

  CBinaryFunctionFormulaBuilder builder("x", "y");
  std::unique_ptr<IBinaryFunction> surface(builder.Compile("-(x / y)"));
  auto* surfaceComposition = dynamic_cast<CBinaryFunctionComposition*>(surface.get());
  ASSERT_NE(surfaceComposition, nullptr);
  EXPECT_TRUE(surfaceComposition->BinaryFunction().IsOwned());
  EXPECT_NE(dynamic_cast<const CBinaryFunctionsCombination*>(surfaceComposition->BinaryFunction().Get()), nullptr);
  EXPECT_DOUBLE_EQ(surface->GetValue(1.0, 4.0), -0.25);
}

// The deepest accepted formulas still compile, evaluate, clone and free.
TEST(FormulaCompilationTest, DeepFormulasStayWithinBounds) {
  // The innermost sum and its two numbers make the deepest levels.
  std::string chain = "1";
  // The loop adds kMaxTreeDepth - 2 signs and "+t" one more, so the tree is exactly as deep as
  // allowed. There are kMaxTreeDepth - 1 ones, hence kMaxTreeDepth at t = 1 and one less at t = 0.
  // A further "+1" goes over the limit.
  for (int i = 2; i < CFormulaParse::kMaxTreeDepth; ++i) chain += "+1";
  std::unique_ptr<IFunction> sum(ParseFunctionFormula((chain + "+t").c_str(), "t"));
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(sum->GetValue(1.0), CFormulaParse::kMaxTreeDepth);
  // Cloning descends through the whole depth too, so the copy is evaluated as well, with another
  // argument.
  std::unique_ptr<IFunction> copy(sum->Clone());
  EXPECT_EQ(copy->GetValue(0.0), CFormulaParse::kMaxTreeDepth - 1);
  EXPECT_EQ(ParseFunctionFormula((chain + "+1+t").c_str(), "t"), nullptr);

  std::string nested = "t";
  // 64 calls are the deepest nesting the parser accepts; the 65th wrapped around them below must
  // give null.
  for (int i = 0; i < 64; ++i) nested = "abs(" + nested + ")";
  std::unique_ptr<IFunction> abs(ParseFunctionFormula(nested.c_str(), "t"));
  ASSERT_NE(abs, nullptr);
  EXPECT_EQ(abs->GetValue(-2.0), 2.0);
  EXPECT_EQ(ParseFunctionFormula(("abs(" + nested + ")").c_str(), "t"), nullptr);
}

}  // namespace
