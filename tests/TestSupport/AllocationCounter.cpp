/*
 * Puts its own malloc family, pthread_mutex_lock and operators new and delete in front of the
 * process's, so that each call first bumps a per-thread and a process-wide counter and then goes
 * on to the next definition. The first call to be forwarded looks up all those definitions with
 * dlsym; requests the lookup itself makes on that thread are served from a small arena.
 * AllocationCounter objects hold no counting of their own: they snapshot the shared counters at
 * Begin and End and report the difference.
 */
#include "TestSupport/AllocationCounter.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

// The counters are bumped from inside malloc and operator new, so they must
// not need construction themselves: plain thread_local integers and lock-free
// atomics are constant-initialised and safe to touch before main and after
// exit.
namespace {

thread_local std::int64_t threadAllocations = 0;
thread_local std::int64_t threadDeallocations = 0;
thread_local std::int64_t threadLocks = 0;
thread_local std::int64_t threadLargest = 0;
std::atomic<std::int64_t> processAllocations{0};
std::atomic<std::int64_t> processDeallocations{0};
std::atomic<std::int64_t> processLocks{0};
std::atomic<std::int64_t> processLargest{0};

void CountAllocation(std::size_t size) {
  ++threadAllocations;
  processAllocations.fetch_add(1, std::memory_order_relaxed);
  // A size above INT64_MAX would turn negative in the cast and could never raise the maximum, so
  // it is clamped.
  const auto bytes = static_cast<std::int64_t>(size > INT64_MAX ? INT64_MAX : size);
  if (bytes > threadLargest) threadLargest = bytes;
  std::int64_t largest = processLargest.load(std::memory_order_relaxed);
  // A failed exchange reloads largest, so the loop ends when this size is stored or another thread
  // has stored one at least as big.
  while (bytes > largest && !processLargest.compare_exchange_weak(largest, bytes, std::memory_order_relaxed)) {
  }
}

void CountDeallocation() {
  ++threadDeallocations;
  processDeallocations.fetch_add(1, std::memory_order_relaxed);
}

void CountLock() {
  ++threadLocks;
  processLocks.fetch_add(1, std::memory_order_relaxed);
}

// dlsym may itself allocate (its error state) while it looks up the real
// malloc; those few requests are served from a static arena that is never
// given back. Each block carries its size so that a realloc can move it.
thread_local bool resolving = false;
alignas(std::max_align_t) unsigned char arena[16384];
std::atomic<std::size_t> arenaUsed{0};
constexpr std::size_t kArenaHeader = alignof(std::max_align_t);

// Each block is a header of one alignment unit holding the requested size, followed by the size
// rounded up to whole units, so the returned pointer stays fully aligned. With a unit of 16, a
// request for 20 bytes takes 16 + 32 = 48. The atomic add gives each caller its own range without
// a lock.
void* ArenaAllocate(std::size_t size) {
  const std::size_t total = kArenaHeader + (size + kArenaHeader - 1) / kArenaHeader * kArenaHeader;
  const std::size_t offset = arenaUsed.fetch_add(total, std::memory_order_relaxed);
  if (offset + total > sizeof arena) return nullptr;
  std::memcpy(arena + offset, &size, sizeof size);
  return arena + offset + kArenaHeader;
}

bool InArena(const void* p) {
  auto* byte = static_cast<const unsigned char*>(p);
  return byte >= arena && byte < arena + sizeof arena;
}

// Valid only for a pointer that ArenaAllocate returned, since the size is read from the header
// directly before it.
std::size_t ArenaSize(const void* p) {
  std::size_t size;
  std::memcpy(&size, static_cast<const unsigned char*>(p) - kArenaHeader, sizeof size);
  return size;
}

std::atomic<void* (*)(std::size_t)> nextMalloc{nullptr};
std::atomic<void* (*)(std::size_t, std::size_t)> nextCalloc{nullptr};
std::atomic<void* (*)(void*, std::size_t)> nextRealloc{nullptr};
std::atomic<void (*)(void*)> nextFree{nullptr};
std::atomic<int (*)(void**, std::size_t, std::size_t)> nextPosixMemalign{nullptr};
std::atomic<void* (*)(std::size_t, std::size_t)> nextAlignedAlloc{nullptr};
std::atomic<int (*)(pthread_mutex_t*)> nextMutexLock{nullptr};
// Stored last and with release order, so a thread that reads true with acquire also sees all seven
// pointers.
std::atomic<bool> resolved{false};

// dlsym frees the error text of an earlier failed lookup (the sanitizers
// probe for symbols that may be missing) before the real free is known;
// those blocks are given back once it is.
void* deferredFrees[64];
int deferredFreeCount = 0;  // touched only by the resolving thread

template <typename Fn>
void Resolve(std::atomic<Fn>& slot, const char* name) {
  // RTLD_NEXT searches only behind the object holding this code; a default lookup could return the
  // replacements below, which would then forward to themselves.
  Fn fn = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
  if (!fn) std::abort();  // nothing to forward to: the process cannot go on
  slot.store(fn, std::memory_order_release);
}

// Finds the next definitions in the process: the sanitizer's when one is
// linked (so heap and race checks keep working), glibc's otherwise. Two
// threads may race here; both store the same pointers.
void ResolveAll() {
  // Without this flag an allocation inside dlsym would reach Next while nothing is resolved yet
  // and enter this function again without end.
  resolving = true;
  Resolve(nextMalloc, "malloc");
  Resolve(nextCalloc, "calloc");
  Resolve(nextRealloc, "realloc");
  Resolve(nextFree, "free");
  Resolve(nextPosixMemalign, "posix_memalign");
  Resolve(nextAlignedAlloc, "aligned_alloc");
  Resolve(nextMutexLock, "pthread_mutex_lock");
  resolving = false;
  resolved.store(true, std::memory_order_release);
  auto* realFree = nextFree.load(std::memory_order_relaxed);
  // These go straight to the real free, so deferred blocks do not appear in the deallocation
  // counts.
  for (int i = 0; i < deferredFreeCount; ++i) realFree(deferredFrees[i]);
  deferredFreeCount = 0;
}

// The hooks below forward through here. The lookup is done on demand because malloc may be called
// before any static constructor has run.
template <typename Fn>
Fn Next(std::atomic<Fn>& slot) {
  if (!resolved.load(std::memory_order_acquire)) ResolveAll();
  return slot.load(std::memory_order_acquire);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) noexcept {
  if (resolving) return ArenaAllocate(size);
  // Counted before forwarding, so a request that the real function then refuses still shows. The
  // lookup's own requests have already returned above and are not counted.
  CountAllocation(size);
  return Next(nextMalloc)(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
  if (resolving) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    return ArenaAllocate(count * size);  // the arena is zeroed and never reused
  }
  // An overflowing product counts as SIZE_MAX, so the attempt shows up as the largest request even
  // though the real calloc refuses it.
  CountAllocation(size != 0 && count > SIZE_MAX / size ? SIZE_MAX : count * size);
  return Next(nextCalloc)(count, size);
}

void* realloc(void* p, std::size_t size) noexcept {
  // The real realloc knows nothing of arena blocks, so the content is copied to a fresh block, up
  // to the smaller of the old and new sizes, and the old one stays behind in the arena.
  if (p && InArena(p)) {
    void* moved = malloc(size);
    if (moved) std::memcpy(moved, p, ArenaSize(p) < size ? ArenaSize(p) : size);
    return moved;
  }
  // The real realloc is not known yet, so a real block cannot be resized here; null leaves it
  // intact and still owned by the caller.
  if (resolving) return p ? nullptr : ArenaAllocate(size);
  // realloc(p, 0) counts only as a free and realloc(null, n) only as an allocation; other calls
  // count as both, even when the block stays in place.
  if (!p || size != 0) CountAllocation(size);
  if (p) CountDeallocation();
  return Next(nextRealloc)(p, size);
}

void free(void* p) noexcept {
  if (!p || InArena(p)) return;
  if (resolving) {
    if (deferredFreeCount < int(sizeof deferredFrees / sizeof deferredFrees[0]))
      deferredFrees[deferredFreeCount++] = p;
    return;
  }
  CountDeallocation();
  Next(nextFree)(p);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
  CountAllocation(size);
  return Next(nextPosixMemalign)(out, alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  CountAllocation(size);
  return Next(nextAlignedAlloc)(alignment, size);
}

// Counts every blocking lock request, whether or not the mutex is free at that moment.
int pthread_mutex_lock(pthread_mutex_t* mutex) noexcept {
  CountLock();
  return Next(nextMutexLock)(mutex);
}

}  // extern "C"

// The operators allocate through the counted malloc and posix_memalign above,
// so each is counted exactly once.
namespace {

void* AllocateOrNull(std::size_t size, std::size_t alignment) {
  // operator new must return a non-null pointer even for zero bytes, while malloc(0) may return
  // null, which Allocate would take for a failure.
  if (size == 0) size = 1;
  if (alignment <= alignof(std::max_align_t)) return malloc(size);
  void* p = nullptr;
  return posix_memalign(&p, alignment, size) == 0 ? p : nullptr;
}

// Follows the standard's contract for operator new: after a failure the installed handler runs and
// the request is tried again, until it succeeds, the handler throws or no handler is left.
void* Allocate(std::size_t size, std::size_t alignment) {
  for (;;) {
    if (void* p = AllocateOrNull(size, alignment)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

// Goes through Allocate so that the new handler still gets its chance; whatever is thrown on the
// way becomes null.
void* AllocateNoThrow(std::size_t size, std::size_t alignment) noexcept {
  try {
    return Allocate(size, alignment);
  } catch (...) {
    return nullptr;
  }
}

// Blocks from malloc and from posix_memalign are both released by free, so the delete forms can
// ignore their size and alignment arguments.
void Deallocate(void* p) noexcept { free(p); }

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

// Does not start counting: until Begin both snapshots are zero, and so are the getters.
AllocationCounter::AllocationCounter(AllocationScope scope) : scope_(scope) {}

// The atomics are loaded one by one, so with AllThreads the totals need not belong to a single
// instant while other threads run.
AllocationCounter::Totals AllocationCounter::Current() const {
  if (scope_ == AllocationScope::ThisThread)
    return {threadAllocations, threadDeallocations, threadLocks, threadLargest};
  return {processAllocations.load(std::memory_order_relaxed),
          processDeallocations.load(std::memory_order_relaxed),
          processLocks.load(std::memory_order_relaxed), processLargest.load(std::memory_order_relaxed)};
}

// Counts are differences, so 1003 allocations now against 1000 at Begin give 3. The largest size
// is a maximum that Begin resets, so it is reported as it stands.
AllocationCounter::Totals AllocationCounter::Counted() const {
  const Totals now = running_ ? Current() : end_;
  return {now.allocations - start_.allocations, now.deallocations - start_.deallocations,
          now.locks - start_.locks, now.largest};
}

void AllocationCounter::Begin() {
  // Only the maximum is reset. The running counts must not be, because other counters may hold
  // start values taken from them.
  if (scope_ == AllocationScope::ThisThread)
    threadLargest = 0;
  else
    processLargest.store(0, std::memory_order_relaxed);
  start_ = Current();
  running_ = true;
}

void AllocationCounter::End() {
  // A repeated End keeps the first end snapshot, and an End without Begin does nothing.
  if (!running_) return;
  end_ = Current();
  running_ = false;
}

std::int64_t AllocationCounter::Allocations() const { return Counted().allocations; }
std::int64_t AllocationCounter::Deallocations() const { return Counted().deallocations; }
std::int64_t AllocationCounter::Locks() const { return Counted().locks; }
std::int64_t AllocationCounter::LargestAllocation() const { return Counted().largest; }
