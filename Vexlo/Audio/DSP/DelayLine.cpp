#include "Vexlo/Audio/DSP/DelayLine.h"

#include <algorithm>

#include "Vexlo/Audio/DSP/AudioStream.h"
#include "Vexlo/Audio/DSP/StreamOperations.h"

namespace Vexlo::Audio::DSP {

namespace {

// One sample through a ring of delay d >= 1: the sample written d steps ago
// is taken before the new one is stored, so input and output may share a
// buffer, and a delay of the full ring size still works.
inline float Step(float* ring, int mask, int& position, int delay, float x)
{
    const float y = ring[(position + 1 - delay) & mask];
    position = (position + 1) & mask;
    ring[position] = x;
    return y;
}

inline void Record(float* ring, int mask, int& position, float x)
{
    position = (position + 1) & mask;
    ring[position] = x;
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
        rings_[c] = other.rings_[c];
        delays_[c] = other.delays_[c];
    }
}

void CMultiChannelDelay::SetChannelCount(int channels)
{
    rings_.SetSize(channels);
    delays_.SetSize(channels);
}

void CMultiChannelDelay::ClearRing(Ring& ring)
{
    std::fill_n(ring.GetData(), ring.GetCount(), 0.0f);
    ring.SetPosition(0);
}

void CMultiChannelDelay::SetMaxDelay(int maxDelay, int channels)
{
    if (channels >= 0)
        SetChannelCount(channels);
    maxDelay_ = std::clamp(maxDelay, 0, kMaxDelayLineSamples);
    for (int c = 0; c < GetChannelCount(); ++c) {
        Ring& ring = rings_[c];
        if (ring.GetCount() < maxDelay_)
            ring.SetCount(maxDelay_);
        ClearRing(ring);
        delays_[c] = ClampToRing(c, delays_[c]);
    }
}

int CMultiChannelDelay::ClampToRing(int channel, int delay) const
{
    return std::min(delay, rings_[channel].GetCount());
}

void CMultiChannelDelay::SetAllDelays(int delay)
{
    for (int c = 0; c < GetChannelCount(); ++c)
        delays_[c] = ClampToRing(c, delay);
}

void CMultiChannelDelay::SetDelay(int channel, int delay)
{
    if (channel >= 0 && channel < GetChannelCount())
        delays_[channel] = ClampToRing(channel, delay);
}

int CMultiChannelDelay::SharedChannelCount(const CProcessContext& context, int channels)
{
    return std::min({context.inputs->GetCount(), context.outputs->GetCount(), channels});
}

void CMultiChannelDelay::Process(const CProcessContext& context)
{
    if (!context.inputs) {
        ProcessWithoutInput(context);
        return;
    }
    if (!context.outputs)
        return;
    silentSamples_ = 0;
    const int n = context.sampleCount;
    const int shared = SharedChannelCount(context, GetChannelCount());
    for (int c = 0; c < shared; ++c) {
        const IAudioStream& input = context.inputs->GetItem(c);
        IAudioStream& output = context.outputs->GetItem(c);
        Ring& ring = rings_[c];
        float* storage = ring.GetData();
        const int mask = ring.GetMask();
        int position = ring.GetPosition();
        const float* in = input.GetData();
        const int inStride = input.GetStride();
        const int delay = delays_[c];
        if (delay >= 1) {
            float* out = output.BeginWrite();
            const int outStride = output.GetStride();
            for (int k = 0; k < n; ++k) {
                const float y = Step(storage, mask, position, delay, in ? in[k * inStride] : 0.0f);
                if (out)
                    out[k * outStride] = y;
            }
        } else {
            for (int k = 0; k < n; ++k)
                Record(storage, mask, position, in ? in[k * inStride] : 0.0f);
            CopyStream(input, output, n);
        }
        ring.SetPosition(position);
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
    const int n = context.sampleCount;
    bool pending = false;
    for (int c = 0; c < count; ++c) {
        IAudioStream& output = context.outputs->GetItem(c);
        const int delay = delays_[c];
        if (delay >= 1) {
            Ring& ring = rings_[c];
            float* storage = ring.GetData();
            const int mask = ring.GetMask();
            int position = ring.GetPosition();
            float* out = output.BeginWrite();
            const int outStride = output.GetStride();
            for (int k = 0; k < n; ++k) {
                const float y = Step(storage, mask, position, delay, 0.0f);
                if (out)
                    out[k * outStride] = y;
            }
            ring.SetPosition(position);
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

void CMultiChannelDelay::Write(const CProcessContext& context)
{
    if (!context.inputs || !context.outputs)
        return;
    silentSamples_ = 0;
    const int n = context.sampleCount;
    const int shared = SharedChannelCount(context, GetChannelCount());
    for (int c = 0; c < shared; ++c) {
        const IAudioStream& input = context.inputs->GetItem(c);
        Ring& ring = rings_[c];
        float* storage = ring.GetData();
        const int mask = ring.GetMask();
        int position = ring.GetPosition();
        const float* in = input.GetData();
        const int inStride = input.GetStride();
        for (int k = 0; k < n; ++k)
            Record(storage, mask, position, in ? in[k * inStride] : 0.0f);
        ring.SetPosition(position);
    }
}

} // namespace Vexlo::Audio::DSP
