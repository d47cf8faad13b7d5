// The effect edition in-process, as its plug-in module builds it: its I/O
// table with the side-chain bus, its outputs, what the host sees through
// the wrapper, and whole sessions with real hosted plug-ins travelling in a
// state chunk.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PluginsFilters/Effect/BraidmontWithSideChain.h"
#include "Vexlo/Audio/DSP/BusInfo.h"
#include "Vexlo/Audio/VSTHost/VSTPluginPropertyValue.h"
#include "VSTPlugin/TestHost.h"
#include "VexloExt/VSTPlugin/VSTPlug.h"
#include "VexloExt/VSTPlugin/VSTPluginEntry.h"

namespace EffectEditionTesting {
namespace {

using namespace VSTPluginTesting;
using PluginsFilters::CBraidmontWithSideChain;
namespace DSP = Vexlo::Audio::DSP;

// The object pointer is untyped, so it is cast back to CVSTEffectBase first and only then down to
// CVSTPlug. Casting straight to CVSTPlug would skip any pointer adjustment between the two
// classes.
VexloExt::VSTPlugin::CVSTPlug& Plug(VST2::AEffect* effect) {
  return *static_cast<VexloExt::VSTPlugin::CVSTPlug*>(
      static_cast<VexloExt::VSTPlugin::CVSTEffectBase*>(effect->object));
}

// The table holds eight configurations with a side chain at indices 0 to 7, for 1 to 8 main
// channels, followed by nine without one at indices 8 to 16. The index is what
// SelectIOConfiguration returns, so the order is part of what is checked.
TEST(EffectEditionTest, SideChainConfigurationTable) {
  const DSP::CProcessInfo& table = CBraidmontWithSideChain::GetIOConfigurations();
  ASSERT_EQ(table.GetConfigurations().GetCount(), 17);
  // Index 1 is k = 2 below: two main and two side-chain inputs, two outputs.
  EXPECT_EQ(table.GetDefaultConfigurationIndex(), 1);
  // The table's own counts are the widest of its configurations: k = 8 with a one-channel side
  // chain needs 8 + 1 = 9 inputs and 8 outputs.
  EXPECT_EQ(table.GetInputs().GetCount(), 9);
  EXPECT_EQ(table.GetOutputs().GetCount(), 8);
  // The side chain is as wide as the main bus up to four channels and has one channel beyond that,
  // so k = 4 takes 8 inputs but k = 5 only 6.
  const int sideChain[] = {1, 2, 3, 4, 1, 1, 1, 1};
  for (int k = 1; k <= 8; ++k) {
    const DSP::IIOConfiguration& configuration = table.GetConfigurations().GetItem(k - 1);
    SCOPED_TRACE(k);
    EXPECT_STREQ(configuration.GetName(), "");
    EXPECT_EQ(configuration.GetInputs().GetCount(), k + sideChain[k - 1]);
    EXPECT_EQ(configuration.GetOutputs().GetCount(), k);
    const auto& inputs = configuration.GetInputBuses();
    ASSERT_EQ(inputs.GetCount(), 2);
    EXPECT_STREQ(inputs.GetItem(0).GetName(), "");
    EXPECT_EQ(inputs.GetItem(0).GetFirstChannel(), 0);
    EXPECT_EQ(inputs.GetItem(0).GetChannelCount(), k);
    EXPECT_STREQ(inputs.GetItem(1).GetName(), "Side Chain");
    // The side chain follows directly on the main bus: for k = 3 the main bus has channels 0 to 2
    // and the side chain 3 to 5.
    EXPECT_EQ(inputs.GetItem(1).GetFirstChannel(), k);
    EXPECT_EQ(inputs.GetItem(1).GetChannelCount(), sideChain[k - 1]);
    ASSERT_EQ(configuration.GetOutputBuses().GetCount(), 1);
    EXPECT_STREQ(configuration.GetOutputBuses().GetItem(0).GetName(), "Output");
    EXPECT_EQ(configuration.GetOutputBuses().GetItem(0).GetChannelCount(), k);
  }
  // Input and output counts of the configurations without a side chain. The first is the only one
  // whose counts differ, one channel in and two out.
  const std::pair<int, int> plain[] = {{1, 2}, {1, 1}, {2, 2}, {3, 3}, {4, 4},
                                       {5, 5}, {6, 6}, {7, 7}, {8, 8}};
  for (int i = 0; i < 9; ++i) {
    const DSP::IIOConfiguration& configuration = table.GetConfigurations().GetItem(8 + i);
    EXPECT_EQ(configuration.GetInputs().GetCount(), plain[i].first) << i;
    EXPECT_EQ(configuration.GetOutputs().GetCount(), plain[i].second) << i;
    ASSERT_EQ(configuration.GetInputBuses().GetCount(), 1);
    EXPECT_STREQ(configuration.GetInputBuses().GetItem(0).GetName(), "Input");
  }
}

// Addresses are compared, not contents: instances and clones must refer to one and the same table,
// so equal copies would fail.
TEST(EffectEditionTest, InstancesAndClonesShareTheTable) {
  CBraidmontWithSideChain first;
  CBraidmontWithSideChain second;
  EXPECT_EQ(&first.GetProcessInfo(), &second.GetProcessInfo());
  // Clone hands over a raw pointer that the caller owns, so it goes straight into a unique_ptr.
  // The cast below checks that the clone kept its full type.
  std::unique_ptr<DSP::IFilter> clone(first.Clone());
  ASSERT_NE(dynamic_cast<CBraidmontWithSideChain*>(clone.get()), nullptr);
  EXPECT_EQ(&clone->GetProcessInfo(), &first.GetProcessInfo());
  // 9 input and 8 output meters, level and hold, and one more.
  EXPECT_EQ(first.GetPrivateOutputParamInfos().GetCount(), 35);
}

class EffectPluginTest : public ::testing::Test {
 protected:
  // Closes what Create handed out, also when an ASSERT ended the test early. The body runs before
  // the members are destroyed, so the host is still there while the effects close. Tests must not
  // close these effects themselves.
  ~EffectPluginTest() override {
    for (VST2::AEffect* effect : effects_) Close(effect);
  }
  // May return null, which is not recorded for closing, so each caller checks the result before
  // using it.
  VST2::AEffect* Create() {
    VST2::AEffect* effect = VexloExt::VSTPlugin::VSTPluginEntry(&CTestHost::Callback);
    if (effect != nullptr) effects_.push_back(effect);
    return effect;
  }
  CTestHost host;

 private:
  std::vector<VST2::AEffect*> effects_;
};

TEST_F(EffectPluginTest, WhatTheHostSees) {
  VST2::AEffect* effect = Create();
  ASSERT_NE(effect, nullptr);
  // The host is told the table's widest counts, 9 and 8, not those of its default configuration.
  EXPECT_EQ(effect->numInputs, 9);
  EXPECT_EQ(effect->numOutputs, 8);
  EXPECT_EQ(effect->uniqueID, 0x316B6831);
  EXPECT_FALSE(effect->flags & VST2::effFlagsIsSynth);
  EXPECT_TRUE(effect->flags & VST2::effFlagsHasEditor);  // the edition comes with an interface
  EXPECT_EQ(DispatchText(effect, VST2::effGetEffectName), "QX Braidmont");
  EXPECT_EQ(DispatchText(effect, VST2::effGetProductString), "Tolvane's Braidmont");
  EXPECT_EQ(Dispatch(effect, VST2::effGetPlugCategory), 0);
  EXPECT_EQ(Dispatch(effect, VST2::effGetVendorVersion), 1740);
  // With the declared 9 and 8 channels the only fit is configuration 7.
  EXPECT_EQ(Plug(effect).SelectIOConfiguration(), 7);
  VST2::VstSpeakerArrangement in{};
  VST2::VstSpeakerArrangement out{};
  in.numChannels = out.numChannels = 2;
  in.type = out.type = VST2::kSpeakerArrStereo;
  // The input arrangement travels in the value argument and the output one in the pointer, as VST
  // 2 defines this call. Stereo both ways then selects index 1, whose main bus has two channels,
  // although the plain two-in, two-out entry at index 10 has matching counts too.
  Dispatch(effect, VST2::effSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&in), &out);
  EXPECT_EQ(Plug(effect).SelectIOConfiguration(), 1);
}

// The plug-in owns the memory it returns, so the bytes are copied into a string that stays valid
// after later calls. A size of zero or less gives an empty string.
std::string GetChunk(VST2::AEffect* effect) {
  void* data = nullptr;
  const intptr_t size = Dispatch(effect, VST2::effGetChunk, 0, 0, &data);
  return size > 0 ? std::string(static_cast<const char*>(data), static_cast<size_t>(size))
                  : std::string();
}

// Renders 16 blocks of 256 samples, 4096 in all, and returns the first output channel only. Hosted
// plug-ins carry their state on from block to block, so two instances compare only if both have
// processed the same blocks before.
std::vector<float> Render(VST2::AEffect* effect) {
  CHostBuffers buffers(effect, 256);
  std::vector<float> rendered;
  for (int block = 0; block < 16; ++block) {
    for (int k = 0; k < 256; ++k) {
      // The phase counts on across blocks: block 1 starts at sample 256, so the sine has no jump
      // at block borders.
      const float sample = 0.25f * static_cast<float>(std::sin(0.05 * (block * 256 + k)));
      buffers.in[0][static_cast<size_t>(k)] = buffers.in[1][static_cast<size_t>(k)] = sample;
    }
    buffers.Process(effect, 256);
    rendered.insert(rendered.end(), buffers.out[0].begin(), buffers.out[0].end());
  }
  return rendered;
}

// Takes a session from one instance to another through the state chunk alone, then checks the copy
// twice: by the chunk it saves in turn and by the sound it renders.
TEST_F(EffectPluginTest, SessionWithRealPluginsTravelsInTheChunk) {
  VST2::AEffect* source = Create();
  ASSERT_NE(source, nullptr);
  auto& properties = Plug(source).GetInternals().GetInputCustomProperties();
  for (const auto& [slot, path] : {std::pair<int, const char*>{0, "/usr/lib/vst/MaFreeverb-vst.so"},
                                   {1, "/usr/lib/lxvst/DragonflyRoomReverb-vst.so"}}) {
    Vexlo::Audio::VSTHost::CVSTPluginPropertyValue value;
    ASSERT_TRUE(value.LoadPlugin(path, 0)) << path;
    properties.GetFactory(slot).SetValue(value);
  }
  // Set-up gives the hosted plug-ins the audio configuration.
  Start(source, 44100.0f, 256);
  const std::string chunk = GetChunk(source);
  ASSERT_GT(chunk.size(), 1u);
  // The names are searched for in the raw bytes, so this also relies on the chunk keeping them as
  // plain text.
  EXPECT_NE(chunk.find("MaFreeverb"), std::string::npos);
  EXPECT_NE(chunk.find("DragonflyRoomReverb"), std::string::npos);

  VST2::AEffect* restored = Create();
  ASSERT_NE(restored, nullptr);
  // Loaded before the host switches the instance on, as the source was set.
  ASSERT_EQ(Dispatch(restored, VST2::effSetChunk, 0, static_cast<intptr_t>(chunk.size()),
                     const_cast<char*>(chunk.data())),
            1);
  Start(restored, 44100.0f, 256);
  // Saving again must give the same bytes. This is compared before either instance renders, while
  // both have only been started.
  EXPECT_EQ(GetChunk(restored), chunk);
  const std::vector<float> expected = Render(source);
  const std::vector<float> actual = Render(restored);

  // Guards the comparison below: two silent renderings would match perfectly and prove nothing.
  double energy = 0.0;
  for (float sample : expected) energy += static_cast<double>(sample) * sample;
  EXPECT_GT(energy, 1e-6);
  // Must hold before the loop, which indexes both vectors by the length of the expected one.
  ASSERT_EQ(actual.size(), expected.size());
  // A hosted reverb's own state text rounds its values a little, and its
  // feedback carries that on: equal to 80 dB below the signal.
  for (size_t k = 0; k < expected.size(); ++k) ASSERT_NEAR(actual[k], expected[k], 1e-4) << k;
}

}  // namespace
}  // namespace EffectEditionTesting
