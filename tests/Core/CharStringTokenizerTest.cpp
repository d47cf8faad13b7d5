/*
 * Walks separated text with CCharStringTokenizer in both directions and checks the tokens and the
 * end state. A walk starts with First or Last, moves with Next or Previous, and reads GetToken
 * until IsDone. The two helpers collect whole walks, and the later tests mix directions and step
 * past the ends.
 */
#include "Vexlo/Core/CharStringTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Vexlo::Core::CCharString;
using Vexlo::Core::CCharStringTokenizer;

// Each token is copied into a std::string, because GetToken answers something else after the next
// step.
std::vector<std::string> Forwards(const CCharString& source, char separator) {
  std::vector<std::string> tokens;
  CCharStringTokenizer t(source, separator);
  for (t.First(); !t.IsDone(); t.Next()) tokens.emplace_back(t.GetToken().GetString());
  return tokens;
}

std::vector<std::string> Backwards(const CCharString& source, char separator) {
  std::vector<std::string> tokens;
  CCharStringTokenizer t(source, separator);
  for (t.Last(); !t.IsDone(); t.Previous()) tokens.emplace_back(t.GetToken().GetString());
  return tokens;
}

using Tokens = std::vector<std::string>;

TEST(CharStringTokenizer, WalksBothWays) {
  // Each separator adds one token, so ",," gives three empty ones. The empty source is the
  // exception and gives none, not one empty token.
  struct Case {
    const char* source;
    Tokens forwards;
  } cases[] = {
      {"p,,q", {"p", "", "q"}}, {",p", {"", "p"}},       {"p,", {"p", ""}},
      {",", {"", ""}},          {"p", {"p"}},            {"", {}},
      {"ab,cd,ef", {"ab", "cd", "ef"}}, {",,", {"", "", ""}},
  };
  for (const Case& c : cases) {
    const CCharString source(c.source);
    EXPECT_EQ(c.forwards, Forwards(source, ',')) << c.source;
    const Tokens backwards(c.forwards.rbegin(), c.forwards.rend());
    EXPECT_EQ(backwards, Backwards(source, ',')) << c.source;
  }
}

TEST(CharStringTokenizer, EmptySourceIsDoneAtOnce) {
  const CCharString empty;
  CCharStringTokenizer t(empty, ';');
  t.First();
  EXPECT_TRUE(t.IsDone());
  EXPECT_STREQ("", t.GetToken().GetString());
  t.Last();
  EXPECT_TRUE(t.IsDone());
}

TEST(CharStringTokenizer, TurningRoundGivesTheNeighbour) {
  const CCharString source("p,q,r,s");
  CCharStringTokenizer t(source, ',');
  t.First();
  t.Next();
  t.Next();
  ASSERT_STREQ("r", t.GetToken().GetString());
  // Turning round must step over the token just read: from "r" the answer is "q", not "r" again.
  t.Previous();
  EXPECT_STREQ("q", t.GetToken().GetString());

  t.Last();
  t.Previous();
  t.Previous();
  ASSERT_STREQ("q", t.GetToken().GetString());
  t.Next();
  EXPECT_STREQ("r", t.GetToken().GetString());
  t.Next();
  EXPECT_STREQ("s", t.GetToken().GetString());
  EXPECT_FALSE(t.IsDone());
}

TEST(CharStringTokenizer, FinishedWalkStaysDoneUntilRestarted) {
  const CCharString source("p,q");
  CCharStringTokenizer t(source, ',');
  t.First();
  t.Next();
  t.Next();
  ASSERT_TRUE(t.IsDone());
  // Stepping back from the finished state does not return to "q". Only First or Last starts the
  // walk again.
  t.Previous();
  EXPECT_TRUE(t.IsDone());
  EXPECT_STREQ("", t.GetToken().GetString());
  t.Next();
  EXPECT_TRUE(t.IsDone());

  t.Last();
  EXPECT_FALSE(t.IsDone());
  EXPECT_STREQ("q", t.GetToken().GetString());
  t.Previous();
  t.Previous();
  ASSERT_TRUE(t.IsDone());
  t.Previous();
  t.Next();
  EXPECT_TRUE(t.IsDone());
  t.First();
  EXPECT_STREQ("p", t.GetToken().GetString());
}

}  // namespace
