/*
 * Keeps name and text pairs in a hash map whose keys are heap copies of the names; the map holds
 * bare pointers, so this class must free them. SetValue makes a key, RemoveValue and Clear release
 * it. Copying and assignment go through CopyPairs, which inserts pair by pair, so two sets do not
 * share a key.
 */
#include "Vexlo/Containers/NamedAttributes.h"

#include <cstring>
#include <memory>

#include "Vexlo/Containers/StdConstValueIterator.h"

namespace Vexlo::Containers {
namespace {

constexpr std::size_t kInitialBuckets = 16;

// The texts of the map are string objects.
struct CNamedValueTextConverter {
  template <class Node>
  static const char* Convert(const Node& node) {
    return node.second.GetString();
  }
};

using NamesIterator = TStdConstValueIterator<CNamedAttributes::Map, CStdKeyTextConverter>;
using ValuesIterator = TStdConstValueIterator<CNamedAttributes::Map, CNamedValueTextConverter>;

char* CopyName(const char* name) {
  const std::size_t size = std::strlen(name) + 1;
  char* copy = new char[size];
  std::memcpy(copy, name, size);
  return copy;
}

}  // namespace

CNamedAttributes::CNamedAttributes() : m_map(kInitialBuckets) { m_map.max_load_factor(1.0f); }

// Delegating completes the object first: if copying a pair throws, the destructor still runs and
// frees the keys already stored.
CNamedAttributes::CNamedAttributes(const IConstNamedAttributes& source) : CNamedAttributes() {
  CopyPairs(source);
}

CNamedAttributes::CNamedAttributes(const CNamedAttributes& source) : CNamedAttributes() {
  CopyPairs(source);
}

CNamedAttributes& CNamedAttributes::operator=(const CNamedAttributes& source) {
  if (&source != this) AssignFrom(source);
  return *this;
}

CNamedAttributes::~CNamedAttributes() { Clear(); }

void CNamedAttributes::AssignFrom(const IConstNamedAttributes& source) {
  // Assigning a set to itself must not empty it before reading it.
  if (&source == static_cast<const IConstNamedAttributes*>(this)) return;
  Clear();
  CopyPairs(source);
}

void CNamedAttributes::CopyPairs(const IConstNamedAttributes& source) {
  const std::unique_ptr<IConstValueIterator<const char*>> names(source.CreateNamesIterator());
  const std::unique_ptr<IConstValueIterator<const char*>> values(source.CreateValuesIterator());
  if (!names || !values) return;
  names->First();
  values->First();
  // The n-th name belongs to the n-th text, so both iterators must advance together.
  for (; !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
    SetValue(names->GetValue(), values->GetValue());
}

const char* CNamedAttributes::GetValue(const char* name) const {
  if (!name) return nullptr;
  const auto found = m_map.find(name);
  return found == m_map.end() ? nullptr : found->second.GetString();
}

IConstValueIterator<const char*>* CNamedAttributes::CreateNamesIterator() const {
  return new NamesIterator(m_map);
}

IConstValueIterator<const char*>* CNamedAttributes::CreateValuesIterator() const {
  return new ValuesIterator(m_map);
}

void CNamedAttributes::SetValue(const char* name, const char* text) {
  if (!name) return;
  const auto found = m_map.find(name);
  if (found != m_map.end()) {
    // The existing key stays in place, so overwriting a text allocates no second name copy.
    found->second.AssignString(text);
    return;
  }
  if (*name == '\0') return;
  // The search above showed the name to be absent, so the insertion takes place and the map keeps
  // the new key copy.
  m_map.emplace(CopyName(name), Core::CCharString(text));
}

void CNamedAttributes::RemoveValue(const char* name) {
  if (!name) return;
  const auto found = m_map.find(name);
  if (found == m_map.end()) return;
  // Taken out before erase destroys the node, and freed only afterwards so that the map does not
  // hold a dangling key.
  const char* key = found->first;
  m_map.erase(found);
  delete[] key;
}

void CNamedAttributes::Clear() {
  // The keys must be freed while the nodes still hold them; no lookup may come between this loop
  // and the clear.
  for (auto& pair : m_map) delete[] pair.first;
  m_map.clear();
}

uint32_t CNamedAttributes::GetCount() const { return static_cast<uint32_t>(m_map.size()); }

}  // namespace Vexlo::Containers
