/*
 * Implements the channel views and the owned buffers, and ties the silent flag to the samples:
 * BeginWrite drops the flag, while SetSilent(true) writes zeros.
 */
#include "Vexlo/Audio/DSP/AudioStream.h"

#include <algorithm>
#include <cstring>

namespace Vexlo::Audio::DSP {

CAudioStream::CAudioStream(float* data, int length, int offset, int stride, bool ownsData)
    : data_(data), offset_(offset), length_(length), stride_(stride), ownsData_(ownsData) {}

CAudioStream::~CAudioStream() {
  // Frees data_ without the offset, so an owned pointer must be the start of a new[] block.
  if (ownsData_) delete[] data_;
}

const float* CAudioStream::GetData() const { return data_ ? data_ + offset_ : nullptr; }

float* CAudioStream::BeginWrite() {
  silent_ = false;
  return data_ ? data_ + offset_ : nullptr;
}

// 512 floats at stride 2 are 256 samples. Stride 0 cannot divide, so the length itself is the
// count.
int CAudioStream::GetSampleCount() const { return stride_ != 0 ? length_ / stride_ : length_; }

void CAudioStream::SetSilent(bool silent) {
  // An already silent view is not zeroed again, so after re-pointing the flag must be cleared
  // before a new buffer can be silenced.
  if (silent == silent_) return;
  silent_ = silent;
  if (!silent || !data_) return;
  float* p = data_ + offset_;
  if (stride_ == 0) {
    *p = 0.0f;
    return;
  }
  const int count = GetSampleCount();
  if (stride_ == 1) {
    if (count > 0) std::memset(p, 0, sizeof(float) * static_cast<size_t>(count));
    return;
  }
  // The index is widened before multiplying so that the product cannot overflow int.
  for (int k = 0; k < count; ++k) p[static_cast<ptrdiff_t>(k) * stride_] = 0.0f;
}

CAudioStreams::CAudioStreams(CAudioStream* streams, int count, bool ownsArray)
    : streams_(streams), ownsArray_(ownsArray), count_(streams ? std::max(count, 0) : 0) {}

CAudioStreams::~CAudioStreams() {
  if (ownsArray_) delete[] streams_;
}

CDynamicAudioStream::CDynamicAudioStream(const CDynamicAudioStream& other)
    : IAudioStream(), samples_(other.samples_), silent_(other.silent_) {}

CDynamicAudioStream& CDynamicAudioStream::operator=(const CDynamicAudioStream& other) {
  Assign(other);
  return *this;
}

void CDynamicAudioStream::Assign(const CDynamicAudioStream& other) {
  if (&other == this) return;
  samples_.AssignFrom(other.samples_, true);
  silent_ = other.silent_;
}

float* CDynamicAudioStream::BeginWrite() {
  silent_ = false;
  return samples_.GetData();
}

// Zeroes the buffer even when the flag was already set, unlike CAudioStream.
void CDynamicAudioStream::SetSilent(bool silent) {
  silent_ = silent;
  if (silent && samples_.GetData() && samples_.GetSize() > 0)
    std::memset(samples_.GetData(), 0, sizeof(float) * static_cast<size_t>(samples_.GetSize()));
}

// Passing false changes nothing, since IsSilent looks at value_ alone.
void CEmptyStream::SetSilent(bool silent) {
  if (silent) value_ = 0.0f;
}

}  // namespace Vexlo::Audio::DSP
