/*
 * Compares SortByTime with std::stable_sort on random, ordered, reversed, equal and repeating
 * times, and checks that it allocates nothing. Events carry their input position in their data
 * bytes, so a swap of two equal times shows although the times still look right. The NaN test
 * checks only that no event is lost, since NaN has no place in an order.
 */
#include "Vexlo/Audio/MIDI/MIDISort.h"

#include "TestSupport/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using Vexlo::Audio::MIDI::CMIDIEvent;
using Vexlo::Audio::MIDI::SortByTime;

// Each event remembers its input position in its data bytes, so that the
// output shows both the order of times and the order among equal times.
CMIDIEvent Tagged(double time, int position)
{
    CMIDIEvent event;
    event.SetTime(time);
    uint8_t* bytes = event.GetData();
    bytes[0] = 0x90;
    // Seven bits go into each byte, so 21 bits are kept: position 300 = 2 * 128 + 44 is stored as
    // 44, 2, 0, and PositionOf puts it together again.
    bytes[1] = static_cast<uint8_t>(position & 0x7F);
    bytes[2] = static_cast<uint8_t>((position >> 7) & 0x7F);
    bytes[3] = static_cast<uint8_t>((position >> 14) & 0x7F);
    return event;
}

int PositionOf(const CMIDIEvent& event)
{
    const uint8_t* bytes = event.GetData();
    return bytes[1] | (bytes[2] << 7) | (bytes[3] << 14);
}

std::vector<CMIDIEvent> FromTimes(const std::vector<double>& times)
{
    std::vector<CMIDIEvent> events;
    for (size_t i = 0; i < times.size(); ++i)
        events.push_back(Tagged(times[i], static_cast<int>(i)));
    return events;
}

// Sorts a copy of the events and checks that the result is what a stable
// sort gives, and that sorting allocated nothing.
void ExpectSortsStably(std::vector<CMIDIEvent> events)
{
    // The reference is made before counting starts, because std::stable_sort may allocate a buffer
    // of its own.
    std::vector<CMIDIEvent> expected = events;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const CMIDIEvent& a, const CMIDIEvent& b) { return a.GetTime() < b.GetTime(); });

    AllocationCounter counter;
    counter.Begin();
    SortByTime(events.data(), static_cast<int32_t>(events.size()));
    counter.End();
    EXPECT_EQ(0, counter.Allocations());

    ASSERT_EQ(expected.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        ASSERT_EQ(expected[i].GetTime(), events[i].GetTime()) << "at " << i;
        ASSERT_EQ(PositionOf(expected[i]), PositionOf(events[i])) << "at " << i;
    }
}

// Times are whole numbers from 0 to distinct - 1, so distinct must be at least 1, and a value well
// below count forces duplicates. The fixed seed repeats the same input on every run.
std::vector<double> RandomTimes(int count, int distinct, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(0, distinct - 1);
    std::vector<double> times(static_cast<size_t>(count));
    for (double& time : times)
        time = pick(random);
    return times;
}

TEST(MIDISort, NullPointerAndEmptyOrNegativeCountsLeaveEverythingUntouched)
{
    // The null pointer must be noticed although the count claims ten events.
    SortByTime(nullptr, 10);
    std::vector<CMIDIEvent> events = FromTimes({3, 1});
    SortByTime(events.data(), 0);
    SortByTime(events.data(), -5);
    EXPECT_EQ(3.0, events[0].GetTime());
    EXPECT_EQ(1.0, events[1].GetTime());
    SortByTime(events.data(), 1);
    EXPECT_EQ(3.0, events[0].GetTime());
    EXPECT_EQ(0, PositionOf(events[0]));
}

TEST(MIDISort, ANoteOffStaysBeforeTheNoteOnOfTheSameSample)
{
    std::vector<CMIDIEvent> events = FromTimes({5, 2, 5, 0});
    events[0].GetData()[0] = 0x80; // note off
    events[2].GetData()[0] = 0x90; // note on
    SortByTime(events.data(), 4);
    EXPECT_EQ(0.0, events[0].GetTime());
    EXPECT_EQ(2.0, events[1].GetTime());
    EXPECT_EQ(0x80, events[2].GetData()[0]);
    EXPECT_EQ(0x90, events[3].GetData()[0]);
    EXPECT_EQ(5.0, events[3].GetTime());
}

TEST(MIDISort, OrdersFractionalTimesByTheirExactValues)
{
    // Cut to whole samples, all four times would be 10 and stay in input order, so the fractions
    // must take part in the comparison.
    std::vector<CMIDIEvent> events = FromTimes({10.5, 10.25, 10.5000001, 10.25});
    SortByTime(events.data(), 4);
    EXPECT_EQ(10.25, events[0].GetTime());
    EXPECT_EQ(1, PositionOf(events[0]));
    EXPECT_EQ(3, PositionOf(events[1]));
    EXPECT_EQ(10.5, events[2].GetTime());
    EXPECT_EQ(10.5000001, events[3].GetTime());
}

// Around every change of cache size and run length, and well past the point
// where merges no longer fit into the cache.
TEST(MIDISort, RandomTimesWithManyDuplicatesComeOutSortedAndStableWithoutAllocating)
{
    for (int count : {2, 3, 15, 16, 17, 63, 64, 255, 256, 1000, 2000, 5000}) {
        // Three values give long stretches of equal times; count / 4 + 1 gives about four events
        // to each time, 1251 values for 5000 events.
        for (int distinct : {3, count / 4 + 1}) {
            SCOPED_TRACE(testing::Message() << count << " events, " << distinct << " distinct times");
            ExpectSortsStably(FromTimes(RandomTimes(count, distinct, static_cast<unsigned>(count * 31 + distinct))));
        }
    }
}

TEST(MIDISort, TwoThousandSortedReversedOrEqualEventsKeepTheOrderOfEqualTimes)
{
    const int count = 2000;
    std::vector<double> ascending, descending, equal, sawtooth;
    for (int i = 0; i < count; ++i) {
        // Integer division makes neighbours share a time: ascending runs 0, 0, 1, 1 and descending
        // 1000, 999, 999, 998. The sawtooth rises three times, over 700, 700 and 600 events.
        ascending.push_back(i / 2);
        descending.push_back((count - i) / 2);
        equal.push_back(64);
        sawtooth.push_back(i % 700);
    }
    for (const auto* times : {&ascending, &descending, &equal, &sawtooth}) {
        SCOPED_TRACE(times == &ascending ? "ascending" : times == &descending ? "descending"
                     : times == &equal   ? "equal"
                                         : "sawtooth");
        ExpectSortsStably(FromTimes(*times));
    }
}

TEST(MIDISort, TimesThatAreNotANumberLoseNoEvent)
{
    std::vector<double> times = RandomTimes(3000, 50, 7);
    for (size_t i = 0; i < times.size(); i += 13)
        times[i] = std::nan("");
    std::vector<CMIDIEvent> events = FromTimes(times);
    SortByTime(events.data(), static_cast<int32_t>(events.size()));
    std::vector<int> positions;
    for (const CMIDIEvent& event : events)
        positions.push_back(PositionOf(event));
    // With NaN among the times there is no one right order, so only the set of positions is
    // compared: sorted, it must be 0, 1, 2 and so on, and a lost or doubled event breaks the
    // sequence.
    std::sort(positions.begin(), positions.end());
    for (int i = 0; i < static_cast<int>(positions.size()); ++i)
        ASSERT_EQ(i, positions[static_cast<size_t>(i)]);
}

} // namespace
