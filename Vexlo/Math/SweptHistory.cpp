#include "Vexlo/Math/SweptHistory.h"

#include <bit>
#include <cmath>

namespace Vexlo::Math::SweptHistory {

int BufferSizeFor(uint32_t n) {
  if (n >= static_cast<uint32_t>(kMaxSize)) return kMaxSize;
  if (n >= 2 && std::has_single_bit(n)) return static_cast<int>(n);
  return 1 << std::bit_width(n);
}

bool IsConsistent(int valuesCount, int timesCount, int currentIndex, int mask, int pointsCount) {
  if (valuesCount != timesCount || valuesCount < 2 || valuesCount > kMaxSize) return false;
  if (!std::has_single_bit(static_cast<uint32_t>(valuesCount)) || mask != valuesCount - 1) return false;
  if (pointsCount < 0 || pointsCount > valuesCount) return false;
  // No point yet is the one state with the index before the first slot.
  if (currentIndex == -1) return pointsCount == 0;
  return currentIndex >= 0 && currentIndex < valuesCount;
}

bool FindBracket(const double* times, int currentIndex, int pointsCount, int mask, double pointsPerSecond,
                 double x, Bracket& bracket) {
  const int c = currentIndex;
  const int lo = c - pointsCount;
  const double requested = times[c & mask] + x;

  // The guess only shortens the scans; it is kept within the valid points
  // before it becomes an index, whatever a stored rate or x makes of it.
  double offset = std::trunc(pointsPerSecond * x + 0.5);
  if (!(offset <= 0.0)) offset = 0.0;
  int i = offset > static_cast<double>(lo + 1 - c) ? c + static_cast<int>(offset) : lo + 1;

  while (i < c - 1 && requested > times[i & mask]) ++i;
  while (i > lo) {
    if (requested >= times[i & mask]) {
      bracket.left = i & mask;
      bracket.right = (i + 1) & mask;
      bracket.fraction =
          (requested - times[bracket.left]) / (times[bracket.right] - times[bracket.left]);
      return true;
    }
    --i;
  }
  return false;
}

}  // namespace Vexlo::Math::SweptHistory
