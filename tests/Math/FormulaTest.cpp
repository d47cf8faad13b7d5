#include <gtest/gtest.h>

#include <string>

#include "Common/Vexlo/SkinEngine/FormulaTree.h"

namespace {

// "(op left right)" with node texts, leaves bare: the shape of a tree in one
// line.
std::string Render(FormulaNode node) {
  std::string text = GetFormulaNodeText(node);
  const int count = GetFormulaNodeChildCount(node);
  if (count == 0) return text;
  for (int i = 0; i < count; ++i) text += " " + Render(GetFormulaNodeChild(node, i));
  return "(" + text + ")";
}

// The rendered tree, or "error" when the parse counted syntax errors.
std::string ParseTree(const char* text) {
  CFormulaParse parse(text);
  if (parse.GetSyntaxErrorCount() > 0) return "error";
  FormulaNode tree = parse.GetTree();
  return tree ? Render(tree) : "none";
}

struct TreeCase {
  const char* text;
  const char* tree;
};

TEST(FormulaLanguageTest, PrecedenceAndAssociativity) {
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
  CFormulaParse reference("x");
  EXPECT_EQ(GetFormulaNodeType(GetFormulaNodeChild(reference.GetTree(), 0)), kFormulaIdent);
}

// Lexical errors are reported and skipped; what is left parses as usual.
TEST(FormulaLanguageTest, LexicalErrorsAreSkipped) {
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
  const char* const texts[] = {"", "   ", "1 2", "a b", "a 1", "a !b", "a = = b", "(1", "1)", "--1", "- -1",
                               "-!a", "not not a", "f(1)(2)", "f(1,)", "1 +", "or(1)", "()"};
  for (const char* text : texts) {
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

// Hostile texts must fail cleanly, not exhaust the stack or the memory.
TEST(FormulaLanguageTest, NestingDepthAndLengthAreBounded) {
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

  const std::string chain = "1" + Repeat("+1", CFormulaParse::kMaxTreeDepth - 1);
  EXPECT_NE(ParseTree(chain.c_str()), "none");
  const std::string longChain = chain + "+1";
  EXPECT_EQ(ParseTree(longChain.c_str()), "none");

  const std::string tooLong = std::string(CFormulaParse::kMaxTextLength, ' ') + "1";
  EXPECT_EQ(ParseTree(tooLong.c_str()), "none");
  EXPECT_EQ(ParseTree(nullptr), "none");
}

}  // namespace
