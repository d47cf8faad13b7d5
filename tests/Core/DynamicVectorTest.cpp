#include "Vexlo/Core/DynamicVector.h"

#include <gtest/gtest.h>

namespace {

using Vexlo::Core::CExpGrowthStrategy;
using Vexlo::Core::TDynamicVector;
using Vexlo::Core::TMemoryCopier;

TEST(DynamicVector, ExponentialGrowthFromEmpty) {
  TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier> v;
  const int sizes[] = {1, 5, 9, 13, 21};
  const int capacities[] = {4, 8, 12, 20, 32};
  for (int i = 0; i < 5; ++i) {
    v.SetSize(sizes[i], false);
    EXPECT_EQ(sizes[i], v.GetSize());
    EXPECT_EQ(capacities[i], v.GetCapacity()) << "size " << sizes[i];
  }
}

}  // namespace
