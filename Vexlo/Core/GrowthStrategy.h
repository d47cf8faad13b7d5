#pragma once
// How the growable vectors choose their capacity for a requested size.
//
// Both strategies only shrink with a margin, so a size that oscillates around
// one value does not reallocate on every change.

#include <algorithm>
#include <cstdint>

namespace Vexlo::Core {

// Grows by half of the capacity in steps of 4 elements; used for characters,
// where repeated appends must stay amortised.
class CExpGrowthStrategy {
 public:
  // The smallest multiple of 4 that is at least count (0 for 0).
  static int RoundUpTo4(int64_t count) {
    if (count <= 0) return 0;
    return static_cast<int>((count + 3) / 4 * 4);
  }

  int NewCapacity(int capacity, int size) const {
    if (size > capacity) {
      const int64_t half_again = static_cast<int64_t>(capacity) * 3 / 2;
      return RoundUpTo4(std::max<int64_t>(size, half_again));
    }
    // A third of the capacity may stay unused before shrinking is allowed.
    if (size >= (2 * static_cast<int64_t>(capacity)) / 3) return capacity;
    return RoundUpTo4(size);
  }
};

// Grows by at least one step; a capacity beyond the step is only given up
// when shrinking is asked for.
class CStepGrowthStrategy {
 public:
  explicit CStepGrowthStrategy(int step = 1) : step_(step) {}

  int GetStep() const { return step_; }

  int NewCapacity(int capacity, int size) const {
    if (size > capacity) return std::max(size, capacity + step_);
    if (size >= capacity - step_) return capacity;
    return size;
  }

 private:
  int step_;
};

}  // namespace Vexlo::Core
