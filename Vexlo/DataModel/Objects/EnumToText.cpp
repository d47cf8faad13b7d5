/*
 * Translates between a parameter's integer values and a list of names, by position relative to the
 * first value. ToText turns a value into an index, and FromText searches the names before trying
 * to read a number.
 */
#include "Vexlo/DataModel/Objects/EnumToText.h"

#include "Vexlo/DataModel/Objects/ParamValueText.h"

#include <cmath>
#include <cstring>

namespace Vexlo::DataModel::Objects {
namespace {

// The C library's toupper follows the host's locale; names compare as ASCII.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The loop ends with the shorter text, so the last comparison tells "On" from "One".
bool EqualIgnoringAsciiCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (AsciiUpper(*a) != AsciiUpper(*b)) return false;
  }
  return *a == *b;
}

}  // namespace

CEnumToText::CEnumToText(const char* list, int32_t firstValue) { SetList(list, firstValue); }

CEnumToText::CEnumToText(const CEnumToText& other)
    : IParamValueToText(),
      names_(other.names_),
      firstValue_(other.firstValue_),
      caseSensitive_(other.caseSensitive_) {}

void CEnumToText::ToText(char** out, double value) const {
  // In double arithmetic: a huge or NaN value must not reach an int cast.
  const double rounded = std::trunc(value >= 0 ? value + 0.5 : value - 0.5);
  const double index = rounded - static_cast<double>(firstValue_);
  // With a first value of 1, 2.5 rounds to 3 and picks index 2, the third name. NaN fails the
  // comparison and takes the fallback.
  if (index >= 0 && index < names_.GetSize()) {
    *out = names_[static_cast<int>(index)].Duplicate();
  } else {
    *out = Core::CCharString("Out Of Bounds").Duplicate();
  }
}

bool CEnumToText::FromText(const char* text, double* value) const {
  if (text) {
    // Of duplicate names the first one wins, so a later duplicate does not read back as its own
    // value.
    for (int i = 0; i < names_.GetSize(); ++i) {
      if (NameMatches(names_[i], text)) {
        *value = static_cast<double>(firstValue_) + i;
        return true;
      }
    }
  }
  // Reached for null text too; a number read here is not checked against the list.
  return ParseParamValue(text, value, 1);
}

IParamValueToText* CEnumToText::Clone() const { return new CEnumToText(*this); }

void CEnumToText::SetList(const char* list, int32_t firstValue) {
  names_.SetSize(0, true);
  if (list && *list != '\0') {
    const char* start = list;
    // Each pass adds one item before looking for the end, so "A;" gives "A" and an empty name.
    for (;;) {
      const char* end = std::strchr(start, ';');
      const int length = end ? static_cast<int>(end - start) : static_cast<int>(std::strlen(start));
      names_.SetSize(names_.GetSize() + 1);
      Core::CCharString& name = names_[names_.GetSize() - 1];
      name.Clear();
      name.AppendChars(start, length);
      if (!end) break;
      start = end + 1;
    }
  }
  firstValue_ = firstValue;
}

bool CEnumToText::NameMatches(const Core::CCharString& name, const char* text) const {
  if (caseSensitive_) return name.IsEqualToText(text);
  return EqualIgnoringAsciiCase(name.GetString(), text);
}

}  // namespace Vexlo::DataModel::Objects
