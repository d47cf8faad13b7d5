// The grid between its audio thread and the thread that does its
// housekeeping: hosted plug-ins replaced while blocks run close off the
// audio thread, and a latency that grows while blocks run is met without
// allocating there.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "SlotGrid/GridRig.h"
#include "SlotGrid/GridSupport.h"
#include "TestSupport/AllocationCounter.h"
#include "Vexlo/DataModel/Objects/EmptyDynamicPropertyValue.h"

namespace {

using namespace SlotGridTesting;
using Clock = std::chrono::steady_clock;

// Waits for a condition while doing the owner's housekeeping, as the
// plug-in internals' 50 ms timer (or, for the releases, the main thread)
// does.
template <class Condition>
bool HousekeepUntil(CGridRig& rig, Condition condition, std::chrono::milliseconds deadline = std::chrono::seconds(5))
{
    const auto end = Clock::now() + deadline;
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        rig.grid->DoHousekeeping();
        rig.grid->ReleaseRetired();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(GridThreadsTest, ReplacedPluginClosesOffTheAudioThread)
{
    CGridRig rig;
    {
        auto hosted = TestPluginValue();
        rig.SetProperty(0, *hosted);
        rig.Apply();
    }
    const auto& counters = VSTHostTesting::TestModule().Counters();
    const int closedBefore = counters.closed.load();
    std::atomic<bool> replace{false};
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread::id audioThread;
    std::thread audio([&] {
        audioThread = std::this_thread::get_id();
        while (!stop.load()) {
            if (replace.exchange(false)) {
                // As the block's start properties bring the slot's new value.
                rig.SetProperty(0, Vexlo::DataModel::Objects::CEmptyDynamicPropertyValue());
                rig.Apply();
            }
            rig.Process(64);
            blocks.fetch_add(1);
            std::this_thread::yield();
        }
    });
    while (blocks.load() < 10)
        std::this_thread::yield();
    replace.store(true);
    const bool closed = HousekeepUntil(rig, [&] { return counters.closed.load() > closedBefore; });
    stop.store(true);
    audio.join();
    ASSERT_TRUE(closed);
    EXPECT_FALSE(rig.grid->GetSlot(0).IsLoaded());
    EXPECT_EQ(counters.closeThread.load(), std::this_thread::get_id());
    EXPECT_NE(counters.closeThread.load(), audioThread);
}

// An impulse through the grid: the output samples that are not silent. The
// storage is reserved first, so that the test allocates nothing itself.
void ImpulseInto(CGridRig& rig, int length, std::vector<std::pair<int, float>>& response)
{
    for (int offset = 0; offset < length; offset += 256) {
        for (int ch = 0; ch < 2; ++ch) {
            std::fill(rig.in[ch].begin(), rig.in[ch].end(), 0.0f);
            if (offset == 0)
                rig.in[ch][0] = 1.0f;
        }
        rig.Process(256);
        for (int i = 0; i < 256; ++i)
            if (std::fabs(rig.out[0][i]) > 1e-6f)
                response.emplace_back(offset + i, rig.out[0][i]);
    }
}

TEST(GridThreadsTest, LatencyGrownWhileRunningIsAlignedWithoutAllocating)
{
    CGridRig rig;
    rig.SetParam(P::kPower, 1.0);
    rig.SetParam(P::kMix, 50.0);
    rig.Apply();
    auto hosted = TestPluginValue(2000);
    rig.SetProperty(8, *hosted);
    hosted.reset();
    std::vector<std::pair<int, float>> warmUp;
    warmUp.reserve(512);
    ImpulseInto(rig, 512, warmUp);

    std::atomic<bool> stop{false};
    std::atomic<bool> aligned{false};
    std::atomic<int64_t> allocations{-1};
    std::atomic<int64_t> alignedAfterMs{-1};
    std::thread audio([&] {
        std::vector<std::pair<int, float>> response;
        response.reserve(2304);
        AllocationCounter counter;
        counter.Begin();
        const auto loaded = Clock::now();
        rig.Apply();
        while (!stop.load() && !aligned.load()) {
            response.clear();
            ImpulseInto(rig, 2304, response);
            if (response.size() == 1 && response[0].first == 2000 && std::fabs(response[0].second - 1.0f) < 1e-5f) {
                alignedAfterMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - loaded).count();
                aligned.store(true);
            }
        }
        counter.End();
        allocations = counter.Allocations() + counter.Deallocations();
    });
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (!aligned.load() && Clock::now() < end) {
        rig.grid->DoHousekeeping();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    stop.store(true);
    audio.join();
    ASSERT_TRUE(aligned.load());
    EXPECT_EQ(rig.grid->GetLatency(), 2000);
    EXPECT_LE(alignedAfterMs.load(), 200);
    EXPECT_EQ(allocations.load(), 0);
}

} // namespace
