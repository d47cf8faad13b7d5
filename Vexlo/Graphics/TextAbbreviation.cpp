#include "Vexlo/Graphics/TextAbbreviation.h"

#include <cstring>
#include <string>
#include <vector>

#include "Vexlo/Graphics/Utf8.h"

namespace Vexlo::Graphics {

namespace {

// The ASCII classes of the "C" locale, whatever locale the host set: bytes
// of UTF-8 characters (0x80 and above) belong to none of them.
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// Parentheses carry meaning in labels ("Gain (dB)") and are never removed.
bool IsPunctuation(char c) {
  const bool ascii = (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') ||
                     (c >= '{' && c <= '~');
  return ascii && c != '(' && c != ')';
}

bool IsVowel(char c) { return std::strchr("aeiouy", c) != nullptr && c != 0; }

bool IsLowerOrPunctuation(char c) { return IsLower(c) || IsPunctuation(c); }

// The text's words, split at spaces, without the empty ones.
std::vector<std::string> SplitWords(const char* text) {
  std::vector<std::string> words;
  std::string word;
  for (const char* p = text; *p != 0; ++p) {
    if (*p != ' ') {
      word += *p;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty())
    words.push_back(word);
  return words;
}

// Removes, from the last position towards the first, the characters that
// removable (word, index) accepts, counting each against excess; stops when
// excess reaches 0.
template <class Removable>
void RemoveBackwards(std::string& word, int first, int last, int& excess, Removable removable) {
  for (int i = last; i >= first && excess > 0; --i) {
    if (i < static_cast<int>(word.size()) && removable(word, i)) {
      word.erase(static_cast<size_t>(i), 1);
      --excess;
    }
  }
}

// Runs one removal pass over every word, first to last.
template <class Pass>
void ForEachWord(std::vector<std::string>& words, int& excess, Pass pass) {
  for (std::string& word : words) {
    if (excess <= 0)
      return;
    pass(word);
  }
}

}  // namespace

Core::CCharString AbbreviateText(const char* text, int targetLength) {
  if (text == nullptr)
    return Core::CCharString();
  const int length = static_cast<int>(std::strlen(text));
  if (length < targetLength)
    return Core::CCharString(text);
  int spaces = 0;
  for (const char* p = text; *p != 0; ++p)
    spaces += *p == ' ';
  // What is still too long once every space is gone.
  int excess = length - targetLength - spaces;
  if (excess < 1)
    return SqueezeSpaces(text, targetLength);

  std::vector<std::string> words = SplitWords(text);
  const auto last = [](const std::string& word) { return static_cast<int>(word.size()) - 1; };
  ForEachWord(words, excess, [&](std::string& word) {
    RemoveBackwards(word, 0, last(word), excess,
                    [](const std::string& w, int i) { return IsPunctuation(w[i]); });
  });
  ForEachWord(words, excess, [&](std::string& word) {
    RemoveBackwards(word, 1, last(word), excess,
                    [](const std::string& w, int i) { return IsVowel(w[i]); });
  });
  ForEachWord(words, excess, [&](std::string& word) {
    RemoveBackwards(word, 1, last(word), excess, [](const std::string& w, int i) {
      return w[i] == w[i - 1] && IsLowerOrPunctuation(w[i]);
    });
  });
  ForEachWord(words, excess, [&](std::string& word) {
    const auto removable = [](const std::string& w, int i) { return IsLowerOrPunctuation(w[i]); };
    RemoveBackwards(word, 1, last(word) - 1, excess, removable);
    if (word.size() >= 2)
      RemoveBackwards(word, last(word), last(word), excess, removable);
  });

  std::string joined;
  for (const std::string& word : words)
    joined += word;
  if (excess > 0) {
    const int cut = static_cast<int>(joined.size()) - excess;
    joined.resize(static_cast<size_t>(GetUtf8CharacterStart(joined.c_str(), cut < 0 ? 0 : cut)));
  }
  return Core::CCharString(joined.c_str());
}

Core::CCharString SqueezeSpaces(const char* text, int targetLength) {
  if (text == nullptr)
    return Core::CCharString();
  const int length = static_cast<int>(std::strlen(text));
  // The rightmost (length - target) gaps between words are closed.
  int toClose = length - targetLength;
  std::string result;
  result.reserve(static_cast<size_t>(length));
  const char* end = text + length;
  for (const char* p = end; p > text; --p) {
    if (p[-1] != ' ')
      continue;
    // p - 1 is a gap: everything after it up to end is the next word.
    result.insert(0, p, static_cast<size_t>(end - p));
    if (toClose > 0)
      --toClose;
    else
      result.insert(0, 1, ' ');
    end = p - 1;
  }
  result.insert(0, text, static_cast<size_t>(end - text));
  return Core::CCharString(result.c_str());
}

}  // namespace Vexlo::Graphics
