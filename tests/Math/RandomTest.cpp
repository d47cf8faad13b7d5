/*
 * Checks CRandomGenerator against std::mt19937 as an independent oracle: both get the same seed
 * and are drawn in step, so the first difference names its seed and draw. The uniform tests then
 * recompute each scaled double from the reference's raw output and kReferenceScale. Each test
 * builds its own generators, so no state passes between them.
 */
#include "Vexlo/Math/RandomGenerator.h"

#include <gtest/gtest.h>

#include <ctime>
#include <random>

using Vexlo::Math::CRandomGenerator;

namespace {

// 2^-32 + 2^-64, written independently of the generator's own constant.
constexpr double kReferenceScale = 0x1p-32 + 0x1p-64;

}  // namespace

TEST(RandomGenerator, MatchesTheReferenceSequenceAcrossSeveralTwists) {
  for (uint32_t seed : {0u, 1u, 5489u, 0xFFFFFFFFu, 1700000000u}) {
    CRandomGenerator generator(seed);
    std::mt19937 reference(seed);
    // Three full twists, including the 625th draw that starts the second.
    for (int i = 0; i < 3 * CRandomGenerator::kStateSize + 5; ++i) {
      const uint64_t value = generator.GetNext();
      ASSERT_EQ(value, static_cast<uint64_t>(reference())) << "seed " << seed << " draw " << i;
      ASSERT_LT(value, 1ull << 32);
    }
  }
}

TEST(RandomGenerator, TenThousandthOutputOfTheReferenceSeed) {
  // The 10000th output for seed 5489 is the value the algorithm's authors
  // and the C++ standard give.
  CRandomGenerator generator(5489u);
  uint64_t value = 0;
  for (int i = 0; i < 10000; ++i) value = generator.GetNext();
  EXPECT_EQ(value, 4123659995u);
}

TEST(RandomGenerator, DefaultSeedIsTheCurrentSecond) {
  // Retried when the clock ticks over between the two constructions.
  for (int attempt = 0; attempt < 5; ++attempt) {
    const std::time_t before = std::time(nullptr);
    CRandomGenerator generator;
    CRandomGenerator sameSecond;
    const std::time_t after = std::time(nullptr);
    // Equal readings before and after show that both constructors ran within that second, which
    // makes before the seed of both. After a tick the seed is uncertain, so the attempt is
    // dropped.
    if (before != after) continue;
    std::mt19937 reference(static_cast<uint32_t>(before));
    for (int i = 0; i < 10; ++i) {
      const uint64_t value = generator.GetNext();
      EXPECT_EQ(value, static_cast<uint64_t>(reference()));
      EXPECT_EQ(sameSecond.GetNext(), value);
    }
    return;
  }
  FAIL() << "clock never held still for one second";
}

TEST(RandomGenerator, DifferentSeedsGiveDifferentSequences) {
  CRandomGenerator one(1700000000u);
  CRandomGenerator next(1700000001u);
  int equal = 0;
  for (int i = 0; i < 100; ++i) equal += one.GetNext() == next.GetNext() ? 1 : 0;
  // Two unrelated 32-bit streams may agree on a draw by chance, so up to two matches in 100 pass.
  EXPECT_LT(equal, 3);
}

TEST(RandomGenerator, UniformScalesEachOutputOntoTheClosedRange) {
  struct Case {
    double a, b;
  } cases[] = {{0.0, 1.0}, {-3.0, 5.0}, {10.0, 2.0}, {-1e6, -1e6 + 0.5}};
  for (const Case& c : cases) {
    CRandomGenerator generator(42u);
    std::mt19937 reference(42u);
    const double low = std::min(c.a, c.b);
    const double high = std::max(c.a, c.b);
    for (int i = 0; i < 2000; ++i) {
      const double u = static_cast<double>(reference()) * kReferenceScale;
      const double value = generator.GetUniform(c.a, c.b);
      // Exact equality relies on GetUniform rounding as this expression does. With a = 10 and b =
      // 2 the factor is -8, so u = 0 gives 10 and u = 1 gives 2.
      ASSERT_EQ(value, c.a + u * (c.b - c.a)) << c.a << ".." << c.b << " draw " << i;
      ASSERT_GE(value, low);
      ASSERT_LE(value, high);
    }
  }
}

TEST(RandomGenerator, UniformEndsAreReachable) {
  // The scale maps the smallest and largest outputs exactly onto 0 and 1.
  EXPECT_EQ(0.0 * kReferenceScale, 0.0);
  // The exact product is 1 - 2^-64, which is too close to 1 for a double and rounds to 1.0.
  EXPECT_EQ(4294967295.0 * kReferenceScale, 1.0);
  EXPECT_EQ(kReferenceScale, 1.0 / 4294967295.0);
}

TEST(RandomGenerator, UniformOverAnEmptyRangeIsItsEnd) {
  CRandomGenerator generator(7u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(generator.GetUniform(2.5, 2.5), 2.5);
}
