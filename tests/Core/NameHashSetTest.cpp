#include "Vexlo/Serialization/NameHashSet.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using Vexlo::Serialization::CNameHashSet;

// Hashes that share their low bits land on one slot at every table size:
// each must be found past the others, before and after the table grows.
TEST(NameHashSetTest, FindsEveryHashThroughCollisionsAndGrowth) {
  CNameHashSet set;
  const auto colliding = [](uint64_t i) { return (i << 32) | 5u; };
  for (uint64_t i = 1; i <= 100; ++i) {
    set.Insert(colliding(i));
    set.Insert(i * 0x9E3779B97F4A7C15ull);
    for (uint64_t j = 1; j <= i; ++j) {
      ASSERT_TRUE(set.MayContain(colliding(j))) << i << " " << j;
      ASSERT_TRUE(set.MayContain(j * 0x9E3779B97F4A7C15ull)) << i << " " << j;
    }
    EXPECT_FALSE(set.MayContain(colliding(i + 1)));
  }
  // Inserting again changes nothing.
  set.Insert(colliding(7));
  EXPECT_FALSE(set.MayContain(colliding(101)));
  set.Clear();
  EXPECT_FALSE(set.MayContain(colliding(7)));
  set.Insert(colliding(7));
  EXPECT_TRUE(set.MayContain(colliding(7)));
}

TEST(NameHashSetTest, NamesHashByContentAndNeverToZero) {
  EXPECT_EQ(CNameHashSet::HashOf("value1"), CNameHashSet::HashOf(std::string("value1").c_str()));
  EXPECT_NE(CNameHashSet::HashOf("value1"), CNameHashSet::HashOf("value2"));
  EXPECT_NE(CNameHashSet::HashOf(""), 0u);
}

}  // namespace
