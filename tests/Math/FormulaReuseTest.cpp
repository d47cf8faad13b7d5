// One thread's lexer and parser serve one formula after another: each parse
// must read, build and report exactly as the first parse of a thread does,
// whatever the parses before it left behind.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Common/Vexlo/SkinEngine/FormulaTree.h"

namespace {

// Node texts and types, shape included.
std::string Render(FormulaNode node) {
  std::string text = std::string(GetFormulaNodeText(node)) + "/" + std::to_string(GetFormulaNodeType(node));
  const int count = GetFormulaNodeChildCount(node);
  if (count == 0) return text;
  for (int i = 0; i < count; ++i) text += " " + Render(GetFormulaNodeChild(node, i));
  return "(" + text + ")";
}

// The tree, the syntax error count and the reports of one parse.
std::string Outcome(const std::string& text) {
  testing::internal::CaptureStderr();
  std::string tree;
  int errors = 0;
  {
    CFormulaParse parse(text.c_str());
    errors = parse.GetSyntaxErrorCount();
    tree = parse.GetTree() ? Render(parse.GetTree()) : "none";
  }
  const std::string reports = testing::internal::GetCapturedStderr();
  return tree + " | " + std::to_string(errors) + " | " + reports;
}

std::string Repeat(const std::string& part, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += part;
  return text;
}

std::vector<std::string> Texts() {
  return {"1 + 2 * 3",
          "sin(x * pi) * 0.5 + y ^ 2",
          "min(a, max(b, 2))",
          "-'a' + ?1",
          "(1",
          "1 2",
          "a !b",
          "f(1,)",
          "f(1)(2)",
          "1 +",
          ")",
          "",
          "? ? 1 1",
          "'abc",
          "1.x + 2",
          Repeat("f(1,", 40),
          Repeat("(", 65) + "1" + Repeat(")", 65),
          // Errors past the reported few; more tokens than one pool holds.
          Repeat("? ", 2000) + "1 1",
          "1" + Repeat("+1", 1500),
          "1" + Repeat("+1", 300)};
}

TEST(FormulaReuseTest, EveryParseReadsAsIfItWereTheFirst) {
  const std::vector<std::string> texts = Texts();
  // A new thread's first parse.
  std::vector<std::string> first(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) std::thread([&] { first[i] = Outcome(texts[i]); }).join();
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_NE(first[i].find(" | "), std::string::npos);

  // Here, each text right after each other one, often enough that the set
  // is also rebuilt on the way.
  for (const std::string& before : texts) {
    for (size_t i = 0; i < texts.size(); ++i) {
      Outcome(before);
      EXPECT_EQ(Outcome(texts[i]), first[i]) << "after \"" << before.substr(0, 30) << "\"";
    }
  }
}

TEST(FormulaReuseTest, NestedParsesAndOtherThreadsKeepTheirOwnTrees) {
  const std::vector<std::string> texts = Texts();
  std::vector<std::string> first(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) std::thread([&] { first[i] = Outcome(texts[i]); }).join();

  CFormulaParse outer("a * (b + 1)");
  const std::string outerTree = Render(outer.GetTree());
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(Outcome(texts[i]), first[i]);
  EXPECT_EQ(Render(outer.GetTree()), outerTree);

  // Two threads at once, reports left alone.
  const auto parseAll = [&] {
    int mismatches = 0;
    for (int round = 0; round < 20; ++round) {
      for (size_t i = 0; i < 3; ++i) {
        CFormulaParse parse(texts[i].c_str());
        const std::string tree = parse.GetTree() ? Render(parse.GetTree()) : "none";
        mismatches += first[i].compare(0, tree.size() + 3, tree + " | ") != 0;
      }
    }
    return mismatches;
  };
  int otherMismatches = -1;
  std::thread other([&] { otherMismatches = parseAll(); });
  EXPECT_EQ(parseAll(), 0);
  other.join();
  EXPECT_EQ(otherMismatches, 0);
}

}  // namespace
