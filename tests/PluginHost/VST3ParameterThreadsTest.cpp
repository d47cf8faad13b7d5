// Which thread tells a hosted VST 3 plug-in what: a value set on the audio
// thread (the grid's control mapping) reaches the processor as a point of
// that thread's next block, and the edit controller only on the GUI thread.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "TestSupport/AllocationCounter.h"
#include "VST3TestSupport.h"

namespace VST3ParameterThreadsTesting {
namespace {

using namespace VST3HostTesting;
using namespace VSTHostTesting;

struct CListenerThread : Vexlo::Core::ICommand
{
    void Execute() override { thread = std::this_thread::get_id(); }
    std::atomic<std::thread::id> thread{};
};

TEST(VST3ParameterThreadsTest, AnAudioThreadValueIsAPointOfItsNextBlockAndReachesTheControllerOnTheGUIThread)
{
    auto adapter = CreateSplit();
    ASSERT_TRUE(adapter);
    auto& processor = adapter->GetProcessor();
    processor.Setup(MakeSetup(256), 44100.0);
    Block block(2, 2, 256);
    processor.Process(block.context);
    CListenerThread listener;
    auto& param = processor.GetParameters().GetItem(1);
    param.GetValueChangedEvent().AddListener(listener);
    const int pointsBefore = Record().points;
    const int setsBefore = Record().setParamCalls;

    std::thread::id audioThread;
    int64_t locks = -1;
    int64_t allocations = -1;
    std::thread audio([&] {
        audioThread = std::this_thread::get_id();
        AllocationCounter counter;
        counter.Begin();
        processor.SetParameterValue(1, 2020.0);
        processor.Process(block.context);
        counter.End();
        locks = counter.Locks();
        allocations = counter.Allocations();
    });
    audio.join();
    EXPECT_EQ(locks, 0);
    EXPECT_EQ(allocations, 0);
    ASSERT_EQ(Record().points, pointsBefore + 1);
    const auto& point = Record().point[pointsBefore];
    EXPECT_EQ(point.id, VST3TestModule::kFirstParamID + 1);
    EXPECT_EQ(point.call, Record().processCalls.load());
    EXPECT_NEAR(point.value, (2020.0 - 20.0) / (20000.0 - 20.0), 1e-9);
    EXPECT_EQ(Record().processThread.load(), audioThread);
    // Nothing reached the controller on the audio thread, nor did anyone hear.
    EXPECT_EQ(Record().setParamCalls, setsBefore);
    EXPECT_EQ(listener.thread.load(), std::thread::id());

    Vexlo::Audio::VST3Host::DeliverPostedControllerValues();
    ASSERT_EQ(Record().setParamCalls, setsBefore + 1);
    EXPECT_EQ(Record().setParamThread[setsBefore], std::this_thread::get_id());
    EXPECT_EQ(listener.thread.load(), std::this_thread::get_id());
    EXPECT_NEAR(param.GetValue(), 2020.0, 1e-6);
    // Delivered once; the next block sends nothing again.
    Vexlo::Audio::VST3Host::DeliverPostedControllerValues();
    EXPECT_EQ(Record().setParamCalls, setsBefore + 1);
    processor.Process(block.context);
    EXPECT_EQ(Record().points, pointsBefore + 1);
    param.GetValueChangedEvent().RemoveListenerAll(&listener);
}

} // namespace
} // namespace VST3ParameterThreadsTesting
