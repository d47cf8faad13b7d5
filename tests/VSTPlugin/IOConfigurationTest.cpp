// The choice of the DSP object's I/O configuration and the pin properties.

#include <vector>

#include "VSTPlugin/VSTPluginTestSupport.h"

namespace VSTPluginTesting {
namespace {

// Offers the effect channel counts through effSetSpeakerArrangement, then checks what follows from
// them: the index SelectIOConfiguration() picks from the edition's table of input and output
// pairs, and the flags and arrangement each pin reports. The table and its default index must be
// in EditionConfig() before Create(), while the counts are negotiated on the finished effect. The
// input arrangement travels as an integer and the output one as a pointer. An expected index of -1
// means that no pair has enough channels.
struct CSelectionCase {
  std::vector<std::pair<int, int>> table;
  int inputs;
  int outputs;
  int expected;
};

class SelectionTest : public VSTPluginTest,
                      public ::testing::WithParamInterface<CSelectionCase> {};

// A later pair that fits replaces the current choice only if it leaves fewer spare channels on
// both sides. For 2 in and 2 out, {2, 8} leaves 0 and 6; {2, 2} leaves 0 and 0, which does not
// improve the inputs, so index 0 stays. {4, 8} leaves 2 and 6, both shrink, and index 1 wins.
TEST_P(SelectionTest, KeepsTheFirstFitUnlessBothSurplusesShrink) {
  const CSelectionCase& c = GetParam();
  EditionConfig().configurations = c.table;
  EditionConfig().defaultConfiguration = 0;
  VST2::AEffect* effect = Create();
  ASSERT_NE(effect, nullptr);
  VST2::VstSpeakerArrangement in{};
  VST2::VstSpeakerArrangement out{};
  in.numChannels = c.inputs;
  out.numChannels = c.outputs;
  in.type = out.type = VST2::kSpeakerArrUserDefined;
  Dispatch(effect, VST2::effSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&in), &out);
  EXPECT_EQ(Plug(effect).SelectIOConfiguration(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, SelectionTest,
    ::testing::Values(
        // The input surplus of the first is not beaten.
        CSelectionCase{{{2, 8}, {2, 2}}, 2, 2, 0},
        CSelectionCase{{{4, 8}, {2, 2}}, 2, 2, 1},
        CSelectionCase{{{1, 1}, {2, 2}}, 2, 2, 1},
        // A side without channels takes the other's count.
        CSelectionCase{{{0, 2}}, 2, 2, 0},
        CSelectionCase{{{1, 1}, {2, 1}, {1, 2}}, 2, 2, -1}));

TEST_F(VSTPluginTest, TooManyChannelsAreRefusedAndClamped) {
  EditionConfig().layout.inputs = 2;
  EditionConfig().layout.outputs = 2;
  VST2::AEffect* effect = Create();
  ASSERT_NE(effect, nullptr);
  VST2::VstSpeakerArrangement in{};
  VST2::VstSpeakerArrangement out{};
  in.numChannels = 6;
  out.numChannels = 1;
  in.type = VST2::kSpeakerArrUserDefined;
  out.type = VST2::kSpeakerArrMono;
  // The 0 is a refusal, yet the call still changes the state: 6 inputs are cut to the layout's 2,
  // and the single output is kept.
  EXPECT_EQ(Dispatch(effect, VST2::effSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&in),
                     &out),
            0);
  EXPECT_EQ(Plug(effect).GetNegotiatedInputs(), 2);
  EXPECT_EQ(Plug(effect).GetNegotiatedOutputs(), 1);
  VST2::VstPinProperties pin{};
  ASSERT_EQ(Dispatch(effect, VST2::effGetOutputProperties, 0, 0, &pin), 1);
  // Each side is judged on its own. The output pin carries the host's mono arrangement, while the
  // input pin, whose 6 channels were not accepted as sent, has no speaker flag.
  EXPECT_TRUE(pin.flags & VST2::kVstPinUseSpeaker);
  EXPECT_EQ(pin.arrangementType, VST2::kSpeakerArrMono);
  ASSERT_EQ(Dispatch(effect, VST2::effGetInputProperties, 0, 0, &pin), 1);
  EXPECT_FALSE(pin.flags & VST2::kVstPinUseSpeaker);
}

TEST_F(VSTPluginTest, PinsOfAStereoBusWithoutArrangement) {
  VST2::AEffect* effect = Create();
  ASSERT_NE(effect, nullptr);
  VST2::VstPinProperties pin{};
  ASSERT_EQ(Dispatch(effect, VST2::effGetInputProperties, 0, 0, &pin), 1);
  // Only the first pin of the pair has the stereo flag; the second is just active, though both
  // report the stereo arrangement.
  EXPECT_EQ(pin.flags, VST2::kVstPinIsActive | VST2::kVstPinIsStereo);
  EXPECT_EQ(pin.arrangementType, VST2::kSpeakerArrStereo);
  // Cleared so that values left from pin 0 cannot satisfy the checks on pin 1.
  pin = {};
  ASSERT_EQ(Dispatch(effect, VST2::effGetInputProperties, 1, 0, &pin), 1);
  EXPECT_EQ(pin.flags, VST2::kVstPinIsActive);
  EXPECT_EQ(pin.arrangementType, VST2::kSpeakerArrStereo);
  EXPECT_STREQ(pin.label, "In");
  // With two pins per side, 2 is the first index past the end.
  for (int32_t index : {-1, 2, 100}) {
    EXPECT_EQ(Dispatch(effect, VST2::effGetInputProperties, index, 0, &pin), 0) << index;
    EXPECT_EQ(Dispatch(effect, VST2::effGetOutputProperties, index, 0, &pin), 0) << index;
  }
  EXPECT_EQ(Dispatch(effect, VST2::effGetInputProperties, 0, 0, nullptr), 0);
}

TEST_F(VSTPluginTest, ChannelsBeyondTheConfigurationAreInactivePins) {
  EditionConfig().configurations = {{4, 4}, {2, 2}};
  EditionConfig().defaultConfiguration = 1;
  VST2::AEffect* effect = Create();
  ASSERT_NE(effect, nullptr);
  VST2::VstSpeakerArrangement in{};
  VST2::VstSpeakerArrangement out{};
  in.numChannels = out.numChannels = 2;
  in.type = out.type = VST2::kSpeakerArrStereo;
  Dispatch(effect, VST2::effSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&in), &out);
  VST2::VstPinProperties pin{};
  // Two channels select {2, 2}, but four input pins remain: pin 3 is answered with no flags set,
  // and index 4 is out of range.
  ASSERT_EQ(Dispatch(effect, VST2::effGetInputProperties, 3, 0, &pin), 1);
  EXPECT_EQ(pin.flags, 0);
  EXPECT_EQ(Dispatch(effect, VST2::effGetInputProperties, 4, 0, &pin), 0);
}

}  // namespace
}  // namespace VSTPluginTesting
