// A grown latency and blocks longer than prepared, handled without the
// audio thread allocating: the dry path's delay handed over by the set-up
// side, long blocks run as sub-blocks.
#include "Vexlo/Audio/DSP/BypassManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "AudioDSP/BypassTestSupport.h"
#include "TestSupport/AllocationCounter.h"
#include "TestSupport/FunctionCommand.h"
#include "Vexlo/Audio/DSP/FilterPropertiesVariations.h"
#include "Vexlo/Audio/DSP/GainFilter.h"
#include "Vexlo/Audio/DSP/GainFilterInfo.h"
#include "Vexlo/Audio/MIDI/BufferMIDITarget.h"
#include "Vexlo/System/MessageLoop.h"

namespace {

using namespace BypassTesting;
using Vexlo::Audio::MIDI::CBufferMIDITarget;

TEST(BypassManagerTest, GrownLatencyDelaysTheBypassedOutputByTheNewLatency)
{
    struct Growth
    {
        int32_t from;
        int32_t to;
    };
    for (const Growth growth : {Growth{64, 100}, Growth{64, 1000}, Growth{1000, 300}}) {
        SCOPED_TRACE(testing::Message() << growth.from << " to " << growth.to);
        CLatencyFilter filter(growth.from);
        CFilterBypassManager manager;
        PrepareBypassed(manager, filter, 64, 44100.0);
        CHost host(64);
        for (int block = 0; block < 20; ++block)
            host.Run(manager);
        ASSERT_TRUE(host.LastBlockIsDelayedInput(growth.from));

        filter.SetLatency(growth.to);
        AllocationCounter audio;
        audio.Begin();
        host.Run(manager);
        audio.End();
        EXPECT_EQ(manager.GetLatency(), growth.to);
        EXPECT_EQ(audio.Allocations(), 0);

        manager.PrepareGrowth();
        audio.Begin();
        host.Run(manager);
        audio.End();
        EXPECT_EQ(audio.Allocations(), 0);
        EXPECT_EQ(audio.Deallocations(), 0);
        // Twice the first latency was prepared: within it the history is
        // there, and the first block after the hand-over is exact.
        if (growth.to <= 2 * growth.from) {
            EXPECT_TRUE(host.LastBlockIsDelayedInput(growth.to));
        }
        for (int block = 0; block * 64 < growth.to; ++block)
            host.Run(manager);
        EXPECT_TRUE(host.LastBlockIsDelayedInput(growth.to));
    }
}

// The signal of one long block, as the host gives it, against the same
// signal in four blocks of the prepared size: the same output, the same MIDI
// at the same times, across bypass fades and a silent block, and no
// allocation for the long block.
TEST(BypassManagerTest, OversizedBlockRunsAsSubBlocksOfThePreparedSize)
{
    constexpr int kPrepared = 64;
    constexpr int kLong = 4 * kPrepared;
    CPureDelayFilter longFilter(48), shortFilter(48);
    CFilterBypassManager longRun, shortRun;
    Prepare(longRun, longFilter, kPrepared);
    Prepare(shortRun, shortFilter, kPrepared);
    CHost longHost(kLong), shortHost(kPrepared);

    const double times[] = {0.0, 3.5, 70.0, 130.0, 200.0, 255.0};
    CMIDIEvent notes[6];
    for (int i = 0; i < 6; ++i) {
        notes[i].GetData()[0] = 0x90;
        notes[i].GetData()[1] = static_cast<uint8_t>(60 + i);
        notes[i].SetTime(times[i]);
    }
    const Events longEvents(6, notes);
    std::vector<std::unique_ptr<Events>> shortEvents;
    for (int part = 0; part < 4; ++part) {
        std::vector<CMIDIEvent> inPart;
        for (const CMIDIEvent& note : notes)
            if (note.GetTime() >= part * kPrepared && note.GetTime() < (part + 1) * kPrepared) {
                inPart.push_back(note);
                inPart.back().SetTime(note.GetTime() - part * kPrepared);
            }
        shortEvents.push_back(std::make_unique<Events>(static_cast<int>(inPart.size()), inPart.data()));
    }
    CBufferMIDITarget longMidi(64), shortMidi(64);
    longHost.context.midiInput = &longEvents;
    longHost.context.midiOutput = &longMidi;
    shortHost.context.midiOutput = &shortMidi;

    for (int block = 0; block < 14; ++block) {
        SCOPED_TRACE(testing::Message() << "block " << block);
        const bool silent = block == 6;
        if (block == 3 || block == 9) {
            longRun.SetBypass(block == 3);
            shortRun.SetBypass(block == 3);
        }
        longMidi.Clear();
        AllocationCounter counter;
        counter.Begin();
        const bool longSound = longHost.Run(longRun, silent);
        counter.End();
        EXPECT_EQ(counter.Allocations(), 0);
        EXPECT_EQ(counter.Deallocations(), 0);

        bool shortSound = false;
        std::vector<std::pair<double, int>> shortSent;
        for (int part = 0; part < 4; ++part) {
            shortHost.context.midiInput = shortEvents[part].get();
            shortMidi.Clear();
            shortSound = shortHost.Run(shortRun, silent) || shortSound;
            // Shifted to where the part lies in the long block.
            for (int i = 0; i < shortMidi.GetEvents().GetCount(); ++i) {
                const IConstMIDIEvent& event = shortMidi.GetEvents().GetItem(i);
                shortSent.emplace_back(event.GetTime() + part * kPrepared, event.GetData()[1]);
            }
            for (int c = 0; c < kChannels; ++c)
                for (int k = 0; k < kPrepared; ++k)
                    ASSERT_EQ(longHost.OutputSample(c, part * kPrepared + k), shortHost.OutputSample(c, k))
                        << "channel " << c << " sample " << part * kPrepared + k;
        }
        EXPECT_EQ(longSound, shortSound);
        std::vector<std::pair<double, int>> longSent;
        for (int i = 0; i < longMidi.GetEvents().GetCount(); ++i) {
            const IConstMIDIEvent& event = longMidi.GetEvents().GetItem(i);
            longSent.emplace_back(event.GetTime(), event.GetData()[1]);
        }
        EXPECT_EQ(longSent, shortSent);
    }
    EXPECT_EQ(longFilter.midiEventsHeard, shortFilter.midiEventsHeard);
}

// A parameter ramp across a long block: run as sub-blocks, it goes on where
// the previous sub-block left it, as in one long block.
TEST(BypassManagerTest, OversizedBlockContinuesTheParameterRamp)
{
    constexpr int kLong = 256;
    struct CRun
    {
        explicit CRun(int prepared) : gain(MakeGain()), host(kLong)
        {
            CProcessSetup setup;
            setup.maxBlockSize = kLong;
            setup.resetToDefaults = true;
            gain.Initialize(setup, 44100.0);
            variations.Initialize(gain, 1);
            variations.ResetFromFilter(gain, 1);
            variations.BeginBlock(0);
            variations.Apply();
            manager.Initialize(gain, prepared, 44100.0);
        }
        static Filters::CGain MakeGain()
        {
            Filters::CGainDescription description;
            description.channelCount = kChannels;
            return Filters::CGain(description);
        }
        void Run(double decibels)
        {
            CFilterProperties& end = variations.GetEndValues();
            end.GetParamsValues().SetValue(0, decibels);
            end.GetDirtyFlags(kInputParams).GetItem(0).SetDirty();
            variations.BeginBlock(kLong);
            host.context.variations = &variations;
            host.Run(manager);
            variations.Apply();
        }

        Filters::CGain gain;
        CFilterPropertiesVariations variations;
        CFilterBypassManager manager;
        CHost host;
    };
    CRun whole(kLong), split(kLong / 4);
    for (double decibels : {-12.0, 6.0, 6.0}) {
        whole.Run(decibels);
        split.Run(decibels);
        for (int c = 0; c < kChannels; ++c)
            for (int k = 0; k < kLong; ++k)
                ASSERT_NEAR(split.host.OutputSample(c, k), whole.host.OutputSample(c, k),
                            1e-5f * std::fabs(whole.host.OutputSample(c, k)) + 1e-7f)
                    << decibels << " dB, channel " << c << " sample " << k;
    }
}

// A latency that grows from 64 to 2000 samples while blocks run in real time
// on their own thread, the set-up side answering from a message loop's
// 10 ms timer: the audio thread never allocates, frees or locks, and the
// bypassed output is the input delayed by 2000 within 200 ms.
TEST(LatencyGrowthTest, GrowthWhileBlocksRunIsAlignedWithin200ms)
{
    constexpr double kRate = 48000.0;
    constexpr int kBlock = 480;  // 10 ms
    constexpr int kGrowthBlock = 5;
    CLatencyFilter filter(64);
    CFilterBypassManager manager;
    PrepareBypassed(manager, filter, kBlock, kRate);
    CHost host(kBlock);

    System::CMessageLoop setUp;
    ASSERT_TRUE(setUp.Start());
    TestSupport::CFunctionCommand prepare([&manager] { manager.PrepareGrowth(); });
    setUp.AddTimer(10, &prepare);

    int firstAligned = -1;
    int64_t allocations = -1, deallocations = -1, locks = -1;
    std::thread audio([&] {
        AllocationCounter counter;
        counter.Begin();
        auto next = std::chrono::steady_clock::now();
        for (int block = 0; block < kGrowthBlock + 40 && firstAligned < 0; ++block) {
            if (block == kGrowthBlock)
                filter.SetLatency(2000);
            host.Run(manager);
            if (block > kGrowthBlock && host.IsDelayedInput(2000))
                firstAligned = block;
            next += std::chrono::milliseconds(10);
            std::this_thread::sleep_until(next);
        }
        counter.End();
        allocations = counter.Allocations();
        deallocations = counter.Deallocations();
        locks = counter.Locks();
    });
    audio.join();
    setUp.RemoveTimer(&prepare, false);
    setUp.Stop();

    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(deallocations, 0);
    EXPECT_EQ(locks, 0);
    ASSERT_GT(firstAligned, 0) << "never aligned";
    EXPECT_LE((firstAligned - kGrowthBlock) * kBlock, static_cast<int>(0.2 * kRate));
    // Stays aligned.
    for (int block = 0; block < 3; ++block) {
        host.Run(manager);
        EXPECT_TRUE(host.IsDelayedInput(2000));
    }
}

} // namespace
