/*
 * Implements a string that owns a growable, zero-terminated character buffer, with editing,
 * searching, formatting and number parsing on top. The stored size counts the terminator: "abc"
 * has size 4, and sizes 0 and 1 both read as the empty text. Replacing the whole text goes through
 * AssignChars or, for a ready-made buffer, TakeBuffer; appending, inserting and truncating resize
 * the vector and then restore the terminator. A source text that lies in the string's own buffer
 * is copied before that buffer is replaced.
 */
#include "Vexlo/Core/CharString.h"

#include "Vexlo/Core/NumberText.h"

#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <memory>

namespace Vexlo::Core {
namespace {

// The one text every empty string answers; read-only and shared by threads.
constexpr char kEmptyText[] = "";

int TextLength(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

}  // namespace

CCharString::CCharString(const char* text) {
  if (text) AssignChars(text, TextLength(text), true);
}

// An adopted text must come from new char[], because the string later frees it with delete[].
// Without adopt the caller keeps ownership and the characters are copied.
CCharString::CCharString(char* text, bool adopt) {
  if (adopt) {
    Adopt(text);
  } else if (text) {
    AssignChars(text, TextLength(text), true);
  }
}

CCharString::CCharString(const CCharString& other) {
  AssignChars(other.GetString(), other.GetLength(), true);
}

CCharString& CCharString::operator=(const CCharString& other) { return SetFromText(other); }

CCharString& CCharString::operator=(const char* text) { return SetFromText(text); }

CCharString& CCharString::SetFromText(const CCharString& other) {
  AssignString(other.GetString(), true);
  return *this;
}

CCharString& CCharString::SetFromText(const char* text) {
  AssignString(text, true);
  return *this;
}

void CCharString::AssignString(const char* text, bool shrink) {
  if (!text) {
    // A null text gives up the buffer whatever the flag.
    chars_.CharsBase::SetSize(0, true);
    return;
  }
  AssignChars(text, TextLength(text), shrink);
}

void CCharString::AssignFrom(const CCharString& other, bool shrink) {
  AssignString(other.GetString(), shrink);
}

// Reads exactly count characters, so the source needs no terminator at that point; this lets the
// substring methods pass a pointer into the middle of a text.
void CCharString::AssignChars(const char* chars, int count, bool shrink) {
  const int size = count + 1;
  const int capacity = chars_.CapacityFor(size, shrink);
  if (capacity != chars_.capacity_) {
    // The old characters are about to be overwritten, so they are not carried
    // over; the source is copied first since it may lie in the old buffer.
    std::unique_ptr<char[]> fresh(new char[static_cast<size_t>(capacity)]);
    std::memcpy(fresh.get(), chars, static_cast<size_t>(count));
    fresh[count] = '\0';
    delete[] chars_.data_;
    chars_.data_ = fresh.release();
    chars_.capacity_ = capacity;
  } else {
    // The source may overlap the target, as when a string is assigned its own tail. The terminator
    // is written after the move because its place may still hold a source character.
    std::memmove(chars_.data_, chars, static_cast<size_t>(count));
    chars_.data_[count] = '\0';
  }
  chars_.size_ = size;
}

// Takes ownership of buffer and frees the old one, so nothing still needed may point into the old
// text by now. A null buffer leaves size and capacity at 0.
void CCharString::TakeBuffer(char* buffer, int size) {
  delete[] chars_.data_;
  chars_.data_ = buffer;
  chars_.size_ = chars_.capacity_ = buffer ? size : 0;
}

// Tests against the whole capacity, not just the used size, since a reallocation frees all of it.
// The addresses are compared as integers because ordering pointers into unrelated arrays has no
// specified result.
bool CCharString::IsInBuffer(const char* text) const {
  const char* begin = chars_.data_;
  if (!begin || !text) return false;
  const auto address = reinterpret_cast<uintptr_t>(text);
  return address >= reinterpret_cast<uintptr_t>(begin) &&
         address < reinterpret_cast<uintptr_t>(begin + chars_.capacity_);
}

int CCharString::Adopt(char* text) {
  if (text == chars_.data_ && text) {
    // Adopting the own buffer again must not free it.
    chars_.size_ = chars_.capacity_ = TextLength(text) + 1;
    return GetLength();
  }
  TakeBuffer(text, TextLength(text) + 1);
  return GetLength();
}

// The caller becomes the owner and must free the result with delete[]; it is null if there was no
// buffer. The string is left empty and can be used again.
char* CCharString::Detach() {
  char* buffer = chars_.data_;
  chars_.data_ = nullptr;
  chars_.size_ = chars_.capacity_ = 0;
  return buffer;
}

// The caller frees the copy with delete[]. An empty string also gives a real allocation, holding
// just the terminator.
char* CCharString::Duplicate() const {
  const int length = GetLength();
  char* copy = new char[static_cast<size_t>(length) + 1];
  std::memcpy(copy, GetString(), static_cast<size_t>(length) + 1);
  return copy;
}

void CCharString::Clear(bool shrink) { chars_.CharsBase::SetSize(0, shrink); }

// The length excludes the terminator. For "abc", size 4, Reserve(10) sizes to 11 and back to 4,
// while Reserve(1) stays at 4, so a small request cannot cut the text.
void CCharString::Reserve(int length, bool shrink) {
  if (chars_.size_ == 0) {
    chars_.SetSize(1, false);
    chars_.data_[0] = '\0';
  }
  const int textSize = chars_.size_;
  const int wanted = std::max(length + 1, textSize);
  // Sizing up to the wanted room and back keeps the text and leaves the
  // capacity the growth rule gives for that room.
  chars_.SetSize(wanted, shrink);
  chars_.SetSize(textSize, false);
}

// The result is not null even without a buffer. At size 0 a kept buffer may hold stale characters,
// so it must not be read.
const char* CCharString::GetString() const {
  return chars_.size_ < 2 ? kEmptyText : chars_.data_;
}

int CCharString::GetLength() const { return chars_.size_ > 0 ? chars_.size_ - 1 : 0; }

// An index equal to the length is valid and points at the terminator.
const char* CCharString::GetCharPointerAt(int index) const {
  if (index < 0 || index > GetLength()) return nullptr;
  return GetString() + index;
}

bool CCharString::IsEqualTo(const CCharString& other) const {
  return std::strcmp(GetString(), other.GetString()) == 0;
}

bool CCharString::IsEqualToText(const char* text) const {
  return std::strcmp(GetString(), text ? text : kEmptyText) == 0;
}

bool CCharString::IsDifferentFrom(const CCharString& other) const { return !IsEqualTo(other); }

bool CCharString::IsDifferentFromText(const char* text) const { return !IsEqualToText(text); }

// Orders by byte value, not alphabetically: "Z" comes before "a".
bool CCharString::IsLessThan(const CCharString& other) const {
  return std::strcmp(GetString(), other.GetString()) < 0;
}

void CCharString::AppendText(const char* text, bool shrink) {
  if (!text || !*text) return;
  AppendChars(text, TextLength(text), shrink);
}

void CCharString::AppendString(const CCharString& other, bool shrink) {
  AppendChars(other.GetString(), other.GetLength(), shrink);
}

void CCharString::AppendChars(const char* chars, int count, bool shrink) {
  if (!chars || count < 0) return;
  if (IsInBuffer(chars)) {
    // The buffer may be replaced while growing: append from a copy.
    std::unique_ptr<char[]> copy(new char[static_cast<size_t>(count) + 1]);
    std::memcpy(copy.get(), chars, static_cast<size_t>(count));
    AppendChars(copy.get(), count, shrink);
    return;
  }
  const int length = GetLength();
  // The new characters start on the old terminator: "ab" plus "cd" gives size 5, with the copy at
  // 2 and 3 and the new terminator at 4.
  chars_.SetSize(length + count + 1, shrink);
  std::memcpy(chars_.data_ + length, chars, static_cast<size_t>(count));
  chars_.data_[length + count] = '\0';
}

// An index equal to the length appends; a null or empty text or an index out of range changes
// nothing.
void CCharString::Insert(const char* text, int index) {
  const int length = GetLength();
  if (!text || index < 0 || index > length) return;
  const int count = TextLength(text);
  if (count == 0) return;
  if (IsInBuffer(text)) {
    const CCharString copy(text);
    Insert(copy.GetString(), index);
    return;
  }
  const bool wasEmpty = chars_.size_ == 0;
  chars_.SetSize(length + count + 1, false);
  // At size 0 there is no terminator yet for the move below to carry along.
  if (wasEmpty) chars_.data_[0] = '\0';
  char* at = chars_.data_ + index;
  // The tail moves together with its terminator: inserting "cd" at 2 in "abef" shifts three bytes
  // from 2 to 4, then fills 2 and 3.
  std::memmove(at + count, at, static_cast<size_t>(length - index) + 1);
  std::memcpy(at, text, static_cast<size_t>(count));
}

void CCharString::Truncate(int length, bool shrink) {
  if (length < 0) length = 0;
  if (length >= GetLength()) return;
  chars_.SetSize(length + 1, shrink);
  chars_.data_[length] = '\0';
}

void CCharString::AssignLeft(const CCharString& source, int count, bool shrink) {
  const int kept = std::min(count, source.GetLength());
  if (kept < 1) {
    Clear(shrink);
    return;
  }
  AssignChars(source.GetString(), kept, shrink);
}

// Both ends are inclusive, and -1 for to means the last character: from "abcdef", 2 to 4 gives
// "cde" and 2 to -1 gives "cdef".
void CCharString::AssignSubString(const CCharString& source, int from, int to, bool shrink) {
  const int length = source.GetLength();
  if (to == -1 || to >= length - 1) to = length - 1;
  // A negative from would read before the text: it gives the empty string
  // like every other index outside the source.
  if (from < 0 || from >= length || to < from) {
    Clear(shrink);
    return;
  }
  AssignChars(source.GetString() + from, to - from + 1, shrink);
}

void CCharString::AssignSubStringTo(int from, int to, CCharString& target) const {
  target.AssignSubString(*this, from, to, false);
}

// Counts first to size the result exactly, then copies. Both passes step over a whole match, so
// they find the same ones, and inserted text is not searched again.
int CCharString::ReplaceAll(const char* pattern, const char* replacement) {
  const int count = CountOccurrences(pattern);
  if (count == 0) return 0;
  if (!replacement) replacement = kEmptyText;
  const int64_t patternLength = TextLength(pattern);
  const int64_t replacementLength = TextLength(replacement);
  // Replacing "-" by "::" in "a-b-c" gives 5 + 2 * (2 - 1) = 7. The 64-bit signed type allows a
  // negative difference and keeps the product from overflowing an int.
  const int64_t newLength = GetLength() + count * (replacementLength - patternLength);
  if (newLength == 0) {
    chars_.CharsBase::SetSize(0, true);
    return count;
  }
  // Pattern and replacement may lie in the old buffer, which lives until the
  // result is complete.
  char* result = new char[static_cast<size_t>(newLength) + 1];
  char* out = result;
  const char* rest = GetString();
  for (const char* match = std::strstr(rest, pattern); match;
       match = std::strstr(rest, pattern)) {
    std::memcpy(out, rest, static_cast<size_t>(match - rest));
    out += match - rest;
    std::memcpy(out, replacement, static_cast<size_t>(replacementLength));
    out += replacementLength;
    rest = match + patternLength;
  }
  std::strcpy(out, rest);
  TakeBuffer(result, static_cast<int>(newLength) + 1);
  return count;
}

void CCharString::MakeLower() {
  char* c = chars_.size_ < 2 ? nullptr : chars_.data_;
  // The cast is needed because tolower is undefined for negative char values other than EOF.
  for (; c && *c; ++c) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
}

void CCharString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list measure;
  // The measuring pass uses up its argument list, so it runs on a copy and leaves args for the
  // real pass.
  va_copy(measure, args);
  const int length = format ? NumberText::FormatV(nullptr, 0, format, measure) : 0;
  va_end(measure);
  if (length < 0) {
    va_end(args);
    Clear(false);
    return;
  }
  // Formatted into a copy first: the arguments may point into this string.
  std::unique_ptr<char[]> text(new char[static_cast<size_t>(length) + 1]);
  if (format) {
    NumberText::FormatV(text.get(), static_cast<size_t>(length) + 1, format, args);
  } else {
    text[0] = '\0';
  }
  va_end(args);
  AssignChars(text.get(), length, false);
}

int CCharString::FindChar(char c, int start) const {
  const int length = GetLength();
  if (start < 0 || start > length) return -1;
  const char* text = GetString();
  // The loop includes the terminator, so searching "abc" for the zero character gives 3.
  for (int i = start; i <= length; ++i) {
    if (text[i] == c) return i;
  }
  return -1;
}

int CCharString::ReverseFindChar(char c, int start) const {
  const int length = GetLength();
  // Unlike in FindChar, a start out of range is not a failure but means the end of the text.
  if (start < 0 || start > length) start = length;
  const char* text = GetString();
  for (int i = start; i >= 0; --i) {
    if (text[i] == c) return i;
  }
  return -1;
}

// The result counts from the beginning of the text, not from start. A null or empty pattern
// matches at start itself, except that a start at or past the end gives -1.
int CCharString::Find(const char* pattern, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  const char* text = GetString();
  const char* match = std::strstr(text + start, pattern ? pattern : kEmptyText);
  return match ? static_cast<int>(match - text) : -1;
}

// Matches do not overlap: "aa" occurs twice in "aaaa". An empty pattern must be turned away first,
// as its zero step would keep the loop from ending.
int CCharString::CountOccurrences(const char* pattern) const {
  if (!pattern || !*pattern) return 0;
  const size_t patternLength = std::strlen(pattern);
  int count = 0;
  for (const char* match = std::strstr(GetString(), pattern); match;
       match = std::strstr(match + patternLength, pattern)) {
    ++count;
  }
  return count;
}

// Succeeds when the parser moved past the start of the text; what follows the point where it
// stopped is not checked. The value is overwritten even when the answer is false.
bool CCharString::ToInt(int& value, int base) const {
  const char* text = GetString();
  char* end = nullptr;
  const long parsed = NumberText::ParseLong(text, &end, base);
  value = static_cast<int>(parsed);
  return end && end != text;
}

bool CCharString::ToDouble(double& value) const {
  const char* text = GetString();
  char* end = nullptr;
  value = NumberText::ParseDouble(text, &end);
  return end && end != text;
}

}  // namespace Vexlo::Core
