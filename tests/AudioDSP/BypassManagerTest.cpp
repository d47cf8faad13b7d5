#include "Vexlo/Audio/DSP/BypassManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "TestSupport/AllocationCounter.h"
#include "Vexlo/Audio/DSP/BaseCoreDSPFilter.h"
#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/Audio/DSP/ProcessInfo.h"
#include "Vexlo/Audio/MIDI/BufferMIDITarget.h"
#include "Vexlo/Audio/MIDI/MIDIEvent.h"

namespace {

using namespace Vexlo;
using namespace Vexlo::Audio::DSP;
using Vexlo::Audio::MIDI::CBufferMIDITarget;
using Vexlo::Audio::MIDI::CMIDIEvent;
using Vexlo::Audio::MIDI::IConstMIDIEvent;

using Streams = CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;
using Events = CoreUtilities::TCollection<CMIDIEvent, IConstMIDIEvent>;

constexpr int kChannels = 2;

// Delays its input by exactly its latency, so that its processed output
// lines up with the manager's dry signal; sends one marker event per block
// and counts the MIDI it hears.
class CPureDelayFilter : public CBaseCoreDSPFilter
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
    const IConstFilterProductInfo& GetProductInfo() const override
    {
        static const CFilterProductInfo info("Maker", "Delay", "1.0", "", "", 13);
        return info;
    }
    const IProcessInfo& GetProcessInfo() const override
    {
        static const CProcessInfo info(kChannels, kChannels);
        return info;
    }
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

    // Fills the next block's input, runs it and checks it against the delayed
    // input where asked.
    void Run(CFilterBypassManager& manager)
    {
        for (int c = 0; c < kChannels; ++c) {
            float* in = inputs.GetVector()[c].BeginWrite();
            for (int k = 0; k < n; ++k)
                in[k] = Input(c, position + k);
        }
        manager.Process(context);
        position += n;
    }

    // Out sample k of the last block equals the input latency samples before
    // it, or silence before the first input sample.
    ::testing::AssertionResult LastBlockIsDelayedInput(int latency) const
    {
        for (int c = 0; c < kChannels; ++c) {
            const IAudioStream& out = outputs.GetItem(c);
            for (int k = 0; k < n; ++k) {
                const int64_t source = position - n + k - latency;
                const float expected = source >= 0 ? Input(c, source) : 0.0f;
                const float actual = out.IsSilent() ? 0.0f : out.GetData()[k];
                if (actual != expected)
                    return ::testing::AssertionFailure()
                           << "channel " << c << " sample " << position - n + k << ": " << actual
                           << " instead of " << expected;
            }
        }
        return ::testing::AssertionSuccess();
    }

    int n;
    int64_t position = 0;
    Streams inputs;
    Streams outputs;
    CProcessContext context;
};

void Prepare(CFilterBypassManager& manager, CPureDelayFilter& filter, int blockSize)
{
    CProcessSetup setup;
    setup.maxBlockSize = blockSize;
    filter.Initialize(setup, 44100.0);
    manager.Initialize(filter, blockSize, 44100.0);
    manager.UpdateFadeStep(10.0);
}

TEST(BypassManagerTest, FadeStepFollowsFadeTimeAndLatency)
{
    struct Case {
        int32_t latency;
        float step;
    };
    const Case cases[] = {
        {0, 0.0f},                                                // no latency: no fade
        {64, static_cast<float>(999.999952502551 / 441000.0)},   // 10 ms is longer than 64
        {1000, 0.001f},                                           // the latency is longer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "latency " << c.latency);
        CPureDelayFilter filter(c.latency);
        CFilterBypassManager manager;
        Prepare(manager, filter, 64);
        EXPECT_EQ(manager.GetLatency(), c.latency);
        EXPECT_FLOAT_EQ(manager.GetFadeStep(), c.step);
        EXPECT_EQ(manager.GetFadeState(), CFilterBypassManager::kSteady);
        manager.SetBypass(true);
        EXPECT_FLOAT_EQ(manager.GetFadeStep(), -c.step);
    }

    CFilterBypassManager unprepared;
    unprepared.UpdateFadeStep(10.0);
    EXPECT_EQ(unprepared.GetFadeStep(), 0.0f);
}

// Into bypass: output crossfade, input fade, steady bypass; out of it: input
// fade, output crossfade, steady processing. Each phase lasts about 441
// samples (10 ms) for a latency of 64 and about 1000 for a latency of 1000.
TEST(BypassManagerTest, EachPhaseLastsTheFadeTimeOrTheLatency)
{
    struct Case {
        int32_t latency;
        int phaseSamples;
    };
    const Case cases[] = {{64, 441}, {1000, 1000}};
    constexpr int kBlock = 32;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "latency " << c.latency);
        CPureDelayFilter filter(c.latency);
        CFilterBypassManager manager;
        Prepare(manager, filter, kBlock);
        CHost host(kBlock);

        auto runPhase = [&](int32_t state, int32_t next) {
            int samples = 0;
            while (manager.GetFadeState() == state && samples < 100000) {
                host.Run(manager);
                samples += kBlock;
            }
            EXPECT_EQ(manager.GetFadeState(), next);
            // The phase ends in the block that reaches the end of the ramp.
            EXPECT_GE(samples, c.phaseSamples);
            EXPECT_LT(samples, c.phaseSamples + 2 * kBlock);
        };

        manager.SetBypass(true);
        EXPECT_EQ(manager.GetFadeState(), CFilterBypassManager::kOutputCrossfade);
        EXPECT_EQ(manager.GetFadePosition(), 1.0f);
        runPhase(CFilterBypassManager::kOutputCrossfade, CFilterBypassManager::kInputFade);
        EXPECT_EQ(manager.GetFadePosition(), 1.0f);
        runPhase(CFilterBypassManager::kInputFade, CFilterBypassManager::kSteady);
        EXPECT_EQ(manager.GetFadePosition(), 0.0f);

        manager.SetBypass(false);
        EXPECT_EQ(manager.GetFadeState(), CFilterBypassManager::kInputFade);
        EXPECT_GT(manager.GetFadeStep(), 0.0f);
        runPhase(CFilterBypassManager::kInputFade, CFilterBypassManager::kOutputCrossfade);
        EXPECT_EQ(manager.GetFadePosition(), 0.0f);
        runPhase(CFilterBypassManager::kOutputCrossfade, CFilterBypassManager::kSteady);
        EXPECT_EQ(manager.GetFadePosition(), 1.0f);
    }
}

TEST(BypassManagerTest, ChangeDuringCrossfadeTurnsTheRampRound)
{
    CPureDelayFilter filter(64);
    CFilterBypassManager manager;
    Prepare(manager, filter, 32);
    CHost host(32);

    manager.SetBypass(true);
    host.Run(manager);
    host.Run(manager);
    const float reached = manager.GetFadePosition();
    EXPECT_LT(reached, 1.0f);
    EXPECT_GT(reached, 0.0f);

    manager.SetBypass(false);
    EXPECT_EQ(manager.GetFadeState(), CFilterBypassManager::kOutputCrossfade);
    EXPECT_EQ(manager.GetFadePosition(), reached);
    EXPECT_GT(manager.GetFadeStep(), 0.0f);
    host.Run(manager);
    host.Run(manager);
    EXPECT_EQ(manager.GetFadeState(), CFilterBypassManager::kSteady);
    EXPECT_EQ(manager.GetFadePosition(), 1.0f);
    EXPECT_TRUE(manager.IsProcessing());
}

// With the latency shorter and longer than a block: the output is the input
// delayed by exactly the latency, silence first, through the whole fade
// into bypass (the filter's own output lines up with it) and in bypass.
TEST(BypassManagerTest, BypassedOutputIsTheInputDelayedByTheLatency)
{
    for (int32_t latency : {1, 64, 100, 1000}) {
        SCOPED_TRACE(testing::Message() << "latency " << latency);
        for (bool fade : {false, true}) {
            SCOPED_TRACE(fade ? "fading into bypass" : "bypassed from the start");
            CPureDelayFilter filter(latency);
            CFilterBypassManager manager;
            CProcessSetup setup;
            setup.maxBlockSize = 48;
            filter.Initialize(setup, 44100.0);
            manager.Initialize(filter, 48, 44100.0);
            if (!fade)
                manager.SetBypass(true); // no fade step yet: bypassed at once
            manager.UpdateFadeStep(10.0);
            if (fade)
                manager.SetBypass(true);
            CHost host(48);
            for (int block = 0; block < 80; ++block) {
                host.Run(manager);
                ASSERT_TRUE(host.LastBlockIsDelayedInput(latency)) << "block " << block;
            }
            EXPECT_EQ(manager.GetFadeState(), CFilterBypassManager::kSteady);
            EXPECT_FALSE(manager.IsProcessing());
        }
    }
}

TEST(BypassManagerTest, WithoutLatencyBypassSwitchesAtOnceToTheUndelayedInput)
{
    CPureDelayFilter filter(0);
    CFilterBypassManager manager;
    Prepare(manager, filter, 64);
    CHost host(64);
    host.Run(manager);
    ASSERT_TRUE(host.LastBlockIsDelayedInput(0));

    manager.SetBypass(true);
    EXPECT_EQ(manager.GetFadeState(), CFilterBypassManager::kSteady);
    const int blocks = filter.blocks;
    host.Run(manager);
    // The filter is given silence (its tail of 0 has passed, so it skips the
    // block); its silenced output must not reach the host.
    EXPECT_TRUE(host.LastBlockIsDelayedInput(0));
    EXPECT_EQ(filter.blocks, blocks);
    EXPECT_EQ(filter.GetSilentSampleCount(), 64);
}

TEST(BypassManagerTest, MidiPassesThroughWhileBypassed)
{
    CPureDelayFilter filter(64);
    CFilterBypassManager manager;
    Prepare(manager, filter, 32);
    CHost host(32);
    CMIDIEvent notes[3];
    for (int i = 0; i < 3; ++i) {
        notes[i].GetData()[0] = 0x90;
        notes[i].GetData()[1] = static_cast<uint8_t>(60 + i);
        notes[i].GetData()[2] = 100;
        notes[i].SetTime(i * 4.0);
    }
    const Events events(3, notes);
    CBufferMIDITarget midiOut(16);
    host.context.midiInput = &events;
    host.context.midiOutput = &midiOut;

    // Processing: the filter hears the MIDI and its marker goes out.
    host.Run(manager);
    EXPECT_EQ(filter.midiEventsHeard, 3);
    ASSERT_EQ(midiOut.GetEvents().GetCount(), 1);
    EXPECT_EQ(midiOut.GetEvents().GetItem(0).GetData()[0], 0xF8);

    // Bypassed (during the fades as well): the events go out unchanged and
    // the filter neither hears them nor gets its marker out.
    midiOut.Clear();
    manager.SetBypass(true);
    host.Run(manager);
    EXPECT_EQ(filter.midiEventsHeard, 3);
    ASSERT_EQ(midiOut.GetEvents().GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const IConstMIDIEvent& event = midiOut.GetEvents().GetItem(i);
        EXPECT_EQ(event.GetData()[1], 60 + i);
        EXPECT_EQ(event.GetTime(), i * 4.0);
    }
    midiOut.Clear();
    EXPECT_TRUE(manager.ProcessSilentInput(host.context)); // the delayed input still sounds
    EXPECT_EQ(midiOut.GetEvents().GetCount(), 3);

    // Without a MIDI output the filter keeps hearing the MIDI.
    host.context.midiOutput = nullptr;
    host.Run(manager);
    EXPECT_EQ(filter.midiEventsHeard, 6);
}

// A filter whose tail has passed answers silence, but the bypassed output
// still carries the input of up to a latency ago.
TEST(BypassManagerTest, SilentInputWhileBypassedReportsTheDelayedInput)
{
    CPureDelayFilter filter(64);
    filter.SetTail(0);
    CFilterBypassManager manager;
    CProcessSetup setup;
    setup.maxBlockSize = 32;
    filter.Initialize(setup, 44100.0);
    manager.Initialize(filter, 32, 44100.0);
    manager.SetBypass(true);
    CHost host(32);
    host.Run(manager);

    // The 32 input samples leave the delay during the second silent block.
    for (int block = 0; block < 2; ++block)
        EXPECT_TRUE(manager.ProcessSilentInput(host.context)) << "block " << block;
    EXPECT_EQ(host.outputs.GetItem(1).GetData()[31], CHost::Input(1, 31));
    EXPECT_FALSE(manager.ProcessSilentInput(host.context));
    EXPECT_EQ(host.outputs.GetItem(1).GetData()[31], 0.0f);
}

// An instrument has no input to pass on: bypassed, its outputs are silent
// rather than left as the host handed them over.
TEST(BypassManagerTest, BypassedFilterWithoutInputsOutputsSilence)
{
    class CInstrument : public CPureDelayFilter
    {
    public:
        CInstrument() : CPureDelayFilter(64) {}
        const IProcessInfo& GetProcessInfo() const override
        {
            static const CProcessInfo info(0, kChannels);
            return info;
        }
        bool GeneratesWithoutInput() const override { return true; }
    };
    CInstrument filter;
    CFilterBypassManager manager;
    Prepare(manager, filter, 32);
    CHost host(32);
    host.context.inputs = nullptr;
    manager.SetBypass(true);
    for (int block = 0; block < 40; ++block) {
        for (int c = 0; c < kChannels; ++c)
            host.outputs.GetVector()[c].BeginWrite()[5] = 0.75f;
        manager.Process(host.context);
        for (int c = 0; c < kChannels; ++c) {
            // The filter itself produces zeros here, so every phase is silent.
            const IAudioStream& out = host.outputs.GetItem(c);
            EXPECT_TRUE(out.IsSilent() || out.GetData()[5] == 0.0f) << "block " << block;
        }
    }
    EXPECT_EQ(manager.GetFadeState(), CFilterBypassManager::kSteady);
    EXPECT_TRUE(host.outputs.GetItem(0).IsSilent());
}

TEST(BypassManagerTest, FilterThatHandlesBypassIsSimplyRun)
{
    CPureDelayFilter filter(64, true);
    CFilterBypassManager manager;
    Prepare(manager, filter, 32);
    CHost host(32);
    manager.SetBypass(true);
    EXPECT_TRUE(filter.IsBypassed());
    host.Run(manager);
    EXPECT_EQ(filter.lastContext, &host.context);
    EXPECT_TRUE(host.LastBlockIsDelayedInput(64));

    CFilterBypassManager empty;
    empty.Process(host.context);
    EXPECT_FALSE(empty.ProcessSilentInput(host.context));
}

TEST(BypassManagerTest, BlocksRunWithoutAllocating)
{
    CPureDelayFilter filter(100);
    CFilterBypassManager manager;
    Prepare(manager, filter, 64);
    CHost host(64);
    CMIDIEvent note;
    const Events events(1, &note);
    CBufferMIDITarget midiOut(4096);
    host.context.midiInput = &events;
    host.context.midiOutput = &midiOut;

    AllocationCounter counter;
    counter.Begin();
    for (int round = 0; round < 3; ++round) {
        manager.SetBypass(round % 2 == 0);
        for (int block = 0; block < 40; ++block) {
            // Shorter blocks than announced are common: sizes only move.
            host.context.sampleCount = block % 3 == 0 ? 17 : 64;
            if (block % 5 == 4)
                manager.ProcessSilentInput(host.context);
            else
                host.Run(manager);
        }
    }
    counter.End();
    EXPECT_EQ(counter.Allocations(), 0);
    EXPECT_EQ(counter.Deallocations(), 0);
}

} // namespace
