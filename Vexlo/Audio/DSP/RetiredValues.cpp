/*
 * Hands entries from one retiring thread to releasing threads through a ring, with a second array
 * for overflow. Push advances head_ and ReleaseAll advances tail_, so these two share no lock; the
 * mutex keeps releasers apart from each other and from Reserve's array swap. Until Reserve has
 * run, Push and HoldBack refuse entries.
 */
#include "Vexlo/Audio/DSP/RetiredValues.h"

#include <bit>

namespace Vexlo::Audio::DSP {

CRetiredValues::~CRetiredValues() {
  ReleaseAll();
  for (int32_t i = 0; i < heldCount_; ++i) held_[i].release(held_[i].item);
  heldCount_ = 0;
}

void CRetiredValues::Reserve(int32_t capacity) {
  ReleaseAll();
  // Nothing retires now: what was held back goes through the ring.
  while (heldCount_ > 0) {
    RetryHeldBack();
    ReleaseAll();
  }
  // Asking for 300 gives 512 slots; asking for 100 later keeps them.
  const auto wanted = std::bit_ceil(static_cast<uint32_t>(capacity < 1 ? 1 : capacity));
  if (static_cast<int32_t>(wanted) <= capacity_) return;
  std::lock_guard<std::mutex> lock(releasing_);
  ring_.reset(new Entry[wanted]);
  held_.reset(new Entry[wanted]);
  capacity_ = static_cast<int32_t>(wanted);
  head_.store(0, std::memory_order_relaxed);
  tail_.store(0, std::memory_order_relaxed);
}

bool CRetiredValues::Push(Entry entry) {
  const uint32_t head = head_.load(std::memory_order_relaxed);
  const uint32_t tail = tail_.load(std::memory_order_acquire);
  // Unsigned subtraction survives wraparound: head 2 and tail 4294967294 give 4 waiting. Capacity
  // 0 returns here, before the null ring is indexed.
  if (head - tail >= static_cast<uint32_t>(capacity_)) return false;
  ring_[head & static_cast<uint32_t>(capacity_ - 1)] = entry;
  head_.store(head + 1, std::memory_order_release);
  return true;
}

bool CRetiredValues::HoldBack(Entry entry) {
  if (held_ == nullptr || heldCount_ >= capacity_) return false;
  held_[heldCount_++] = entry;
  return true;
}

void CRetiredValues::RetryHeldBack() {
  if (heldCount_ == 0) return;
  int32_t moved = 0;
  while (moved < heldCount_ && Push(held_[moved])) ++moved;
  if (moved == 0) return;
  // With five held and two moved, entries 2 to 4 slide down to 0 to 2.
  for (int32_t i = moved; i < heldCount_; ++i) held_[i - moved] = held_[i];
  heldCount_ -= moved;
}

int32_t CRetiredValues::ReleaseAll() {
  std::lock_guard<std::mutex> lock(releasing_);
  uint32_t tail = tail_.load(std::memory_order_relaxed);
  const uint32_t head = head_.load(std::memory_order_acquire);
  int32_t released = 0;
  for (; tail != head; ++tail, ++released) {
    const Entry entry = ring_[tail & static_cast<uint32_t>(capacity_ - 1)];
    entry.release(entry.item);
  }
  // Stored only after the loop, so Push cannot reuse a slot still being read.
  tail_.store(tail, std::memory_order_release);
  return released;
}

int32_t CRetiredValues::GetCount() const {
  return static_cast<int32_t>(head_.load(std::memory_order_acquire) -
                              tail_.load(std::memory_order_acquire));
}

}  // namespace Vexlo::Audio::DSP
