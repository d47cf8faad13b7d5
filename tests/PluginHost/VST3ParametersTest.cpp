// Hosted VST 3 parameters, the component handler and the program list.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "VST3TestSupport.h"

using namespace VST3HostTesting;
using namespace Platform::VST3;
using VSTHostTesting::Listener;
using Vexlo::Audio::VST3Host::CVST3HostParamsAdapter;

namespace {

// These tests cover the way a parameter value travels between the host's parameters, the plug-in's
// controller and the presets. Hosted parameters hold plain values such as 20 to 20000, while the
// plug-in sees normalized ones from 0 to 1. Edits come in from the plug-in through the component
// handler or go out through SetValue, and either way listeners hear of a change once. Presets are
// positions of one program parameter. The test plug-in's configuration decides flags, steps and
// programs, and its record counts the calls that reach the controller.
VST3TestConfig TenWithTwoAndFiveAutomatable()
{
    VST3TestConfig config;
    config.parameters = 10;
    for (int i = 0; i < 10; ++i)
        config.flags[i] = (i == 2 || i == 5) ? ParameterInfo::kCanAutomate : 0;
    return config;
}

// IDs start at kFirstParamID and not at zero, which keeps an index from passing for an ID
// unnoticed.
ParamID IdOf(int index)
{
    return VST3TestModule::kFirstParamID + static_cast<ParamID>(index);
}

TEST(VST3ParametersTest, ParametersUpToTheLastAutomatableAreHosted)
{
    auto adapter = CreateSplit(TenWithTwoAndFiveAutomatable());
    ASSERT_TRUE(adapter);
    CVST3HostParamsAdapter& params = adapter->GetVST3Processor().GetParamsAdapter();
    // The last automatable parameter has index 5, so indices 0 to 5 are hosted, six in all,
    // including those between that cannot be automated. The other four are still counted below.
    EXPECT_EQ(params.GetCount(), 6);
    EXPECT_EQ(params.GetParameterCount(), 10);
    EXPECT_EQ(params.FindHostedParameter(IdOf(5)), 5);
    // Parameter 3 has a place in the list, so that list positions equal the plug-in's indices, but
    // it cannot be automated and is therefore not found by its ID. Parameter 7 lies beyond the
    // list altogether.
    EXPECT_EQ(params.FindHostedParameter(IdOf(3)), -1);
    EXPECT_EQ(params.FindHostedParameter(IdOf(7)), -1);
    EXPECT_STREQ(params.GetItem(4).GetInfo().GetName(), "Param 4");
    EXPECT_STREQ(params.GetItem(4).GetInfo().GetUnit(), "Hz");

    // An edit of a parameter we do not host still travels to the processor.
    adapter->GetComponentHandler()->performEdit(IdOf(7), 0.9);
    // This index runs over all ten parameters, not over the six hosted ones.
    EXPECT_EQ(params.GetNormalizedValue(7), 0.9);
}

TEST(VST3ParametersTest, EditsFromThePluginNotifyOnceWithOneGesture)
{
    auto adapter = CreateSplit(TenWithTwoAndFiveAutomatable());
    ASSERT_TRUE(adapter);
    auto& param = adapter->GetProcessor().GetParameters().GetItem(5);
    Listener changed(param.GetValueChangedEvent());
    Listener begun(param.GetCaptureBeginEvent());
    Listener ended(param.GetCaptureEndEvent());
    IComponentHandler* handler = adapter->GetComponentHandler();
    EXPECT_EQ(handler->beginEdit(IdOf(5)), kResultOk);
    // A repeated begin is acknowledged but opens no second gesture, and the single endEdit below
    // closes it. That is why the begin and end events each count 1.
    EXPECT_EQ(handler->beginEdit(IdOf(5)), kResultOk);
    EXPECT_TRUE(param.IsCaptured());
    EXPECT_EQ(handler->performEdit(IdOf(5), 0.75), kResultOk);
    EXPECT_EQ(handler->endEdit(IdOf(5)), kResultOk);
    EXPECT_EQ(changed.Count(), 1);
    EXPECT_EQ(begun.Count(), 1);
    EXPECT_EQ(ended.Count(), 1);
    // The normalized 0.75 on the range 20 to 20000 is 20 + 0.75 * 19980 = 15005.
    EXPECT_DOUBLE_EQ(param.GetValue(), 20.0 + 0.75 * 19980.0);
    // Unknown IDs are acknowledged and ignored.
    EXPECT_EQ(handler->performEdit(9999, 0.5), kResultOk);
    EXPECT_EQ(handler->beginEdit(9999), kResultOk);
}

TEST(VST3ParametersTest, SettingAValueNotifiesOnceAndTheCurrentValueSendsNothing)
{
    // With echo on, the plug-in answers a set value by reporting an edit of its own while the call
    // is still running.
    for (bool echo : {false, true}) {
        VST3TestConfig config;
        config.echoEdits = echo;
        auto adapter = CreateSplit(config);
        ASSERT_TRUE(adapter);
        auto& param = adapter->GetProcessor().GetParameters().GetItem(1);
        Listener changed(param.GetValueChangedEvent());
        // Taken as a base, so that calls made while the adapter was created do not matter.
        const int calls = Record().setParamCalls;
        // Setting the value it already has must neither reach the controller nor wake a listener.
        param.SetValue(param.GetValue());
        EXPECT_EQ(Record().setParamCalls, calls);
        EXPECT_EQ(changed.Count(), 0);
        // Reported back by the plug-in from inside setParamNormalized, or
        // not: one notification either way.
        param.SetValue(1000.0);
        EXPECT_EQ(Record().setParamCalls, calls + 1);
        EXPECT_EQ(changed.Count(), 1) << "echo " << echo;
        EXPECT_NEAR(param.GetValue(), 1000.0, 1e-9);
    }
}

TEST(VST3ParametersTest, DescriptionsFollowThePlugin)
{
    VST3TestConfig config;
    // The step count decides the type: one step gives type 0, several steps type 1, and a
    // parameter left without steps type 2.
    config.stepCounts[0] = 1;
    config.stepCounts[1] = 4;
    auto adapter = CreateSplit(config);
    ASSERT_TRUE(adapter);
    auto& params = adapter->GetProcessor().GetParameters();
    EXPECT_EQ(params.GetItem(0).GetInfo().GetType(), 0u);
    EXPECT_EQ(params.GetItem(1).GetInfo().GetType(), 1u);
    const auto& real = params.GetItem(2).GetInfo();
    EXPECT_EQ(real.GetType(), 2u);
    EXPECT_DOUBLE_EQ(real.GetMinValue(), 20.0);
    // The default is normalized too: 0.25 becomes 20 + 4995 = 5015.
    EXPECT_DOUBLE_EQ(real.GetDefaultValue(), 20.0 + 0.25 * 19980.0);
    EXPECT_DOUBLE_EQ(real.GetMaxValue(), 20000.0);
    // A stepped parameter runs up to its step count, here 4, and not over the range of the
    // continuous ones.
    EXPECT_DOUBLE_EQ(params.GetItem(1).GetInfo().GetMaxValue(), 4.0);

    double value = 0.0;
    EXPECT_TRUE(real.GetValueToText().FromText("10010", &value));
    EXPECT_DOUBLE_EQ(value, 10010.0);
    // Text that is no number is reported by the return value.
    EXPECT_FALSE(real.GetValueToText().FromText("loud", &value));
    // ToText allocates the text with new[] and leaves it to the caller, hence the delete[] below.
    char* text = nullptr;
    real.GetValueToText().ToText(&text, 440.0);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "440.0");
    delete[] text;
    // The middle of the range: (10010 - 20) / 19980 = 0.5.
    EXPECT_NEAR(real.GetPositionMapper().ValueToPosition(10010.0), 0.5, 1e-12);
}

TEST(VST3ParametersTest, AfterShutdownParametersAreInert)
{
    auto adapter = CreateSplit();
    ASSERT_TRUE(adapter);
    // The reference stays usable after Shutdown, because the parameter objects live on with the
    // adapter and only lose their connection to the plug-in.
    auto& param = adapter->GetProcessor().GetParameters().GetItem(0);
    adapter->GetVST3Processor().Shutdown();
    EXPECT_EQ(param.GetValue(), 0.0);
    const int calls = Record().setParamCalls;
    // Without that connection the value is dropped and does not reach the controller.
    param.SetValue(500.0);
    EXPECT_EQ(Record().setParamCalls, calls);
}

TEST(VST3ParametersTest, TheHandlerAnswersItsFacesOnly)
{
    auto adapter = CreateSplit();
    ASSERT_TRUE(adapter);
    IComponentHandler* handler = adapter->GetComponentHandler();
    void* object = nullptr;
    EXPECT_EQ(handler->queryInterface(IPlugView::iid.Get(), &object), kNoInterface);
    EXPECT_EQ(object, nullptr);
    // Each face that is answered hands out a reference, which has to be released or the handler
    // would outlive its users.
    for (const InterfaceID* id : {&IComponentHandler::iid, &IComponentHandler2::iid, &IUnitHandler::iid, &FUnknown::iid}) {
        ASSERT_EQ(handler->queryInterface(id->Get(), &object), kResultOk);
        static_cast<FUnknown*>(object)->release();
    }
    ASSERT_EQ(handler->queryInterface(IComponentHandler2::iid.Get(), &object), kResultOk);
    // This reference is kept on purpose: it holds the handler alive through the adapter's
    // destruction below.
    auto* second = static_cast<IComponentHandler2*>(object);
    EXPECT_EQ(second->requestOpenEditor("editor"), kNotImplemented);
    EXPECT_EQ(second->setDirty(true), kResultOk);
    // A plug-in that keeps the handler past the adapter finds it detached.
    adapter.reset();
    IComponentHandler* kept = nullptr;
    ASSERT_EQ(second->queryInterface(IComponentHandler::iid.Get(), reinterpret_cast<void**>(&kept)), kResultOk);
    // With the adapter gone, edits are acknowledged and go nowhere, so the plug-in sees no error
    // and the handler touches no destroyed parameter.
    EXPECT_EQ(kept->performEdit(VST3TestModule::kFirstParamID, 0.5), kResultOk);
    EXPECT_EQ(kept->beginEdit(VST3TestModule::kFirstParamID), kResultOk);
    kept->release();
    // The last reference the test holds; the handler must not be used after it.
    second->release();
}

TEST(VST3ProgramsTest, ProgramsSpreadOverTheProgramParameter)
{
    VST3TestConfig config;
    config.programParameter = 1;
    config.programs = 5;
    auto adapter = CreateSplit(config);
    ASSERT_TRUE(adapter);
    auto& presets = adapter->GetPresets();
    ASSERT_EQ(presets.GetCount(), 5);
    // Program j of n sits at j / (n - 1), so five programs are 0.25 apart and the last one is at
    // 1.
    const double expected[] = {0.0, 0.25, 0.5, 0.75, 1.0};
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(static_cast<Vexlo::Audio::VST3Host::CVST3Preset&>(presets.GetItem(j)).GetValue(), expected[j]);
        EXPECT_EQ(std::string(presets.GetItem(j).GetName()), "Program " + std::to_string(j));
    }
    {
        // The block ends the listener's life before the adapter that owns the parameter is
        // replaced below.
        auto& param = adapter->GetProcessor().GetParameters().GetItem(1);
        Listener changed(param.GetValueChangedEvent());
        // Loading a preset sets the program parameter like any other edit: program 2 becomes 2 / 4
        // = 0.5 and listeners hear it once.
        presets.GetItem(2).Load();
        EXPECT_EQ(changed.Count(), 1);
        EXPECT_EQ(adapter->GetVST3Processor().GetParamsAdapter().GetNormalizedValue(1), 0.5);
    }

    // With one program the divisor n - 1 would be zero, so this case has to give position 0.
    config.programs = 1;
    adapter = CreateSplit(config);
    ASSERT_EQ(adapter->GetPresets().GetCount(), 1);
    EXPECT_EQ(static_cast<Vexlo::Audio::VST3Host::CVST3Preset&>(adapter->GetPresets().GetItem(0)).GetValue(), 0.0);

    // No parameter is marked as the program parameter now. One program is still configured, but
    // without a parameter to select it there are no presets.
    config.programParameter = -1;
    adapter = CreateSplit(config);
    EXPECT_EQ(adapter->GetPresets().GetCount(), 0);
}

} // namespace
