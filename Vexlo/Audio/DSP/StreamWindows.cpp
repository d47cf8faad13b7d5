/*
 * Lets part of a stream act as a stream of its own, by pointer arithmetic on the parent's data.
 * CStreamWindows binds one window per channel, and reads and writes then go straight through to
 * the parent. Bind has to run again whenever the offset or count moves on.
 */
#include "Vexlo/Audio/DSP/StreamWindows.h"

#include <algorithm>

namespace Vexlo::Audio::DSP {

void CStreamWindow::Bind(IAudioStream* parent, int offset, int count) {
  parent_ = parent;
  offset_ = offset;
  count_ = count;
  // A snapshot: silence the parent gains or loses later is not seen here until the next Bind.
  silent_ = parent->IsSilent();
}

const float* CStreamWindow::GetData() const {
  const float* data = parent_ ? parent_->GetData() : nullptr;
  return data ? data + offset_ * parent_->GetStride() : nullptr;
}

float* CStreamWindow::BeginWrite() {
  silent_ = false;
  float* data = parent_ ? parent_->BeginWrite() : nullptr;
  return data ? data + offset_ * parent_->GetStride() : nullptr;
}

void CStreamWindow::SetSilent(bool silent) {
  silent_ = silent;
  // A silent parent reads as zeros everywhere already.
  if (!silent || !parent_ || parent_->IsSilent()) return;
  float* data = parent_->BeginWrite();
  if (!data) return;
  const int stride = parent_->GetStride();
  // With a stride of 0 all samples read one float, so a single store clears the window.
  if (stride == 0) {
    *data = 0.0f;
    return;
  }
  for (int k = 0; k < count_; ++k) data[(offset_ + k) * stride] = 0.0f;
}

Containers::IVector<IAudioStream>* CStreamWindows::Bind(Containers::IVector<IAudioStream>* parents,
                                                        int offset, int count) {
  if (!parents) return nullptr;
  count_ = std::min(parents->GetCount(), windows_.GetSize());
  for (int c = 0; c < count_; ++c) windows_[c].Bind(&parents->GetItem(c), offset, count);
  return this;
}

}  // namespace Vexlo::Audio::DSP
