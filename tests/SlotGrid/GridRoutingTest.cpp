// Control mapping onto hosted parameters and MIDI routing between the host,
// the buses and the slots.
#include <gtest/gtest.h>

#include <memory>

#include "SlotGrid/FakePlugin.h"
#include "SlotGrid/GridRig.h"
#include "SlotGrid/GridSupport.h"
#include "Vexlo/Audio/PluginHost/MIDIRoutingTable.h"
#include "Vexlo/Audio/PluginHost/ParamsMappingTable.h"

namespace {

using namespace SlotGridTesting;
using Vexlo::Audio::PluginHost::CMIDIRoutingTable;
using Vexlo::Audio::PluginHost::CParamsMappingTable;

// Controls run 0 to 100 and the hosted parameters 0 to 1, so 50 is expected to land as 0.5 and 90
// as 0.9. A control is sent on only if its dirty flag is set, its row names a real target and that
// parameter is not being captured.
TEST(GridMappingTest, ChangedControlsDriveTheirMappedParametersUnlessCaptured)
{
    CGridRig rig;
    auto hosted = TestPluginValue(0, 4);
    rig.SetProperty(0, *hosted);
    CParamsMappingTable table(41);
    table[0] = {0, 1};
    table[1] = {0, 2};
    table[2] = {5, 0};   // an empty slot
    table[3] = {0, 9};   // beyond the plug-in's parameters
    table[4] = {64, 0};  // outside the grid
    rig.SetProperty(64, table);
    rig.Apply();
    auto& control = ControlOf(*hosted);
    // Read after the first Apply, so that it is the value the loaded plug-in settled on.
    const float before = control.params[2];

    rig.SetParam(P::kControl, 50.0);
    // Control 02 takes a value without being marked changed.
    rig.properties.GetParamsValues().SetValue(P::kControl + 1, 80.0);
    // Marks the controls of rows 2, 3 and 4, whose targets do not exist. The next Apply has to get
    // past them and still serve row 0.
    for (int i = 2; i < 5; ++i)
        rig.SetParam(P::kControl + i, 30.0);
    rig.Apply();
    EXPECT_FLOAT_EQ(control.params[1], 0.5f);
    // Had the stored value counted instead of the flag, this would read 0.8.
    EXPECT_EQ(control.params[2], before);

    auto& parameter = hosted->GetPlugin()->GetProcessor().GetParameters().GetItem(1);
    parameter.BeginCapture();
    rig.SetParam(P::kControl, 90.0);
    rig.Apply();
    EXPECT_FLOAT_EQ(control.params[1], 0.5f);
    parameter.EndCapture();
    // The Apply during the capture cleared the dirty flag, so the control has to be set again to
    // reach the parameter.
    rig.SetParam(P::kControl, 90.0);
    rig.Apply();
    EXPECT_FLOAT_EQ(control.params[1], 0.9f);
}

// Two fake plug-ins with a routing table of the test's connections.
struct RoutedGrid
{
    // A connection reads source type, source index, destination type, destination index, channel.
    // Type 0 is a bus and type 1 a slot; bus 0 is the host on either side, and channel 0 lets
    // every channel through. So {1, 0, 0, 1, 0} takes slot 0 to bus 1.
    explicit RoutedGrid(std::initializer_list<CMIDIRoutingTable::MIDIConnection> connections)
    {
        for (int slot : {0, 8, 57}) {
            plugins[slot] = std::make_shared<CFakePlugin>();
            rig.SetProperty(slot, CFakePluginValue(plugins[slot]));
        }
        CMIDIRoutingTable table;
        for (const auto& connection : connections)
            table.AddConnection(connection);
        // Replaces the default table, which feeds the host's input to every slot, so only the
        // listed connections remain.
        rig.SetProperty(65, table);
        rig.SetParam(P::kPower, 1.0);
        rig.Apply();
    }
    // Without hostInput the grid gets a null MIDI input. The rig copies this context and fills in
    // the audio streams and the sample count itself.
    void Block(Vexlo::Audio::MIDI::CBufferMIDITarget* hostInput = nullptr)
    {
        DSP::CProcessContext context;
        context.midiInput = hostInput != nullptr ? &hostInput->GetEvents() : nullptr;
        context.midiOutput = &hostOutput;
        rig.Process(256, &context);
    }
    CGridRig rig;
    // Kept so that a test can queue events and read what arrived. Entries other than 0, 8 and 57
    // stay null.
    std::shared_ptr<CFakePlugin> plugins[64];
    Vexlo::Audio::MIDI::CBufferMIDITarget hostOutput{64};
};

TEST(GridMIDITest, SlotToBusToSlotArrivesInTheSameBlock)
{
    RoutedGrid grid({{1, 0, 0, 1, 0}, {0, 1, 1, 8, 0}});
    grid.plugins[0]->toSend.push_back({12.0, 0x90, 60});
    grid.Block();
    ASSERT_EQ(grid.plugins[8]->received.size(), 1u);
    EXPECT_EQ(grid.plugins[8]->received[0].block, 0);
    EXPECT_EQ(grid.plugins[8]->received[0].time, 12.0);
    // Nothing reaches the host, nor a slot without a connection.
    EXPECT_EQ(grid.hostOutput.GetEvents().GetCount(), 0);
    EXPECT_TRUE(grid.plugins[57]->received.empty());
}

TEST(GridMIDITest, EventBeyondTheBlockArrivesShiftedInTheNext)
{
    RoutedGrid grid({{1, 0, 0, 1, 0}, {0, 1, 1, 8, 0}});
    // Ten samples past the end of a 256 sample block: 266 - 256 leaves time 10 in block 1.
    grid.plugins[0]->toSend.push_back({256.0 + 10.0, 0x90, 61});
    grid.Block();
    EXPECT_TRUE(grid.plugins[8]->received.empty());
    grid.Block();
    ASSERT_EQ(grid.plugins[8]->received.size(), 1u);
    EXPECT_EQ(grid.plugins[8]->received[0].block, 1);
    EXPECT_EQ(grid.plugins[8]->received[0].time, 10.0);
}

TEST(GridMIDITest, OutputColumnToBusZeroReachesTheHostInTheSameBlock)
{
    RoutedGrid grid({{1, 57, 0, 0, 0}});
    grid.plugins[57]->toSend.push_back({3.0, 0x90, 62});
    grid.Block();
    ASSERT_EQ(grid.hostOutput.GetEvents().GetCount(), 1);
    EXPECT_EQ(grid.hostOutput.GetEvents().GetItem(0).GetTime(), 3.0);
    EXPECT_EQ(grid.hostOutput.GetEvents().GetItem(0).GetData()[1], 62);
}

TEST(GridMIDITest, HostInputMergesWithABusChannel)
{
    // Slot 57 hears the whole host input and, from bus 2, channel 10 only; slot 0 feeds that bus.
    RoutedGrid grid({{0, 0, 1, 57, 0}, {1, 0, 0, 2, 0}, {0, 2, 1, 57, 10}, {0, 0, 1, 8, 2}});
    Vexlo::Audio::MIDI::CBufferMIDITarget host(8);
    Vexlo::Audio::MIDI::CMIDIEvent event;
    event.SetLength(3);
    event.GetData()[0] = 0x90;  // channel 1
    event.GetData()[1] = 40;
    event.SetTime(20.0);
    host.AddEvent(event);
    event.GetData()[0] = 0x91;  // channel 2
    event.GetData()[1] = 41;
    event.SetTime(30.0);
    host.AddEvent(event);
    grid.plugins[0]->toSend.push_back({5.0, 0x99, 50});   // channel 10
    grid.plugins[0]->toSend.push_back({6.0, 0x90, 51});   // channel 1, filtered out
    grid.Block(&host);
    const auto& merged = grid.plugins[57]->received;
    // Ordered by time across both sources: 50 at 5, 40 at 20, 41 at 30. Note 51 at 6 is on channel
    // 1 and stops at the bus connection.
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0].data1, 50);
    EXPECT_EQ(merged[1].data1, 40);
    EXPECT_EQ(merged[2].data1, 41);
    // Slot 8 takes the host's channel 2 only.
    ASSERT_EQ(grid.plugins[8]->received.size(), 1u);
    EXPECT_EQ(grid.plugins[8]->received[0].data1, 41);
}

} // namespace
