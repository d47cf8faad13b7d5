// The parameter timer of the hosted VST 3 processor: while the host calls no
// Process, edits still reach the plug-in, in calls without audio.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "VST3TestSupport.h"

using namespace VST3HostTesting;
using namespace VSTHostTesting;

namespace {

using Clock = std::chrono::steady_clock;

template <class Condition>
bool WaitFor(Condition condition, int deadlineMs)
{
    const auto end = Clock::now() + std::chrono::milliseconds(deadlineMs);
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

long long MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TEST(VST3ParameterTimerTest, EditsFlowWhileTheHostCallsNoProcess)
{
    auto adapter = CreateSplit();
    ASSERT_TRUE(adapter);
    auto& processor = adapter->GetProcessor();
    processor.Setup(MakeSetup(256), 44100.0);
    Block block(2, 2, 256);
    processor.Process(block.context);

    const auto idleSince = Clock::now();
    processor.GetParameters().GetItem(0).SetValue(300.0);
    ASSERT_TRUE(WaitFor([] { return Record().emptyCalls.load() >= 1; }, 4000));
    // Ten ticks of 150 ms without a block before the timer takes over.
    EXPECT_GE(MsSince(idleSince), 1300);
    ASSERT_EQ(Record().points, 1);
    EXPECT_EQ(Record().point[0].id, VST3TestModule::kFirstParamID);

    const auto edited = Clock::now();
    processor.GetParameters().GetItem(1).SetValue(400.0);
    ASSERT_TRUE(WaitFor([] { return Record().emptyCalls.load() >= 2; }, 2000));
    EXPECT_LT(MsSince(edited), 1000);

    // The host is back: the blocks pass edits again.
    processor.Process(block.context);
    processor.GetParameters().GetItem(2).SetValue(500.0);
    processor.Process(block.context);
    EXPECT_EQ(Record().point[Record().points - 1].id, VST3TestModule::kFirstParamID + 2);
    EXPECT_EQ(Record().samples[Record().processCalls - 1], 256);
}

} // namespace
