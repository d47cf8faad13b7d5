// Renders the product's main job as a host would: loads a plug-in module,
// gives the instance a state chunk that puts a hosted plug-in into slot 0,
// passes two seconds of a sine through it and writes the result as a WAV
// file, printing its level.
//
//   vexlo_render <module.so> <hosted plug-in.so> <output.wav>

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/VST2/VSTEffect.h"
#include "Platform/VST2/VSTRecords.h"
#include "Vexlo/Core/NumberText.h"
#include "RenderChunk.h"
#include "WavFile.h"

namespace VST2 = Platform::VST2;

namespace {

constexpr int kSampleRate = 44100;
constexpr int kBlockSize = 512;
constexpr double kSeconds = 2.0;
constexpr double kFrequency = 440.0;
// A quarter of full scale is about -12.0 dBFS peak and -15.1 dBFS RMS for a sine, the figures to
// expect if the plug-ins pass it unchanged.
constexpr float kAmplitude = 0.25f;

// Can be called as early as the module's entry function, before an effect exists, so it uses
// nothing but constants. VST 2 plug-ins commonly give up when the version comes back as 0.
intptr_t HostCallback(VST2::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  switch (opcode) {
    case VST2::audioMasterVersion:
      return 2400;
    case VST2::audioMasterGetSampleRate:
      return kSampleRate;
    case VST2::audioMasterGetBlockSize:
      return kBlockSize;
    default:
      return 0;
  }
}

intptr_t Dispatch(VST2::AEffect* effect, int32_t opcode, int32_t index = 0, intptr_t value = 0,
                  void* ptr = nullptr, float opt = 0.0f) {
  return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

// Zero has no logarithm, so silence gets its own text. A level of 0.25 gives "-12.0".
std::string Decibels(double level) {
  char text[32];
  if (level <= 0.0) return "-inf";
  Vexlo::Core::NumberText::Format(text, sizeof text, "%.1f", 20.0 * std::log10(level));
  return text;
}

}  // namespace

// Exits with 2 for wrong arguments, 1 for a failure and 0 only when the chunk was accepted and the
// output is not silent.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <module.so> <hosted plug-in.so> <output.wav>\n", argv[0]);
    return 2;
  }
  // RTLD_NOW makes unresolved symbols fail here instead of during the render; RTLD_LOCAL keeps the
  // module's symbols from libraries loaded later.
  void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
    return 1;
  }
  auto entry = reinterpret_cast<VST2::EntryFunction>(dlsym(module, "VSTPluginMain"));
  // A missing entry symbol and an entry that returns null end in the same message below.
  VST2::AEffect* effect = entry != nullptr ? entry(&HostCallback) : nullptr;
  if (effect == nullptr) {
    std::fprintf(stderr, "%s made no plug-in instance\n", argv[1]);
    dlclose(module);
    return 1;
  }

  Dispatch(effect, VST2::effOpen);
  Dispatch(effect, VST2::effSetSampleRate, 0, 0, nullptr, static_cast<float>(kSampleRate));
  Dispatch(effect, VST2::effSetBlockSize, 0, kBlockSize);
  // The chunk is taken and set while the effect is open but not yet resumed, so processing starts
  // with the hosted plug-in in place.
  std::string chunk = VSTRender::MakeChunkWithPlugin(effect, argv[2]);
  const bool loaded = !chunk.empty() &&
                      Dispatch(effect, VST2::effSetChunk, 0, static_cast<intptr_t>(chunk.size()),
                               chunk.data()) == 1;
  // A refusal does not stop the run: the file is still rendered and written, but the exit code is
  // 1.
  if (!loaded) std::fprintf(stderr, "the state chunk with %s was refused\n", argv[2]);
  Dispatch(effect, VST2::effMainsChanged, 0, 1);

  // 88200 frames, which make 172 full blocks and a last one of 136.
  const int frames = static_cast<int>(kSeconds * kSampleRate);
  std::vector<std::vector<float>> in(static_cast<size_t>(effect->numInputs),
                                     std::vector<float>(kBlockSize));
  std::vector<std::vector<float>> out(static_cast<size_t>(effect->numOutputs),
                                      std::vector<float>(kBlockSize));
  std::vector<float*> inPointers;
  std::vector<float*> outPointers;
  for (auto& channel : in) inPointers.push_back(channel.data());
  for (auto& channel : out) outPointers.push_back(channel.data());
  std::vector<std::vector<float>> rendered(2);
  for (int done = 0; done < frames; done += kBlockSize) {
    const int count = std::min(kBlockSize, frames - done);
    for (int k = 0; k < count; ++k) {
      // The phase comes from the absolute frame, done + k, so the sine runs on across block
      // borders without a jump.
      const float sample = kAmplitude * static_cast<float>(std::sin(
                                            2.0 * M_PI * kFrequency * (done + k) / kSampleRate));
      // The first two inputs get the same signal; further ones stay at zero.
      for (size_t c = 0; c < in.size() && c < 2; ++c) in[c][static_cast<size_t>(k)] = sample;
    }
    effect->processReplacing(effect, inPointers.data(), outPointers.data(), count);
    // Only count frames are taken, since the rest of a short last block is left over from the one
    // before.
    for (size_t c = 0; c < 2 && c < out.size(); ++c)
      rendered[c].insert(rendered[c].end(), out[c].begin(), out[c].begin() + count);
  }
  Dispatch(effect, VST2::effMainsChanged, 0, 0);
  Dispatch(effect, VST2::effClose);
  // Comes after effClose, because the effect's code lives in the module. The rendered samples are
  // copies and outlast it.
  dlclose(module);

  // Peak and RMS are taken over both channels together, with the squares summed in double.
  double peak = 0.0;
  double sum = 0.0;
  size_t samples = 0;
  for (const auto& channel : rendered)
    for (float sample : channel) {
      peak = std::max(peak, static_cast<double>(std::fabs(sample)));
      sum += static_cast<double>(sample) * sample;
      ++samples;
    }
  const double rms = samples > 0 ? std::sqrt(sum / static_cast<double>(samples)) : 0.0;
  if (!VSTRender::WriteFloatWav(argv[3], kSampleRate, rendered)) {
    std::fprintf(stderr, "cannot write %s\n", argv[3]);
    return 1;
  }
  // The length and frequency are spelled out here, so change them together with kSeconds and
  // kFrequency.
  std::printf("%s: %s s of %s Hz through %s, peak %s dBFS, RMS %s dBFS\n", argv[3], "2",
              "440", argv[2], Decibels(peak).c_str(), Decibels(rms).c_str());
  return loaded && peak > 0.0 ? 0 : 1;
}
