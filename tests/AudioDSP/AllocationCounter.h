#pragma once
// Counts heap traffic through the global operator new and delete, which this
// test binary replaces, so that tests can show that a real-time path neither
// allocates nor frees. Every form of operator new/delete (plain, array,
// nothrow, sized, aligned) is counted; malloc called directly is not.
//
//   AllocationCounter counter;            // this thread only
//   counter.Begin();
//   ... run blocks ...
//   counter.End();
//   EXPECT_EQ(counter.Allocations(), 0);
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

 private:
  struct Totals {
    std::int64_t allocations = 0;
    std::int64_t deallocations = 0;
  };
  Totals Current() const;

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

 private:
  AllocationCounter counter_;
};
