// The I/O configurations of a hosted Audio Unit, from its element counts,
// its channel table or its buses' stream formats.

#include <gtest/gtest.h>

#include <string>

#include "AUTestSupport.h"
#include "Vexlo/Audio/AUHost/AUIOConfigurations.h"

using namespace AUHostTesting;

namespace {

// "in/out" per configuration, with the bus layout of each side when it has
// more than one bus: "2/8[2+6]".
std::string Describe(const Vexlo::Audio::DSP::CProcessInfo& info)
{
    std::string text;
    const auto& configurations = info.GetConfigurations();
    for (int i = 0; i < configurations.GetCount(); ++i) {
        const auto& configuration = configurations.GetItem(i);
        if (!text.empty())
            text += " ";
        text += std::to_string(configuration.GetInputs().GetCount()) + "/" +
                std::to_string(configuration.GetOutputs().GetCount());
        // Only output buses are spelled out; input buses never show in the text.
        const auto& outs = configuration.GetOutputBuses();
        if (outs.GetCount() > 1) {
            text += "[";
            // Each bus is written as first channel, colon, channel count. Buses of 2 and 6
            // channels give "[0:2+2:6]", as the second starts after the two channels of the first.
            for (int b = 0; b < outs.GetCount(); ++b)
                text += (b ? "+" : "") + std::to_string(outs.GetItem(b).GetFirstChannel()) + ":" +
                        std::to_string(outs.GetItem(b).GetChannelCount());
            text += "]";
        }
    }
    // Stays empty when there are no configurations, which is how the cases below expect an
    // unusable table or format to show.
    return text;
}

TEST(AUIOConfigurationsTest, TableOfCases)
{
    struct Case
    {
        const char* what;
        // Negative counts stand for failing reads: -1 for counts that can't be read, -2 for counts
        // of no bytes. Both cases still expect the result of one element per side.
        int32_t inputElements, outputElements;
        std::vector<AUChannelInfo> table;
        // Overrides the size the table is reported with; -1 in every case but the one of three
        // bytes, where the whole table is then ignored.
        int32_t tableBytes;
        // One channel count per readable bus. Two output elements with a single entry leave the
        // second bus unreadable, and no configuration is expected at all.
        std::vector<uint32_t> inputBuses, outputBuses;
        const char* expected;
    };
    // A pair of -1 expands to equal counts from 1 to 8, and a later {4, 4} adds nothing because
    // 4/4 is already there, while {1, 2} is appended. An output of -2 means up to two, so 0, 1 and
    // 2 are listed. With a second output element, the main bus alone comes first and then all
    // buses together: 2/2, then 2/4.
    const Case cases[] = {
        {"stereo effect", 1, 1, {{2, 2}}, -1, {}, {}, "2/2"},
        {"any count", 1, 1, {{-1, -1}}, -1, {}, {}, "1/1 2/2 3/3 4/4 5/5 6/6 7/7 8/8"},
        {"any count and mono to stereo", 1, 1, {{-1, -1}, {1, 2}, {4, 4}}, -1, {}, {},
         "1/1 2/2 3/3 4/4 5/5 6/6 7/7 8/8 1/2"},
        {"instrument", 0, 1, {{0, 2}}, -1, {}, {}, "0/2"},
        {"up to two outputs", 1, 1, {{0, -2}}, -1, {}, {}, "0/0 0/1 0/2"},
        {"mixed signs", 1, 1, {{-2, 2}}, -1, {}, {}, ""},
        {"two output elements", 1, 2, {{2, 2}}, -1, {}, {}, "2/2 2/4[0:2+2:2]"},
        {"no table, stream formats", 1, 2, {}, -1, {2}, {2, 6}, "2/2 2/8[0:2+2:6]"},
        {"no table, unreadable output bus", 1, 2, {}, -1, {2}, {2}, ""},
        {"table of three bytes", 1, 1, {{2, 2}}, 3, {}, {}, ""},
        {"unreadable element counts", -1, -1, {{2, 2}}, -1, {}, {}, "2/2"},
        {"element counts of no bytes", -2, -2, {{1, 1}}, -1, {}, {}, "1/1"},
    };
    for (const Case& c : cases) {
        UnitConfig config;
        config.inputElements = c.inputElements;
        config.outputElements = c.outputElements;
        config.channelTable = c.table;
        config.tableBytes = c.tableBytes;
        config.inputBusChannels = c.inputBuses;
        config.outputBusChannels = c.outputBuses;
        // Declared before the loop and the adapter, so the unit outlives both within each pass.
        ConfiguredUnit unit(config);
        TestRunLoop loop;
        auto adapter = unit.Open(loop.Get());
        // The unit must open even in the cases that end up with no configurations.
        ASSERT_TRUE(adapter) << c.what;
        EXPECT_EQ(Describe(adapter->GetProcessor().GetProcessInfo()), c.expected) << c.what;
    }
}

TEST(AUIOConfigurationsTest, ElementCountsAndMaximaAreKept)
{
    UnitConfig config;
    // Only the input count is changed; the output count keeps its default, read back as 1 below.
    config.inputElements = 0;
    config.channelTable = {{0, 2}};
    ConfiguredUnit unit(config, kAudioUnitType_MusicDevice);
    TestRunLoop loop;
    auto adapter = unit.Open(loop.Get());
    ASSERT_TRUE(adapter);
    const auto& processor = adapter->GetAUProcessor();
    EXPECT_EQ(processor.GetElementCounts().inputs, 0);
    EXPECT_EQ(processor.GetElementCounts().outputs, 1);
    const auto& info = processor.GetProcessInfo();
    EXPECT_EQ(info.GetInputs().GetCount(), 0);
    // With the single table entry {0, 2}, the maxima over all configurations are just that entry's
    // own counts.
    EXPECT_EQ(info.GetOutputs().GetCount(), 2);
    EXPECT_EQ(info.GetDefaultConfigurationIndex(), 0);
    const auto& only = info.GetConfigurations().GetItem(0);
    // No input element means no input bus at all, rather than one bus of zero channels.
    EXPECT_EQ(only.GetInputBuses().GetCount(), 0);
    ASSERT_EQ(only.GetOutputBuses().GetCount(), 1);
    EXPECT_STREQ(only.GetOutputBuses().GetItem(0).GetName(), "");
}

} // namespace
