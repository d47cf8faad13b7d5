// The entry point and the effect record the host receives.

#include "VSTPlugin/VSTPluginTestSupport.h"

namespace VSTPluginTesting {
namespace {

// Runs the entry point against a scripted host and checks what it hands back: nothing when the
// host reports version 0 or the edition has no filter, otherwise an effect record. The record's
// channels and flags follow EditionConfig(), so a test has to change that before it calls
// Create(). LastFilter() follows the newest instance, and it stays null when creation stops at the
// version check.
TEST_F(VSTPluginTest, HostWithoutVersionGetsNoEffect) {
  host.version = 0;
  EXPECT_EQ(Create(), nullptr);
  EXPECT_EQ(LastFilter(), nullptr);
}

TEST_F(VSTPluginTest, VersionIsAskedTwiceBeforeAnyEffectExists) {
  ASSERT_NE(Create(), nullptr);
  // Both queries are made while the entry point is still running, so the host has to answer them
  // with a null effect.
  const auto versions = host.CallsOf(VST2::audioMasterVersion);
  ASSERT_EQ(versions.size(), 2u);
  for (const CHostCall& call : versions) EXPECT_EQ(call.effect, nullptr);
}

TEST_F(VSTPluginTest, ProductWithoutFilterGetsNoEffect) {
  EditionConfig().noFilter = true;
  EXPECT_EQ(Create(), nullptr);
}

// The expected counts differ from the layout's only in the generator row, where 0 inputs and 2
// outputs become 2 and 2.
struct CRecordCase {
  int32_t category;
  int inputs;
  int outputs;
  int expectedInputs;
  int expectedOutputs;
  bool synth;
};

class RecordTest : public VSTPluginTest, public ::testing::WithParamInterface<CRecordCase> {};

TEST_P(RecordTest, DeclaresChannelsFlagsAndOneProgram) {
  const CRecordCase& c = GetParam();
  EditionConfig().category = c.category;
  EditionConfig().layout.inputs = c.inputs;
  EditionConfig().layout.outputs = c.outputs;
  EditionConfig().uniqueID = 0x316B6831;
  VST2::AEffect* effect = Create();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->magic, VST2::kEffectMagic);
  EXPECT_EQ(effect->numInputs, c.expectedInputs);
  EXPECT_EQ(effect->numOutputs, c.expectedOutputs);
  EXPECT_EQ(effect->numPrograms, 1);
  // "Bypass", the layout's two inputs and its two outputs.
  EXPECT_EQ(effect->numParams, 1 + 2 + 2);
  EXPECT_EQ(effect->uniqueID, 0x316B6831);
  EXPECT_TRUE(effect->flags & VST2::effFlagsCanReplacing);
  EXPECT_TRUE(effect->flags & VST2::effFlagsProgramChunks);
  EXPECT_EQ((effect->flags & VST2::effFlagsIsSynth) != 0, c.synth);
  EXPECT_FALSE(effect->flags & VST2::effFlagsHasEditor);
  EXPECT_FALSE(effect->flags & VST2::effFlagsCanDoubleReplacing);
}

INSTANTIATE_TEST_SUITE_P(Editions, RecordTest,
                         ::testing::Values(CRecordCase{10, 8, 16, 8, 16, true},
                                           CRecordCase{14, 9, 8, 9, 8, false},
                                           // A generator declares as many inputs as outputs.
                                           CRecordCase{11, 0, 2, 2, 2, false}));

TEST_F(VSTPluginTest, InstancesAreIndependent) {
  VST2::AEffect* first = CreateStarted();
  // Taken before the second instance is made, because LastFilter() moves on to that one's filter.
  CTestEditionFilter* firstFilter = LastFilter();
  VST2::AEffect* second = CreateStarted();
  ASSERT_NE(first, second);
  ASSERT_NE(firstFilter, LastFilter());
  first->setParameter(first, 1, 0.25f);
  EXPECT_FLOAT_EQ(first->getParameter(first, 1), 0.25f);
  // P0 defaults to 1 over 0..10.
  EXPECT_FLOAT_EQ(second->getParameter(second, 1), 0.1f);
}

TEST_F(VSTPluginTest, ParametersStartAtTheirDefaults) {
  VST2::AEffect* effect = Create();
  ASSERT_NE(effect, nullptr);
  // The host sees values scaled to 0..1. Index 0 is the bypass, and index 1 is P0, so its default
  // reads as (1 - 0) / (10 - 0) = 0.1.
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 0), 0.0f);
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 1), 0.1f);
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 2), 0.2f);
  // The DSP object was prepared at 44100 Hz before the effect read it.
  EXPECT_GE(LastFilter()->initializeCalls.load(), 1);
}

}  // namespace
}  // namespace VSTPluginTesting
