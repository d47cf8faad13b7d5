#pragma once
// A set of the hashes of names, for knowing cheaply that a name is surely
// absent. Membership may answer yes for a name never inserted (one whose
// hash equals another's), never no for one that was: a yes only sends the
// caller to its exact search.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vexlo::Serialization {

class CNameHashSet {
 public:
  static uint64_t HashOf(const char* name);

  bool MayContain(uint64_t hash) const;
  void Insert(uint64_t hash);
  void Clear();

 private:
  size_t SlotOf(uint64_t hash) const;
  void Grow();

  // Open addressing with linear probing; zero marks a free slot, so no hash
  // is ever zero. Kept at most half full so that probes stay short.
  std::vector<uint64_t> slots_;
  size_t count_ = 0;
};

}  // namespace Vexlo::Serialization
