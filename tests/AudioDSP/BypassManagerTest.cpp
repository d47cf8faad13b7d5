#include "Vexlo/Audio/DSP/BypassManager.h"

#include <gtest/gtest.h>

#include "AudioDSP/BypassTestSupport.h"
#include "TestSupport/AllocationCounter.h"
#include "Vexlo/Audio/MIDI/BufferMIDITarget.h"

namespace {

using namespace BypassTesting;
using Vexlo::Audio::MIDI::CBufferMIDITarget;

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
