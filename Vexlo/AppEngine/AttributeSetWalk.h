#pragma once
// Walks the pairs of a named attribute set, for the parser's merges of one
// set into another (template calls, definitions, loaded variables).

#include <memory>

#include "Vexlo/Containers/NamedAttributes.h"

namespace Vexlo::AppEngine {

// Known to be empty without walking it. Most elements that templates and
// repeats play have no attributes, and a walk allocates its iterators.
inline bool IsEmptyAttributeSet(const Containers::IConstNamedAttributes& set) {
  const auto* named = dynamic_cast<const Containers::CNamedAttributes*>(&set);
  return named && named->GetCount() == 0;
}

// Calls visit(name, text) for every pair; the set must not change meanwhile.
template <class Visit>
void ForEachAttribute(const Containers::IConstNamedAttributes& set, Visit&& visit) {
  if (IsEmptyAttributeSet(set)) return;
  const std::unique_ptr<Containers::IConstValueIterator<const char*>> names(set.CreateNamesIterator());
  const std::unique_ptr<Containers::IConstValueIterator<const char*>> values(set.CreateValuesIterator());
  if (!names || !values) return;
  for (names->First(), values->First(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
    visit(names->GetValue(), values->GetValue());
}

// Sets every pair of the source into the target, replacing what is there.
inline void SetAllAttributes(const Containers::IConstNamedAttributes& source, Containers::INamedAttributes& target) {
  ForEachAttribute(source, [&](const char* name, const char* text) { target.SetValue(name, text); });
}

}  // namespace Vexlo::AppEngine
