#pragma once
// Latency compensation: each channel of a block delayed by its own whole
// number of samples, one power-of-two ring per channel.
//
// The rings are sized by SetMaxDelay, which runs when the owner prepares
// processing. Nothing after that reallocates: a delay that a ring cannot hold
// is clamped to the ring's size, so latency changes reported while audio runs
// never reach the allocator.

#include "Vexlo/Audio/DSP/ProcessContext.h"
#include "Vexlo/Core/Array.h"
#include "Vexlo/Core/CircularBuffer.h"

namespace Vexlo::Audio::DSP {

// The longest delay a line is ever sized for, in samples (about 1.4 s at
// 48 kHz). A hosted plug-in reporting an absurd latency would otherwise make
// the set-up allocate without bound; latencies beyond it are compensated only
// up to it.
inline constexpr int kMaxDelayLineSamples = 65536;

class CMultiChannelDelay
{
public:
    explicit CMultiChannelDelay(int channels = 0);
    CMultiChannelDelay(const CMultiChannelDelay& other);
    CMultiChannelDelay& operator=(const CMultiChannelDelay&) = delete;

    // Set-up thread. channels < 0 keeps the channel count. Always clears the
    // history, even when no ring changes size.
    void SetMaxDelay(int maxDelay, int channels);

    // Audio thread. Every channel gets the delay, clamped to what its ring
    // holds; the history is kept.
    void SetAllDelays(int delay);
    // Audio thread. Ignored for a channel past the count; clamped as above.
    void SetDelay(int channel, int delay);

    // Delays the inputs into the outputs; without an input set the stored
    // signal runs out as by ProcessWithoutInput.
    void Process(const CProcessContext& context);
    // True while some channel still had stored samples at the block start.
    bool ProcessWithoutInput(const CProcessContext& context);
    // Records the inputs without producing output, so that switching to
    // Process later continues the signal without a gap.
    void Write(const CProcessContext& context);

    int GetChannelCount() const { return rings_.GetSize(); }
    int GetMaxDelay() const { return maxDelay_; }
    int GetDelay(int channel) const { return delays_[channel]; }
    int GetRingSize(int channel) const { return rings_[channel].GetCount(); }

private:
    using Ring = Core::TCircularBuffer<float>;

    void SetChannelCount(int channels);
    void ClearRing(Ring& ring);
    int ClampToRing(int channel, int delay) const;
    static int SharedChannelCount(const CProcessContext& context, int channels);

    Core::Array<Ring> rings_;
    Core::Array<int> delays_;
    int maxDelay_ = 0;
    int silentSamples_ = 0;
};

} // namespace Vexlo::Audio::DSP
