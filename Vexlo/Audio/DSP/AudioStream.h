#pragma once
// One channel of 32-bit float samples, as every piece of processing code
// sees it, plus the concrete streams: views on foreign buffers, streams with
// their own growable buffer, and placeholders for channels that do not exist.
//
// Sample k lives at GetData() + k * GetStride(). A silent stream reads as
// zeros; writing goes through BeginWrite, which clears the flag.

#include "Vexlo/Containers/IVector.h"
#include "Vexlo/Core/DynamicVector.h"

namespace Vexlo::Audio::DSP {

class IAudioStream {
 public:
  // Null when the stream has no buffer.
  virtual const float* GetData() const = 0;
  // Clears the silent flag: the caller is about to write.
  virtual float* BeginWrite() = 0;
  virtual int GetSampleCount() const = 0;
  // 0: every sample is the same single float.
  virtual int GetStride() const = 0;
  virtual bool IsSilent() const = 0;
  virtual void SetSilent(bool silent) = 0;
  virtual ~IAudioStream() = default;
};

// A view on a float buffer that usually belongs to someone else (the host's
// channel buffers). The format wrapper keeps an array of these and re-points
// them at the host's buffers before each block.
class CAudioStream : public virtual IAudioStream {
 public:
  // A view on nothing, ready to be pointed at a buffer.
  CAudioStream() = default;
  // length counts floats, not samples; an owned buffer is released with
  // delete[].
  CAudioStream(float* data, int length, int offset = 0, int stride = 1, bool ownsData = false);
  CAudioStream(const CAudioStream&) = delete;
  CAudioStream& operator=(const CAudioStream&) = delete;
  ~CAudioStream() override;

  const float* GetData() const override;
  float* BeginWrite() override;
  int GetSampleCount() const override;
  int GetStride() const override { return stride_; }
  bool IsSilent() const override { return silent_; }
  // Setting the flag zeroes the samples at once, so that code reading the
  // buffer without looking at the flag still hears silence.
  void SetSilent(bool silent) override;

  // Re-pointing does not touch the silent flag; the wrapper clears it for
  // outputs itself. A previously owned buffer stays owned by whoever set it.
  void SetData(float* data) { data_ = data; }
  void SetLength(int length) { length_ = length; }
  void SetOffset(int offset) { offset_ = offset; }
  void SetStride(int stride) { stride_ = stride; }
  int GetLength() const { return length_; }
  int GetOffset() const { return offset_; }

 private:
  float* data_ = nullptr;
  int offset_ = 0;
  int length_ = 0;
  int stride_ = 1;
  bool ownsData_ = false;
  bool silent_ = false;
};

// A set of channels over an array of views, built by the format wrapper for
// each block without owning the array.
class CAudioStreams : public virtual Containers::IVector<IAudioStream> {
 public:
  CAudioStreams(CAudioStream* streams, int count, bool ownsArray = false);
  CAudioStreams(const CAudioStreams&) = delete;
  CAudioStreams& operator=(const CAudioStreams&) = delete;
  ~CAudioStreams() override;

  int GetCount() const override { return count_; }
  const IAudioStream& GetItem(int index) const override { return streams_[index]; }
  IAudioStream& GetItem(int index) override { return streams_[index]; }

 private:
  CAudioStream* streams_;
  bool ownsArray_;
  int count_;
};

// A stream that owns its buffer. The owner sizes it when processing is set
// up (SetSampleCount or GetBuffer), never on the audio thread.
class CDynamicAudioStream : public virtual IAudioStream {
 public:
  using Buffer = Core::TDynamicVector<float>;

  CDynamicAudioStream() = default;
  CDynamicAudioStream(const CDynamicAudioStream& other);
  CDynamicAudioStream& operator=(const CDynamicAudioStream& other);
  ~CDynamicAudioStream() override = default;

  // Takes the other's size, samples and silent flag. A reallocation does not
  // keep the old samples, since they are overwritten anyway.
  void Assign(const CDynamicAudioStream& other);

  const float* GetData() const override { return samples_.GetData(); }
  float* BeginWrite() override;
  int GetSampleCount() const override { return samples_.GetSize(); }
  int GetStride() const override { return 1; }
  bool IsSilent() const override { return silent_; }
  void SetSilent(bool silent) override;

  // Resizes the buffer, keeping the leading samples; a capacity more than one
  // sample above the new size is given back.
  void SetSampleCount(int count) { samples_.SetSize(count, true); }
  Buffer& GetBuffer() { return samples_; }
  const Buffer& GetBuffer() const { return samples_; }

 private:
  Buffer samples_;
  bool silent_ = false;
};

// The stand-in for a channel without a buffer: every sample is the one
// embedded float, so it reads as silence of any length and, as an output,
// swallows whatever is written to it.
class CEmptyStream : public virtual IAudioStream {
 public:
  explicit CEmptyStream(int sampleCount = 0) : sampleCount_(sampleCount) {}
  ~CEmptyStream() override = default;

  const float* GetData() const override { return &value_; }
  float* BeginWrite() override { return &value_; }
  int GetSampleCount() const override { return sampleCount_; }
  int GetStride() const override { return 0; }
  // Whatever was last written decides.
  bool IsSilent() const override { return value_ == 0.0f; }
  void SetSilent(bool silent) override;

  void SetSampleCount(int sampleCount) { sampleCount_ = sampleCount; }

 private:
  float value_ = 0.0f;
  int sampleCount_;
};

// A set of channels that are all one empty stream; built for the duration of
// one call where a filter must be given inputs that do not exist.
class CEmptyStreams : public virtual Containers::IVector<IAudioStream> {
 public:
  CEmptyStreams(int channelCount, int sampleCount)
      : stream_(sampleCount), channelCount_(channelCount) {}
  CEmptyStreams(const CEmptyStreams&) = delete;
  CEmptyStreams& operator=(const CEmptyStreams&) = delete;

  int GetCount() const override { return channelCount_; }
  const IAudioStream& GetItem(int) const override { return stream_; }
  IAudioStream& GetItem(int) override { return stream_; }

 private:
  CEmptyStream stream_;
  int channelCount_;
};

// The first channels of another set, for a processor that must not see the
// set's further channels (pins the host did not negotiate). Lives on the
// stack for one call; never more channels than the set has.
class CLeadingStreams : public virtual Containers::IVector<IAudioStream> {
 public:
  CLeadingStreams(Containers::IVector<IAudioStream>& streams, int count)
      : streams_(streams), count_(count < 0 ? 0 : count < streams.GetCount() ? count : streams.GetCount()) {}
  CLeadingStreams(const CLeadingStreams&) = delete;
  CLeadingStreams& operator=(const CLeadingStreams&) = delete;

  int GetCount() const override { return count_; }
  const IAudioStream& GetItem(int index) const override { return streams_.GetItem(index); }
  IAudioStream& GetItem(int index) override { return streams_.GetItem(index); }

 private:
  Containers::IVector<IAudioStream>& streams_;
  int count_;
};

}  // namespace Vexlo::Audio::DSP
