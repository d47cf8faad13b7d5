/*
 * Pins down how CCharString manages its buffer and how it edits, searches, formats and parses its
 * text. Two empty states run through the tests: no buffer at all, and a buffer that holds just the
 * NUL. Both read as "", but GetBuffer tells them apart. Comparing buffer addresses shows whether a
 * call reallocated, copied or took over an array. Each test builds its own strings, so no state
 * passes from one to the next.
 */
#include "Vexlo/Core/CharString.h"

#include "TestSupport/ScopedLocale.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Vexlo::Core::CCharString;

// Size 1 (the NUL alone) shows as a buffer holding only the terminator.
bool HoldsOnlyTheNul(const CCharString& s) {
  // The null check has to come first, because the next test reads through the pointer. GetLength
  // alone would not do, as it is also 0 for a string without a buffer.
  return s.GetBuffer() != nullptr && s.GetBuffer()[0] == '\0' && s.GetLength() == 0;
}

TEST(CharString, EmptyStringsAnswerTheEmptyTextNeverNull) {
  CCharString fromNothing;
  CCharString fromNull(nullptr);
  CCharString adoptedNull(nullptr, true);
  for (const CCharString* s : {&fromNothing, &fromNull, &adoptedNull}) {
    ASSERT_NE(nullptr, s->GetString());
    EXPECT_STREQ("", s->GetString());
    EXPECT_EQ(0, s->GetLength());
    EXPECT_EQ(nullptr, s->GetBuffer());
  }
  // On char pointers EXPECT_EQ compares addresses, so this asks for the same "" object, not just
  // equal text.
  EXPECT_EQ(fromNothing.GetString(), fromNull.GetString()) << "one shared empty text";

  CCharString cleared("abc");
  cleared.Clear(true);
  EXPECT_STREQ("", cleared.GetString());
  // Clear(true) has given up the array, so Detach has nothing to hand over and the caller has
  // nothing to delete.
  EXPECT_EQ(nullptr, cleared.Detach());

  CCharString detached("abc");
  char* buffer = detached.Detach();
  EXPECT_STREQ("abc", buffer);
  // Detach passes ownership to the caller, who must use the array form of delete. The string
  // itself falls back to the state without a buffer.
  delete[] buffer;
  EXPECT_STREQ("", detached.GetString());
  EXPECT_EQ(nullptr, detached.Detach());
}

TEST(CharString, EmptyCopiesAndAppendsStoreTheNul) {
  const CCharString empty;
  // The source has no buffer, yet its copy gets one. Copying therefore keeps the text but not
  // which of the two empty states it was in.
  CCharString copy(empty);
  EXPECT_TRUE(HoldsOnlyTheNul(copy));
  EXPECT_STREQ("", copy.GetString());

  CCharString appended;
  appended.AppendString(empty);
  EXPECT_TRUE(HoldsOnlyTheNul(appended));

  CCharString noChars;
  noChars.AppendChars("xyz", 0);
  EXPECT_TRUE(HoldsOnlyTheNul(noChars));
  // A negative count, null and "" all add nothing, and the buffer made by the first append stays.
  noChars.AppendChars("xyz", -1);
  noChars.AppendText(nullptr);
  noChars.AppendText("");
  EXPECT_TRUE(HoldsOnlyTheNul(noChars));

  CCharString reserved;
  // Reserving allocates even without text, so the terminator must be written for the new buffer to
  // be a valid string.
  reserved.Reserve(10);
  EXPECT_TRUE(HoldsOnlyTheNul(reserved));
}

TEST(CharString, BufferOnlyShrinksWithTheFlagAndMargin) {
  CCharString s("0123456789012345678");  // size 20: capacity 20
  const char* buffer = s.GetBuffer();
  s.AssignString("0123456789012", false);  // size 14, below two thirds of 20
  // An equal address proves that the text was written into the existing array. The text alone
  // could not show that.
  EXPECT_EQ(buffer, s.GetBuffer());
  s.AssignString("01234567890123", true);  // size 15: within the margin
  EXPECT_EQ(buffer, s.GetBuffer());
  // Three characters and the NUL need 4 of the 20 bytes, so with the flag set the string moves to
  // a smaller array. The old pointer is only compared afterwards, never read.
  s.Truncate(3, true);
  EXPECT_NE(buffer, s.GetBuffer());
  EXPECT_STREQ("012", s.GetString());

  // Assigning null gives up the buffer whatever the flag.
  s.AssignString(nullptr, false);
  EXPECT_EQ(nullptr, s.GetBuffer());
}

TEST(CharString, ReserveKeepsTheTextAndAvoidsLaterReallocation) {
  CCharString s("abc");
  s.Reserve(100);
  const char* buffer = s.GetBuffer();
  // The 3 characters already there plus 97 make exactly the 100 reserved. Reserve therefore counts
  // characters without the NUL; if it counted the NUL too, the last append would have to
  // reallocate.
  for (int i = 0; i < 97; ++i) s.AppendText("x");
  EXPECT_EQ(buffer, s.GetBuffer());
  EXPECT_EQ(100, s.GetLength());
  EXPECT_EQ(0, std::strncmp("abcxx", s.GetString(), 5));

  s.Truncate(3);
  // A request of 0 with the shrink flag may drop spare room, but the 3 characters and their NUL
  // must survive.
  s.Reserve(0, true);  // never below the text
  EXPECT_STREQ("abc", s.GetString());
}

TEST(CharString, AdoptDuplicateAndDetachHandOverArrays) {
  // The array is larger than its text on purpose: the length of 5 must come from the terminator,
  // as the string is not told the array size.
  char* text = new char[8];
  std::strcpy(text, "owned");
  CCharString s(text, true);
  EXPECT_EQ(text, s.GetBuffer());
  EXPECT_EQ(5, s.GetLength());

  char* other = new char[4];
  std::strcpy(other, "new");
  // Adopt returns the length of the new text. The first array belongs to the string since
  // construction, so the test must not delete it here.
  EXPECT_EQ(3, s.Adopt(other));
  EXPECT_STREQ("new", s.GetString());
  EXPECT_EQ(0, s.Adopt(nullptr));
  EXPECT_EQ(nullptr, s.GetBuffer());

  // The flag decides ownership. With false the text is copied, which matters here because a
  // literal must never reach delete[].
  CCharString copied(const_cast<char*>("copied"), false);
  char* duplicate = copied.Duplicate();
  EXPECT_NE(copied.GetBuffer(), duplicate);
  EXPECT_STREQ("copied", duplicate);
  delete[] duplicate;

  // Even without a buffer, Duplicate returns a real array holding the NUL, so callers can delete[]
  // the result without a special case.
  char* ofEmpty = CCharString().Duplicate();
  EXPECT_STREQ("", ofEmpty);
  delete[] ofEmpty;
}

TEST(CharString, CharPointerAtCoversTheTerminator) {
  const CCharString s("xyz");
  EXPECT_EQ(s.GetString() + 1, s.GetCharPointerAt(1));
  // Valid positions run from 0 to the length inclusive: for "xyz" index 3 is the NUL, while 4 and
  // -1 give null.
  EXPECT_EQ('\0', *s.GetCharPointerAt(3));
  EXPECT_EQ(nullptr, s.GetCharPointerAt(4));
  EXPECT_EQ(nullptr, s.GetCharPointerAt(-1));
  // A string without a buffer still has position 0, the NUL of the empty text. The pointer is only
  // checked for null, as the temporary ends with the statement.
  ASSERT_NE(nullptr, CCharString().GetCharPointerAt(0));
  EXPECT_EQ(nullptr, CCharString().GetCharPointerAt(1));
}

TEST(CharString, ComparisonsTreatEmptyAndNullAlike) {
  const CCharString empty;
  const CCharString nulOnly("");
  const CCharString abc("abc");
  EXPECT_TRUE(empty.IsEqualTo(nulOnly));
  // Null text counts as "", so it equals an empty string and differs from "abc".
  EXPECT_TRUE(empty.IsEqualToText(nullptr));
  EXPECT_TRUE(nulOnly.IsEqualToText(""));
  EXPECT_TRUE(abc.IsDifferentFromText(nullptr));
  EXPECT_TRUE(abc.IsDifferentFrom(empty));
  EXPECT_FALSE(abc.IsDifferentFromText("abc"));
  EXPECT_TRUE(empty.IsLessThan(abc));
  // The order is strict: a string is not less than itself, which sorting relies on.
  EXPECT_FALSE(abc.IsLessThan(abc));
  EXPECT_TRUE(CCharString("abc").IsLessThan(CCharString("abd")));
  EXPECT_TRUE(abc == "abc");
  EXPECT_TRUE(abc != empty);
}

TEST(CharString, AssignLeftAndSubStrings) {
  const CCharString xyz("xyz");
  struct LeftCase {
    int count;
    const char* expected;
  } lefts[] = {{100, "xyz"}, {2, "xy"}, {0, ""}, {-5, ""}};
  for (const LeftCase& c : lefts) {
    // Starting with other text reveals a call that returns early and leaves the old content
    // behind.
    CCharString result("previous content");
    result.AssignLeft(xyz, c.count);
    EXPECT_STREQ(c.expected, result.GetString()) << c.count;
    EXPECT_EQ(static_cast<int>(std::strlen(c.expected)), result.GetLength());
  }

  const CCharString source("pqrstu");
  // Both ends are inclusive, so 1..3 of "pqrstu" is "qrs" and 5..5 is "u". A to of -1 means up to
  // the end and 99 is cut to the last character. A from of -1, a to of -3, or a to before from
  // gives "".
  struct SubCase {
    int from, to;
    const char* expected;
  } subs[] = {
      {2, -1, "rstu"}, {6, -1, ""}, {3, 1, ""},  {1, 3, "qrs"},
      {0, 99, "pqrstu"}, {5, 5, "u"}, {-1, 2, ""}, {2, -3, ""},
  };
  for (const SubCase& c : subs) {
    CCharString result("previous content");
    result.AssignSubString(source, c.from, c.to);
    EXPECT_STREQ(c.expected, result.GetString()) << c.from << ".." << c.to;
    EXPECT_EQ(static_cast<int>(std::strlen(c.expected)), result.GetLength());
  }

  CCharString target;
  // This is the same operation called on the source, with the target as argument: 1..2 gives "qr".
  source.AssignSubStringTo(1, 2, target);
  EXPECT_STREQ("qr", target.GetString());
}

TEST(CharString, EditsFromTheOwnTextAreSafe) {
  CCharString s("abcdef");
  // Here source and target are the same object, so the characters must be read before they are
  // overwritten or their array is released.
  s.AssignLeft(s, 3);
  EXPECT_STREQ("abc", s.GetString());
  s.AssignSubString(s, 1, -1);
  EXPECT_STREQ("bc", s.GetString());

  s.AppendString(s);
  s.AppendString(s);
  EXPECT_STREQ("bcbcbcbc", s.GetString());
  // The argument points into the string's own buffer, at the last two of 8 characters. If the
  // append needs a larger array, the old one must stay alive until "bc" is copied.
  s.AppendText(s.GetString() + 6);
  EXPECT_STREQ("bcbcbcbcbc", s.GetString());
  // Inserting at the front shifts the text that the argument points to. The tail "bc" must still
  // arrive unchanged, giving 12 characters.
  s.Insert(s.GetString() + 8, 0);
  EXPECT_STREQ("bcbcbcbcbcbc", s.GetString());

  s = s;
  EXPECT_STREQ("bcbcbcbcbcbc", s.GetString());
  // The new text is the tail of the old one, and the shrink flag allows a smaller array, so the
  // source may lie in the array being replaced.
  s.AssignString(s.GetString() + 10, true);
  EXPECT_STREQ("bc", s.GetString());

  // Every argument reads the buffer that receives the result. The 11 characters must be complete
  // before the old "bc" is overwritten.
  s.Format("%s-%s-%s-%s", s.GetString(), s.GetString(), s.GetString(), s.GetString());
  EXPECT_STREQ("bc-bc-bc-bc", s.GetString());
}

TEST(CharString, InsertAndTruncate) {
  // Valid indexes run from 0 to the length, where 2 appends to "pq". With 3 or -1 nothing is
  // inserted, and null or empty text changes nothing.
  struct Case {
    const char* text;
    int index;
    const char* expected;
  } cases[] = {
      {"xy", 0, "xypq"}, {"xy", 2, "pqxy"}, {"xy", 1, "pxyq"}, {"xy", 3, "pq"},
      {"xy", -1, "pq"},  {nullptr, 0, "pq"}, {"", 1, "pq"},
  };
  for (const Case& c : cases) {
    CCharString s("pq");
    s.Insert(c.text, c.index);
    EXPECT_STREQ(c.expected, s.GetString()) << (c.text ? c.text : "null") << " at " << c.index;
  }
  CCharString empty;
  empty.Insert("xy", 0);
  EXPECT_STREQ("xy", empty.GetString());

  CCharString s("abcdef");
  s.Truncate(10);
  EXPECT_STREQ("abcdef", s.GetString());
  s.Truncate(4);
  EXPECT_STREQ("abcd", s.GetString());
  // A negative length is treated as 0, whereas one beyond the end, like 10 above, leaves the text
  // alone.
  s.Truncate(-3);
  EXPECT_STREQ("", s.GetString());
  EXPECT_EQ(0, s.GetLength());
}

TEST(CharString, ReplaceAll) {
  // Matches are taken from the left without overlap: "aaa" with pattern "aa" matches once at 0,
  // and the remaining "a" stays, giving "ba". A null replacement deletes the matches, and a null
  // or empty pattern matches nothing.
  struct Case {
    const char* text;
    const char* pattern;
    const char* replacement;
    int count;
    const char* expected;
  } cases[] = {
      {"aaaa", "aa", "z", 2, "zz"},
      {"aaa", "a", "", 3, ""},
      {"pqr", "x", "y", 0, "pqr"},
      {"aaa", "aa", "b", 1, "ba"},
      {"a.b.c", ".", "::", 2, "a::b::c"},
      {"a.b", ".", nullptr, 1, "ab"},
      {"abc", "", "x", 0, "abc"},
      {"abc", nullptr, "x", 0, "abc"},
      {"", "a", "x", 0, ""},
      {"abc", "abc", "longer text", 1, "longer text"},
      {"%FACTORY%/x/%FACTORY%", "%FACTORY%", "/usr/share", 2, "/usr/share/x//usr/share"},
  };
  for (const Case& c : cases) {
    CCharString s(c.text);
    EXPECT_EQ(c.count, s.ReplaceAll(c.pattern, c.replacement)) << c.text;
    EXPECT_STREQ(c.expected, s.GetString()) << c.text;
    EXPECT_EQ(static_cast<int>(std::strlen(c.expected)), s.GetLength());
  }

  CCharString emptied("aaa");
  emptied.ReplaceAll("a", "");
  // When nothing remains the buffer is given up, unlike the empty appends, which store a NUL.
  EXPECT_EQ(nullptr, emptied.GetBuffer());

  // Pattern and replacement may come from the string itself.
  CCharString own("ab-ab");
  // The pattern is "ab" and the replacement "-ab", both tails of the string. Each "ab" of "ab-ab"
  // becomes "-ab" around the middle dash, so both must stay readable until the work is done.
  EXPECT_EQ(2, own.ReplaceAll(own.GetString() + 3, own.GetString() + 2));
  EXPECT_STREQ("-ab--ab", own.GetString());
}

TEST(CharString, SearchAndCount) {
  const CCharString xyz("xyz");
  const CCharString aza("aza");
  const CCharString empty;
  // The terminator can be searched for and sits at the length. A start of 3 would still be inside
  // the range, but 4 is past it.
  EXPECT_EQ(3, xyz.FindChar('\0', 0));
  EXPECT_EQ(1, xyz.FindChar('y', 0));
  EXPECT_EQ(-1, xyz.FindChar('y', 2));
  EXPECT_EQ(-1, xyz.FindChar('x', 4));
  EXPECT_EQ(-1, xyz.FindChar('x', -1));
  EXPECT_EQ(0, empty.FindChar('\0', 0));

  EXPECT_EQ(2, aza.ReverseFindChar('a', -1));
  EXPECT_EQ(0, aza.ReverseFindChar('a', 0));
  // The search runs down from the start index, so from 1 it misses the 'a' at 2 and finds the one
  // at 0. A start of -1 or past the end means the last position.
  EXPECT_EQ(0, aza.ReverseFindChar('a', 1));
  EXPECT_EQ(2, aza.ReverseFindChar('a', 9));
  EXPECT_EQ(-1, aza.ReverseFindChar('q', -1));

  const CCharString text("abcabc");
  EXPECT_EQ(3, text.Find("abc", 1));
  EXPECT_EQ(0, text.Find("abc", 0));
  EXPECT_EQ(-1, text.Find("abc", 4));
  // Empty text is found right at the start index, but a string without a buffer finds nothing, not
  // even "" at 0.
  EXPECT_EQ(2, text.Find("", 2));
  EXPECT_EQ(-1, text.Find("abc", 6));
  EXPECT_EQ(-1, text.Find("a", -1));
  EXPECT_EQ(-1, empty.Find("", 0));

  // Occurrences do not overlap: after the match at 0 only one "a" is left. This agrees with the
  // count ReplaceAll returns.
  EXPECT_EQ(1, CCharString("aaa").CountOccurrences("aa"));
  EXPECT_EQ(2, CCharString("a;b;c").CountOccurrences(";"));
  EXPECT_EQ(0, text.CountOccurrences(""));
  EXPECT_EQ(0, text.CountOccurrences(nullptr));
  EXPECT_EQ(0, empty.CountOccurrences("a"));
}

TEST(CharString, MakeLowerAndFormat) {
  CCharString s("MiXeD 42");
  s.MakeLower();
  EXPECT_STREQ("mixed 42", s.GetString());

  CCharString channel;
  channel.Format("Channel %d", 3);
  EXPECT_STREQ("Channel 3", channel.GetString());

  // Never cut, and the capacity is never reduced.
  CCharString grown;
  // The width pads the 7 with zeros to 200 characters, which must arrive in full. The
  // one-character result that follows then reuses the same array.
  grown.Format("%0200d", 7);
  EXPECT_EQ(200, grown.GetLength());
  const char* buffer = grown.GetBuffer();
  grown.Format("%d", 1);
  EXPECT_EQ(buffer, grown.GetBuffer());
  EXPECT_STREQ("1", grown.GetString());
}

TEST(CharString, FormatAndParseIgnoreTheHostLocale) {
  // German writes a decimal comma, so output such as "0,50" would show the host locale getting
  // through. The object has to live until the end of the test.
  ScopedLocale german("de_DE.UTF-8");
  CCharString s;
  s.Format("%.2f", 0.5);
  EXPECT_STREQ("0.50", s.GetString());

  double value = 0;
  EXPECT_TRUE(CCharString("1.25").ToDouble(value));
  EXPECT_EQ(1.25, value);
  // Parsing stops at the comma because only a point separates decimals. The leading 1 is enough
  // for success and the rest is ignored.
  EXPECT_TRUE(CCharString("1,25").ToDouble(value));
  EXPECT_EQ(1.0, value);
}

TEST(CharString, ToIntAndToDouble) {
  // Leading spaces and trailing text are accepted, but at least one digit is needed. Base 0 takes
  // the base from the prefix, so "0x1F" is 31 and "010" is 8. 4294967297 is 2^32 + 1, whose low 32
  // bits are 1.
  struct IntCase {
    const char* text;
    int base;
    bool ok;
    int value;
  } ints[] = {
      {"  42xyz", 10, true, 42}, {"xyz", 10, false, 0},  {"", 10, false, 0},
      {"-17", 10, true, -17},    {"0x1F", 0, true, 31},  {"ff", 16, true, 255},
      {"010", 0, true, 8},       {"4294967297", 10, true, 1},  // truncated to 32 bits
  };
  for (const IntCase& c : ints) {
    // No case expects 99, so a failed call that leaves the output untouched is noticed; failure
    // must write 0.
    int value = 99;
    EXPECT_EQ(c.ok, CCharString(c.text).ToInt(value, c.base)) << c.text;
    EXPECT_EQ(c.value, value) << c.text;
  }

  struct DoubleCase {
    const char* text;
    bool ok;
    double value;
  } doubles[] = {
      {" 2.5e3 rest", true, 2500.0}, {"-0.125", true, -0.125}, {"abc", false, 0.0},
      {"", false, 0.0},
  };
  for (const DoubleCase& c : doubles) {
    double value = 99;
    EXPECT_EQ(c.ok, CCharString(c.text).ToDouble(value)) << c.text;
    // Exact comparison is fine, since 2500 and -0.125 have exact binary representations.
    EXPECT_EQ(c.value, value) << c.text;
  }
}

}  // namespace
