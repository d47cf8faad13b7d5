// One 64-sample block of the effect edition's empty grid (meters on, the
// default) through its VST 2 entry, made in-process as a host makes it:
// as the audio thread runs it now, where the meters' private outputs are
// only marked and their listeners hear of them from the instance's idle
// timer, against the same block that also notifies the changed outputs on
// the audio thread, as every refresh did before (a lock and a notification
// per changed output). Locks per block are counted with the tests'
// allocation counter.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchmarkRatio.h"
#include "Platform/VST2/VSTEffect.h"
#include "TestSupport/AllocationCounter.h"
#include "VexloExt/VSTPlugin/VSTPlug.h"
#include "VexloExt/VSTPlugin/VSTPluginEntry.h"

namespace VST2 = Platform::VST2;

namespace {

constexpr int kBlock = 64;

intptr_t HostCallback(VST2::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  return opcode == VST2::audioMasterVersion ? 2400 : 0;
}

intptr_t Dispatch(VST2::AEffect* effect, int32_t opcode, intptr_t value = 0, float opt = 0.0f) {
  return effect->dispatcher(effect, opcode, 0, value, nullptr, opt);
}

struct CSession {
  CSession() {
    effect = VexloExt::VSTPlugin::VSTPluginEntry(&HostCallback);
    if (effect == nullptr) return;
    Dispatch(effect, VST2::effOpen);
    Dispatch(effect, VST2::effSetSampleRate, 0, 48000.0f);
    Dispatch(effect, VST2::effSetBlockSize, kBlock);
    Dispatch(effect, VST2::effMainsChanged, 1);
    for (int i = 0; i < effect->numInputs; ++i) in.emplace_back(kBlock, 0.0f);
    for (int i = 0; i < effect->numOutputs; ++i) out.emplace_back(kBlock, 0.0f);
    for (auto& channel : in) inPointers.push_back(channel.data());
    for (auto& channel : out) outPointers.push_back(channel.data());
    auto* plug = static_cast<VexloExt::VSTPlugin::CVSTPlug*>(static_cast<VexloExt::VSTPlugin::CVSTEffectBase*>(effect->object));
    outputs = &const_cast<Vexlo::Audio::Plugin::CAudioPluginInternalsBase::PrivateOutputParams&>(
        plug->GetInternals().GetPrivateOutputParams());
  }
  void Block() {
    // A changing signal, so that the meters move.
    const float level = 0.05f + 0.2f * static_cast<float>(blocks++ % 16);
    for (auto& channel : in)
      for (int k = 0; k < kBlock; ++k) channel[static_cast<size_t>(k)] = level * std::sin(0.1f * static_cast<float>(k));
    effect->processReplacing(effect, inPointers.data(), outPointers.data(), kBlock);
  }
  VST2::AEffect* effect = nullptr;
  Vexlo::Audio::Plugin::CAudioPluginInternalsBase::PrivateOutputParams* outputs = nullptr;
  std::vector<std::vector<float>> in, out;
  std::vector<float*> inPointers, outPointers;
  int blocks = 0;
};

CSession& Session() {
  static CSession session;
  return session;
}

void Run(benchmark::State& state, bool notifyHere) {
  CSession& session = Session();
  if (session.effect == nullptr) {
    state.SkipWithError("no instance");
    return;
  }
  AllocationCounter counter;
  counter.Begin();
  for (auto _ : state) {
    session.Block();
    if (notifyHere)
      for (int i = 0; i < session.outputs->GetCount(); ++i) session.outputs->At(i).NotifyIfChanged();
  }
  counter.End();
  state.counters["locks_per_block"] = static_cast<double>(counter.Locks()) / static_cast<double>(state.iterations());
  state.counters["allocations"] = static_cast<double>(counter.Allocations());
}

void EmptyGridBlock(benchmark::State& state) { Run(state, false); }
BENCHMARK(EmptyGridBlock);

void EmptyGridBlockNotifyingOnTheAudioThread(benchmark::State& state) { Run(state, true); }
BENCHMARK(EmptyGridBlockNotifyingOnTheAudioThread);

}  // namespace

VEXLO_BENCHMARK_RATIOS({"EmptyGridBlock", "EmptyGridBlockNotifyingOnTheAudioThread"})
