#pragma once
// A hash map from names to objects it owns, keyed by its own copies of the
// names: the handler tables, definitions and templates of the skin parser.
// Lookups take a plain C text and never allocate.

#include <cstring>
#include <memory>
#include <utility>

#include <boost/unordered_map.hpp>

#include "Vexlo/CoreUtilities/CharEquals.h"

namespace Vexlo::AppEngine {

template <class T>
class TTextKeyedOwnerMap {
 public:
  TTextKeyedOwnerMap() = default;
  TTextKeyedOwnerMap(const TTextKeyedOwnerMap&) = delete;
  TTextKeyedOwnerMap& operator=(const TTextKeyedOwnerMap&) = delete;

  // Null for a null or absent name.
  T* Find(const char* name) const {
    if (!name) return nullptr;
    const auto found = m_entries.find(name);
    return found == m_entries.end() ? nullptr : found->second.value.get();
  }

  // Stores the object under a copy of the name; false (the object is
  // destroyed) when the name is null or taken.
  bool Insert(const char* name, std::unique_ptr<T> value) {
    if (!name || m_entries.find(name) != m_entries.end()) return false;
    const std::size_t size = std::strlen(name) + 1;
    std::unique_ptr<char[]> key(new char[size]);
    std::memcpy(key.get(), name, size);
    const char* keyText = key.get();
    m_entries.emplace(keyText, CEntry{std::move(key), std::move(value)});
    return true;
  }

  // Removes the entry and hands its object over; null when there is none.
  std::unique_ptr<T> Take(const char* name) {
    if (!name) return nullptr;
    const auto found = m_entries.find(name);
    if (found == m_entries.end()) return nullptr;
    std::unique_ptr<T> value = std::move(found->second.value);
    m_entries.erase(found);
    return value;
  }

  // True when there was an entry to remove.
  bool Remove(const char* name) { return Take(name) != nullptr; }
  void Clear() { m_entries.clear(); }
  std::size_t GetCount() const { return m_entries.size(); }

  // Calls visit(name, object) for every entry in the map's order until it
  // answers false; answers whether every call answered true.
  template <class Visit>
  bool ForEach(Visit&& visit) const {
    for (const auto& [name, entry] : m_entries)
      if (!visit(name, *entry.value)) return false;
    return true;
  }

 private:
  struct CEntry {
    std::unique_ptr<char[]> key;
    std::unique_ptr<T> value;
  };

  boost::unordered_map<const char*, CEntry, CoreUtilities::CCharHash, CoreUtilities::CCharEquals>
      m_entries;
};

}  // namespace Vexlo::AppEngine
