/*
 * Checks a counter of heap traffic and mutex locks by running known amounts of work between Begin
 * and End and comparing the totals, with extra work after End in some cases to show that the span
 * is closed. The cases cover the forms of operator new and delete, the C allocation functions, and
 * locking. One test runs a per-thread and a process-wide counter side by side over the same worker
 * thread. In sanitized builds a further test asks the sanitizer whether it still owns the blocks.
 */
#include "TestSupport/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VEXLO_TEST_SANITIZED_HEAP 1
// The sanitizer runtimes export these; g++ ships no header for them.
extern "C" int __sanitizer_get_ownership(const volatile void* p);
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void* p);
#endif

namespace {

// Kept outside the optimiser's view so that no allocation is elided.
void* volatile sink = nullptr;

void AllocateAndFree(int times) {
  for (int i = 0; i < times; ++i) {
    sink = ::operator new(16);
    ::operator delete(sink);
  }
}

// The expected 5 is three plain pairs, one nothrow array pair and one aligned pair. An array form
// that forwards to the plain form and is counted in both places would push the totals above 5.
TEST(AllocationCounterTest, CountsEveryFormOfOperatorNewAndDeleteOnce) {
  AllocationCounter counter;
  counter.Begin();
  AllocateAndFree(3);
  sink = new (std::nothrow) int[4];
  delete[] static_cast<int*>(sink);
  sink = ::operator new(64, std::align_val_t{64});
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(sink) % 64, 0u);
  ::operator delete(sink, std::align_val_t{64});
  counter.End();
  AllocateAndFree(2);  // after End: not counted
  EXPECT_EQ(counter.Allocations(), 5);
  EXPECT_EQ(counter.Deallocations(), 5);
}

TEST(AllocationCounterTest, CountsTheCAllocationFunctions) {
  // One row per function: largest is the size the caller asked for in bytes, so posix_memalign of
  // 100 bytes at alignment 128 must show 100.
  struct Case {
    const char* name;
    void (*run)();
    std::int64_t allocations;
    std::int64_t deallocations;
    std::int64_t largest;
  };
  const Case cases[] = {
      {"malloc/free", [] { sink = std::malloc(24); std::free(sink); }, 1, 1, 24},
      {"calloc zeroes", [] {
         auto* p = static_cast<unsigned char*>(std::calloc(8, 4));
         // A failed ASSERT returns from this lambda only, so the free below is skipped and the
         // deallocation count then fails as well.
         for (int i = 0; i < 32; ++i) ASSERT_EQ(p[i], 0);
         std::free(p);
       }, 1, 1, 32},
      {"realloc grows, keeps the contents", [] {
         auto* p = static_cast<char*>(std::malloc(4));
         std::memcpy(p, "abc", 4);
         // The realloc counts as one allocation and one deallocation; with the malloc and the free
         // around it the row comes to 2 and 2.
         p = static_cast<char*>(std::realloc(p, 4096));
         EXPECT_STREQ(p, "abc");
         std::free(p);
       }, 2, 2, 4096},
      {"realloc of null allocates", [] { sink = std::realloc(nullptr, 8); std::free(sink); }, 1, 1, 8},
      {"posix_memalign", [] {
         void* p = nullptr;
         ASSERT_EQ(posix_memalign(&p, 128, 100), 0);
         EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 128, 0u);
         std::free(p);
       }, 1, 1, 100},
      {"aligned_alloc", [] { sink = std::aligned_alloc(64, 128); std::free(sink); }, 1, 1, 128},
      {"free of null is no traffic", [] { std::free(nullptr); }, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AllocationCounter counter;
    counter.Begin();
    c.run();
    counter.End();
    sink = std::malloc(1 << 16);  // after End: no larger block shows
    std::free(sink);
    EXPECT_EQ(counter.Allocations(), c.allocations);
    EXPECT_EQ(counter.Deallocations(), c.deallocations);
    EXPECT_EQ(counter.LargestAllocation(), c.largest);
  }
}

TEST(AllocationCounterTest, CountsMutexLocksButNotTryLocks) {
  std::mutex mutex;
  AllocationCounter counter;
  counter.Begin();
  mutex.lock();
  mutex.unlock();
  { std::lock_guard<std::mutex> guard(mutex); }
  // A lock taken this way must leave the total at 2, one from lock() and one from the lock_guard.
  if (mutex.try_lock()) mutex.unlock();
  counter.End();
  EXPECT_EQ(counter.Locks(), 2);
  EXPECT_EQ(counter.Allocations(), 0);
}

TEST(AllocationCounterTest, QuietScopeCountsZero) {
  ScopedAllocationCounter counter;
  int sum = 0;
  for (int i = 0; i < 100; ++i) sum += i;
  // Stopping before the checks keeps anything the assertions allocate out of the totals.
  counter.Stop();
  EXPECT_EQ(sum, 4950);
  EXPECT_EQ(counter.Allocations(), 0);
  EXPECT_EQ(counter.Deallocations(), 0);
  EXPECT_EQ(counter.Locks(), 0);
}

TEST(AllocationCounterTest, ThreadScopeIgnoresOtherThreadsProcessScopeDoesNot) {
  AllocationCounter thisThread(AllocationScope::ThisThread);
  std::thread worker;  // created before counting: its own start-up allocates
  thisThread.Begin();
  AllocationCounter process(AllocationScope::AllThreads);
  process.Begin();
  std::mutex mutex;
  worker = std::thread([&mutex] {
    AllocateAndFree(10);
    for (int i = 0; i < 10; ++i) std::lock_guard<std::mutex> guard(mutex);
  });
  // The join comes before both End calls, so all of the worker's traffic falls inside the two
  // spans.
  worker.join();
  process.End();
  thisThread.End();
  // Lower bounds, because starting the thread adds allocations of its own to the worker's ten.
  EXPECT_GE(process.Allocations(), 10);
  EXPECT_GE(process.Locks(), 10);
  // Starting a thread allocates its state on this thread; the worker's ten
  // allocations and locks must not show up here.
  EXPECT_LT(thisThread.Allocations(), 10);
  EXPECT_LT(thisThread.Locks(), 10);
}

#ifdef VEXLO_TEST_SANITIZED_HEAP
// The counted functions must hand the sanitizer's own allocator the work, or
// heap and race checking would silently stop for every counted binary.
TEST(AllocationCounterTest, TheSanitizerStillOwnsTheHeap) {
  void* fromMalloc = std::malloc(32);
  void* fromNew = ::operator new(32);
  EXPECT_TRUE(__sanitizer_get_ownership(fromMalloc));
  EXPECT_TRUE(__sanitizer_get_ownership(fromNew));
  EXPECT_EQ(__sanitizer_get_allocated_size(fromMalloc), 32u);
  ::operator delete(fromNew);
  std::free(fromMalloc);
}
#endif

}  // namespace
