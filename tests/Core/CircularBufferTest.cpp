/*
 * Tests a ring buffer whose capacity is a power of two, so that an index wraps with a bitwise and
 * instead of a division. The class provides storage, mask and a stored position, while the caller
 * writes the data and advances the position. The tests cover sizing, wrapping, resizing and
 * copying.
 */
#include "Vexlo/Core/CircularBuffer.h"

#include <gtest/gtest.h>

#include <vector>

using Vexlo::Core::TCircularBuffer;

namespace {

TEST(CircularBufferTest, NewBufferHasOneSlotAndMaskZero)
{
    TCircularBuffer<float> ring;
    EXPECT_EQ(1, ring.GetCount());
    // With mask 0 every index maps to slot 0, so the ring can be used before SetCount is called.
    EXPECT_EQ(0, ring.GetMask());
    EXPECT_EQ(0, ring.GetPosition());
    ASSERT_NE(nullptr, ring.GetData());
}

struct CapacityCase
{
    int requested;
    int capacity;
};

class CircularBufferCapacityTest : public testing::TestWithParam<CapacityCase> {};

TEST_P(CircularBufferCapacityTest, RoundsUpToPowerOfTwoAndMasksWithIt)
{
    const CapacityCase c = GetParam();
    TCircularBuffer<float> ring;
    // Counts round up to a power of two, so 5 gives 8 with mask 7. The small values are special: 0
    // gives 1, and 1 gives 2 although it is already a power of two.
    ring.SetCount(c.requested);
    EXPECT_EQ(c.capacity, ring.GetCount());
    EXPECT_EQ(c.capacity - 1, ring.GetMask());
    // The whole capacity must be writable storage (ASan checks the bounds).
    for (int i = 0; i < c.capacity; ++i)
        ring.GetData()[i] = static_cast<float>(i);
    EXPECT_EQ(static_cast<float>(c.capacity - 1), ring.GetData()[c.capacity - 1]);
}

INSTANTIATE_TEST_SUITE_P(Capacities, CircularBufferCapacityTest,
                         testing::Values(CapacityCase{0, 1}, CapacityCase{1, 2},
                                         CapacityCase{2, 2}, CapacityCase{3, 4},
                                         CapacityCase{4, 4}, CapacityCase{5, 8},
                                         CapacityCase{7, 8}, CapacityCase{8, 8},
                                         CapacityCase{9, 16}, CapacityCase{1000, 1024},
                                         CapacityCase{1024, 1024},
                                         CapacityCase{1025, 2048}));

// CapacityFor is called directly, so nothing is allocated; 2^30 floats would take 4 GiB. A count
// above 2^30 gets less than it asks for, because the next power, 2^31, does not fit an int.
TEST(CircularBufferTest, CapacityStopsAtTheLargestPowerOfTwoOfAnInt)
{
    // Sizing itself must not overflow into a negative capacity.
    for (int count : {(1 << 30) - 1, 1 << 30, (1 << 30) + 1, INT32_MAX})
        EXPECT_EQ(1 << 30, TCircularBuffer<float>::CapacityFor(count)) << count;
}

TEST(CircularBufferTest, IndicesWrapThroughTheMask)
{
    TCircularBuffer<int> ring;
    ring.SetCount(5);  // capacity 8
    const int mask = ring.GetMask();
    // A delay line writing 11 values keeps the last 8, the oldest overwritten.
    for (int n = 0; n < 11; ++n) {
        ring.GetData()[ring.GetPosition()] = n;
        // After slot 7 the sum is 8, and 8 & 7 is 0, so writing goes on at the front. After 11
        // writes the position is 11 & 7 = 3, and slots 0 to 2 hold 8, 9 and 10.
        ring.SetPosition((ring.GetPosition() + 1) & mask);
    }
    EXPECT_EQ(3, ring.GetPosition());
    const std::vector<int> expected{8, 9, 10, 3, 4, 5, 6, 7};
    EXPECT_EQ(expected, std::vector<int>(ring.GetData(), ring.GetData() + 8));
}

TEST(CircularBufferTest, SameCapacityKeepsStorageAndContents)
{
    TCircularBuffer<int> ring;
    ring.SetCount(3);
    // Index 3 is valid although only 3 were requested, because the capacity is 4.
    ring.GetData()[3] = 42;
    const int* storage = ring.GetData();
    ring.SetCount(4);  // still capacity 4
    EXPECT_EQ(storage, ring.GetData());
    EXPECT_EQ(42, ring.GetData()[3]);
}

TEST(CircularBufferTest, CapacityChangeKeepsPositionForTheOwnerToReset)
{
    TCircularBuffer<int> ring;
    ring.SetCount(8);
    ring.SetPosition(6);
    ring.SetCount(16);
    EXPECT_EQ(16, ring.GetCount());
    EXPECT_EQ(15, ring.GetMask());
    // SetCount does not touch the position, so an owner that wants to start afresh has to set it
    // itself.
    EXPECT_EQ(6, ring.GetPosition());
}

TEST(CircularBufferTest, CopyHasOwnStorageWithSameContentsAndPosition)
{
    TCircularBuffer<int> ring;
    ring.SetCount(4);
    for (int i = 0; i < 4; ++i)
        ring.GetData()[i] = 10 + i;
    ring.SetPosition(2);

    TCircularBuffer<int> copy(ring);
    TCircularBuffer<int> assigned;
    assigned = ring;
    for (const TCircularBuffer<int>* c : {&copy, &assigned}) {
        EXPECT_EQ(4, c->GetCount());
        EXPECT_EQ(3, c->GetMask());
        EXPECT_EQ(2, c->GetPosition());
        EXPECT_NE(ring.GetData(), c->GetData());
        EXPECT_EQ(std::vector<int>({10, 11, 12, 13}),
                  std::vector<int>(c->GetData(), c->GetData() + 4));
    }
    // With shared storage, this write to the original would show up in the copy.
    ring.GetData()[0] = -1;
    EXPECT_EQ(10, copy.GetData()[0]);
}

TEST(CircularBufferTest, UsableThroughCountInterface)
{
    TCircularBuffer<float> ring;
    // Sizing through the base interface must round in the same way: 100 becomes 128.
    Vexlo::Containers::ICount& count = ring;
    count.SetCount(100);
    EXPECT_EQ(128, count.GetCount());
}

} // namespace
