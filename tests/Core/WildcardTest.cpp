/*
 * Checks the wildcard helpers in two ways: a table of chosen cases, and a comparison of
 * WildcardMatch with a plain recursive matcher over every pair of short words. The comparison
 * leaves out the last two arguments of WildcardMatch, so case folding and terminators are covered
 * by the table alone. AllWords supplies the texts and patterns, and ReferenceMatch decides which
 * answer is right.
 */
#include "Vexlo/Core/Wildcard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Vexlo::Core::HasWildcard;
using Vexlo::Core::WildcardMatch;

TEST(Wildcard, HasWildcard) {
  EXPECT_TRUE(HasWildcard("*.preset"));
  EXPECT_TRUE(HasWildcard("a*"));
  EXPECT_FALSE(HasWildcard("plain"));
  EXPECT_FALSE(HasWildcard(nullptr));
}

TEST(Wildcard, MatchesWholeTexts) {
  struct Case {
    const char* text;
    const char* pattern;
    bool caseSensitive;
    // A non-zero terminator ends both strings early: "xyz;w" matches "x*;v" because just "xyz" and
    // "x*" are compared.
    char terminator;
    bool matches;
  } cases[] = {
      {"xyz", "x*", true, 0, true},
      {"xyz", "*z", true, 0, true},
      {"xyz", "*", true, 0, true},
      {"xyz", "x*y*z", true, 0, true},
      {"xyz", "xyz", true, 0, true},
      {"aaaz", "*aaz", true, 0, true},
      {"azaz", "*az", true, 0, true},
      {"xyz", "x*w", true, 0, false},
      {"xyz", "xy", true, 0, false},
      {"xy", "xyz", true, 0, false},
      {"", "*", true, 0, true},
      {"", "", true, 0, true},
      {"", "**", true, 0, true},
      {"x", "", true, 0, false},
      {"", "x*", true, 0, false},
      {"XYZ", "x*z", false, 0, true},
      {"XYZ", "x*z", true, 0, false},
      {"xyz;w", "x*;v", true, ';', true},
      {"xyz;w", "xyz", true, ';', true},
      {"xy;", "xyz;", true, ';', false},
      {nullptr, "*", true, 0, true},
      {"abc", nullptr, true, 0, false},
      // Matches that start inside a failed attempt.
      {"aaabXaab", "*aab*X*", true, 0, true},
      {"mississippi", "*sip*", true, 0, true},
      {"abcabd", "*abd", true, 0, true},
      {"ab", "*a*b*", true, 0, true},
      {"abc", "a**c", true, 0, true},
      // A star is a wildcard even facing a '*' in the text.
      {"*b", "*", true, 0, true},
      {"*b", "*b", true, 0, true},
      {"a*a", "a*", true, 0, true},
      {"a**", "*a*", true, 0, true},
      {"Preset 1.preset", "*.PRESET", false, 0, true},
      {"[x]", "[?]", true, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.matches, WildcardMatch(c.text, c.pattern, c.caseSensitive, c.terminator))
        << (c.text ? c.text : "null") << " ~ " << (c.pattern ? c.pattern : "null");
  }
}

// Straightforward recursive matcher to hold the real one against.
bool ReferenceMatch(const std::string& text, const std::string& pattern) {
  // Ends the recursion: a used-up pattern matches only if the text is used up too.
  if (pattern.empty()) return text.empty();
  if (pattern[0] == '*') {
    // The bound includes text.size() so that a star can swallow the whole text: "ab" against "*"
    // succeeds at skip 2, where both rests are empty.
    for (size_t skip = 0; skip <= text.size(); ++skip) {
      if (ReferenceMatch(text.substr(skip), pattern.substr(1))) return true;
    }
    return false;
  }
  return !text.empty() && text[0] == pattern[0] && ReferenceMatch(text.substr(1), pattern.substr(1));
}

// Every text up to 6 and every pattern up to 5 characters over a small
// alphabet, stars in the text included.
std::vector<std::string> AllWords(const char* alphabet, size_t maxLength) {
  std::vector<std::string> words{""};
  // The vector is its own work queue. Words are in order of length, so the first one of full
  // length ends the loop; three letters and length 2 give 1 + 3 + 9 = 13 words.
  for (size_t begin = 0; words[begin].size() < maxLength; ++begin) {
    for (const char* c = alphabet; *c; ++c) words.push_back(words[begin] + *c);
  }
  return words;
}

TEST(Wildcard, AgreesWithAReferenceMatcher) {
  const std::vector<std::string> texts = AllWords("ab*", 6);
  const std::vector<std::string> patterns = AllWords("ab*", 5);
  int mismatches = 0;
  for (const std::string& text : texts) {
    for (const std::string& pattern : patterns) {
      // The increment sits behind the comparison, so it counts mismatches only. Five are printed,
      // but all are counted for the final check.
      if (WildcardMatch(text.c_str(), pattern.c_str()) != ReferenceMatch(text, pattern) &&
          ++mismatches <= 5) {
        ADD_FAILURE() << text << " ~ " << pattern;
      }
    }
  }
  EXPECT_EQ(0, mismatches);
}

}  // namespace
