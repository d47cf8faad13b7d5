#pragma once
// The one string type of the system: a growable, NUL-terminated array of
// 8-bit characters.
//
// The stored size counts the terminating NUL (its length does not); a size of
// 0 or 1 is the empty text. Text accessors never return null: an empty string
// answers one shared constant empty text. Editing operations take a shrink
// flag; without it the buffer only ever grows. Bytes are characters: no
// encoding is interpreted.

#include "Vexlo/Core/DynamicVector.h"

namespace Vexlo::Core {

class CCharString {
 public:
  // Copies the text; null gives the empty string without a buffer.
  CCharString(const char* text = nullptr);
  // With adopt, takes over text, an array from new[] of at least
  // strlen(text) + 1 characters; without it, copies.
  CCharString(char* text, bool adopt);
  // Copying an empty string stores the empty text with its NUL (size 1).
  CCharString(const CCharString& other);
  ~CCharString() = default;

  CCharString& operator=(const CCharString& other);
  CCharString& operator=(const char* text);
  CCharString& SetFromText(const CCharString& other);
  CCharString& SetFromText(const char* text);

  // Replaces the content by a copy of text; null empties the string and
  // releases its buffer. text may point into this string's own buffer.
  void AssignString(const char* text, bool shrink = false);
  void AssignFrom(const CCharString& other, bool shrink = false);

  // Takes over text (an array from new[]) as the buffer; null empties the
  // string without a buffer. Returns the new length.
  int Adopt(char* text);
  int Attach(char* text) { return Adopt(text); }
  // Hands the buffer to the caller, who frees it with delete[]; null when the
  // string had none. The string is left empty without a buffer.
  char* Detach();
  // A new[] copy of the text with its NUL, also for an empty string.
  char* Duplicate() const;

  void Clear(bool shrink = false);
  // Makes room for length characters, keeping the text; with shrink it may
  // give up spare room, never below the current text.
  void Reserve(int length, bool shrink = false);

  // The text; the shared empty text when there is none, never null.
  const char* GetString() const;
  int GetLength() const;
  // The raw buffer (null when there is none), for editing characters in
  // place without changing the length.
  char* GetBuffer() { return chars_.data_; }
  const char* GetBuffer() const { return chars_.data_; }
  // Pointer to the character at index for 0 <= index <= length (length gives
  // the terminating NUL); null otherwise.
  const char* GetCharPointerAt(int index) const;

  // strcmp of the two texts; an empty string and a null text are the empty
  // text.
  bool IsEqualTo(const CCharString& other) const;
  bool IsEqualToText(const char* text) const;
  bool IsDifferentFrom(const CCharString& other) const;
  bool IsDifferentFromText(const char* text) const;
  // The ordering of strings in ordered maps and sets.
  bool IsLessThan(const CCharString& other) const;
  bool operator==(const CCharString& other) const { return IsEqualTo(other); }
  bool operator==(const char* text) const { return IsEqualToText(text); }
  bool operator<(const CCharString& other) const { return IsLessThan(other); }

  // Null or empty text changes nothing.
  void AppendText(const char* text, bool shrink = false);
  // Appending an empty string to an empty one stores the empty text (size 1).
  void AppendString(const CCharString& other, bool shrink = false);
  // Appends count characters (not necessarily NUL-terminated) and a NUL; a
  // negative count or null characters change nothing.
  void AppendChars(const char* chars, int count, bool shrink = false);
  // Inserts text before the character at index, 0 <= index <= length; any
  // other index, or null text, changes nothing. Never shrinks.
  void Insert(const char* text, int index);
  // Cuts the text to length characters when it is longer (negative = 0).
  void Truncate(int length, bool shrink = false);

  // The first min(count, source length) characters of source.
  void AssignLeft(const CCharString& source, int count, bool shrink = false);
  // Characters from..to inclusive of source; to = -1, or past the last
  // character, means up to the last one. A from outside the source, or a to
  // below from, gives the empty string.
  void AssignSubString(const CCharString& source, int from, int to, bool shrink = false);
  // AssignSubString with this string as the source, never shrinking.
  void AssignSubStringTo(int from, int to, CCharString& target) const;

  // Replaces every non-overlapping occurrence of pattern, left to right, in
  // one pass into a buffer of the exact result size; null replacement is the
  // empty text. Returns the number of replacements (0 for a null or empty
  // pattern, string untouched).
  int ReplaceAll(const char* pattern, const char* replacement);
  // Per byte, with the C library's tolower.
  void MakeLower();
  // Replaces the content by the printf formatting of the arguments, in the
  // "C" locale, never cut and never reducing the capacity. Arguments may
  // point into this string.
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // First index >= start holding c, among start..length (c = 0 finds the
  // NUL); -1 when not found or start is outside 0..length.
  int FindChar(char c, int start = 0) const;
  // Last index <= start holding c; a start outside 0..length starts at the
  // NUL (index length).
  int ReverseFindChar(char c, int start = -1) const;
  // Index of the first occurrence of pattern at or after start; -1 when start
  // is outside 0..length - 1. An empty or null pattern is found at start.
  int Find(const char* pattern, int start = 0) const;
  // Non-overlapping occurrences; 0 for a null or empty pattern.
  int CountOccurrences(const char* pattern) const;

  // strtol / strtod in the "C" locale: value gets the result (0 when nothing
  // could be read); true when at least one character was consumed. Leading
  // blanks are skipped, trailing characters ignored.
  bool ToInt(int& value, int base = 10) const;
  bool ToDouble(double& value) const;

 private:
  using Chars = TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier>;
  using CharsBase = TNCDynamicVector<char, CExpGrowthStrategy>;

  // Sets the content to count characters and a NUL; chars may lie in the
  // own buffer.
  void AssignChars(const char* chars, int count, bool shrink);
  // Replaces the buffer by one of exactly size characters already holding
  // the text, or releases it for null.
  void TakeBuffer(char* buffer, int size);
  bool IsInBuffer(const char* text) const;

  Chars chars_;
};

}  // namespace Vexlo::Core
