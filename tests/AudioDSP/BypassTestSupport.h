#pragma once
// What the bypass manager's tests share: filters that make misalignment
// show, the host side of a run of blocks, and the set-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "Vexlo/Audio/DSP/BaseCoreDSPFilter.h"
#include "Vexlo/Audio/DSP/BypassManager.h"
#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/Audio/DSP/ProcessInfo.h"
#include "Vexlo/Audio/DSP/StreamOperations.h"
#include "Vexlo/Audio/MIDI/MIDIEvent.h"

namespace BypassTesting {

using namespace Vexlo;
using namespace Vexlo::Audio::DSP;
using Vexlo::Audio::MIDI::CMIDIEvent;
using Vexlo::Audio::MIDI::IConstMIDIEvent;

using Streams = CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;
using Events = CoreUtilities::TCollection<CMIDIEvent, IConstMIDIEvent>;

constexpr int kChannels = 2;

// A stereo filter of the tests' own.
class CStereoTestFilter : public CBaseCoreDSPFilter
{
public:
    const IConstFilterProductInfo& GetProductInfo() const override
    {
        static const CFilterProductInfo info("Maker", "Test", "1.0", "", "", 13);
        return info;
    }
    const IProcessInfo& GetProcessInfo() const override
    {
        static const CProcessInfo info(kChannels, kChannels);
        return info;
    }
};

// Delays its input by exactly its latency, so that its processed output
// lines up with the manager's dry signal; sends one marker event per block
// and counts the MIDI it hears.
class CPureDelayFilter : public CStereoTestFilter
{
public:
    explicit CPureDelayFilter(int32_t samples, bool handlesBypass = false)
        : rings_(kChannels, std::vector<float>(samples > 0 ? samples : 1, 0.0f)),
          handlesBypass_(handlesBypass)
    {
        latency = samples;
        tailSize = samples;
        marker_.GetData()[0] = 0xF8;
        marker_.SetLength(1);
    }

    IFilter* Clone() const override { return new CPureDelayFilter(*this); }
    bool HandlesBypass() const override { return handlesBypass_; }
    void SetTail(int32_t samples) { tailSize = samples; }

    int midiEventsHeard = 0;
    int blocks = 0;
    const CProcessContext* lastContext = nullptr;

protected:
    void OnReset() override
    {
        for (auto& ring : rings_)
            std::fill(ring.begin(), ring.end(), 0.0f);
        position_ = 0;
    }
    void DoProcess(const CProcessContext& context) override
    {
        ++blocks;
        lastContext = &context;
        if (context.midiInput)
            midiEventsHeard += context.midiInput->GetCount();
        if (context.midiOutput)
            context.midiOutput->AddEvent(marker_);
        const int n = context.sampleCount;
        const int start = position_;
        for (int c = 0; c < kChannels && context.outputs && c < context.outputs->GetCount(); ++c) {
            const IAudioStream* in =
                context.inputs && c < context.inputs->GetCount() ? &context.inputs->GetItem(c)
                                                                 : nullptr;
            IAudioStream& outStream = context.outputs->GetItem(c);
            float* out = outStream.BeginWrite();
            std::vector<float>& ring = rings_[c];
            int position = start;
            for (int k = 0; k < n; ++k) {
                const float x = in ? in->GetData()[k * in->GetStride()] : 0.0f;
                if (latency > 0) {
                    const float y = ring[position];
                    ring[position] = x;
                    position = (position + 1) % latency;
                    out[k * outStream.GetStride()] = y;
                } else {
                    out[k * outStream.GetStride()] = x;
                }
            }
            if (c == kChannels - 1 || c == context.outputs->GetCount() - 1)
                position_ = position;
        }
    }

private:
    std::vector<std::vector<float>> rings_;
    int position_ = 0;
    bool handlesBypass_;
    CMIDIEvent marker_;
};

// Host-side buffers for a run of blocks: input sample k of channel c is a
// distinct value, so that any misalignment shows.
struct CHost
{
    explicit CHost(int blockSize) : n(blockSize)
    {
        inputs.GetVector().SetSize(kChannels);
        outputs.GetVector().SetSize(kChannels);
        for (int c = 0; c < kChannels; ++c) {
            inputs.GetVector()[c].SetSampleCount(n);
            outputs.GetVector()[c].SetSampleCount(n);
        }
        context.inputs = &inputs;
        context.outputs = &outputs;
        context.sampleCount = n;
    }

    static float Input(int c, int64_t k) { return static_cast<float>((c + 1) * 100000 + k + 1); }

    // Fills the next block's input (or marks it silent) and runs it; answers
    // what ProcessSilentInput answers for a silent block.
    bool Run(CFilterBypassManager& manager, bool silent = false)
    {
        for (int c = 0; c < kChannels; ++c) {
            if (silent) {
                inputs.GetVector()[c].SetSilent(true);
                continue;
            }
            float* in = inputs.GetVector()[c].BeginWrite();
            for (int k = 0; k < n; ++k)
                in[k] = Input(c, position + k);
        }
        bool sound = false;
        if (silent)
            sound = manager.ProcessSilentInput(context);
        else
            manager.Process(context);
        position += n;
        return sound;
    }

    float OutputSample(int c, int k) const
    {
        const IAudioStream& out = outputs.GetItem(c);
        return out.IsSilent() ? 0.0f : out.GetData()[k];
    }

    // Out sample k of the last block equals the input latency samples before
    // it, or silence before the first input sample. Allocates nothing.
    bool IsDelayedInput(int latency) const { return FirstMisaligned(latency) < 0; }

    ::testing::AssertionResult LastBlockIsDelayedInput(int latency) const
    {
        const int64_t wrong = FirstMisaligned(latency);
        if (wrong < 0)
            return ::testing::AssertionSuccess();
        const int c = static_cast<int>(wrong / n);
        const int k = static_cast<int>(wrong % n);
        const int64_t source = position - n + k - latency;
        return ::testing::AssertionFailure()
               << "channel " << c << " sample " << position - n + k << ": " << OutputSample(c, k)
               << " instead of " << (source >= 0 ? Input(c, source) : 0.0f);
    }

    // channel * n + sample of the first sample that is not the delayed input,
    // or -1.
    int64_t FirstMisaligned(int latency) const
    {
        for (int c = 0; c < kChannels; ++c)
            for (int k = 0; k < n; ++k) {
                const int64_t source = position - n + k - latency;
                if (OutputSample(c, k) != (source >= 0 ? Input(c, source) : 0.0f))
                    return int64_t{c} * n + k;
            }
        return -1;
    }

    int n;
    int64_t position = 0;
    Streams inputs;
    Streams outputs;
    CProcessContext context;
};

inline void Prepare(CFilterBypassManager& manager, IFilter& filter, int blockSize)
{
    CProcessSetup setup;
    setup.maxBlockSize = blockSize;
    filter.Initialize(setup, 44100.0);
    manager.Initialize(filter, blockSize, 44100.0);
    manager.UpdateFadeStep(10.0);
}

// Passes its input through and reports whatever latency the test sets: while
// bypassed its output is never heard, only its reported latency counts.
class CLatencyFilter : public CStereoTestFilter
{
public:
    explicit CLatencyFilter(int32_t samples) : reported_(samples) {}

    IFilter* Clone() const override { return new CLatencyFilter(reported_.load()); }
    int32_t GetLatency() const override { return reported_.load(std::memory_order_relaxed); }
    void SetLatency(int32_t samples) { reported_.store(samples, std::memory_order_relaxed); }

protected:
    void DoProcess(const CProcessContext& context) override
    {
        if (context.inputs && context.outputs)
            CopyStreamSets(*context.inputs, *context.outputs, context.sampleCount);
    }

private:
    std::atomic<int32_t> reported_;
};

// Bypassed from the first block on: no fade step yet when bypass is set.
inline void PrepareBypassed(CFilterBypassManager& manager, IFilter& filter, int blockSize, double rate)
{
    CProcessSetup setup;
    setup.maxBlockSize = blockSize;
    filter.Initialize(setup, rate);
    manager.Initialize(filter, blockSize, rate);
    manager.SetBypass(true);
    manager.UpdateFadeStep(10.0);
}

} // namespace BypassTesting
