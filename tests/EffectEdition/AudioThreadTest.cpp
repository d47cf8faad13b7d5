// The built effect module in a host of our own that counts what its audio
// thread does: over a thousand 64-sample blocks a musician's session makes
// no allocation, no free and exactly one mutex lock per block, the audio
// section's, whatever the grid holds.

#include <gtest/gtest.h>

#include <string>

#include "AudioThreadHost.h"
#include "tools/VSTRender/RenderChunk.h"

namespace EffectEditionTesting {
namespace {

constexpr int kBlocks = 1000;
constexpr const char* kFreeverb = "/usr/lib/vst/MaFreeverb-vst.so";

void ExpectOneLockPerBlock(const CAudioThreadHost::Counts& counts) {
  EXPECT_EQ(counts.allocations, 0);
  EXPECT_EQ(counts.deallocations, 0);
  EXPECT_EQ(counts.locks, kBlocks);
}

TEST(HostAudioThreadTest, EmptyGridAndAReverbInSlotZero) {
  CAudioThreadHost host(VEXLO_EFFECT_MODULE);
  ASSERT_NE(host.Effect(), nullptr) << host.Error();
  host.Start();
  ExpectOneLockPerBlock(host.RunCounted(kBlocks));

  const std::string chunk = VSTRender::MakeChunkWithPlugin(host.Effect(), kFreeverb);
  ASSERT_FALSE(chunk.empty());
  ASSERT_TRUE(host.SetChunk(chunk));
  ExpectOneLockPerBlock(host.RunCounted(kBlocks));
}

}  // namespace
}  // namespace EffectEditionTesting
