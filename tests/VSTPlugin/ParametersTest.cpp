// Host parameters: names, labels, displays, normalisation and what the host
// hears of changes made inside the plug-in.

#include <string>

#include "VSTPlugin/VSTPluginTestSupport.h"

namespace VSTPluginTesting {
namespace {

// Index 0 is the bypass, 1 and 2 are the filter's inputs, 3 and 4 its outputs, whose names carry
// the prefix OUT:. An index on either side of 0 to 4 must answer with the name Unknown, empty
// texts and the value 0.
TEST_F(VSTPluginTest, ParameterTexts) {
  // Set before Create, because the filter takes the name over in its constructor.
  EditionConfig().outputName = "An output named thirty chars!!";
  VST2::AEffect* effect = Create();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(DispatchText(effect, VST2::effGetParamName, 0), "Bypass");
  EXPECT_EQ(DispatchText(effect, VST2::effGetParamLabel, 0), "");
  EXPECT_EQ(DispatchText(effect, VST2::effGetParamDisplay, 0), "Off");
  EXPECT_EQ(DispatchText(effect, VST2::effGetParamName, 1), "P0");
  // The 30 characters are cut: four for the prefix plus the first 19 of the name give "OUT:An
  // output named thi", 23 in all.
  EXPECT_EQ(DispatchText(effect, VST2::effGetParamName, 3),
            "OUT:" + std::string(EditionConfig().outputName).substr(0, 19));
  EXPECT_EQ(DispatchText(effect, VST2::effGetParamName, 4), "OUT:Out1");
  for (int32_t index : {-1, 5, 1000}) {
    EXPECT_EQ(DispatchText(effect, VST2::effGetParamName, index), "Unknown") << index;
    EXPECT_EQ(DispatchText(effect, VST2::effGetParamLabel, index), "") << index;
    EXPECT_EQ(DispatchText(effect, VST2::effGetParamDisplay, index), "") << index;
    EXPECT_EQ(effect->getParameter(effect, index), 0.0f) << index;
  }
  EXPECT_EQ(Dispatch(effect, VST2::effCanBeAutomated, 2), 1);
}

TEST_F(VSTPluginTest, HostValuesAreNormalised) {
  VST2::AEffect* effect = Create();
  ASSERT_NE(effect, nullptr);
  auto& plug = Plug(effect);
  // P0 runs from 0 to 10, so the host's 0.5 becomes 5.0 inside the plug-in and comes back as 0.5.
  effect->setParameter(effect, 1, 0.5f);
  EXPECT_DOUBLE_EQ(plug.GetInputAdapters().At(1).GetValue(), 5.0);
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 1), 0.5f);
  // Outside the range is clamped, never stored.
  effect->setParameter(effect, 1, 2.0f);
  EXPECT_DOUBLE_EQ(plug.GetInputAdapters().At(1).GetValue(), 10.0);
}

// Blocks in which no parameter was stored skip comparing them all: a value
// the host stores after such blocks, one stored from the plug-in's side, and
// one stored while processing was off all reach the DSP object in the next
// block, each as the one change of that block.
TEST_F(VSTPluginTest, ParameterChangesReachTheDSPObjectAfterQuietBlocks) {
  VST2::AEffect* effect = CreateStarted();
  ASSERT_NE(effect, nullptr);
  CTestEditionFilter& filter = *LastFilter();
  CHostBuffers buffers(effect, 64);
  // Sounding, so that the blocks reach the filter's own processing.
  buffers.in[0][0] = 0.5f;
  // Runs three blocks without storing a value and returns the running total of blocks that saw a
  // change. The first call below takes in whatever the start left to report; the second must then
  // return the same total.
  const auto quietBlocks = [&] {
    for (int b = 0; b < 3; ++b) buffers.Process(effect, 64);
    return filter.blocksWithVariations.load();
  };
  int quiet = quietBlocks();
  EXPECT_EQ(quietBlocks(), quiet);
  effect->setParameter(effect, 1, 0.5f);
  buffers.Process(effect, 64);
  EXPECT_EQ(filter.blocksWithVariations.load(), quiet + 1);
  // The mask counts the filter's own parameters: bit 0 is its parameter 0, which the host knows as
  // index 1 because the bypass comes first.
  EXPECT_EQ(filter.lastVariationParams.load(), 0b1u);
  EXPECT_EQ(filter.lastParams[0].load(), 5.0);

  quiet = quietBlocks();
  // Adapters use the host's index, so At(2) is the filter's parameter 1: bit 1 of the mask and
  // lastParams[1].
  Plug(effect).GetInputAdapters().At(2).SetValue(3.0);
  buffers.Process(effect, 64);
  EXPECT_EQ(filter.blocksWithVariations.load(), quiet + 1);
  EXPECT_EQ(filter.lastVariationParams.load(), 0b10u);
  EXPECT_EQ(filter.lastParams[1].load(), 3.0);

  quiet = quietBlocks();
  // Processing goes off, a value is stored, and processing comes on again. The next block must
  // bring 0.25 of 10, that is 2.5, and still hold the 3.0 stored earlier through the adapter.
  Dispatch(effect, VST2::effMainsChanged, 0, 0);
  effect->setParameter(effect, 1, 0.25f);
  Dispatch(effect, VST2::effMainsChanged, 0, 1);
  buffers.Process(effect, 64);
  EXPECT_EQ(filter.lastParams[0].load(), 2.5);
  EXPECT_EQ(filter.lastParams[1].load(), 3.0);
}

TEST_F(VSTPluginTest, HostChangesNeverCallTheHostBack) {
  VST2::AEffect* effect = CreateStarted();
  ASSERT_NE(effect, nullptr);
  // Taken after the start, so that calls made while starting do not count. The five stores cover
  // an input, the bypass, an output and an index on either side of the range.
  const size_t before = host.CallCount();
  effect->setParameter(effect, 1, 0.7f);
  effect->setParameter(effect, 0, 1.0f);
  effect->setParameter(effect, 4, 0.5f);
  effect->setParameter(effect, -3, 0.5f);
  effect->setParameter(effect, 99, 0.5f);
  EXPECT_EQ(host.CallCount(), before);
}

TEST_F(VSTPluginTest, GestureSendsBeginAutomationPerChangeAndEnd) {
  VST2::AEffect* effect = CreateStarted();
  ASSERT_NE(effect, nullptr);
  auto& adapter = Plug(effect).GetInputAdapters().At(2);
  host.ClearCalls();
  adapter.BeginCapture();
  adapter.SetValue(3.0);
  adapter.SetValue(4.0);
  adapter.EndCapture();
  std::vector<int32_t> opcodes;
  for (const CHostCall& call : host.Calls()) {
    opcodes.push_back(call.opcode);
    EXPECT_EQ(call.index, 2);
  }
  EXPECT_EQ(opcodes, (std::vector<int32_t>{VST2::audioMasterBeginEdit, VST2::audioMasterAutomate,
                                           VST2::audioMasterAutomate, VST2::audioMasterEndEdit}));
  // opt carries the normalised value: the last change, 4.0 in a range of 10, goes out as 0.4.
  EXPECT_FLOAT_EQ(host.CallsOf(VST2::audioMasterAutomate).back().opt, 0.4f);
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 2), 0.4f);
}

// Without BeginCapture the host gets no automation call, yet reading the parameter gives the new
// value: 6.0 of 10 as 0.6.
TEST_F(VSTPluginTest, ChangeWithoutGestureIsNotAutomation) {
  VST2::AEffect* effect = CreateStarted();
  ASSERT_NE(effect, nullptr);
  host.ClearCalls();
  Plug(effect).GetInputAdapters().At(1).SetValue(6.0);
  EXPECT_EQ(host.Count(VST2::audioMasterAutomate), 0);
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 1), 0.6f);
}

TEST_F(VSTPluginTest, OutOfRangeAutomationDoesNothing) {
  VST2::AEffect* effect = CreateStarted();
  ASSERT_NE(effect, nullptr);
  host.ClearCalls();
  auto& plug = Plug(effect);
  // Both indices lie just outside the valid 0 to 4. The call with index 1 afterwards shows that
  // the same route does reach the host, so the count of zero means something.
  plug.setParameterAutomated(-1, 0.5f);
  plug.setParameterAutomated(5, 0.5f);
  EXPECT_EQ(host.CallCount(), 0u);
  plug.setParameterAutomated(1, 0.5f);
  EXPECT_EQ(host.Count(VST2::audioMasterAutomate), 1);
}

}  // namespace
}  // namespace VSTPluginTesting
