/*
 * Checks a growable array that keeps its size apart from its number of allocated places. Much of
 * it turns on the live-by-size switch, which decides what happens to places beyond the size: when
 * on, elements dropped by a smaller size come back empty; when off, they keep their old values.
 * Strings are used next to integers because their construction and destruction matter.
 */
#include "Vexlo/Core/Array.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Vexlo::Core::Array;

TEST(Array, ConstructsZeroedElements) {
  Array<int> numbers(3);
  EXPECT_EQ(3, numbers.GetSize());
  EXPECT_EQ(3, numbers.GetAllocated());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(0, numbers[i]);
  Array<int*> pointers(2);
  EXPECT_EQ(nullptr, pointers[1]);
  Array<int> empty;
  EXPECT_EQ(nullptr, empty.GetData());
}

TEST(Array, RegrowingWithinThePlacesZeroesOnlyWhenLiveBySize) {
  for (bool liveBySize : {true, false}) {
    Array<int> numbers(4);
    numbers.SetLiveBySize(liveBySize);
    // Distinct non-zero values show which elements survive. After shrinking to 2 and regrowing to
    // 4, places 2 and 3 hold 0 when live by size, and otherwise 12 and 13 again.
    for (int i = 0; i < 4; ++i) numbers[i] = 10 + i;
    numbers.SetSize(2);
    numbers.SetSize(4);
    EXPECT_EQ(4, numbers.GetAllocated());
    EXPECT_EQ(10, numbers[0]);
    EXPECT_EQ(liveBySize ? 0 : 12, numbers[2]) << "live by size " << liveBySize;
    EXPECT_EQ(liveBySize ? 0 : 13, numbers[3]) << "live by size " << liveBySize;

    // Growing past the places allocates exactly the count and zeroes the rest.
    numbers.SetSize(6);
    EXPECT_EQ(6, numbers.GetAllocated());
    EXPECT_EQ(liveBySize ? 0 : 13, numbers[3]);
    EXPECT_EQ(0, numbers[4]);
    EXPECT_EQ(0, numbers[5]);
  }
}

TEST(Array, NeverShrinksItsPlaces) {
  Array<int> numbers(8);
  numbers.SetSize(1);
  EXPECT_EQ(1, numbers.GetSize());
  EXPECT_EQ(8, numbers.GetAllocated());
}

TEST(Array, ResizeFillsFromTheOldSize) {
  for (bool liveBySize : {true, false}) {
    Array<int> numbers(2);
    numbers.SetLiveBySize(liveBySize);
    numbers[0] = 1;
    numbers[1] = 2;
    // The fill starts at the old size, 2, and covers the new elements in both modes, so no stale
    // or zeroed value remains.
    numbers.Resize(5, 9);
    const int expected[] = {1, 2, 9, 9, 9};
    ASSERT_EQ(5, numbers.GetSize());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(expected[i], numbers[i]) << i;
  }
}

TEST(Array, ReferencesFollowSizeAndReallocations) {
  Array<int> numbers(2);
  // These point at the array's own size and data fields, not at the elements, so they stay valid
  // when growing moves the block.
  const int* size = numbers.GetSizeReference();
  int* const* data = numbers.GetDataReference();
  numbers.SetSize(100);
  EXPECT_EQ(100, *size);
  EXPECT_EQ(numbers.GetData(), *data);
}

TEST(Array, ReallocateKeepsLiveElementsAndCutsTheSize) {
  Array<std::string> texts(3);
  texts[0] = "a long enough text to live on the heap";
  texts[2] = std::string(1, 'c');  // not = "c": g++ 12 warns falsely (-Wrestrict) on that at -O2
  EXPECT_EQ(3, texts.Reallocate(10));
  EXPECT_EQ(10, texts.GetAllocated());
  EXPECT_EQ(3, texts.GetSize());
  EXPECT_EQ("c", texts[2]);

  // The return value is the size before the call, 3, although only one element is left afterwards.
  EXPECT_EQ(3, texts.Reallocate(1));
  EXPECT_EQ(1, texts.GetSize());
  EXPECT_EQ("a long enough text to live on the heap", texts[0]);

  // Buffers that reserve their room once: every place is constructed.
  Array<std::string> events;
  events.SetLiveBySize(false);
  EXPECT_EQ(0, events.Reallocate(16));
  // Writing beyond the size works here only because live by size is off, so all 16 places hold
  // constructed strings.
  events[15] = "usable without growing the size";
  EXPECT_EQ(0, events.GetSize());
}

TEST(Array, ShrinkingTheSizeReleasesClassElements) {
  // Run under the leak checker: dropped elements must be destroyed.
  Array<std::string> texts(2);
  texts[1] = "a text long enough to need its own allocation";
  // Dropping the long string has to free its memory, and regrowing has to build a new empty string
  // in its place.
  texts.SetSize(1);
  texts.SetSize(2);
  EXPECT_EQ("", texts[1]);
}

}  // namespace
