// The record's accumulating entry of the built instrument, with a real
// synthesizer in slot 0: a call longer than the block size runs in parts,
// and each part must hear the notes of its own samples, timed from its own
// start, exactly as processReplacing plays them.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "VSTPlugin/DeliverableModule.h"
#include "tools/VSTRender/RenderChunk.h"

#include <gtest/gtest.h>

namespace VSTPluginTesting {
namespace {

constexpr const char* kKars = "/usr/lib/vst/Kars-vst.so";
constexpr int kBlockSize = 256;
constexpr int kCallFrames = 3 * kBlockSize;
// What the host's buffers hold before an accumulating call.
constexpr float kPrefill = 0.5f;

enum class EEntry { Replacing, Accumulating };

// Channel 0 of one host call of kCallFrames, with note-ons at the frames;
// for the accumulating entry, the processed signal alone.
std::vector<float> Render(EEntry entry, const std::vector<std::pair<int, int>>& notes) {
  CTestHost host;
  CDeliverableModule module(VEXLO_SYNTH_MODULE);
  EXPECT_TRUE(module.IsLoaded()) << module.Error();
  VST2::AEffect* effect = module.Create();
  if (effect == nullptr) return {};
  Dispatch(effect, VST2::effOpen);
  Dispatch(effect, VST2::effSetSampleRate, 0, 0, nullptr, 44100.0f);
  Dispatch(effect, VST2::effSetBlockSize, 0, kBlockSize);
  std::string chunk = VSTRender::MakeChunkWithPlugin(effect, kKars);
  EXPECT_EQ(Dispatch(effect, VST2::effSetChunk, 0, static_cast<intptr_t>(chunk.size()), chunk.data()),
            1);
  Dispatch(effect, VST2::effMainsChanged, 0, 1);

  CHostEvents events(static_cast<int>(notes.size()));
  for (size_t i = 0; i < notes.size(); ++i) {
    VST2::VstMidiEvent& record = events.records[i];
    record.deltaFrames = notes[i].first;
    record.midiData[0] = static_cast<char>(0x90);
    record.midiData[1] = static_cast<char>(notes[i].second);
    record.midiData[2] = 100;
  }
  Dispatch(effect, VST2::effProcessEvents, 0, 0, events.List());
  CHostBuffers buffers(effect, kCallFrames);
  std::vector<float> rendered;
  // The synthesizer plucks its strings with the C library's random numbers.
  std::srand(1);
  if (entry == EEntry::Replacing) {
    buffers.Process(effect, kCallFrames);
    rendered = buffers.out[0];
  } else {
    for (auto& channel : buffers.out) std::fill(channel.begin(), channel.end(), kPrefill);
    effect->process(effect, buffers.inPointers.data(), buffers.outPointers.data(), kCallFrames);
    for (float sample : buffers.out[0]) rendered.push_back(sample - kPrefill);
  }
  return rendered;
}

int FirstSounding(const std::vector<float>& samples) {
  const auto found =
      std::find_if(samples.begin(), samples.end(), [](float sample) { return sample != 0.0f; });
  return static_cast<int>(found - samples.begin());
}

void ExpectSameSound(const std::vector<float>& accumulated, const std::vector<float>& replaced) {
  ASSERT_EQ(accumulated.size(), replaced.size());
  for (size_t k = 0; k < replaced.size(); ++k)
    ASSERT_NEAR(accumulated[k], replaced[k], 1e-6) << "frame " << k;
}

TEST(DeliverableAccumulatingTest, ANoteInTheSecondPartSoundsWhereItWasSent) {
  const std::vector<float> replaced = Render(EEntry::Replacing, {{300, 60}});
  const std::vector<float> accumulated = Render(EEntry::Accumulating, {{300, 60}});
  ASSERT_FALSE(replaced.empty());
  EXPECT_GE(FirstSounding(replaced), 300);
  EXPECT_LT(FirstSounding(replaced), 310);
  EXPECT_EQ(FirstSounding(accumulated), FirstSounding(replaced));
  ExpectSameSound(accumulated, replaced);
}

TEST(DeliverableAccumulatingTest, EveryPartHearsItsOwnNotes) {
  const std::vector<std::pair<int, int>> notes = {{10, 60}, {300, 64}, {600, 67}};
  const std::vector<float> replaced = Render(EEntry::Replacing, notes);
  const std::vector<float> accumulated = Render(EEntry::Accumulating, notes);
  ASSERT_FALSE(replaced.empty());
  EXPECT_LT(FirstSounding(replaced), 20);
  ExpectSameSound(accumulated, replaced);
}

}  // namespace
}  // namespace VSTPluginTesting
