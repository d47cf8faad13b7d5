// The channels a host negotiates with the built deliverables: every request
// from no channel to one more than the record declares, on both sides. Only
// the negotiated inputs reach the outputs: input pins the host did not
// negotiate hold signals of their own here and must never be heard, a mono
// input feeds both outputs of a stereo pair, and every other output past the
// negotiated inputs is silent.

#include <algorithm>
#include <string>

#include "VSTPlugin/DeliverableModule.h"

#include <gtest/gtest.h>

namespace VSTPluginTesting {
namespace {

constexpr int kSamples = 64;

// Distinct on every channel and sample, so that any mix-up shows.
float InputSample(int channel, int k) {
  return 0.01f * static_cast<float>(channel + 1) + 1e-5f * static_cast<float>(k);
}

float Expected(int negotiatedIn, int negotiatedOut, int channel, int k) {
  if (channel >= negotiatedOut) return 0.0f;
  if (channel < negotiatedIn) return InputSample(channel, k);
  if (negotiatedIn == 1 && negotiatedOut == 2) return InputSample(0, k);
  return 0.0f;
}

void CheckEveryRequest(const char* path) {
  SCOPED_TRACE(path);
  CTestHost host;
  CDeliverableModule module(path);
  ASSERT_TRUE(module.IsLoaded()) << module.Error();
  VST2::AEffect* effect = module.Create();
  ASSERT_NE(effect, nullptr);
  Start(effect, 44100.0f, kSamples);
  CHostBuffers buffers(effect, kSamples);
  for (int c = 0; c < effect->numInputs; ++c)
    for (int k = 0; k < kSamples; ++k)
      buffers.in[static_cast<size_t>(c)][static_cast<size_t>(k)] = InputSample(c, k);
  for (int inputs = 0; inputs <= effect->numInputs + 1; ++inputs) {
    for (int outputs = 0; outputs <= effect->numOutputs + 1; ++outputs) {
      SCOPED_TRACE(std::to_string(inputs) + " in, " + std::to_string(outputs) + " out");
      VST2::VstSpeakerArrangement in{};
      VST2::VstSpeakerArrangement out{};
      in.numChannels = inputs;
      out.numChannels = outputs;
      in.type = out.type = VST2::kSpeakerArrUserDefined;
      Dispatch(effect, VST2::effSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&in), &out);
      for (auto& channel : buffers.out) std::fill(channel.begin(), channel.end(), 7.0f);
      buffers.Process(effect, kSamples);
      const int negotiatedIn = std::min(inputs, effect->numInputs);
      const int negotiatedOut = std::min(outputs, effect->numOutputs);
      int wrong = 0;
      for (int c = 0; c < negotiatedOut; ++c)
        for (int k = 0; k < kSamples; ++k) {
          const float sample = buffers.out[static_cast<size_t>(c)][static_cast<size_t>(k)];
          if (sample != Expected(negotiatedIn, negotiatedOut, c, k) && wrong++ == 0)
            ADD_FAILURE() << "output " << c << " sample " << k << ": " << sample;
        }
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST(DeliverableChannelsTest, InstrumentEdition) { CheckEveryRequest(VEXLO_SYNTH_MODULE); }

TEST(DeliverableChannelsTest, EffectEdition) { CheckEveryRequest(VEXLO_EFFECT_MODULE); }

}  // namespace
}  // namespace VSTPluginTesting
