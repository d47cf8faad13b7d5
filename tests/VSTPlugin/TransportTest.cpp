// The host's transport as the DSP object reads it.

#include "VSTPlugin/TestHost.h"
#include "VexloExt/VSTPlugin/VSTEffectBase.h"
#include "VexloExt/VSTPlugin/VSTTransportInfo.h"

#include <gtest/gtest.h>

namespace VSTPluginTesting {
namespace {

using VexloExt::VSTPlugin::CVSTTransportInfo;

// The least an effect needs to reach the test host: a callback and an empty process method. Create
// it after the CTestHost, so that its calls find one.
class CBareEffect : public VexloExt::VSTPlugin::CVSTEffectBase {
 public:
  CBareEffect() : CVSTEffectBase(&CTestHost::Callback, 1, 0) {}
  void processReplacing(float**, float**, int32_t) override {}
};

TEST(VSTTransportTest, ReadsValidFieldsAndAsksOnce) {
  CTestHost host;
  CBareEffect effect;
  // With 2.5 further down, this pins the rounding: halves go away from zero, -2.5 to -3 and 2.5 to
  // 3. Adding 0.5 and taking the floor would give -2 here.
  host.timeInfo.samplePos = -2.5;
  host.timeInfo.sampleRate = 48000.0;
  host.timeInfo.cycleStartPos = 4.0;
  host.timeInfo.cycleEndPos = 8.0;
  // Counted in 80ths of a frame, so 80 reads back as 1.0.
  host.timeInfo.smpteOffset = 80;
  host.timeInfo.smpteFrameRate = VST2::kVstSmpte239fps;
  host.timeInfo.tempo = 90.0;
  // The tempo above is filled in but its valid flag is left out, so GetTempo has to answer 0.
  host.timeInfo.flags = VST2::kVstCyclePosValid | VST2::kVstSmpteValid |
                        VST2::kVstTransportPlaying | VST2::kVstTransportCycleActive;
  CVSTTransportInfo transport(effect);
  EXPECT_EQ(transport.GetSamplePosition(), -3);
  EXPECT_DOUBLE_EQ(transport.GetCycleStart(), 4.0);
  EXPECT_DOUBLE_EQ(transport.GetCycleEnd(), 8.0);
  EXPECT_DOUBLE_EQ(transport.GetSmpteOffset(), 1.0);
  EXPECT_EQ(transport.GetSmpteFrameRate(), 7);
  EXPECT_TRUE(transport.IsPlaying());
  EXPECT_TRUE(transport.IsCycleActive());
  EXPECT_FALSE(transport.IsRecording());
  // Not marked valid.
  EXPECT_EQ(transport.GetTempo(), 0.0);
  EXPECT_EQ(transport.GetTimeSigNumerator(), 0);
  // Ten getters have run by now on a single request to the host.
  EXPECT_EQ(host.Count(VST2::audioMasterGetTime), 1);
  // The value of a time request is the mask of fields wanted.
  EXPECT_EQ(host.CallsOf(VST2::audioMasterGetTime)[0].value, CVSTTransportInfo::kRequest);

  host.timeInfo.samplePos = 2.5;
  CVSTTransportInfo next(effect);
  EXPECT_EQ(next.GetSamplePosition(), 3);
  // The seconds come from the unrounded position, 2.5 and not 3.
  EXPECT_DOUBLE_EQ(next.GetTimeInSeconds(), 2.5 / 48000.0);
}

TEST(VSTTransportTest, NoTimeInformationAnswersZero) {
  CTestHost host;
  host.givesTimeInfo = false;
  CBareEffect effect;
  CVSTTransportInfo transport(effect);
  EXPECT_EQ(transport.GetTempo(), 0.0);
  EXPECT_EQ(transport.GetSamplePosition(), 0);
  EXPECT_FALSE(transport.IsPlaying());
  EXPECT_EQ(transport.GetSmpteFrameRate(), 0);
  // A refused request is not repeated: four getters, one call.
  EXPECT_EQ(host.Count(VST2::audioMasterGetTime), 1);
}

TEST(VSTTransportTest, FrameRateCodes) {
  // Indexed by the host's code. Codes 6 and 7 share 1 with code 0, 8 and 9 have no rate and give
  // 0, and 3 and 4 map to 5 and 4, so the mapping is no plain offset.
  const int32_t expected[] = {1, 2, 3, 5, 4, 6, 1, 1, 0, 0, 7, 8, 9, 10};
  for (int32_t code = 0; code < 14; ++code)
    EXPECT_EQ(VexloExt::VSTPlugin::MapSmpteFrameRate(code), expected[code]) << code;
  EXPECT_EQ(VexloExt::VSTPlugin::MapSmpteFrameRate(14), 0);
  EXPECT_EQ(VexloExt::VSTPlugin::MapSmpteFrameRate(-1), 0);
}

}  // namespace
}  // namespace VSTPluginTesting
