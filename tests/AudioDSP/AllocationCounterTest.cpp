#include "AudioDSP/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <thread>
#include <vector>

namespace {

// Kept outside the optimiser's view so that no allocation is elided.
void* volatile sink = nullptr;

void AllocateAndFree(int times) {
  for (int i = 0; i < times; ++i) {
    sink = ::operator new(16);
    ::operator delete(sink);
  }
}

TEST(AllocationCounterTest, CountsAllocationsAndDeallocationsOfEveryForm) {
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

TEST(AllocationCounterTest, QuietScopeCountsZero) {
  ScopedAllocationCounter counter;
  int sum = 0;
  for (int i = 0; i < 100; ++i) sum += i;
  counter.Stop();
  EXPECT_EQ(sum, 4950);
  EXPECT_EQ(counter.Allocations(), 0);
  EXPECT_EQ(counter.Deallocations(), 0);
}

TEST(AllocationCounterTest, ThreadScopeIgnoresOtherThreadsProcessScopeDoesNot) {
  AllocationCounter thisThread(AllocationScope::ThisThread);
  std::thread worker;  // created before counting: its own start-up allocates
  thisThread.Begin();
  AllocationCounter process(AllocationScope::AllThreads);
  process.Begin();
  worker = std::thread([] { AllocateAndFree(10); });
  worker.join();
  process.End();
  thisThread.End();
  EXPECT_GE(process.Allocations(), 10);
  // Starting a thread allocates its state on this thread; the worker's ten
  // allocations must not show up here.
  EXPECT_LT(thisThread.Allocations(), 10);
}

}  // namespace
