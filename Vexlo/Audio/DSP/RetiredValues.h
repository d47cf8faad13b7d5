#pragma once
// Counted values (strings, curves, surfaces, custom properties) that the
// audio thread lets go of. Dropping a reference that is not the last one is
// harmless there; the last one would destroy the value, and with it free
// memory, on the audio thread. Such a value waits here instead until the
// release thread (the one that purges the plug-in's capture factories) lets
// it go.
//
// One thread at a time retires (the audio thread, or the framework's own
// thread between blocks), lock-free into a ring sized at set-up; any number
// of release threads may release, one at a time.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "Vexlo/Core/RefCountItem.h"

namespace Vexlo::Audio::DSP {

class CRetiredValues {
 public:
  CRetiredValues() = default;
  CRetiredValues(const CRetiredValues&) = delete;
  CRetiredValues& operator=(const CRetiredValues&) = delete;
  ~CRetiredValues();

  // Set-up thread, while nothing retires: releases what waits and makes room
  // for at least capacity values between two releases.
  void Reserve(int32_t capacity);

  // Drops one reference of item. The last reference of a value is kept
  // until the next ReleaseAll. A holder that is not the last cannot become
  // the last here: every other holder (a capture factory's retired list)
  // lets go only of values nobody else holds. While the ring is full (the
  // release thread has not run for a long time), the retiring thread holds
  // the value back and moves it into the ring at a later Retire or
  // RetryHeldBack; only when that reserve, as large as the ring, is full
  // too, the value goes at once.
  template <class X>
  void Retire(Core::IRefCountItem<X>* item) {
    if (item == nullptr) return;
    if (item->GetRefCount() > 1) {
      item->Release();
      return;
    }
    RetryHeldBack();
    const Entry entry{item, &ReleaseItem<X>};
    if (!Push(entry) && !HoldBack(entry)) item->Release();
  }

  // Retiring thread (at the start of a block): moves held-back values into
  // the ring as far as it has room.
  void RetryHeldBack();
  // Values the retiring thread holds back for want of room.
  int32_t GetHeldBackCount() const { return heldCount_; }

  // Release thread: lets go of every value retired so far; answers how many.
  int32_t ReleaseAll();

  // Values waiting for the release thread.
  int32_t GetCount() const;
  int32_t GetCapacity() const { return capacity_; }

 private:
  struct Entry {
    void* item;
    void (*release)(void*);
  };

  template <class X>
  static void ReleaseItem(void* item) {
    static_cast<Core::IRefCountItem<X>*>(item)->Release();
  }

  bool Push(Entry entry);
  bool HoldBack(Entry entry);

  std::unique_ptr<Entry[]> ring_;
  int32_t capacity_ = 0;  // a power of two, or 0
  // Running counts: head is the retiring thread's, tail the releaser's.
  std::atomic<uint32_t> head_{0};
  std::atomic<uint32_t> tail_{0};
  std::mutex releasing_;
  // The retiring thread's own: values waiting for room in the ring, oldest
  // first.
  std::unique_ptr<Entry[]> held_;
  int32_t heldCount_ = 0;
};

}  // namespace Vexlo::Audio::DSP
