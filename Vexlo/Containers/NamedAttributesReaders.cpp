/*
 * Reads attribute texts as comparisons, numbers, colour bytes and paths, and replaces delimited
 * names inside texts by attribute values. The typed readers look the text up first and answer with
 * the default or a failure result when it is absent. ExpandAttributeReferencesInSet runs
 * ExpandAttributeReferences on copies of the texts that contain the delimiter, then stores the
 * changed ones.
 */
#include "Vexlo/Containers/NamedAttributesReaders.h"

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "Vexlo/Core/NumberText.h"
#include "Vexlo/Core/StringFunctions.h"
#include "Vexlo/System/FilePath.h"

namespace Vexlo::Containers {

bool AttributeEquals(const IConstNamedAttributes& set, const char* name, const char* text) {
  const char* value = set.GetValue(name);
  return value && std::strcmp(value, text ? text : "") == 0;
}

double GetDoubleAttribute(const IConstNamedAttributes& set, const char* name,
                          double defaultValue) {
  const char* value = set.GetValue(name);
  double parsed = 0.0;
  if (!value || Core::StrToDouble(value, parsed) == 0) return defaultValue;
  return parsed;
}

float GetFloatAttribute(const IConstNamedAttributes& set, const char* name, float defaultValue) {
  const char* value = set.GetValue(name);
  double parsed = 0.0;
  if (!value || Core::StrToDouble(value, parsed) == 0) return defaultValue;
  return static_cast<float>(parsed);
}

int GetIntAttribute(const IConstNamedAttributes& set, const char* name, int defaultValue) {
  const char* value = set.GetValue(name);
  int parsed = 0;
  // A result of 0 means that no number was read, which keeps a text of "0" distinct from one
  // without a number.
  if (!value || Core::StrToInt(value, parsed) == 0) return defaultValue;
  return parsed;
}

bool GetColorAttributeComponents(const IConstNamedAttributes& set, const char* name,
                                 uint8_t& red, uint8_t& green, uint8_t& blue) {
  const char* value = set.GetValue(name);
  if (!value || !std::strchr(value, '#')) return false;
  const unsigned long rgb = Core::NumberText::ParseULong(value + 1, nullptr, 16);
  // "#FF8000" parses to 0xFF8000, which gives red 255, green 128 and blue 0.
  red = static_cast<uint8_t>((rgb >> 16) & 0xFF);
  green = static_cast<uint8_t>((rgb >> 8) & 0xFF);
  blue = static_cast<uint8_t>(rgb & 0xFF);
  return true;
}

char* GetPathAttribute(const IConstNamedAttributes& set, const char* name,
                       const char* baseFolder) {
  const char* value = set.GetValue(name);
  if (!value) return nullptr;
  System::CFilePath path(value);
  path.Normalize();
  // The joined path now contains text from baseFolder, which the first pass has not seen.
  if (path.MakeAbsolute(baseFolder)) path.Normalize();
  return path.Detach();
}

bool ExpandAttributeReferences(const IConstNamedAttributes& set, Core::CCharString& text,
                               char delimiter) {
  // strchr finds the terminating null when asked for '\0', and the search from opening + 1 would
  // then read past the end of the text.
  if (delimiter == '\0') return false;
  const char* source = text.GetString();
  const char* opening = std::strchr(source, delimiter);
  if (!opening) return false;

  Core::CCharString expanded;
  Core::CCharString candidate;
  const char* copiedUpTo = source;
  bool replaced = false;
  // With only a = 1 known, "x$no$a$y" first tries "no", which stays as written; its closing
  // delimiter then opens "a", and the result is "x$no1y".
  while (const char* closing = std::strchr(opening + 1, delimiter)) {
    candidate.Clear();
    candidate.AppendChars(opening + 1, static_cast<int>(closing - opening - 1));
    if (const char* value = set.GetValue(candidate.GetString())) {
      // A closing delimiter reused as an opening one lies inside the text
      // already replaced: nothing lies between the two replacements.
      if (opening > copiedUpTo)
        expanded.AppendChars(copiedUpTo, static_cast<int>(opening - copiedUpTo));
      // The search runs on the source and not on expanded, so references inside an inserted value
      // are not followed, and a value that names itself cannot loop.
      expanded.AppendText(value);
      copiedUpTo = closing + 1;
      replaced = true;
    }
    opening = closing;
  }
  if (!replaced) return false;
  expanded.AppendText(copiedUpTo);
  // Assigned last, because source, opening and copiedUpTo point into the buffer of text.
  text.AssignFrom(expanded);
  return true;
}

bool ExpandAttributeReferencesInSet(const IConstNamedAttributes& references,
                                    INamedAttributes& target, char delimiter) {
  // Changes are stored after the walk: the iterators must not see the set
  // change, and the reference set may be the target itself.
  std::vector<std::pair<Core::CCharString, Core::CCharString>> changed;
  {
    const std::unique_ptr<IConstValueIterator<const char*>> names(target.CreateNamesIterator());
    const std::unique_ptr<IConstValueIterator<const char*>> values(target.CreateValuesIterator());
    if (!names || !values) return false;
    names->First();
    values->First();
    for (; !names->IsDone() && !values->IsDone(); names->Next(), values->Next()) {
      // Most values hold no reference: the skin parser calls this for every
      // element, so those are not copied.
      if (!std::strchr(values->GetValue(), delimiter)) continue;
      Core::CCharString text(values->GetValue());
      if (ExpandAttributeReferences(references, text, delimiter))
        changed.emplace_back(Core::CCharString(names->GetValue()), text);
    }
  }
  // When target is its own reference set, each text was expanded from the values before the call:
  // with a = "$b$", b = "$c$" and c = 1, a becomes "$c$" and b becomes "1", whatever the walk
  // order.
  for (const auto& [name, text] : changed) target.SetValue(name.GetString(), text.GetString());
  return !changed.empty();
}

}  // namespace Vexlo::Containers
