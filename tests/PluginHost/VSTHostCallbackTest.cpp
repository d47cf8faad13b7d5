// What the host callback answers a hosted plug-in, before and after its
// adapter is ready.

#include <gtest/gtest.h>

#include <cstring>

#include "VSTTestSupport.h"
#include "Vexlo/Audio/VSTHost/VSTHostCallback.h"

using namespace VSTHostTesting;
using namespace Platform::VST2;
using namespace Vexlo::Audio::VSTHost;

namespace {

TEST(VSTHostCallbackTest, AnswersTheFixedQuestions)
{
    auto adapter = LoadTestPlugin();
    ASSERT_TRUE(adapter);
    TestPluginControl& plugin = ControlOf(*adapter);
    // 2400 is the way VST 2 writes version 2.4.
    EXPECT_EQ(plugin.CallHost(audioMasterVersion), 2400);
    // A plug-in may ask for the version before its effect structure exists, so the callback has to
    // answer with a null effect too.
    EXPECT_EQ(HostCallback(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f), 2400);
    EXPECT_EQ(plugin.CallHost(audioMasterGetVendorVersion), 1000);
    EXPECT_EQ(plugin.CallHost(audioMasterGetLanguage), 1);
    EXPECT_EQ(plugin.CallHost(audioMasterCurrentId), 0);
    EXPECT_EQ(plugin.CallHost(audioMasterIOChanged), 0);

    // Texts and expected answers: the first seven are supported, the last two must be denied.
    // Receiving time info is denied while sending it is affirmed, so the direction in the text
    // matters.
    const struct
    {
        const char* text;
        intptr_t answer;
    } canDo[] = {{"sendVstEvents", 1},    {"receiveVstEvents", 1}, {"sendVstMidiEvent", 1},
                 {"receiveVstMidiEvent", 1}, {"sendVstTimeInfo", 1}, {"shellCategory", 1},
                 {"sizeWindow", 1},       {"receiveVstTimeInfo", 0}, {"openFileSelector", 0}};
    for (const auto& c : canDo)
        EXPECT_EQ(plugin.CallHost(audioMasterCanDo, 0, 0, const_cast<char*>(c.text)), c.answer) << c.text;
    // A question without a text gets 0 like an unknown one, and the missing pointer must not be
    // read.
    EXPECT_EQ(plugin.CallHost(audioMasterCanDo), 0);
}

TEST(VSTHostCallbackTest, HostTextsFitTheShortestBuffer)
{
    auto adapter = LoadTestPlugin();
    ASSERT_TRUE(adapter);
    TestPluginControl& plugin = ControlOf(*adapter);
    for (int opcode : {audioMasterGetVendorString, audioMasterGetProductString}) {
        char text[128];
        // Filled with a letter so that the terminator found later must have been written by the
        // host.
        std::memset(text, 'x', sizeof(text));
        plugin.CallHost(opcode, 0, 0, text);
        const size_t length = strnlen(text, sizeof(text));
        // 63 characters and the terminator make 64 bytes, the shortest buffer a plug-in may pass
        // for these texts.
        EXPECT_LE(length, 63u);
        EXPECT_STREQ(text, opcode == audioMasterGetVendorString ? GetHostVendorText() : GetHostProductText());
    }
    // With no buffer there is nowhere to write, and the answer is 0.
    EXPECT_EQ(plugin.CallHost(audioMasterGetVendorString), 0);
}

TEST(VSTHostCallbackTest, SampleRateAndBlockSizeFollowTheSetup)
{
    auto adapter = LoadTestPlugin();
    ASSERT_TRUE(adapter);
    TestPluginControl& plugin = ControlOf(*adapter);
    // The plug-in asked during its effOpen, before the adapter was ready.
    EXPECT_EQ(plugin.sampleRateAtOpen, 44100);
    EXPECT_EQ(plugin.blockSizeAtOpen, 512);
    // Ready, not set up: the processor's own defaults.
    EXPECT_EQ(plugin.CallHost(audioMasterGetSampleRate), 44100);
    // This differs from the 512 given during effOpen: once the adapter is ready, answers come from
    // its processor.
    EXPECT_EQ(plugin.CallHost(audioMasterGetBlockSize), 1024);

    adapter->GetProcessor().Setup(MakeSetup(0), 48000.7);
    // The callback returns an integer, and the fraction is cut off, not rounded: 48000.7 gives
    // 48000.
    EXPECT_EQ(plugin.CallHost(audioMasterGetSampleRate), 48000);
    // A setup of 0 states no block size, so the default of 1024 remains.
    EXPECT_EQ(plugin.CallHost(audioMasterGetBlockSize), 1024);
    adapter->GetProcessor().Setup(MakeSetup(256), 96000.0);
    EXPECT_EQ(plugin.CallHost(audioMasterGetSampleRate), 96000);
    EXPECT_EQ(plugin.CallHost(audioMasterGetBlockSize), 256);
    // The plug-in is also told without asking: the block size travels in the integer value, the
    // sample rate in the float argument.
    EXPECT_EQ(plugin.LastDispatch(effSetBlockSize)->value, 256);
    EXPECT_FLOAT_EQ(plugin.LastDispatch(effSetSampleRate)->opt, 96000.0f);
}

TEST(VSTHostCallbackTest, AutomationAndGesturesReachTheParameterOnly)
{
    auto adapter = LoadTestPlugin();
    ASSERT_TRUE(adapter);
    TestPluginControl& plugin = ControlOf(*adapter);
    auto& params = adapter->GetProcessor().GetParameters();
    // All four parameters are watched, so an edit that reaches a wrong neighbour is counted as
    // well.
    Listener changed0(params.GetItem(0).GetValueChangedEvent()), changed1(params.GetItem(1).GetValueChangedEvent()),
        changed2(params.GetItem(2).GetValueChangedEvent()), changed3(params.GetItem(3).GetValueChangedEvent());
    Listener begun(params.GetItem(2).GetCaptureBeginEvent()), ended(params.GetItem(2).GetCaptureEndEvent());

    // Valid indices are 0 to 3. The values try one below, the first one past the end and one far
    // outside; none may raise an event.
    for (int index : {-1, 4, 100})
        plugin.CallHost(audioMasterAutomate, index, 0, nullptr, 0.5f);
    EXPECT_EQ(changed0.Count() + changed1.Count() + changed2.Count() + changed3.Count(), 0);
    plugin.CallHost(audioMasterAutomate, 1, 0, nullptr, 0.5f);
    EXPECT_EQ(changed1.Count(), 1);
    EXPECT_EQ(changed0.Count() + changed2.Count() + changed3.Count(), 0);

    // An invalid index is ignored here as well, and must not disturb the gesture that follows.
    plugin.CallHost(audioMasterBeginEdit, -1);
    plugin.CallHost(audioMasterBeginEdit, 2);
    EXPECT_TRUE(params.GetItem(2).IsCaptured());
    // A repeated begin does not nest: one end releases the parameter, and each event is raised
    // once in spite of the two begins.
    plugin.CallHost(audioMasterBeginEdit, 2);
    plugin.CallHost(audioMasterEndEdit, 2);
    EXPECT_FALSE(params.GetItem(2).IsCaptured());
    EXPECT_EQ(begun.Count(), 1);
    EXPECT_EQ(ended.Count(), 1);
}

} // namespace
