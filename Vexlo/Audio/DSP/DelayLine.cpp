#include "Vexlo/Audio/DSP/DelayLine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Vexlo/Audio/DSP/AudioStream.h"
#include "Vexlo/Audio/DSP/StreamOperations.h"
#include "Vexlo/Core/NumberText.h"

namespace Vexlo::Audio::DSP {

namespace {

using Ring = Core::TCircularBuffer<float>;

// The ring's write index is its newest sample; the sample written j steps
// ago sits j - 1 places before it. Runs of samples are copied in at most
// two pieces around the end of the ring.
void ReadRing(const Ring& ring, int start, float* to, int count)
{
    const int size = ring.GetCount();
    start &= ring.GetMask();
    const int first = std::min(count, size - start);
    std::memcpy(to, ring.GetData() + start, sizeof(float) * first);
    std::memcpy(to + first, ring.GetData(), sizeof(float) * (count - first));
}

// Stores count samples (zeros for a null source) as the ring's newest,
// keeping only the last ring-size of them.
void RecordRun(Ring& ring, const float* from, int count)
{
    const int size = ring.GetCount();
    const int kept = std::min(count, size);
    const int skipped = count - kept;
    const int start = (ring.GetPosition() + 1 + skipped) & ring.GetMask();
    const int first = std::min(kept, size - start);
    float* data = ring.GetData();
    if (from) {
        std::memcpy(data + start, from + skipped, sizeof(float) * first);
        std::memcpy(data, from + skipped + first, sizeof(float) * (kept - first));
    } else {
        std::fill_n(data + start, first, 0.0f);
        std::fill_n(data, kept - first, 0.0f);
    }
    ring.SetPosition((ring.GetPosition() + count) & ring.GetMask());
}

// One sample through a ring of delay d >= 1: the sample written d steps ago
// is taken before the new one is stored, so input and output may share a
// buffer, and a delay of the full ring size still works.
void StepSamples(Ring& ring, int delay, const float* in, int inStride, float* out, int outStride,
                 int count)
{
    float* storage = ring.GetData();
    const int mask = ring.GetMask();
    int position = ring.GetPosition();
    for (int k = 0; k < count; ++k) {
        const float y = storage[(position + 1 - delay) & mask];
        position = (position + 1) & mask;
        storage[position] = in ? in[k * inStride] : 0.0f;
        if (out)
            out[k * outStride] = y;
    }
    ring.SetPosition(position);
}

bool Overlaps(const float* a, const float* b, int count)
{
    return a && b && a < b + count && b < a + count;
}

// Output sample k is input sample k - delay: the first min(delay, n) come
// from the ring, the rest straight from the input, and the ring keeps the
// newest input. Contiguous, separate buffers run as block copies; strided or
// shared ones sample by sample.
void DelayRun(Ring& ring, int delay, const float* in, int inStride, float* out, int outStride,
              int count)
{
    const bool contiguous = (!in || inStride == 1) && outStride == 1 && out;
    if (!contiguous || Overlaps(in, out, count)) {
        StepSamples(ring, delay, in, inStride, out, outStride, count);
        return;
    }
    const int fromRing = std::min(delay, count);
    ReadRing(ring, ring.GetPosition() + 1 - delay, out, fromRing);
    if (count > delay) {
        if (in)
            std::memcpy(out + delay, in, sizeof(float) * (count - delay));
        else
            std::fill_n(out + delay, count - delay, 0.0f);
    }
    RecordRun(ring, in, count);
}

// The newest samples of the old ring, as many as the new one holds, become
// the new ring's history.
void CopyHistory(const Ring& from, Ring& to)
{
    const int kept = std::min(from.GetCount(), to.GetCount());
    ReadRing(from, from.GetPosition() + 1 - kept, to.GetData(), kept);
    to.SetPosition((kept - 1) & to.GetMask());
}

void ClearRing(Ring& ring)
{
    std::fill_n(ring.GetData(), ring.GetCount(), 0.0f);
    ring.SetPosition(0);
}

void ReportDelayBeyondLimit(int delay)
{
    char text[200];
    Core::NumberText::Format(text, sizeof text,
                 "Delay line: a delay of %d samples exceeds the longest supported delay of %d "
                 "samples; only %d samples are compensated.\n",
                 delay, kMaxDelayLineSamples, kMaxDelayLineSamples);
    std::fputs(text, stderr);
}

} // namespace

CMultiChannelDelay::CMultiChannelDelay(int channels)
{
    SetChannelCount(std::max(channels, 0));
}

CMultiChannelDelay::CMultiChannelDelay(const CMultiChannelDelay& other)
    : maxDelay_(other.maxDelay_), silentSamples_(other.silentSamples_)
{
    const int channels = other.GetChannelCount();
    SetChannelCount(channels);
    for (int c = 0; c < channels; ++c) {
        *rings_[c] = *other.rings_[c];
        ringSizes_[c] = rings_[c]->GetCount();
        delays_[c] = other.delays_[c];
        zeros_[c] = other.zeros_[c];
        handed_[c] = rings_[c]->GetCount();
        asked_[c].store(handed_[c], std::memory_order_relaxed);
    }
}

CMultiChannelDelay::~CMultiChannelDelay()
{
    DropHandOvers();
}

void CMultiChannelDelay::DropHandOvers()
{
    delete pending_.exchange(nullptr, std::memory_order_acq_rel);
    delete retired_.exchange(nullptr, std::memory_order_acq_rel);
}

void CMultiChannelDelay::SetChannelCount(int channels)
{
    const int old = GetChannelCount();
    rings_.resize(channels);
    for (int c = old; c < channels; ++c)
        rings_[c] = std::make_unique<Ring>();
    delays_.SetSize(channels);
    zeros_.SetSize(channels);
    ringSizes_.SetSize(channels);
    for (int c = 0; c < channels; ++c) {
        zeros_[c] = 0;
        ringSizes_[c] = rings_[c]->GetCount();
    }
    handed_.SetSize(channels);
    asked_.reset(new std::atomic<int>[channels]);
    for (int c = 0; c < channels; ++c) {
        handed_[c] = rings_[c]->GetCount();
        asked_[c].store(handed_[c], std::memory_order_relaxed);
    }
}

void CMultiChannelDelay::SetMaxDelay(int maxDelay, int channels)
{
    DropHandOvers();
    if (channels >= 0 && channels != GetChannelCount())
        SetChannelCount(channels);
    if (maxDelay > kMaxDelayLineSamples)
        beyondLimit_.store(std::max(beyondLimit_.load(std::memory_order_relaxed), maxDelay),
                           std::memory_order_relaxed);
    maxDelay_ = std::clamp(maxDelay, 0, kMaxDelayLineSamples);
    for (int c = 0; c < GetChannelCount(); ++c) {
        Ring& ring = *rings_[c];
        // Room for the channel's own delay too: sizing is the moment to
        // allocate, so no delay set before has to wait for a hand-over.
        const int needed = std::max(maxDelay_, delays_[c]);
        if (ring.GetCount() < needed)
            ring.SetCount(needed);
        ringSizes_[c] = ring.GetCount();
        ClearRing(ring);
        zeros_[c] = ring.GetCount();
        handed_[c] = ring.GetCount();
        asked_[c].store(handed_[c], std::memory_order_relaxed);
    }
    ReportLimit();
}

int CMultiChannelDelay::Limit(int delay)
{
    if (delay <= kMaxDelayLineSamples)
        return delay;
    // Reported by the set-up side: the audio thread does no I/O.
    if (delay > beyondLimit_.load(std::memory_order_relaxed))
        beyondLimit_.store(delay, std::memory_order_relaxed);
    return kMaxDelayLineSamples;
}

void CMultiChannelDelay::Ask(int channel, int ringSize)
{
    asked_[channel].store(ringSize, std::memory_order_relaxed);
}

void CMultiChannelDelay::SetAllDelays(int delay)
{
    TakeHandOver();
    delay = Limit(delay);
    const int size = Ring::CapacityFor(delay);
    for (int c = 0; c < GetChannelCount(); ++c) {
        delays_[c] = delay;
        const int ringSize = rings_[c]->GetCount();
        Ask(c, ringSize < delay || delay > maxDelay_ ? size : ringSize);
    }
}

void CMultiChannelDelay::SetDelay(int channel, int delay)
{
    TakeHandOver();
    if (channel < 0 || channel >= GetChannelCount())
        return;
    delay = Limit(delay);
    delays_[channel] = delay;
    if (rings_[channel]->GetCount() < delay)
        Ask(channel, Ring::CapacityFor(delay));
}

void CMultiChannelDelay::ReportLimit()
{
    const int beyond = beyondLimit_.load(std::memory_order_relaxed);
    if (beyond > 0 && !limitReported_) {
        limitReported_ = true;
        ReportDelayBeyondLimit(beyond);
    }
}

bool CMultiChannelDelay::PrepareGrowth(int64_t budget, int64_t* allocated)
{
    delete retired_.exchange(nullptr, std::memory_order_acquire);
    ReportLimit();
    if (pending_.load(std::memory_order_acquire) != nullptr)
        return true;
    const int channels = GetChannelCount();
    bool changes = false;
    for (int c = 0; c < channels && !changes; ++c)
        changes = asked_[c].load(std::memory_order_relaxed) != handed_[c];
    if (!changes)
        return false;
    auto* fresh = new Rings(channels);
    int64_t spent = 0;
    for (int c = 0; c < channels; ++c) {
        const int size = asked_[c].load(std::memory_order_relaxed);
        if (size == handed_[c])
            continue;
        // The channels past the budget keep asking: the next call serves
        // them.
        const int64_t bytes = int64_t{Ring::CapacityFor(size)} * int64_t{sizeof(float)};
        if (budget >= 0 && spent > 0 && spent + bytes > budget)
            break;
        (*fresh)[c] = std::make_unique<Ring>();
        (*fresh)[c]->SetCount(size);  // zeroed
        handed_[c] = (*fresh)[c]->GetCount();
        spent += bytes;
    }
    if (allocated != nullptr)
        *allocated += spent;
    pending_.store(fresh, std::memory_order_release);
    return true;
}

void CMultiChannelDelay::TakeHandOver()
{
    Rings* fresh = pending_.load(std::memory_order_acquire);
    // Until the set-up side has freed the rings given back last time, the
    // slot for giving back is taken: the new rings wait a little longer.
    if (fresh == nullptr || retired_.load(std::memory_order_acquire) != nullptr)
        return;
    pending_.store(nullptr, std::memory_order_relaxed);
    for (int c = 0; c < GetChannelCount(); ++c) {
        std::unique_ptr<Ring>& ring = (*fresh)[c];
        if (!ring)
            continue;
        // The new ring is zeroed beyond the history it takes.
        const bool allZeros = zeros_[c] >= rings_[c]->GetCount();
        CopyHistory(*rings_[c], *ring);
        rings_[c].swap(ring);
        ringSizes_[c] = rings_[c]->GetCount();
        zeros_[c] = allZeros ? rings_[c]->GetCount() : 0;
    }
    retired_.store(fresh, std::memory_order_release);
}

namespace {

int SharedChannelCount(const CProcessContext& context, int channels)
{
    return std::min({context.inputs->GetCount(), context.outputs->GetCount(), channels});
}

// A delay the ring cannot hold yet runs at the ring's length until the
// larger ring arrives.
int RunnableDelay(int delay, const Ring& ring)
{
    return std::min(delay, ring.GetCount());
}

} // namespace

namespace {

bool IsMarked(uint64_t mask, int channel) { return channel < 64 && ((mask >> channel) & 1u) != 0; }

} // namespace

void CMultiChannelDelay::Process(const CProcessContext& context, uint64_t unrecorded, uint64_t zeros)
{
    if (!context.inputs) {
        ProcessWithoutInput(context);
        return;
    }
    if (!context.outputs)
        return;
    TakeHandOver();
    silentSamples_ = 0;
    const int n = context.sampleCount;
    const int shared = SharedChannelCount(context, GetChannelCount());
    // In place, a channel that is neither delayed nor recorded has nothing
    // to do.
    const bool inPlace = context.inputs == context.outputs;
    for (int c = 0; c < shared; ++c) {
        Ring& ring = *rings_[c];
        const int delay = RunnableDelay(delays_[c], ring);
        if (inPlace && delay < 1 && IsMarked(unrecorded, c))
            continue;
        if (inPlace && delay < 1 && IsMarked(zeros, c)) {
            RecordZeros(c, n);
            continue;
        }
        const IAudioStream& input = context.inputs->GetItem(c);
        IAudioStream& output = context.outputs->GetItem(c);
        const float* in = input.GetData();
        if (delay >= 1) {
            float* out = output.BeginWrite();
            DelayRun(ring, delay, in, input.GetStride(), out, output.GetStride(), n);
            zeros_[c] = 0;
        } else {
            if (!IsMarked(unrecorded, c))
                RecordUndelayed(c, input, n);
            CopyStream(input, output, n);
        }
    }
    const int silenced = std::min(context.outputs->GetCount(), GetChannelCount());
    for (int c = shared; c < silenced; ++c)
        context.outputs->GetItem(c).SetSilent(true);
}

bool CMultiChannelDelay::ProcessWithoutInput(const CProcessContext& context)
{
    if (!context.outputs)
        return false;
    const int count = std::min(context.outputs->GetCount(), GetChannelCount());
    if (count <= 0)
        return false;
    TakeHandOver();
    const int n = context.sampleCount;
    bool pending = false;
    for (int c = 0; c < count; ++c) {
        IAudioStream& output = context.outputs->GetItem(c);
        Ring& ring = *rings_[c];
        const int delay = RunnableDelay(delays_[c], ring);
        if (delay >= 1) {
            float* out = output.BeginWrite();
            DelayRun(ring, delay, nullptr, 0, out, output.GetStride(), n);
            zeros_[c] = 0;
        } else {
            SilenceStreamBlock(output, n);
        }
        if (silentSamples_ < delay)
            pending = true;
    }
    if (pending)
        silentSamples_ += n;
    return pending;
}

void CMultiChannelDelay::Write(const CProcessContext& context, uint64_t unrecorded, uint64_t zeros)
{
    if (!context.inputs || !context.outputs)
        return;
    TakeHandOver();
    silentSamples_ = 0;
    const int n = context.sampleCount;
    const int shared = SharedChannelCount(context, GetChannelCount());
    for (int c = 0; c < shared; ++c) {
        if (IsMarked(unrecorded, c) && RunnableDelay(delays_[c], *rings_[c]) < 1)
            continue;
        if (IsMarked(zeros, c))
            RecordZeros(c, n);
        else
            RecordUndelayed(c, context.inputs->GetItem(c), n);
    }
}

void CMultiChannelDelay::RecordUndelayed(int channel, const IAudioStream& input, int n)
{
    Ring& ring = *rings_[channel];
    const float* in = input.GetData();
    // A silent stream holds zeros.
    if (input.IsSilent() || !in) {
        RecordZeros(channel, n);
        return;
    }
    if (input.GetStride() == 1)
        RecordRun(ring, in, n);
    else
        StepSamples(ring, 1, in, input.GetStride(), nullptr, 0, n);
    zeros_[channel] = 0;
}

void CMultiChannelDelay::RecordZeros(int channel, int n)
{
    Ring& ring = *rings_[channel];
    if (zeros_[channel] >= ring.GetCount()) {
        ring.SetPosition((ring.GetPosition() + n) & ring.GetMask());
        return;
    }
    RecordRun(ring, nullptr, n);
    zeros_[channel] = std::min(zeros_[channel] + n, ring.GetCount());
}

void CMultiChannelDelay::RecordHistoryOf(const CMultiChannelDelay& source, int channel, int samples, int lag,
                                         int sourceChannel)
{
    TakeHandOver();
    if (channel < 0 || channel >= GetChannelCount())
        return;
    if (sourceChannel < 0)
        sourceChannel = channel;
    Ring& ring = *rings_[channel];
    zeros_[channel] = 0;
    const int wanted = std::clamp(samples, 0, ring.GetCount());
    const Ring* from = sourceChannel < source.GetChannelCount() ? source.rings_[sourceChannel].get() : nullptr;
    lag = std::max(lag, 0);
    const int available = from != nullptr ? std::clamp(from->GetCount() - lag, 0, wanted) : 0;
    RecordRun(ring, nullptr, wanted - available);
    if (available == 0)
        return;
    const int start = (from->GetPosition() + 1 - lag - available) & from->GetMask();
    const int first = std::min(available, from->GetCount() - start);
    RecordRun(ring, from->GetData() + start, first);
    RecordRun(ring, from->GetData(), available - first);
}

} // namespace Vexlo::Audio::DSP
