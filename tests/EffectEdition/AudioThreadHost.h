#pragma once
// A host of our own for the built effect module: it opens the module with
// dlopen, as a DAW does, and runs its blocks on an audio thread of its own,
// where the allocation counter sees every allocation, free and mutex lock
// the plug-in makes. Its callback answers without locking or allocating, so
// that what is counted is the plug-in's alone.

#include <dlfcn.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/VST2/VSTEffect.h"
#include "Platform/VST2/VSTRecords.h"
#include "TestSupport/AllocationCounter.h"

namespace EffectEditionTesting {

namespace VST2 = Platform::VST2;

class CAudioThreadHost {
 public:
  static constexpr int32_t kBlock = 64;
  static constexpr float kSampleRate = 48000.0f;

  explicit CAudioThreadHost(const char* modulePath) {
    void* module = dlopen(modulePath, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      error_ = dlerror();
      return;
    }
    auto entry = reinterpret_cast<VST2::EntryFunction>(dlsym(module, "VSTPluginMain"));
    effect_ = entry != nullptr ? entry(&Callback) : nullptr;
    if (effect_ == nullptr) return;
    for (int i = 0; i < effect_->numInputs; ++i) in_.emplace_back(kBlock, 0.0f);
    for (int i = 0; i < effect_->numOutputs; ++i) out_.emplace_back(kBlock, 0.0f);
    for (auto& channel : in_) inPointers_.push_back(channel.data());
    for (auto& channel : out_) outPointers_.push_back(channel.data());
    timeInfo_.sampleRate = kSampleRate;
    timeInfo_.tempo = 120.0;
    timeInfo_.flags = VST2::kVstTransportPlaying | VST2::kVstTempoValid;
  }
  // The module stays loaded: the plug-ins it hosted keep theirs for the
  // process.
  ~CAudioThreadHost() { Close(); }
  CAudioThreadHost(const CAudioThreadHost&) = delete;
  CAudioThreadHost& operator=(const CAudioThreadHost&) = delete;

  VST2::AEffect* Effect() const { return effect_; }
  const std::string& Error() const { return error_; }

  intptr_t Dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                    float opt = 0.0f) {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
  }
  void Start() {
    Dispatch(VST2::effOpen);
    Dispatch(VST2::effSetSampleRate, 0, 0, nullptr, kSampleRate);
    Dispatch(VST2::effSetBlockSize, 0, kBlock);
    Dispatch(VST2::effMainsChanged, 0, 1);
    Dispatch(VST2::effStartProcess);
  }
  void Close() {
    if (effect_ == nullptr) return;
    Dispatch(VST2::effStopProcess);
    Dispatch(VST2::effMainsChanged, 0, 0);
    Dispatch(VST2::effClose);
    effect_ = nullptr;
  }
  bool SetChunk(const std::string& chunk) {
    return Dispatch(VST2::effSetChunk, 0, static_cast<intptr_t>(chunk.size()),
                    const_cast<char*>(chunk.data())) == 1;
  }
  // The host parameter of that name, -1 when there is none.
  int32_t FindParameter(const char* name) {
    for (int32_t i = 0; i < effect_->numParams; ++i) {
      char text[64] = {};
      Dispatch(VST2::effGetParamName, i, 0, text);
      if (std::strcmp(text, name) == 0) return i;
    }
    return -1;
  }

  // One block of a sine on every input; perBlock runs first, on the audio
  // thread and counted (a host's automation).
  void Block(int index, const std::function<void(int)>& perBlock) {
    for (auto& channel : in_)
      for (int32_t k = 0; k < kBlock; ++k)
        channel[static_cast<size_t>(k)] = 0.25f * static_cast<float>(__builtin_sin(0.05 * (index * kBlock + k)));
    if (perBlock) perBlock(index);
    timeInfo_.samplePos = static_cast<double>(index) * kBlock;
    effect_->processReplacing(effect_, inPointers_.data(), outPointers_.data(), kBlock);
  }

  struct Counts {
    std::int64_t allocations = 0;
    std::int64_t deallocations = 0;
    std::int64_t locks = 0;
  };
  // Runs that many blocks on a new thread, counting them all; while they
  // run, mainThread is called on this thread again and again.
  Counts RunCounted(int blocks, const std::function<void(int)>& perBlock = {},
                    const std::function<void()>& mainThread = {}) {
    Counts counts;
    std::atomic<bool> done{false};
    std::thread audio([&] {
      // Warm-up blocks are not counted: first touches of a hosted plug-in
      // are its own business.
      for (int b = 0; b < 8; ++b) Block(b, perBlock);
      AllocationCounter counter;
      counter.Begin();
      for (int b = 0; b < blocks; ++b) Block(8 + b, perBlock);
      counter.End();
      counts = {counter.Allocations(), counter.Deallocations(), counter.Locks()};
      done.store(true);
    });
    while (!done.load()) {
      if (mainThread) mainThread();
      else std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    audio.join();
    return counts;
  }

 private:
  static intptr_t Callback(VST2::AEffect*, int32_t opcode, int32_t, intptr_t, void* ptr, float) {
    switch (opcode) {
      case VST2::audioMasterVersion:
        return 2400;
      case VST2::audioMasterCanDo:
        return ptr != nullptr && std::strcmp(static_cast<const char*>(ptr), "sendVstTimeInfo") == 0;
      case VST2::audioMasterGetTime:
        return reinterpret_cast<intptr_t>(&timeInfo_);
      case VST2::audioMasterProcessEvents:
      case VST2::audioMasterIOChanged:
      case VST2::audioMasterWantMidi:
      case VST2::audioMasterAutomate:
      case VST2::audioMasterBeginEdit:
      case VST2::audioMasterEndEdit:
        return 1;
      default:
        return 0;
    }
  }

  static inline VST2::VstTimeInfo timeInfo_{};
  VST2::AEffect* effect_ = nullptr;
  std::string error_;
  std::vector<std::vector<float>> in_;
  std::vector<std::vector<float>> out_;
  std::vector<float*> inPointers_;
  std::vector<float*> outPointers_;
};

}  // namespace EffectEditionTesting
