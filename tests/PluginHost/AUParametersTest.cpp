// The parameters of a hosted Audio Unit: descriptions, texts, and the
// events that reach their listeners when the run loop is drained.

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "AUTestSupport.h"
#include "VSTTestSupport.h"
#include "Vexlo/Audio/AUHost/AURunLoopTimer.h"
#include "Vexlo/DataModel/Objects/IParamPositionMapper.h"
#include "TestSupport/LinkTestSupport.h"

using namespace AUHostTesting;
using VSTHostTesting::Listener;

namespace {

// ToText hands back an array that the caller owns, so it is copied into a string and freed with
// delete[] here. A converter that sets no text shows as "(null)" instead of crashing the
// comparison.
std::string ToText(const Vexlo::Audio::Plugin::HostedParameter& param, double value)
{
    char* text = nullptr;
    param.GetInfo().GetValueToText().ToText(&text, value);
    std::string result = text ? text : "(null)";
    delete[] text;
    return result;
}

TEST(AUParametersTest, DescriptionsFollowTheUnitsInformation)
{
    TestRunLoop loop;
    auto adapter = Open(kGainID, loop.Get());
    auto& params = adapter->GetProcessor().GetParameters();
    // Stops the test on a wrong count, as the items below are fetched by fixed index.
    ASSERT_EQ(params.GetCount(), 4);
    const auto& gain = params.GetItem(0).GetInfo();
    EXPECT_STREQ(gain.GetName(), "Gain");
    EXPECT_STREQ(gain.GetUnit(), "dB");
    EXPECT_EQ(gain.GetType(), 2u);
    EXPECT_EQ(gain.GetMinValue(), -60.0);
    EXPECT_EQ(gain.GetMaxValue(), 12.0);
    const auto& mode = params.GetItem(1).GetInfo();
    EXPECT_EQ(mode.GetType(), 1u);
    EXPECT_STREQ(mode.GetUnit(), "");
    const auto& active = params.GetItem(2).GetInfo();
    EXPECT_EQ(active.GetType(), 0u);
    EXPECT_STREQ(active.GetUnit(), "");
    EXPECT_EQ(active.GetDefaultValue(), 1.0);
    const auto& cutoff = params.GetItem(3).GetInfo();
    EXPECT_STREQ(cutoff.GetName(), "Cutoff Frequency");
    EXPECT_STREQ(cutoff.GetUnit(), "Hz");
    // 632.456 is the square root of 20 times 20000, the middle of a logarithmic scale between
    // those two. A linear one would put it near 0.03.
    EXPECT_NEAR(cutoff.GetPositionMapper().ValueToPosition(632.456), 0.5, 1e-3) << "logarithmic";
    // Linear over -60 to 12: (-24 + 60) / 72 is 0.5.
    EXPECT_NEAR(gain.GetPositionMapper().ValueToPosition(-24.0), 0.5, 1e-9);
}

TEST(AUParametersTest, UnitLabelsAndTypesByUnit)
{
    struct Case
    {
        AudioUnitParameterUnit unit;
        const char* label;
        unsigned type;
    };
    // The last case is a unit number with no known meaning: it gets an empty label and the same
    // type 2 as the percent and millisecond cases.
    const Case cases[] = {
        {kAudioUnitParameterUnit_Percent, "%", 2},       {kAudioUnitParameterUnit_MIDIController, "MIDI", 1},
        {kAudioUnitParameterUnit_MIDINoteNumber, "MIDI", 1}, {kAudioUnitParameterUnit_Milliseconds, "ms", 2},
        {kAudioUnitParameterUnit_Pan, "L/R", 2},         {kAudioUnitParameterUnit_Ratio, "Ratio", 2},
        {kAudioUnitParameterUnit_CustomUnit, "grains", 2}, {static_cast<AudioUnitParameterUnit>(99), "", 2},
    };
    UnitConfig config;
    for (const Case& c : cases) {
        ParamSetup param;
        // Ids run from 100 while the items are read by index from 0, so an id mistaken for an
        // index would show up here.
        param.id = static_cast<AudioUnitParameterID>(config.params.size() + 100);
        param.name = "p";
        param.unit = c.unit;
        // Every parameter carries the custom text, but only the one whose unit is CustomUnit may
        // show it as its label.
        param.customUnit = "grains";
        config.params.push_back(param);
    }
    ConfiguredUnit unit(config);
    TestRunLoop loop;
    auto adapter = unit.Open(loop.Get());
    auto& params = adapter->GetProcessor().GetParameters();
    ASSERT_EQ(params.GetCount(), static_cast<int>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_STREQ(params.GetItem(static_cast<int>(i)).GetInfo().GetUnit(), cases[i].label) << i;
        EXPECT_EQ(params.GetItem(static_cast<int>(i)).GetInfo().GetType(), cases[i].type) << i;
    }
}

TEST(AUParametersTest, TextsComeFromValueStringsTheUnitOrTheStandardForm)
{
    TestRunLoop loop;
    auto adapter = Open(kGainID, loop.Get());
    auto& params = adapter->GetProcessor().GetParameters();
    // A value between two steps still finds a string: 2.7 reads as "Hot" here and 0.2 as "Clean"
    // further down.
    EXPECT_EQ(ToText(params.GetItem(1), 2.7), "Hot");
    EXPECT_EQ(ToText(params.GetItem(1), -1.0), "-1.0 units") << "outside the strings the unit formats";
    EXPECT_EQ(ToText(params.GetItem(0), -6.0), "-6.0 units");
    double value = 0.0;
    // The unit reads "1.5" as 3.0. A plain number parse would give 1.5, so the result tells which
    // of the two was used.
    EXPECT_TRUE(params.GetItem(0).GetInfo().GetValueToText().FromText("1.5", &value));
    EXPECT_EQ(value, 3.0) << "the unit's own reading";

    // The clone belongs to the caller and must know the value strings as the converter it came
    // from does.
    std::unique_ptr<Vexlo::DataModel::Objects::IParamValueToText> clone(
        params.GetItem(1).GetInfo().GetValueToText().Clone());
    char* text = nullptr;
    clone->ToText(&text, 0.2);
    EXPECT_STREQ(text, "Clean");
    delete[] text;

    // The same parameters in a unit that doesn't convert strings, so texts fall back to the
    // standard form with two decimals for the gain, and reading takes the number as written.
    UnitConfig config = GainConfig();
    config.convertsStrings = false;
    ConfiguredUnit plain(config);
    auto other = plain.Open(loop.Get());
    auto& standard = other->GetProcessor().GetParameters();
    EXPECT_EQ(ToText(standard.GetItem(0), -6.0), "-6.00");
    EXPECT_TRUE(standard.GetItem(0).GetInfo().GetValueToText().FromText("-3.5", &value));
    EXPECT_EQ(value, -3.5);
    // Null text is refused by the return value.
    EXPECT_FALSE(standard.GetItem(0).GetInfo().GetValueToText().FromText(nullptr, &value));
}

TEST(AUParametersTest, ChangesReachListenersOnceWhenTheLoopIsDrained)
{
    TestRunLoop loop;
    auto adapter = Open(kGainID, loop.Get());
    auto& gain = adapter->GetProcessor().GetParameters().GetItem(0);
    // The listener counts calls, and those come only from draining the loop, never from within
    // SetValue.
    Listener changed(gain.GetValueChangedEvent());
    gain.SetValue(-6.0);
    EXPECT_EQ(gain.GetValue(), -6.0);
    EXPECT_EQ(changed.Count(), 0) << "not before the loop runs";
    loop.Drain();
    EXPECT_EQ(changed.Count(), 1);
    gain.SetValue(-6.0);
    loop.Drain();
    EXPECT_EQ(changed.Count(), 1) << "an equal value sends nothing";

    // A run of changes within one drain comes as one notification.
    gain.SetValue(-5.0);
    gain.SetValue(-4.0);
    // Setting through the processor by index reaches the same parameter, so this joins the two
    // changes before it in one notification.
    adapter->GetProcessor().SetParameterValue(0, -3.0);
    loop.Drain();
    EXPECT_EQ(changed.Count(), 2);
    EXPECT_EQ(gain.GetValue(), -3.0);

    // A change made on another thread, the audio thread's way.
    std::thread([&] { adapter->GetProcessor().SetParameterValue(0, 1.0); }).join();
    loop.Drain();
    EXPECT_EQ(changed.Count(), 3);
    // The unit has four parameters, so 9 and -1 are out of range; both are ignored, and the drain
    // finds nothing to deliver.
    adapter->GetProcessor().SetParameterValue(9, 1.0);
    adapter->GetProcessor().SetParameterValue(-1, 1.0);
    EXPECT_EQ(loop.Drain(), 0);
}

TEST(AUParametersTest, GesturesBeginAndEndOnce)
{
    TestRunLoop loop;
    auto adapter = Open(kGainID, loop.Get());
    auto& gain = adapter->GetProcessor().GetParameters().GetItem(0);
    Listener begun(gain.GetCaptureBeginEvent());
    Listener ended(gain.GetCaptureEndEvent());
    gain.EndCapture();
    loop.Drain();
    EXPECT_EQ(ended.Count(), 0) << "no end without a begin";
    gain.BeginCapture();
    // The second begin falls into a running gesture and must not be told again, so one begin is
    // counted and one end closes it.
    gain.BeginCapture();
    EXPECT_TRUE(gain.IsCaptured());
    loop.Drain();
    EXPECT_EQ(begun.Count(), 1);
    gain.EndCapture();
    EXPECT_FALSE(gain.IsCaptured());
    loop.Drain();
    EXPECT_EQ(ended.Count(), 1);

    // A gesture the unit's own editor makes is heard the same way.
    AudioUnitEvent event{};
    event.mEventType = kAudioUnitEvent_BeginParameterChangeGesture;
    // Names parameter 0 of this adapter's unit in the global scope, element 0, which is the gain.
    // The listeners find the parameter by this address.
    event.mArgument.mParameter = {adapter->GetUnit(), 0, kAudioUnitScope_Global, 0};
    // No listener or object is named as the sender, so the adapter has no reason to take the event
    // for its own.
    AUEventListenerNotify(nullptr, nullptr, &event);
    loop.Drain();
    EXPECT_EQ(begun.Count(), 2);
    // Checked after the drain, as the captured state has to follow a gesture that was not begun
    // through this object.
    EXPECT_TRUE(gain.IsCaptured());
}

TEST(AUParametersTest, LostEventsStillEndInAValueChange)
{
    // A loop with a tiny queue: most of a burst of changes is dropped.
    AURunLoopRef small = AURunLoopCreate(16);
    ASSERT_TRUE(small);
    {
        auto adapter = Open(kGainID, small);
        auto& gain = adapter->GetProcessor().GetParameters().GetItem(0);
        auto& mode = adapter->GetProcessor().GetParameters().GetItem(1);
        Listener gainChanged(gain.GetValueChangedEvent());
        Listener modeChanged(mode.GetValueChangedEvent());
        // Forty different values from -40 to -1, so none is skipped as equal and the queue fills
        // up.
        for (int i = 0; i < 40; ++i)
            gain.SetValue(-40.0 + i);
        // Set last, when the queue is already full, so this is the event that gets lost.
        mode.SetValue(2.0);
        // A single run has to bring both notifications; there is no second one to catch up in.
        AURunLoopRunOnce(small);
        EXPECT_GE(gainChanged.Count(), 1);
        EXPECT_EQ(modeChanged.Count(), 1) << "told although its event was lost";
    }
    // Only after the block above has closed the adapter and its listeners, which still use the
    // loop.
    AURunLoopDispose(small);
}

TEST(AUParametersTest, TheLoopTimerDrainsTheLoop)
{
    TestRunLoop loop;
    // Ticks only when told to, so the test doesn't wait for real time.
    TestSupport::CManualTimerProvider timers;
    auto adapter = Open(kGainID, loop.Get());
    auto& gain = adapter->GetProcessor().GetParameters().GetItem(0);
    Listener changed(gain.GetValueChangedEvent());
    {
        // Lives in its own block so that its end can be checked: afterwards the provider must hold
        // no timer.
        Vexlo::Audio::AUHost::CAURunLoopTimer timer(timers, loop.Get());
        EXPECT_EQ(timers.GetOnlyPeriod(), 50);
        gain.SetValue(3.0);
        // The tick alone has to drain the loop; the test never calls Drain itself.
        timers.Tick();
        EXPECT_EQ(changed.Count(), 1);
    }
    EXPECT_EQ(timers.GetCount(), 0);
}

TEST(AUParametersTest, AClosedUnitLeavesStaleParametersInert)
{
    TestRunLoop loop;
    auto adapter = Open(kGainID, loop.Get());
    auto& params = adapter->GetAUProcessor().GetParamsAdapter();
    // Leaves an event in the loop that is still waiting when the parameters are detached.
    params.GetParam(0).SetValue(-6.0);
    params.DetachAll();
    // Once detached the value reads as 0.0, not as the -6.0 set before, and setting it has no unit
    // to reach.
    EXPECT_EQ(params.GetParam(0).GetValue(), 0.0);
    params.GetParam(0).SetValue(-3.0);
    EXPECT_EQ(ToText(params.GetParam(1), 1.0), "1") << "the standard form once detached";
    EXPECT_STREQ(params.GetParam(0).GetInfo().GetName(), "Gain") << "the description stays";
    // Delivers the event queued before the detach; there is nothing to compare, it only has to get
    // through.
    loop.Drain();
}

TEST(AUParametersTest, UnitWithoutParametersHasNone)
{
    ConfiguredUnit unit(UnitConfig{});
    TestRunLoop loop;
    auto adapter = unit.Open(loop.Get());
    EXPECT_EQ(adapter->GetProcessor().GetParameters().GetCount(), 0);
    // With no parameters even index 0 is out of range, and the call must simply return.
    adapter->GetProcessor().SetParameterValue(0, 1.0);
}

} // namespace
