#pragma once
// Latency compensation: each channel of a block delayed by its own whole
// number of samples, one power-of-two ring per channel.
//
// Two sides share a line. The set-up side (the owner's thread that prepares
// processing or learns a new latency) sizes the rings with SetMaxDelay,
// before blocks run. The audio thread sets delays and processes blocks; when
// a delay needs a ring of another size it only asks for it, and keeps going
// with the rings it has (a delay longer than its ring is cut to the ring
// meanwhile). PrepareGrowth, on the set-up side and while blocks run, then
// allocates the rings asked for and hands them over lock-free; the audio
// thread takes them at its next call, copying the history they can hold, so
// the output stays continuous, and gives the old rings back for
// PrepareGrowth to free. Nothing on the audio thread allocates, frees, locks
// or waits.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "Vexlo/Audio/DSP/ProcessContext.h"
#include "Vexlo/Core/Array.h"
#include "Vexlo/Core/CircularBuffer.h"

namespace Vexlo::Audio::DSP {

// The longest delay a line compensates, in samples: 2^21, about 10.9 s at
// 192 kHz, 47 s at 44.1 kHz, room for the look-ahead of any real plug-in. A
// longer delay is compensated up to it and reported once on the standard
// error stream (and by GetDelayBeyondLimit): a hosted plug-in reporting an
// absurd latency must not make the set-up allocate without bound.
inline constexpr int kMaxDelayLineSamples = 1 << 21;

// What the owners' timers grow a line by in one PrepareGrowth call: whoever
// stops such a timer waits for a call in progress, and allocating many
// large rings at once takes long.
inline constexpr int64_t kGrowthBytesPerCall = int64_t{4} << 20;

class CMultiChannelDelay
{
public:
    explicit CMultiChannelDelay(int channels = 0);
    // Set-up side, while the other line runs no block.
    CMultiChannelDelay(const CMultiChannelDelay& other);
    CMultiChannelDelay& operator=(const CMultiChannelDelay&) = delete;
    ~CMultiChannelDelay();

    // Set-up side, while no block runs. channels < 0 keeps the channel
    // count. Every ring gets room for maxDelay and for its channel's delay;
    // the history is always cleared, even when no ring changes size.
    void SetMaxDelay(int maxDelay, int channels);

    // Audio thread. Every channel gets the delay. A ring smaller than the
    // delay, and every ring when the delay exceeds the maximum, is asked to
    // take the delay's power-of-two size; the others keep their history.
    void SetAllDelays(int delay);
    // Audio thread. Ignored for a channel past the count. A ring smaller
    // than the delay is asked to grow to it.
    void SetDelay(int channel, int delay);

    // Set-up side, also while blocks run, one caller at a time: frees the
    // rings the audio thread gave back and allocates those it asked for
    // since, at most budget bytes of them (always one ring; a negative
    // budget has no limit), the rest at the next calls. Adds the bytes
    // allocated to *allocated when given. True while new rings wait to be
    // taken by the audio thread.
    bool PrepareGrowth(int64_t budget = -1, int64_t* allocated = nullptr);

    // Audio thread. Delays the inputs into the outputs; without an input set
    // the stored signal runs out as by ProcessWithoutInput. The channels of
    // unrecorded (bit c for channel c) that delay nothing pass without being
    // recorded: their rings stand still, for an owner that records their
    // samples later with RecordHistoryOf. The channels of zeros hold only +0
    // (the owner knows): in place and delaying nothing, they are recorded
    // without being read.
    void Process(const CProcessContext& context, uint64_t unrecorded = 0, uint64_t zeros = 0);
    // Audio thread. True while some channel still had stored samples at the
    // block start.
    bool ProcessWithoutInput(const CProcessContext& context);
    // Audio thread. Records the inputs without producing output, so that
    // switching to Process later continues the signal without a gap; the
    // channels of unrecorded that delay nothing are left, and those of zeros
    // recorded, as by Process.
    void Write(const CProcessContext& context, uint64_t unrecorded = 0, uint64_t zeros = 0);
    // Audio thread. For an owner that leaves a channel unrecorded while it
    // delays nothing and carries what another line records, and takes it up
    // again later: stores samples of source's channel, those it recorded
    // before its newest lag, as if they had been recorded here (as silence
    // beyond what source holds, and when it lacks the channel). The samples
    // come from sourceChannel of source (channel when negative): source may
    // be this line, for a channel that carried a copy of another.
    void RecordHistoryOf(const CMultiChannelDelay& source, int channel, int samples, int lag,
                         int sourceChannel = -1);

    // The audio thread's view (or the set-up side's while no block runs).
    int GetChannelCount() const { return static_cast<int>(rings_.size()); }
    int GetMaxDelay() const { return maxDelay_; }
    // The delay set, which the channel gets once its ring holds it.
    int GetDelay(int channel) const { return delays_[channel]; }
    int GetRingSize(int channel) const { return ringSizes_[channel]; }
    // The longest delay asked for beyond kMaxDelayLineSamples, 0 if none.
    int GetDelayBeyondLimit() const { return beyondLimit_.load(std::memory_order_relaxed); }

private:
    using Ring = Core::TCircularBuffer<float>;
    using Rings = std::vector<std::unique_ptr<Ring>>;

    // Audio thread.
    void TakeHandOver();
    void Ask(int channel, int ringSize);
    int Limit(int delay);

    // Set-up side.
    void SetChannelCount(int channels);
    void DropHandOvers();
    void ReportLimit();

    // Audio thread: records a block of a channel that delays nothing.
    void RecordUndelayed(int channel, const IAudioStream& input, int n);
    void RecordZeros(int channel, int n);

    Rings rings_;
    // The rings' sizes side by side, for owners that compare them every
    // block without visiting each ring.
    Core::Array<int> ringSizes_;
    Core::Array<int> delays_;
    // Per channel, how many of the ring's newest samples are known to be
    // zeros: once that is the whole ring, a silent block changes nothing in
    // it but the position, and is not copied in.
    Core::Array<int> zeros_;
    int maxDelay_ = 0;
    int silentSamples_ = 0;

    // The hand-over: the audio thread asks for ring sizes, the set-up side
    // posts rings of those sizes (null where a size stays), the audio thread
    // takes them and posts back what they replaced.
    std::unique_ptr<std::atomic<int>[]> asked_;
    Core::Array<int> handed_;  // set-up side: sizes of the newest rings
    std::atomic<Rings*> pending_{nullptr};
    std::atomic<Rings*> retired_{nullptr};
    std::atomic<int> beyondLimit_{0};
    bool limitReported_ = false;
};

} // namespace Vexlo::Audio::DSP
