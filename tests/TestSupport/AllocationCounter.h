#pragma once
// Counts heap traffic and mutex locking so that tests can show that a
// real-time path neither allocates, frees nor waits on a lock. A test binary
// opts in with one line in its CMakeLists.txt:
//
//   vexlo_use_allocation_counter(test_xxx)
//
// which links in replacements of every form of the global operator new and
// delete (plain, array, nothrow, sized, aligned), of malloc, calloc, realloc,
// posix_memalign, aligned_alloc and free, and of pthread_mutex_lock (so
// std::mutex::lock too). The replacements forward to the next definition in
// the process (the sanitizer's allocator and interceptors under ASan and
// TSan, glibc otherwise), so heap and race checking keep working.
//
//   AllocationCounter counter;            // this thread only
//   counter.Begin();
//   ... run blocks ...
//   counter.End();
//   EXPECT_EQ(counter.Allocations(), 0);
//   EXPECT_EQ(counter.Locks(), 0);
//
// An operator new is counted once (it allocates through malloc); a realloc
// that moves or resizes a block counts one allocation and one deallocation.
//
// AllocationScope::ThisThread counts the thread that calls Begin, End and the
// getters (call them all on one thread); AllocationScope::AllThreads counts
// every thread of the process, for paths that run on a worker thread the
// test does not control (gtest and the sanitizers allocate on their own
// threads rarely, but a quiet test body is best).

#include <cstdint>

enum class AllocationScope { ThisThread, AllThreads };

class AllocationCounter {
 public:
  explicit AllocationCounter(AllocationScope scope = AllocationScope::ThisThread);

  // Starts (or restarts) counting from zero.
  void Begin();
  // Freezes the counts; until then they keep running.
  void End();

  std::int64_t Allocations() const;
  std::int64_t Deallocations() const;
  std::int64_t Locks() const;
  // The size of the largest single block asked for since Begin (which
  // restarts it for every counter of the same scope): a path can show that
  // it never asked for memory of an input's stated size.
  std::int64_t LargestAllocation() const;

 private:
  struct Totals {
    std::int64_t allocations = 0;
    std::int64_t deallocations = 0;
    std::int64_t locks = 0;
    std::int64_t largest = 0;
  };
  Totals Current() const;
  Totals Counted() const;

  AllocationScope scope_;
  bool running_ = false;
  Totals start_;
  Totals end_;
};

// Counts over the lifetime of the object: Begin at construction, End at
// destruction or at Stop.
class ScopedAllocationCounter {
 public:
  explicit ScopedAllocationCounter(AllocationScope scope = AllocationScope::ThisThread)
      : counter_(scope) {
    counter_.Begin();
  }
  void Stop() { counter_.End(); }
  std::int64_t Allocations() const { return counter_.Allocations(); }
  std::int64_t Deallocations() const { return counter_.Deallocations(); }
  std::int64_t Locks() const { return counter_.Locks(); }
  std::int64_t LargestAllocation() const { return counter_.LargestAllocation(); }

 private:
  AllocationCounter counter_;
};
