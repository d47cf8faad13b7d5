/*
 * Stores name hashes in a power-of-two table, which Insert grows when needed before it probes, so
 * that SlotOf always meets a free slot and ends.
 */
#include "Vexlo/Serialization/NameHashSet.h"

#include "Vexlo/CoreUtilities/CharEquals.h"

namespace Vexlo::Serialization {
namespace {

constexpr size_t kFirstSize = 16;

}  // namespace

uint64_t CNameHashSet::HashOf(const char* name) {
  const uint64_t hash = CoreUtilities::CCharHash()(name);
  // A hash of 0 becomes 1.
  return hash ? hash : 1;
}

size_t CNameHashSet::SlotOf(uint64_t hash) const {
  const size_t mask = slots_.size() - 1;
  size_t slot = size_t(hash) & mask;
  while (slots_[slot] != 0 && slots_[slot] != hash) slot = (slot + 1) & mask;
  return slot;
}

bool CNameHashSet::MayContain(uint64_t hash) const {
  return !slots_.empty() && slots_[SlotOf(hash)] == hash;
}

void CNameHashSet::Insert(uint64_t hash) {
  // With 16 slots the eighth distinct hash still fits; the next insert doubles the table to 32.
  if ((count_ + 1) * 2 > slots_.size()) Grow();
  uint64_t& slot = slots_[SlotOf(hash)];
  if (slot == hash) return;
  slot = hash;
  ++count_;
}

void CNameHashSet::Clear() {
  slots_.clear();
  count_ = 0;
}

void CNameHashSet::Grow() {
  std::vector<uint64_t> old(slots_.empty() ? kFirstSize : slots_.size() * 2, 0);
  old.swap(slots_);
  for (const uint64_t hash : old)
    if (hash != 0) slots_[SlotOf(hash)] = hash;
}

}  // namespace Vexlo::Serialization
