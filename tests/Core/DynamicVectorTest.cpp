/*
 * Tests a growable array whose growth rule and way of carrying elements over are chosen by
 * template arguments. The strategies are checked alone first, as plain functions from the old
 * capacity and wanted size to a new capacity, and then through the vector that uses them. SetSize
 * ties them together: its flag says whether storage may shrink, and a new capacity means new
 * storage. The later tests check which elements survive that move, including when copying one of
 * them throws.
 */
#include "Vexlo/Core/DynamicVector.h"

#include "Vexlo/Core/CharString.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace {

using Vexlo::Core::CExpGrowthStrategy;
using Vexlo::Core::CStepGrowthStrategy;
using Vexlo::Core::TDynamicVector;
using Vexlo::Core::TMemoryCopier;
using Vexlo::Core::TNCDynamicVector;

using CharVector = TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier>;
using IntVector = TDynamicVector<int>;

// Tells freshly constructed elements from carried-over ones.
struct Marked {
  // No test stores -1, so finding it shows that the element was newly constructed.
  int value = -1;
};

// The growth rows fit one and a half times the capacity, rounded up to a multiple of four: 12
// gives 18 and then 20. A request beyond that is taken as it is, as with 100. Shrinking happens
// only below two thirds of the capacity.
TEST(GrowthStrategy, ExponentialCapacities) {
  const CExpGrowthStrategy exp;
  struct Case {
    int capacity, size, expected;
  } cases[] = {
      {0, 0, 0},    {0, 1, 4},    {4, 5, 8},    {8, 9, 12},   {12, 13, 20}, {20, 21, 32},
      {32, 21, 32},  // two thirds of 32 is 21: still within the margin
      {32, 20, 20}, {32, 0, 0},   {8, 100, 100}, {40, 41, 60}, {32, 32, 32}, {3, 2, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, exp.NewCapacity(c.capacity, c.size))
        << "capacity " << c.capacity << " size " << c.size;
  }
}

// Growth adds the step, or goes straight to the size if that is larger: with step 3, 10 grows to
// 13 for size 11 but to 20 for size 20. Shrinking needs more unused room than one step, so size 7
// keeps 10 and size 6 gives 6.
TEST(GrowthStrategy, StepCapacities) {
  struct Case {
    int step, capacity, size, expected;
  } cases[] = {
      {1, 10, 11, 11}, {1, 10, 9, 10}, {1, 10, 8, 8}, {1, 0, 1, 1},  {1, 1, 0, 1}, {1, 2, 0, 0},
      {3, 10, 11, 13}, {3, 10, 20, 20}, {3, 10, 7, 10}, {3, 10, 6, 6}, {3, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const CStepGrowthStrategy step(c.step);
    EXPECT_EQ(c.expected, step.NewCapacity(c.capacity, c.size))
        << "step " << c.step << " capacity " << c.capacity << " size " << c.size;
  }
}

TEST(DynamicVector, ExponentialGrowthFromEmpty) {
  CharVector v;
  // Each size is one more than the capacity reached before it, so each call has to grow.
  const int sizes[] = {1, 5, 9, 13, 21};
  const int capacities[] = {4, 8, 12, 20, 32};
  for (int i = 0; i < 5; ++i) {
    v.SetSize(sizes[i], false);
    EXPECT_EQ(sizes[i], v.GetSize());
    EXPECT_EQ(capacities[i], v.GetCapacity()) << "size " << sizes[i];
  }
}

TEST(DynamicVector, ExponentialShrinkNeedsFlagAndMargin) {
  CharVector v(32);
  const char* array = v.GetData();
  // Shrinking is allowed here, but 21 is still two thirds of 32, so the storage stays.
  v.SetSize(21, true);
  EXPECT_EQ(32, v.GetCapacity());
  v.SetSize(2, false);
  EXPECT_EQ(32, v.GetCapacity());
  EXPECT_EQ(array, v.GetData());
  // The size rises from 2 to 20 and yet the storage shrinks, because the rule compares the new
  // size with the capacity and not with the old size.
  v.SetSize(20, true);
  EXPECT_EQ(20, v.GetSize());
  EXPECT_EQ(20, v.GetCapacity());

  v.SetSize(0, false);
  // Emptying without the flag keeps the storage for later use. Only the call with the flag gives
  // it up and leaves a null data pointer.
  EXPECT_EQ(20, v.GetCapacity());
  EXPECT_NE(nullptr, v.GetData());
  v.SetSize(0, true);
  EXPECT_EQ(0, v.GetCapacity());
  EXPECT_EQ(nullptr, v.GetData());
}

TEST(DynamicVector, StepGrowthOfOne) {
  struct Case {
    int size;
    bool shrink;
    int capacity;
  } cases[] = {{11, false, 11}, {9, true, 10}, {8, true, 8}, {8, false, 10}, {0, true, 0}};
  for (const Case& c : cases) {
    // A new vector for each case, so that no case starts from the capacity the one before it left.
    IntVector v(10);
    v.SetSize(c.size, c.shrink);
    EXPECT_EQ(c.size, v.GetSize());
    EXPECT_EQ(c.capacity, v.GetCapacity()) << "size " << c.size << " shrink " << c.shrink;
  }

  // Appending one at a time reallocates to exactly the new size each time.
  IntVector appended;
  for (int i = 0; i < 5; ++i) {
    appended.SetSize(appended.GetSize() + 1, false);
    appended[i] = i;
    EXPECT_EQ(i + 1, appended.GetCapacity());
  }
  for (int i = 0; i < 5; ++i) EXPECT_EQ(i, appended[i]);
}

TEST(DynamicVector, NonCopyingVectorRebuildsElementsOnReallocation) {
  TNCDynamicVector<Marked> v(3);
  for (int i = 0; i < 3; ++i) v[i].value = i;

  // Within the capacity the elements stay, also those past the size.
  v.SetSize(1, false);
  v.SetSize(3, false);
  EXPECT_EQ(2, v[2].value);

  // Passing the capacity of 3 forces new storage, and this vector carries nothing over: the old
  // values are gone and the caller has to fill them again.
  v.SetSize(4, false);
  ASSERT_EQ(4, v.GetCapacity());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(-1, v[i].value) << i;
}

TEST(DynamicVector, CopyingVectorCarriesTheLeadingElements) {
  TDynamicVector<Marked> v(5);
  for (int i = 0; i < 5; ++i) v[i].value = i;

  v.SetSize(8, false);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(i, v[i].value);
  // Slots beyond the five carried over hold newly constructed elements.
  EXPECT_EQ(-1, v[7].value);

  v.SetSize(2, true);
  ASSERT_EQ(2, v.GetCapacity());
  EXPECT_EQ(0, v[0].value);
  EXPECT_EQ(1, v[1].value);

  // Growing from a shrunk size keeps only what was within the size.
  IntVector numbers(6, std::array<int, 6>{1, 2, 3, 4, 5, 6}.data());
  numbers.SetSize(2, false);
  // The capacity is still 6, so asking for 7 reallocates. Only the two elements within the size
  // are copied, and the old 3 to 6 must not be relied on.
  numbers.SetSize(7, false);
  EXPECT_EQ(1, numbers[0]);
  EXPECT_EQ(2, numbers[1]);
}

TEST(DynamicVector, CopiesTakeExactlyTheOthersSize) {
  const int values[] = {7, 8, 9};
  IntVector source(3, values);
  // Growing and then shrinking without the flag leaves a size of 3 in a capacity of 8, so that the
  // copy below can show which of the two it takes.
  source.SetSize(8, false);
  source.SetSize(3, false);
  ASSERT_EQ(8, source.GetCapacity());

  IntVector copy(source);
  EXPECT_EQ(3, copy.GetSize());
  EXPECT_EQ(3, copy.GetCapacity());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(values[i], copy[i]);

  IntVector target(20);
  // Without the flag the target keeps its own larger storage and takes only the size and elements.
  target.AssignFrom(copy, false);
  EXPECT_EQ(3, target.GetSize());
  EXPECT_EQ(20, target.GetCapacity());
  EXPECT_EQ(9, target[2]);
  // With the flag, 17 unused slots are far more than the step of one, so the storage shrinks to 3.
  target.AssignFrom(copy, true);
  EXPECT_EQ(3, target.GetCapacity());
  EXPECT_EQ(9, target[2]);
}

TEST(DynamicVector, SelfAssignmentKeepsTheElements) {
  const int values[] = {4, 5};
  IntVector v(2, values);
  IntVector& same = v;
  v = same;
  // Source and target share their storage here, so giving up the old storage before copying would
  // lose the elements.
  v.AssignFrom(same, true);
  ASSERT_EQ(2, v.GetSize());
  EXPECT_EQ(4, v[0]);
  EXPECT_EQ(5, v[1]);
}

TEST(DynamicVector, StringElementsAreCopiedDeeply) {
  using Vexlo::Core::CCharString;
  TDynamicVector<CCharString> names;
  const char* texts[] = {"first name", "second name", "third name"};
  for (const char* text : texts) {
    names.SetSize(names.GetSize() + 1, false);
    names[names.GetSize() - 1] = text;
  }
  TDynamicVector<CCharString> copy(names);
  names[0] = "changed";
  // Leaves one element in new storage, so the changed text also has to survive being moved while
  // the copy keeps the old ones.
  names.SetSize(1, true);
  ASSERT_EQ(3, copy.GetSize());
  for (int i = 0; i < 3; ++i) EXPECT_STREQ(texts[i], copy[i].GetString());
  EXPECT_STREQ("changed", names[0].GetString());
}

// Copying fails on the third element carried over.
struct FailingCopy {
  static inline int copies = 0;
  int value = 0;
  FailingCopy& operator=(const FailingCopy& other) {
    // Throws before the value is written, at a point where two elements have already been copied
    // into the new storage.
    if (++copies == 3) throw std::runtime_error("copy failed");
    value = other.value;
    return *this;
  }
};

TEST(DynamicVector, FailedReallocationLeavesTheVectorIntact) {
  TDynamicVector<FailingCopy> v(4);
  for (int i = 0; i < 4; ++i) v[i].value = i + 1;
  const FailingCopy* array = v.GetData();
  // Counting starts here, so the third copy falls inside the reallocation below.
  FailingCopy::copies = 0;
  // Size 5 exceeds the capacity of 4, so the elements must be copied to new storage, and the
  // exception has to reach the caller.
  EXPECT_THROW(v.SetSize(5, false), std::runtime_error);
  EXPECT_EQ(4, v.GetSize());
  EXPECT_EQ(4, v.GetCapacity());
  // The same array with its old size means the vector may switch to new storage only after the
  // last copy has succeeded.
  EXPECT_EQ(array, v.GetData());
  EXPECT_EQ(4, v[3].value);
}

}  // namespace
