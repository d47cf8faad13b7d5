/*
 * Checks the numeric library functions at their edges, and the shared function objects that
 * accessors hand out. Tables of function pointers, arguments and exact results cover zeros,
 * infinities, NaN and values beyond 32 bits; tolerances are used where a result is rounded. The
 * remaining tests deal with identity and lifetime: one instance per accessor, even when threads
 * race for it, and clones that can be deleted without touching it.
 */
#include "Vexlo/Math/FunctionsLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <latch>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "Vexlo/Core/Ownership.h"
#include "Vexlo/Math/BinaryFunctions.h"
#include "Vexlo/Math/UnaryFunctions.h"

namespace {

namespace Lib = Vexlo::Math::FunctionsLibrary;
using Vexlo::Math::IBinaryFunction;
using Vexlo::Math::IFunction;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Exact comparison that also tells the zeros apart and accepts NaN for NaN.
::testing::AssertionResult SameDouble(double actual, double expected) {
  // NaN never equals itself and has many bit patterns, so this case must come before the bit
  // comparison.
  if (std::isnan(actual) && std::isnan(expected))
    return ::testing::AssertionSuccess();
  // Comparing bits tells -0.0 from 0.0, which == would treat as equal; memcpy reads them without
  // breaking the aliasing rules.
  uint64_t a = 0, e = 0;
  std::memcpy(&a, &actual, sizeof a);
  std::memcpy(&e, &expected, sizeof e);
  if (a == e)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << actual << (std::signbit(actual) ? " (sign set)" : "")
                                       << ", expected " << expected
                                       << (std::signbit(expected) ? " (sign set)" : "");
}

struct UnaryCase {
  double (*function)(double);
  double x;
  double expected;
};

TEST(FunctionLibraryTest, UnaryEdgeValues) {
  // The value just below 0.5 rounds to 1 because adding 0.5 to it is a tie in double precision
  // that ends at 1.0. SquareRoot gives 0 for negative input where Log gives NaN. Not yields 1 for
  // the two zeros only, so NaN and 1e-300 both give 0.
  const UnaryCase cases[] = {
      // Round: half away from zero, both zeros to +0.
      {Lib::Round, 0.5, 1.0}, {Lib::Round, -0.5, -1.0}, {Lib::Round, 2.5, 3.0},
      {Lib::Round, -2.5, -3.0}, {Lib::Round, -1.5, -2.0}, {Lib::Round, 1.49, 1.0},
      {Lib::Round, 0.0, 0.0}, {Lib::Round, -0.0, 0.0},
      {Lib::Round, std::nextafter(0.5, 0.0), 1.0},
      // Outside 32 bits the integer step saturates instead of trapping.
      {Lib::Round, 1e12, 2147483647.0}, {Lib::Round, -1e12, -2147483648.0},
      {Lib::Round, kInf, 2147483647.0}, {Lib::Round, kNaN, kNaN},
      {Lib::SquareRoot, -4.0, 0.0}, {Lib::SquareRoot, 9.0, 3.0},
      {Lib::SquareRoot, -kInf, 0.0},
      {Lib::Not, 0.0, 1.0}, {Lib::Not, -0.0, 1.0}, {Lib::Not, 1e-300, 0.0},
      {Lib::Not, -2.0, 0.0}, {Lib::Not, kNaN, 0.0},
      {Lib::Negate, 0.0, -0.0}, {Lib::Abs, -0.0, 0.0}, {Lib::Abs, -3.0, 3.0},
      {Lib::TodB, 1.0, 0.0}, {Lib::TodB, 10.0, 20.0}, {Lib::TodB, 0.0, -kInf},
      {Lib::FromdB, 0.0, 1.0}, {Lib::FromdB, 20.0, 10.0},
      {Lib::Log, 0.0, -kInf}, {Lib::Log, -1.0, kNaN}, {Lib::TodB, -1.0, kNaN},
      {Lib::NormLog1, -0.1, -kInf}, {Lib::Exp, 1000.0, kInf}, {Lib::FromdB, 1e5, kInf},
      {Lib::Floor, -1.5, -2.0}, {Lib::Ceil, -1.5, -1.0},
  };
  for (const UnaryCase& c : cases)
    EXPECT_TRUE(SameDouble(c.function(c.x), c.expected)) << "x = " << c.x;

  // These expected values are rounded decimals, so they need a tolerance: TodB(0.5) is 20 *
  // log10(0.5), about -6.0206.
  EXPECT_NEAR(Lib::TodB(0.5), -6.0206, 1e-4);
  EXPECT_NEAR(Lib::FromdB(-6.0), 0.501187, 1e-6);
  EXPECT_NEAR(Lib::NormExp(0.5), 0.41421, 1e-5);
  EXPECT_NEAR(Lib::NormLog3(0.5), 0.89982, 1e-5);
}

TEST(FunctionLibraryTest, NormalisingCurvesMapTheUnitIntervalOntoItselfAndInvertEachOther) {
  const struct {
    double (*exp)(double);
    double (*log)(double);
  } pairs[] = {{Lib::NormExp, Lib::NormLog},
               {Lib::NormExp1, Lib::NormLog1},
               {Lib::NormExp2, Lib::NormLog2},
               {Lib::NormExp3, Lib::NormLog3}};
  for (const auto& pair : pairs) {
    // The curves must hit 0 exactly, with a positive sign, whereas the end at 1 may be off by
    // rounding.
    EXPECT_TRUE(SameDouble(pair.exp(0.0), 0.0));
    EXPECT_TRUE(SameDouble(pair.log(0.0), 0.0));
    EXPECT_NEAR(pair.exp(1.0), 1.0, 1e-12);
    EXPECT_NEAR(pair.log(1.0), 1.0, 1e-12);
    EXPECT_NEAR(pair.exp(pair.log(0.3)), 0.3, 1e-12);
    EXPECT_LT(pair.exp(0.5), 0.5);  // bends towards 0
    EXPECT_GT(pair.log(0.5), 0.5);
  }
}

TEST(FunctionLibraryTest, NormalizeAndDenormalize) {
  EXPECT_EQ(Lib::Normalize(5, 0, 10), 0.5);
  // With an empty range there is nothing to divide by, so the result is 3 - 2 = 1 rather than an
  // infinity.
  EXPECT_EQ(Lib::Normalize(3, 2, 2), 1.0);  // empty range: only the offset
  EXPECT_EQ(Lib::Denormalize(0.5, 0, 10), 5.0);
  // -3.0 lies below the range and becomes -0.1; it comes back only because neither function
  // clamps. 7.5 goes through 0.95.
  for (double x : {-3.0, 0.25, 7.5})
    EXPECT_NEAR(Lib::Denormalize(Lib::Normalize(x, -2.0, 8.0), -2.0, 8.0), x, 1e-12);
}

struct BinaryCase {
  double (*function)(double, double);
  double x;
  double y;
  double expected;
};

TEST(FunctionLibraryTest, BinaryEdgeValues) {
  // Modulo cuts both operands to integers before dividing, and the sign follows the first: 7.9 and
  // 2.5 become 7 % 2 = 1, -7.9 and -2.2 become -7 % -2 = -1. A divisor of 0.9 is cut to 0 and
  // gives NaN. Module squares its arguments, so 1e200 overflows to infinity though the true length
  // would fit. Equality has no tolerance, which is why 0.1 + 0.2 differs from 0.3.
  const BinaryCase cases[] = {
      {Lib::Average, 1, 2, 1.5}, {Lib::Module, 3, 4, 5}, {Lib::Distance, 3, -1, 4},
      {Lib::Power, 2, 10, 1024}, {Lib::Power, 2, -1, 0.5}, {Lib::Power, -8, 0.5, kNaN},
      {Lib::Power, 0, -1, kInf}, {Lib::Division, 1, 0, kInf}, {Lib::Division, -1, 0, -kInf},
      {Lib::Division, 0, 0, kNaN}, {Lib::Module, 1e200, 1e200, kInf},
      // Max and Min hand back y unless x wins strictly: the sign of zero shows it.
      {Lib::Max, 2, 2, 2}, {Lib::Min, 2, 2, 2},
      {Lib::Max, -0.0, 0.0, 0.0}, {Lib::Max, 0.0, -0.0, -0.0},
      {Lib::Min, 0.0, -0.0, -0.0}, {Lib::Min, -0.0, 0.0, 0.0},
      {Lib::Max, 3, 1, 3}, {Lib::Min, 3, 1, 1},
      {Lib::Equality, 0.1 + 0.2, 0.3, 0}, {Lib::Equality, -0.0, 0.0, 1},
      {Lib::LowerThan, 2, 2, 0}, {Lib::LowerThanEqual, 2, 2, 1}, {Lib::GreaterThan, 3, 2, 1},
      {Lib::GreaterThanEqual, 2, 3, 0}, {Lib::NotEqual, 1, 1, 0}, {Lib::NotEqual, 1, 2, 1},
      {Lib::And, 2, -3, 1}, {Lib::And, 0, 5, 0}, {Lib::And, 5, 0, 0}, {Lib::And, -0.0, 1, 0},
      {Lib::Or, 0, 0, 0}, {Lib::Or, -1, 0, 1}, {Lib::Or, 0, 0.1, 1}, {Lib::Or, -0.0, -0.0, 0},
      {Lib::Modulo, 7.9, 2.5, 1}, {Lib::Modulo, -7, 3, -1}, {Lib::Modulo, 7, -3, 1},
      {Lib::Modulo, -7.9, -2.2, -1}, {Lib::Modulo, 6, 3, 0},
      // Cases an integer division would trap on give a result instead.
      {Lib::Modulo, 5, 0, kNaN}, {Lib::Modulo, 5, 0.9, kNaN},
      {Lib::Modulo, -2147483648.0, -1, 0}, {Lib::Modulo, 1e12, 1e12, 0},
      {Lib::Modulo, kNaN, 3, kNaN},
      {Lib::Modulo, -1e12, 7, -2},  // saturated to -2147483648 first
      {Lib::X, 3, 4, 3}, {Lib::Y, 3, 4, 4},
  };
  for (const BinaryCase& c : cases)
    EXPECT_TRUE(SameDouble(c.function(c.x, c.y), c.expected)) << "x = " << c.x << ", y = " << c.y;
}

TEST(FunctionLibraryTest, SharedInstancesAreCreatedOnceAndClonesAreOwnObjects) {
  const IFunction& identity = Vexlo::Math::GetIdentityFunction();
  EXPECT_EQ(&identity, &Vexlo::Math::GetIdentityFunction());
  const IBinaryFunction& average = Vexlo::Math::GetAverageBinaryFunction();
  EXPECT_EQ(&average, &Vexlo::Math::GetAverageBinaryFunction());

  // A clone has the type id and behaviour of the shared object but its own address, so a
  // unique_ptr may delete it.
  std::unique_ptr<IFunction> clone(identity.Clone());
  EXPECT_NE(clone.get(), &identity);
  EXPECT_STREQ(clone->GetTypeId(), identity.GetTypeId());
  EXPECT_EQ(clone->GetValue(-2.5), -2.5);
  std::unique_ptr<IBinaryFunction> averageClone(average.Clone());
  EXPECT_NE(averageClone.get(), &average);
  EXPECT_STREQ(averageClone->GetTypeId(), average.GetTypeId());
  EXPECT_EQ(averageClone->GetValue(1, 2), 1.5);
}

TEST(FunctionLibraryTest, ConcurrentFirstCallersReceiveTheOneInstance) {
  // Accessors no other test calls, so that these calls are the first ones.
  constexpr int kThreads = 8;
  // The latch holds each thread until all eight have arrived, so that the first calls overlap
  // instead of running one after another.
  std::latch start(kThreads);
  // The vectors get their full size beforehand and each thread writes only its own slot, so the
  // results need no lock; they are read after the joins.
  std::vector<const IFunction*> unary(kThreads);
  std::vector<const IBinaryFunction*> binary(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    // i is captured by value, as the loop changes it while the threads are already running.
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      unary[i] = &Vexlo::Math::GetCoshFunction();
      binary[i] = &Vexlo::Math::GetYBinaryFunction();
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  for (int i = 1; i < kThreads; ++i) {
    EXPECT_EQ(unary[i], unary[0]);
    EXPECT_EQ(binary[i], binary[0]);
  }
  EXPECT_EQ(unary[0]->GetValue(0.0), 1.0);
  EXPECT_EQ(binary[0]->GetValue(3.0, 4.0), 4.0);
}

TEST(FunctionLibraryTest, BorrowedSharedInstanceSurvivesCopiesOfItsHolder) {
  // The holder borrows; a copy owns a clone. Destroying both must leave the
  // shared instance usable (AddressSanitizer reports any wrong delete).
  {
    // The 0 marks the pointer as borrowed, so the holder must leave the shared object alone when
    // it is destroyed.
    Vexlo::Core::TOwnershipWithClone<const IFunction> borrowed(&Vexlo::Math::GetSquareFunction(), 0);
    Vexlo::Core::TOwnershipWithClone<const IFunction> copy(borrowed);
    EXPECT_TRUE(copy.IsOwned());
    EXPECT_NE(copy.Get(), borrowed.Get());
    EXPECT_EQ(copy->GetValue(3.0), 9.0);
  }
  // Reached after both holders are gone: the shared instance must still answer.
  EXPECT_EQ(Vexlo::Math::GetSquareFunction().GetValue(4.0), 16.0);
}

}  // namespace
