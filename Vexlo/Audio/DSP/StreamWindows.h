#pragma once
// Runs of samples of other streams: how a block longer than a processor was
// prepared for reaches it, one sub-block at a time, without copying.

#include "Vexlo/Audio/DSP/AudioStream.h"
#include "Vexlo/Core/Array.h"

namespace Vexlo::Audio::DSP {

// count samples of a parent stream from offset on. Silence is kept per
// window: setting a window silent zeroes its samples in the parent, unless
// the whole parent is silent already.
class CStreamWindow : public IAudioStream {
 public:
  void Bind(IAudioStream* parent, int offset, int count);

  const float* GetData() const override;
  float* BeginWrite() override;
  int GetSampleCount() const override { return count_; }
  int GetStride() const override { return parent_ ? parent_->GetStride() : 0; }
  bool IsSilent() const override { return silent_; }
  void SetSilent(bool silent) override;

 private:
  IAudioStream* parent_ = nullptr;
  int offset_ = 0;
  int count_ = 0;
  bool silent_ = false;
};

// Windows on the channels of a set, at most as many as were prepared.
class CStreamWindows : public Containers::IVector<IAudioStream> {
 public:
  // Set-up thread.
  void Prepare(int capacity) { windows_.SetSize(capacity); }
  // Audio thread. Null parents give null (an absent set stays absent).
  Containers::IVector<IAudioStream>* Bind(Containers::IVector<IAudioStream>* parents, int offset,
                                          int count);

  int GetCount() const override { return count_; }
  const IAudioStream& GetItem(int index) const override { return windows_[index]; }
  IAudioStream& GetItem(int index) override { return windows_[index]; }

 private:
  Core::Array<CStreamWindow> windows_;
  int count_ = 0;
};

}  // namespace Vexlo::Audio::DSP
