/*
 * Plays the host side of the VST 2 interface for tests, in both directions. Calls from a plug-in
 * reach a static function, which forwards them to the current CTestHost; that logs them under a
 * mutex and then replies from its public fields, while tests read copies of the log. Calls to a
 * plug-in go through its dispatcher, with Start and Close bracketing its running life.
 * CHostBuffers and CHostEvents own the memory whose pointers a plug-in is handed. A CTestHost has
 * to exist before the plug-in's first callback, or that call is answered with 0.
 */
#pragma once
// The tests' VST 2 host: a host callback that records every call (opcode,
// index, value, option, the calling thread) and answers as a host does,
// with the transport it is given, and the dispatcher calls a host makes.
// Recording never allocates once the host exists, so that the audio path
// can be counted while it calls back. One host at a time.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/VST2/VSTEffect.h"
#include "Platform/VST2/VSTRecords.h"

namespace VSTPluginTesting {

namespace VST2 = Platform::VST2;

// One logged callback. Its ptr argument is not kept; MIDI records behind it are copied into a list
// of their own.
struct CHostCall {
  VST2::AEffect* effect = nullptr;
  int32_t opcode = 0;
  int32_t index = 0;
  intptr_t value = 0;
  float opt = 0.0f;
  std::thread::id thread;
};

class CTestHost {
 public:
  // Calls beyond this number are still answered but no longer logged, so Count cannot exceed it.
  static constexpr size_t kCallCapacity = 200000;
  static constexpr size_t kEventCapacity = 8192;

  CTestHost() {
    // The space reserved here and the capacity checks in Answer together keep push_back from
    // reallocating.
    calls_.reserve(kCallCapacity);
    events_.reserve(kEventCapacity);
    current_.store(this);
  }
  // From here on Callback finds no host and returns 0.
  ~CTestHost() { current_.store(nullptr); }
  // current_ holds this object's address, which a copy would not take over.
  CTestHost(const CTestHost&) = delete;
  CTestHost& operator=(const CTestHost&) = delete;

  // Static because a plug-in takes a plain function pointer; current_ supplies the object.
  static intptr_t Callback(VST2::AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                           void* ptr, float opt) {
    CTestHost* host = current_.load();
    return host != nullptr ? host->Answer(effect, opcode, index, value, ptr, opt) : 0;
  }

  // --- What the host answers -------------------------------------------------
  intptr_t version = 2400;
  // Only the reply to the "sendVstTimeInfo" question; givesTimeInfo decides separately whether a
  // time request gets a record.
  bool sendsTimeInfo = true;
  // The plug-in is given this field's address, so it must not be used after the host is gone.
  VST2::VstTimeInfo timeInfo{};
  bool givesTimeInfo = true;

  // --- What the plug-in did ----------------------------------------------------
  int Count(int32_t opcode) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int count = 0;
    for (const CHostCall& call : calls_) count += call.opcode == opcode ? 1 : 0;
    return count;
  }
  std::vector<CHostCall> Calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }
  std::vector<CHostCall> CallsOf(int32_t opcode) const {
    std::vector<CHostCall> result;
    // Calls locks the mutex itself and returns a copy. Locking here as well would deadlock, as the
    // mutex is not recursive.
    for (const CHostCall& call : Calls())
      if (call.opcode == opcode) result.push_back(call);
    return result;
  }
  size_t CallCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_.size();
  }
  void ClearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    // clear keeps the reserved capacity, so logging afterwards still does not allocate.
    calls_.clear();
    events_.clear();
  }
  // Every MIDI record the plug-in sent, in order.
  std::vector<VST2::VstMidiEvent> Events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }
  // Waits for a call of that opcode, at most for the deadline.
  bool WaitFor(int32_t opcode, int count, std::chrono::milliseconds deadline) const {
    const auto end = std::chrono::steady_clock::now() + deadline;
    // The count is looked up before the clock, so calls already logged succeed even with a zero
    // deadline. Count releases the mutex between polls, which lets other threads log theirs.
    while (Count(opcode) < count) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

 private:
  intptr_t Answer(VST2::AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                  float opt) {
    {
      // Held for the logging only. The reply below reads the public fields without it, so set them
      // before other threads call back.
      std::lock_guard<std::mutex> lock(mutex_);
      if (calls_.size() < kCallCapacity)
        calls_.push_back({effect, opcode, index, value, opt, std::this_thread::get_id()});
      if (opcode == VST2::audioMasterProcessEvents && ptr != nullptr) {
        const auto* list = static_cast<const VST2::VstEvents*>(ptr);
        VST2::VstEvent* const* entries = list->events;
        for (int32_t i = 0; i < list->numEvents && events_.size() < kEventCapacity; ++i)
          events_.push_back(*reinterpret_cast<const VST2::VstMidiEvent*>(entries[i]));
      }
    }
    switch (opcode) {
      case VST2::audioMasterVersion:
        return version;
      case VST2::audioMasterCanDo:
        return ptr != nullptr && std::strcmp(static_cast<const char*>(ptr), "sendVstTimeInfo") == 0
                   ? (sendsTimeInfo ? 1 : 0)
                   : 0;
      case VST2::audioMasterGetTime:
        return givesTimeInfo ? reinterpret_cast<intptr_t>(&timeInfo) : 0;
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

  static inline std::atomic<CTestHost*> current_{nullptr};
  mutable std::mutex mutex_;
  std::vector<CHostCall> calls_;
  std::vector<VST2::VstMidiEvent> events_;
};

// What a host does with an effect record.
inline intptr_t Dispatch(VST2::AEffect* effect, int32_t opcode, int32_t index = 0,
                         intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f) {
  return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

inline std::string DispatchText(VST2::AEffect* effect, int32_t opcode, int32_t index = 0) {
  std::array<char, 256> text{};
  // The 'x' fill replaces the zeros, so the end of the text has to come from the plug-in's own
  // terminator.
  std::memset(text.data(), 'x', text.size());
  Dispatch(effect, opcode, index, 0, text.data());
  return std::string(text.data());
}

// The host's start-up: open, rate, block size, resume.
inline void Start(VST2::AEffect* effect, float sampleRate = 44100.0f, int32_t blockSize = 512) {
  Dispatch(effect, VST2::effOpen);
  // The rate travels in opt, the block size in value. Both are set before the resume, so
  // processing starts with them known.
  Dispatch(effect, VST2::effSetSampleRate, 0, 0, nullptr, sampleRate);
  Dispatch(effect, VST2::effSetBlockSize, 0, blockSize);
  Dispatch(effect, VST2::effMainsChanged, 0, 1);
}

// Suspends before closing. effClose ends the effect's life, so the pointer must not be used
// afterwards.
inline void Close(VST2::AEffect* effect) {
  Dispatch(effect, VST2::effMainsChanged, 0, 0);
  Dispatch(effect, VST2::effClose);
}

// Channel buffers for the record's channel counts.
struct CHostBuffers {
  // Samples start at zero. The pointer lists refer to the channels' storage, so a channel must not
  // be resized, and a copy of this struct would still point into the original.
  CHostBuffers(int inputs, int outputs, int samples)
      : in(static_cast<size_t>(inputs), std::vector<float>(static_cast<size_t>(samples))),
        out(static_cast<size_t>(outputs), std::vector<float>(static_cast<size_t>(samples))) {
    for (auto& channel : in) inPointers.push_back(channel.data());
    for (auto& channel : out) outPointers.push_back(channel.data());
  }
  explicit CHostBuffers(const VST2::AEffect* effect, int samples)
      : CHostBuffers(effect->numInputs, effect->numOutputs, samples) {}
  // samples may be smaller than the constructed length but not larger.
  void Process(VST2::AEffect* effect, int samples) {
    effect->processReplacing(effect, inPointers.data(), outPointers.data(), samples);
  }
  std::vector<std::vector<float>> in;
  std::vector<std::vector<float>> out;
  std::vector<float*> inPointers;
  std::vector<float*> outPointers;
};

// A list of MIDI events as a host builds it.
struct CHostEvents {
  // The pointer array at the end of VstEvents runs past its declared size, so the list is laid
  // over raw words: two for the header and one for each event. A count of 4 takes 6 words.
  explicit CHostEvents(int count)
      : records(static_cast<size_t>(count)),
        storage(2 + static_cast<size_t>(count), 0) {
    auto* list = reinterpret_cast<VST2::VstEvents*>(storage.data());
    list->numEvents = count;
    VST2::VstEvent** entries = list->events;
    for (int i = 0; i < count; ++i) {
      VST2::VstMidiEvent& record = records[static_cast<size_t>(i)];
      record.type = VST2::kVstMidiType;
      record.byteSize = sizeof(VST2::VstMidiEvent);
      // The entry points into records, which therefore must not grow or move.
      entries[i] = reinterpret_cast<VST2::VstEvent*>(&record);
    }
  }
  VST2::VstEvents* List() { return reinterpret_cast<VST2::VstEvents*>(storage.data()); }
  std::vector<VST2::VstMidiEvent> records;
  std::vector<intptr_t> storage;
};

}  // namespace VSTPluginTesting
