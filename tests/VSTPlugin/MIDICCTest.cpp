// Controller messages both ways through the internals' MIDI CC handling.

#include "Vexlo/Audio/Plugin/MIDICCSetting.h"
#include "VSTPlugin/VSTPluginTestSupport.h"

namespace VSTPluginTesting {
namespace {

// Sends a controller message in through effProcessEvents and collects outgoing ones from the host
// while blocks are processed. One MIDI controller object holds the settings for both directions,
// and they are set on an effect that is already started. The host's calls are cleared just before
// the step under test, so that only its own traffic is counted.
TEST_F(VSTPluginTest, ControlChangeDrivesItsParameterAsOneGesture) {
  VST2::AEffect* effect = CreateStarted();
  ASSERT_NE(effect, nullptr);
  auto& controller = Plug(effect).GetInternals().GetMIDIController();
  auto& setting = controller.GetInputSettings().GetItem(1);
  setting.SetMIDIEnabled(true);
  setting.SetChannel(0);
  setting.SetNumber(7);
  host.ClearCalls();
  CHostEvents events(2);
  // 0xB2 is a control change on the third channel, counted from 0 on the wire and reported as 3
  // below. The input setting's channel 0 lets it through, and 127 / 127 gives the parameter value
  // 1.0.
  events.records[0].midiData[0] = static_cast<char>(0xB2);
  events.records[0].midiData[1] = 7;
  events.records[0].midiData[2] = 127;
  // The second record is no MIDI message and must leave the gesture and the last message
  // untouched.
  events.records[1].type = VST2::kVstSysExType;
  EXPECT_EQ(Dispatch(effect, VST2::effProcessEvents, 0, 0, events.List()), 1);
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 1), 1.0f);
  std::vector<int32_t> opcodes;
  for (const CHostCall& call : host.Calls()) opcodes.push_back(call.opcode);
  EXPECT_EQ(opcodes, (std::vector<int32_t>{VST2::audioMasterBeginEdit, VST2::audioMasterAutomate,
                                           VST2::audioMasterEndEdit}));
  const auto& last = controller.GetLastMessage();
  EXPECT_EQ(last.GetChannel(), 3);
  EXPECT_EQ(last.GetNumber(), 7);
  EXPECT_EQ(last.GetValue(), 127);
}

TEST_F(VSTPluginTest, OutputSendsItsControllerValueOncePerChange) {
  VST2::AEffect* effect = CreateStarted();
  ASSERT_NE(effect, nullptr);
  auto& setting = Plug(effect).GetInternals().GetMIDIController().GetOutputSettings().GetItem(0);
  setting.SetMIDIEnabled(true);
  setting.SetChannel(2);
  setting.SetNumber(20);
  setting.SetMin(0.0);
  setting.SetMax(1.0);
  CHostBuffers buffers(effect, 512);
  buffers.in[0][0] = 0.5f;
  host.ClearCalls();
  // 50 refreshes per second at 44100 Hz: one every 882 samples.
  for (int block = 0; block < 8; ++block) buffers.Process(effect, 512);
  const auto events = host.Events();
  // Eight blocks are 4096 samples and span four refreshes of 882, but an unchanged value is not
  // sent again.
  ASSERT_EQ(events.size(), 1u);
  // Channels count from 1 in the settings, so channel 2 becomes 0xB0 + 1.
  EXPECT_EQ(static_cast<uint8_t>(events[0].midiData[0]), 0xB1);
  EXPECT_EQ(events[0].midiData[1], 20);
  EXPECT_EQ(events[0].midiData[2], 0);
  EXPECT_EQ(events[0].byteSize, 32);
}

}  // namespace
}  // namespace VSTPluginTesting
