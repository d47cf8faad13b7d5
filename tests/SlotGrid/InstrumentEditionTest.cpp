// What the host and the wrapper see of the instrument edition: its inputs,
// outputs, configurations and product records.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PluginsFilters/ProductEntryFunctions.h"
#include "Vexlo/Audio/Plugin/GUI/AudioPluginSkinGUI.h"
#include "PluginsFilters/Synth/BraidmontSynth.h"
#include "Vexlo/Audio/DSP/AutomaticIOMapping.h"
#include "Vexlo/Audio/Plugin/PackageInfo.h"
#include "Vexlo/Audio/PluginHost/MIDIRoutingTable.h"
#include "Vexlo/Runtime/TypeInfo.h"

namespace {

using namespace PluginsFilters;
using Vexlo::Audio::PluginHost::CMIDIRoutingTable;

// Returns a std::string so that EXPECT_EQ compares the text and not two pointers.
std::string ParamName(const Vexlo::Audio::DSP::IFilter& filter, int index)
{
    return filter.GetInputParamInfos().GetItem(index).GetName();
}

// The indices are fixed positions: 7 general parameters, four groups of 8 from index 7, 40
// controls from 39 and 8 solos from 79, which makes 7 + 32 + 40 + 8 = 87. Tests and callers
// address parameters by these numbers, so an insertion shifts all that follow.
TEST(InstrumentEditionTest, InputParametersAndCustomProperties)
{
    std::unique_ptr<Vexlo::Audio::DSP::IFilter> filter(CreateFilter());
    ASSERT_EQ(filter->GetInputParamInfos().GetCount(), 87);
    // Mostly the edges of the groups, where a group of the wrong length shows first. Pre Gain 8 at
    // 22 and Post Gain 1 at 23, for example, pin the border between two groups.
    const std::pair<int, const char*> names[] = {{0, "Columns"},     {1, "Rows"},         {2, "Mix"},
                                                 {6, "Summing"},     {7, "Power 1"},      {22, "Pre Gain 8"},
                                                 {23, "Post Gain 1"}, {38, "Flip Phase 8"}, {39, "Control 01"},
                                                 {48, "Control 10"}, {78, "Control 40"},  {79, "Solo 1"},
                                                 {86, "Solo 8"}};
    for (const auto& [index, name] : names)
        EXPECT_EQ(ParamName(*filter, index), name);
    const auto& columns = filter->GetInputParamInfos().GetItem(0);
    EXPECT_EQ(columns.GetDefaultValue(), 3.0);
    EXPECT_EQ(filter->GetInputParamInfos().GetItem(1).GetDefaultValue(), 2.0);
    EXPECT_EQ(filter->GetInputParamInfos().GetItem(2).GetDefaultValue(), 100.0);
    EXPECT_EQ(filter->GetInputParamInfos().GetItem(5).GetDefaultValue(), 1.0);

    const auto& properties = filter->GetInputCustomPropertyInfos();
    // One property for each of the 64 slots, then the control mapping table at 64 and the MIDI
    // routing table at 65.
    ASSERT_EQ(properties.GetCount(), 66);
    // The first and the last slot stand for the range.
    for (int s : {0, 63}) {
        const auto* extra = properties.GetItem(s).GetExtra();
        ASSERT_NE(extra, nullptr);
        // The object created is the caller's to delete, hence the unique_ptr. The cast relies on
        // the type id asked for, so the two must name the same interface.
        std::unique_ptr<Vexlo::Audio::DSP::IAudioInitConfig> config(static_cast<Vexlo::Audio::DSP::IAudioInitConfig*>(
            extra->Create("AudioInitConfig", Vexlo::Runtime::TTypeInfo<Vexlo::Audio::DSP::IAudioInitConfig>::kTypeId)));
        EXPECT_NE(config, nullptr);
    }
    EXPECT_EQ(properties.GetItem(64).GetExtra(), nullptr);
    const auto* routing = static_cast<const CMIDIRoutingTable*>(
        properties.GetItem(65).GetDefaultValue().GetMember(CMIDIRoutingTable::kClassId));
    // Stops here if the default value is not a routing table, since the checks below go through
    // the pointer.
    ASSERT_NE(routing, nullptr);
    ASSERT_EQ(routing->GetCount(), 64);
    // By default the host's input, bus 0, goes to every slot on all channels: connection 5 reads
    // 0, 0, 1, 5, 0. The order matters too, as connection i must lead to slot i.
    for (int i = 0; i < 64; ++i) {
        const auto& c = routing->GetConnection(i);
        EXPECT_TRUE(c.sourceType == 0 && c.sourceIndex == 0 && c.destinationType == 1 && c.destinationIndex == i &&
                    c.channel == 0)
            << i;
    }
}

// Each channel has a level followed by its hold. Eight inputs take 0 to 15 and sixteen outputs 16
// to 47, so input c counted from 1 starts at 2 * (c - 1), and output c at 16 + 2 * (c - 1). The
// last entry, 48, has an empty name.
TEST(InstrumentEditionTest, PrivateOutputsMeterEveryChannel)
{
    std::unique_ptr<Vexlo::Audio::DSP::IFilter> filter(CreateFilter());
    const auto& outputs = filter->GetPrivateOutputParamInfos();
    ASSERT_EQ(outputs.GetCount(), 49);
    EXPECT_STREQ(outputs.GetItem(0).GetName(), "In Level 1");
    EXPECT_STREQ(outputs.GetItem(15).GetName(), "In Hold 8");
    EXPECT_STREQ(outputs.GetItem(16).GetName(), "Out Level 1");
    EXPECT_STREQ(outputs.GetItem(47).GetName(), "Out Hold 16");
    EXPECT_EQ(outputs.GetItem(47).GetDefaultValue(), -60.0);
    EXPECT_STREQ(outputs.GetItem(48).GetName(), "");
    EXPECT_EQ(filter->GetPrivateOutputParamValues().GetCount(), 49);
    // Index 3 is the hold of input 2. It is read before Initialize, so the values must start out
    // at their defaults.
    EXPECT_EQ(filter->GetPrivateOutputParamValues().GetValue(3), -60.0);

    // 2 inputs, 16 outputs: the meters of inputs 3..8 read -60.
    Vexlo::Audio::DSP::CProcessSetup setup;
    // The configuration index is left as the setup has it; only the block size is given.
    setup.maxBlockSize = 64;
    filter->Initialize(setup, 44100.0);
    filter->UpdateOutputParams();
    // Inputs 3 to 8 with two values each: input 3 starts at 2 * 2 = 4 and input 8 ends at 15.
    for (int k = 4; k < 16; ++k)
        EXPECT_EQ(filter->GetPrivateOutputParamValues().GetValue(k), -60.0) << k;
}

// In the configurations with auxiliary buses, the main bus is as wide as the input and the
// auxiliaries share out the remaining outputs, in pairs once there are two inputs or more. An odd
// remainder leaves a single channel for the last bus.
TEST(InstrumentEditionTest, SeventeenConfigurationsWithAuxiliaryBuses)
{
    const auto& process = CBraidmontSynth::GetIOConfigurations();
    ASSERT_EQ(process.GetConfigurations().GetCount(), 17);
    EXPECT_EQ(process.GetDefaultConfigurationIndex(), 1);
    struct Row
    {
        int index, inputs, outputs;
        // A sample of the buses expected by name, not the full list; the total and the bus count
        // cover the others.
        std::vector<std::pair<std::string, int>> buses;
    };
    // The sums behind the rows: 1 + 7 * 1 = 8, 2 + 7 * 2 = 16, 3 + 6 * 2 + 1 = 16 and 8 + 4 * 2 =
    // 16.
    const Row rows[] = {
        {0, 1, 8, {{"Main", 1}, {"BM Aux 1", 1}, {"BM Aux 7", 1}}},
        {1, 2, 16, {{"Main", 2}, {"BM Aux 1", 2}, {"BM Aux 7", 2}}},
        {2, 3, 16, {{"Main", 3}, {"BM Aux 1", 2}, {"BM Aux 6", 2}, {"BM Aux 7", 1}}},
        {7, 8, 16, {{"Main", 8}, {"BM Aux 1", 2}, {"BM Aux 4", 2}}},
    };
    for (const Row& row : rows) {
        const auto& configuration = process.GetConfigurations().GetItem(row.index);
        EXPECT_EQ(configuration.GetInputs().GetCount(), row.inputs) << row.index;
        EXPECT_EQ(configuration.GetOutputs().GetCount(), row.outputs) << row.index;
        const auto& buses = configuration.GetOutputBuses();
        int total = 0;
        for (int b = 0; b < buses.GetCount(); ++b)
            total += buses.GetItem(b).GetChannelCount();
        EXPECT_EQ(total, row.outputs) << row.index;
        // With eight inputs only four pairs fit beside the main bus, which gives 5 buses.
        EXPECT_EQ(buses.GetCount(), row.index == 7 ? 5 : row.index == 3 ? 7 : 8) << row.index;
        for (const auto& [name, channels] : row.buses) {
            bool found = false;
            for (int b = 0; b < buses.GetCount(); ++b)
                if (name == buses.GetItem(b).GetName()) {
                    found = true;
                    EXPECT_EQ(buses.GetItem(b).GetChannelCount(), channels) << row.index << name;
                }
            // The width is compared only when a name matches, so without this check a missing bus
            // would go unnoticed.
            EXPECT_TRUE(found) << row.index << name;
        }
    }
    // Inputs and outputs of the configurations at the same position in indices; 16 is the last of
    // the 17.
    const int plain[][2] = {{1, 2}, {1, 1}, {2, 2}, {8, 8}};
    const int indices[] = {8, 9, 10, 16};
    for (int i = 0; i < 4; ++i) {
        const auto& configuration = process.GetConfigurations().GetItem(indices[i]);
        EXPECT_EQ(configuration.GetInputs().GetCount(), plain[i][0]);
        EXPECT_EQ(configuration.GetOutputs().GetCount(), plain[i][1]);
    }
    std::unique_ptr<Vexlo::Audio::DSP::IFilter> filter(CreateFilter());
    // Compares addresses: the filter has to hand out the shared configurations themselves, not an
    // equal copy.
    EXPECT_EQ(&filter->GetProcessInfo(), &process);
    std::unique_ptr<Vexlo::Audio::DSP::IFilter> clone(filter->Clone());
    // The clone must be of the concrete class; the cast gives null for any other filter.
    EXPECT_NE(dynamic_cast<CBraidmontSynth*>(clone.get()), nullptr);
}

TEST(InstrumentEditionTest, ProductRecordsAndOptions)
{
    ASSERT_NE(GetProductInfo(), nullptr);
    const auto& product = *GetProductInfo();
    EXPECT_STREQ(product.GetVendorName(), "Tolvane Audio");
    EXPECT_STREQ(product.GetName(), "Tolvane's Braidmont Synth");
    EXPECT_STREQ(product.GetVersion(), "1.74");
    EXPECT_EQ(product.GetCategory(), 10);
    EXPECT_STREQ(product.GetShortName(), "QX Braidmont Synth");
    std::unique_ptr<Vexlo::Audio::DSP::IFilter> filter(CreateFilter());
    EXPECT_STREQ(filter->GetProductInfo().GetVersion(), "1.7");
    EXPECT_EQ(filter->GetProductInfo().GetCategory(), 13);
    EXPECT_STREQ(filter->GetProductInfo().GetName(), "Tolvane's Braidmont");
    EXPECT_STREQ(GetPackageInfo()->GetVendorName(), "Tolvane Audio");
    EXPECT_STREQ(GetPackageInfo()->GetPackageName(), "Tolvane's Braidmont");
    EXPECT_STREQ(GetPackageInfo()->GetPluginFolderName(), "");
    EXPECT_EQ(GetUniqueID(), 0x66633030);
    EXPECT_EQ(GetDefaultOutputRefreshRate(), 50.0);
    std::unique_ptr<Vexlo::Audio::Plugin::ICustomPluginGUI> gui(CreatePluginGUI());
    ASSERT_NE(gui, nullptr);
    // The interface pointer alone would not tell which GUI was made, so the cast checks for the
    // skin based one.
    EXPECT_NE(dynamic_cast<Vexlo::Audio::Plugin::CAudioPluginSkinGUI*>(gui.get()), nullptr);
    const auto options = GetPluginOptions();
    EXPECT_TRUE(options.saveState);
    EXPECT_EQ(options.historySize, 128);
    // Of the four entries read, only index 2 is off.
    EXPECT_TRUE(options.passThrough[0] && options.passThrough[1] && !options.passThrough[2] && options.passThrough[3]);
    EXPECT_TRUE(options.releaseCustomPropertiesOnGUIThread);
    EXPECT_TRUE(options.programChangesOnGUIThread);
}

// Both are asked without Initialize or any inputs, so they must answer 0 from a grid that has only
// been constructed.
TEST(InstrumentEditionTest, NewGridReportsNothingBeforeProperties)
{
    std::unique_ptr<Vexlo::Audio::DSP::IFilter> filter(CreateFilter());
    EXPECT_EQ(filter->GetLatency(), 0);
    EXPECT_EQ(filter->GetTailSize(), 0);
}

} // namespace
