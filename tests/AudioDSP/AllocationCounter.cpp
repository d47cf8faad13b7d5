/*
 * Replaces the global operator new and delete so that each successful allocation and each release
 * of a non-null pointer raises a per-thread and a process-wide total. The throwing forms of new go
 * through Allocate, the nothrow forms wrap it, and the delete forms end in Deallocate.
 * AllocationCounter hooks nothing itself: Begin takes a snapshot of the totals, and the getters
 * subtract it from the current totals or from those frozen by End. Several counters can therefore
 * run at once or nest without disturbing each other.
 */
#include "AudioDSP/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// The counters are bumped from inside operator new, so they must not need
// construction themselves: plain thread_local integers and lock-free atomics
// are constant-initialised and safe to touch before main and after exit.
namespace {

thread_local std::int64_t threadAllocations = 0;
thread_local std::int64_t threadDeallocations = 0;
std::atomic<std::int64_t> processAllocations{0};
std::atomic<std::int64_t> processDeallocations{0};

// Relaxed order is enough because the totals publish no other data. A test that joins its worker
// before reading sees the worker's counts through the join.
void CountAllocation() {
  ++threadAllocations;
  processAllocations.fetch_add(1, std::memory_order_relaxed);
}

void CountDeallocation() {
  ++threadDeallocations;
  processDeallocations.fetch_add(1, std::memory_order_relaxed);
}

// The storage comes from malloc/posix_memalign and goes back through free,
// which the sanitizers intercept, so heap checking (overflows, use after
// free, leaks) keeps working with the replaced operators.
void* AllocateOrNull(std::size_t size, std::size_t alignment) {
  // malloc may return null for a size of zero, which Allocate would take for a lack of memory,
  // while operator new must return a non-null pointer.
  if (size == 0) size = 1;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  void* p = nullptr;
  // posix_memalign needs a power of two that is a multiple of the pointer size, which alignments
  // above the default one are. It reports failure through its result, so p is used only when that
  // is 0.
  return posix_memalign(&p, alignment, size) == 0 ? p : nullptr;
}

// Follows the standard protocol for operator new: on failure it calls the installed new handler
// and tries again, until memory is found, the handler throws or none is installed. Only success is
// counted, once, however many attempts it took.
void* Allocate(std::size_t size, std::size_t alignment) {
  for (;;) {
    if (void* p = AllocateOrNull(size, alignment)) {
      CountAllocation();
      return p;
    }
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* AllocateNoThrow(std::size_t size, std::size_t alignment) noexcept {
  try {
    return Allocate(size, alignment);
  } catch (...) {
    // Whatever the new handler throws must end here as null, since an exception leaving a noexcept
    // function terminates the process.
    return nullptr;
  }
}

void Deallocate(void* p) noexcept {
  // Deleting null is legal and frees nothing, so counting it would make deallocations outnumber
  // allocations.
  if (!p) return;
  CountDeallocation();
  std::free(p);
}

constexpr std::size_t kDefault = alignof(std::max_align_t);

}  // namespace

void* operator new(std::size_t size) { return Allocate(size, kDefault); }
void* operator new[](std::size_t size) { return Allocate(size, kDefault); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(size, kDefault);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(size, kDefault);
}
void* operator new(std::size_t size, std::align_val_t al) {
  return Allocate(size, static_cast<std::size_t>(al));
}
void* operator new[](std::size_t size, std::align_val_t al) {
  return Allocate(size, static_cast<std::size_t>(al));
}
void* operator new(std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(size, static_cast<std::size_t>(al));
}
void* operator new[](std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(size, static_cast<std::size_t>(al));
}

// The size and alignment passed to the other forms are ignored, because free takes blocks from
// both malloc and posix_memalign without them.
void operator delete(void* p) noexcept { Deallocate(p); }
void operator delete[](void* p) noexcept { Deallocate(p); }
void operator delete(void* p, std::size_t) noexcept { Deallocate(p); }
void operator delete[](void* p, std::size_t) noexcept { Deallocate(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Deallocate(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Deallocate(p); }
void operator delete(void* p, std::align_val_t) noexcept { Deallocate(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Deallocate(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Deallocate(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Deallocate(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  Deallocate(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  Deallocate(p);
}

AllocationCounter::AllocationCounter(AllocationScope scope) : scope_(scope) {}

// The thread totals are those of the calling thread, so Begin, End and the getters must run on one
// thread for a meaningful difference. The two process totals are loaded one after the other, not
// as one snapshot.
AllocationCounter::Totals AllocationCounter::Current() const {
  if (scope_ == AllocationScope::ThisThread) return {threadAllocations, threadDeallocations};
  return {processAllocations.load(std::memory_order_relaxed),
          processDeallocations.load(std::memory_order_relaxed)};
}

void AllocationCounter::Begin() {
  start_ = Current();
  running_ = true;
}

void AllocationCounter::End() {
  // A second End keeps the counts already frozen, and an End without a Begin leaves them at zero.
  if (!running_) return;
  end_ = Current();
  running_ = false;
}

std::int64_t AllocationCounter::Allocations() const {
  // While running this gives a live count, afterwards the frozen one: a Begin at 7 and an End at
  // 12 give 5, whatever is allocated later.
  Totals now = running_ ? Current() : end_;
  return now.allocations - start_.allocations;
}

std::int64_t AllocationCounter::Deallocations() const {
  Totals now = running_ ? Current() : end_;
  return now.deallocations - start_.deallocations;
}
