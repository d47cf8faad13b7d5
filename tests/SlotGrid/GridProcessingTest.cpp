// Blocks through the slot grid: latency alignment of branches, dry path and
// columns, hosted plug-ins in their slots, allocation-free empty blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "SlotGrid/FakePlugin.h"
#include "SlotGrid/GridRig.h"
#include "SlotGrid/GridSupport.h"
#include "TestSupport/AllocationCounter.h"

namespace {

using namespace SlotGridTesting;

// Deterministic noise, so that any misalignment shows.
float Noise(int sample)
{
    uint32_t x = static_cast<uint32_t>(sample) * 2654435761u + 12345u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return static_cast<float>(x % 2001) / 1000.0f - 1.0f;
}

// Runs blocks of noise from block firstBlock of the sequence on; the output
// of every block, channel 0.
std::vector<float> RunNoise(CGridRig& rig, int blocks, int samples = 256, int firstBlock = 0)
{
    std::vector<float> output;
    output.reserve(static_cast<size_t>(blocks * samples));
    for (int b = firstBlock; b < firstBlock + blocks; ++b) {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < samples; ++i)
                rig.in[ch][i] = Noise(b * samples + i + ch * 7);
        rig.Process(samples);
        output.insert(output.end(), rig.out[0].begin(), rig.out[0].begin() + samples);
    }
    return output;
}

TEST(GridLatencyTest, DelayedBranchBesideFlippedEmptyBranchCancelsExactly)
{
    CGridRig rig;
    auto delayed = TestPluginValue(64);
    rig.SetProperty(8, *delayed);
    rig.SetParam(P::kPower, 1.0);
    rig.SetParam(P::kPower + 1, 1.0);
    rig.SetParam(P::kFlipPhase + 1, 1.0);
    rig.SetParam(P::kSumming, 1.0);
    rig.Apply();
    EXPECT_EQ(rig.grid->GetLatency(), 64);
    const std::vector<float> output = RunNoise(rig, 6);
    for (size_t i = 0; i < output.size(); ++i)
        ASSERT_EQ(output[i], 0.0f) << i;
}

TEST(GridLatencyTest, DefaultGridSumsColumnsAndTheSlowestRow)
{
    CGridRig rig;
    const std::pair<int, int> latencies[] = {{0, 3}, {1, 5}, {8, 7}, {9, 11}, {56, 13}, {57, 17}, {2, 100}, {16, 1000}};
    std::vector<std::unique_ptr<CVSTPluginPropertyValue>> values;
    for (const auto& [slot, latency] : latencies) {
        values.push_back(TestPluginValue(latency));
        rig.SetProperty(slot, *values.back());
    }
    rig.Apply();
    // Row 2 and column 2 are outside the default grid (3 columns, 2 rows),
    // the middle column counts although its branches are off.
    EXPECT_EQ(rig.grid->GetLatency(), 3 + 5 + 11 + 13 + 17);
    rig.SetParam(P::kColumns, 1.0);
    rig.Apply();
    EXPECT_EQ(rig.grid->GetLatency(), 3 + 5 + 13 + 17);
}

// Latencies beyond what the alignment delays may hold: each slot counts
// what the slots before it on its path left of the limit, the rows of the
// middle columns from the same room; the grid tells that sum, reports the
// excess once, and counts in full again once the latencies fall.
TEST(GridLatencyTest, LatenciesBeyondTheLimitCountUpToIt)
{
    CGridRig rig;
    std::vector<std::unique_ptr<CVSTPluginPropertyValue>> values;
    for (int slot : {0, 8, 9, 56}) {
        values.push_back(TestPluginValue());
        rig.SetProperty(slot, *values.back());
    }
    rig.Apply();
    const int32_t limit = rig.grid->GetLatencyLimit();
    ASSERT_GE(limit, 1 << 16);
    // Told, not real: the signal is not delayed.
    const int32_t told = limit / 4 * 3;
    for (auto& value : values)
        ControlOf(*value).effect->initialDelay = told;
    EXPECT_EQ(rig.grid->GetLatency(), limit);
    EXPECT_EQ(rig.grid->GetSlot(0).GetLatency(), told);
    EXPECT_EQ(rig.grid->GetSlot(8).GetLatency(), limit - told);
    EXPECT_EQ(rig.grid->GetSlot(9).GetLatency(), limit - told);
    EXPECT_EQ(rig.grid->GetSlot(56).GetLatency(), 0);
    testing::internal::CaptureStderr();
    rig.grid->DoHousekeeping();
    rig.grid->DoHousekeeping();
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(messages.find("Slot grid: the hosted plug-ins' latencies add up to " + std::to_string(3 * told) +
                            " samples"),
              0u)
        << messages;
    EXPECT_EQ(messages.find("Slot grid", 1), std::string::npos) << messages;

    for (auto& value : values)
        ControlOf(*value).effect->initialDelay = 0;
    EXPECT_EQ(rig.grid->GetLatency(), 0);
    for (int slot : {0, 8, 9, 56})
        EXPECT_EQ(rig.grid->GetSlot(slot).GetLatency(), 0);
}

TEST(GridLatencyTest, HalfMixOfADelayedBranchStaysAligned)
{
    // From the start, and after blocks of a full wet mix (the dry line then
    // only records) that move to half.
    for (const int wetBlocks : {0, 3}) {
        CGridRig rig;
        auto delayed = TestPluginValue(64);
        rig.SetProperty(8, *delayed);
        rig.SetParam(P::kPower, 1.0);
        rig.SetParam(P::kMix, wetBlocks > 0 ? 100.0 : 50.0);
        rig.Apply();
        std::vector<float> output = RunNoise(rig, wetBlocks);
        rig.SetParam(P::kMix, 50.0);
        rig.Apply();
        const std::vector<float> rest = RunNoise(rig, 6 - wetBlocks, 256, wetBlocks);
        output.insert(output.end(), rest.begin(), rest.end());
        for (size_t i = 0; i < output.size(); ++i) {
            const float expected = i >= 64 ? Noise(static_cast<int>(i) - 64) : 0.0f;
            ASSERT_NEAR(output[i], expected, 1e-6f) << wetBlocks << " " << i;
        }
    }
}

// A hosted plug-in whose latency moves while blocks run, with no property
// changing: the alignment follows from the next block on, exactly, also for
// lines that delayed nothing before (the bypass of a branch that is off, the
// dry path of a half mix, a phase-flipped branch beside it that cancels it),
// and back when the latency returns to 0.
TEST(GridLatencyTest, LatencyMovingWhileBlocksRunIsAlignedFromTheNextBlock)
{
    struct Case
    {
        double power, mix;
        bool flippedBeside;
    };
    for (const Case& c : {Case{1.0, 50.0, false}, Case{0.0, 100.0, false}, Case{1.0, 100.0, false},
                          Case{1.0, 100.0, true}}) {
        CGridRig rig;
        auto plugin = std::make_shared<CFakePlugin>();
        rig.SetProperty(8, CFakePluginValue(plugin));
        rig.SetParam(P::kPower, c.power);
        rig.SetParam(P::kMix, c.mix);
        if (c.flippedBeside) {
            rig.SetParam(P::kPower + 1, 1.0);
            rig.SetParam(P::kFlipPhase + 1, 1.0);
            rig.SetParam(P::kSumming, 1.0);
        }
        rig.Apply();
        // Block: the plug-in's latency for it.
        const int latencies[] = {0, 0, 0, 64, 64, 64, 0, 0, 300, 300, 300, 300};
        for (int b = 0; b < 12; ++b) {
            plugin->latency = latencies[b];
            const std::vector<float> output = RunNoise(rig, 1, 256, b);
            EXPECT_EQ(rig.grid->GetLatency(), latencies[b]);
            for (int i = 0; i < 256; ++i) {
                const int t = b * 256 + i - latencies[b];
                const float expected = c.flippedBeside ? 0.0f : Noise(t);
                ASSERT_NEAR(output[i], expected, 1e-6f) << c.power << " " << c.mix << " " << b << " " << i;
            }
        }
    }
}

// The instrument's 8 in, 16 out with a 2-channel plug-in: the grid's lines
// align the channels the plug-in leaves, whether they recorded them or take
// them up from the dry path once they delay. Every channel comes out as the
// input delayed by the grid's latency, exactly, wherever the plug-in sits,
// across latency moves, with a half mix, and through blocks in which the
// input gain flushes samples of a channel (-0 and a subnormal); an empty
// branch beside the plug-in's averages with it to the same samples.
TEST(GridLatencyTest, ChannelsPastThePluginStayAlignedAtTheInstrumentsChannelCounts)
{
    struct Case
    {
        int slot;
        double mix;
        bool emptyBranchBeside;
    };
    for (const Case& c : {Case{0, 100.0, false}, Case{8, 100.0, false}, Case{56, 100.0, false},
                          Case{8, 50.0, false}, Case{0, 50.0, false}, Case{8, 100.0, true}, Case{0, 100.0, true}}) {
        SCOPED_TRACE(::testing::Message() << "slot " << c.slot << ", mix " << c.mix << ", empty branch beside "
                                          << c.emptyBranchBeside);
        constexpr int kIn = 8, kOut = 16, kSamples = 256;
        CGridRig rig(7, kSamples, kIn, kOut);
        auto plugin = std::make_shared<CFakePlugin>();
        rig.SetProperty(c.slot, CFakePluginValue(plugin));
        rig.SetParam(P::kPower, 1.0);
        rig.SetParam(P::kPower + 1, c.emptyBranchBeside ? 1.0 : 0.0);
        rig.SetParam(P::kMix, c.mix);
        rig.Apply();
        const int latencies[] = {0, 0, 0, 64, 64, 0, 0, 0, 300, 300, 300, 0, 0, 200};
        std::vector<std::vector<float>> sent(kIn);
        const int blocks = static_cast<int>(std::size(latencies));
        for (int b = 0; b < blocks; ++b) {
            plugin->latency = latencies[b];
            for (int ch = 0; ch < kIn; ++ch) {
                for (int i = 0; i < kSamples; ++i)
                    rig.in[ch][i] = Noise(b * kSamples + i + 1000 * ch);
                if (b % 3 == 1) {
                    rig.in[3][10] = -0.0f;
                    rig.in[5][20] = 1e-40f;
                }
                sent[ch].insert(sent[ch].end(), rig.in[ch].begin(), rig.in[ch].begin() + kSamples);
            }
            rig.Process(kSamples);
            ASSERT_EQ(rig.grid->GetLatency(), latencies[b]);
            for (int ch = 0; ch < kOut; ++ch)
                for (int i = 0; i < kSamples; ++i) {
                    const int t = b * kSamples + i - latencies[b];
                    const float expected = ch < kIn && t >= 0 ? sent[ch][t] : 0.0f;
                    ASSERT_NEAR(rig.out[ch][i], expected, 1e-6f) << "block " << b << ", channel " << ch << ", " << i;
                }
        }
    }
}

// The grid knows which channels hold copies of a mono plug-in's output and
// records them through channel 0 while they delay nothing. A grid of mono
// plug-ins must give, to the bit, what the same grid gives with plug-ins that
// write the same samples on all their channels themselves (the grid sees
// nothing to copy there), while latencies come and go on either side of the
// copies and rows leave and come back.
TEST(GridLatencyTest, CopiesOfAMonoOutputStayAlignedLikeChannelsWrittenApart)
{
    struct Slot
    {
        int slot;
        bool mono;  // else stereo, the same in both grids
        int sequence;
    };
    struct Case
    {
        const char* name;
        std::vector<Slot> slots;
        double mix;
        // Of the mono plug-ins: small enough, their samples leave subnormals
        // for the gains after them to flush.
        float monoGain = 1.0f;
    };
    const Case cases[] = {
        {"input column: mono, then stereo", {{0, true, 0}, {1, false, 1}}, 100.0},
        {"input column: stereo, then mono", {{0, false, 1}, {1, true, 0}}, 100.0},
        {"branch: stereo, then mono, beside a stereo branch", {{8, false, 1}, {16, true, 0}, {9, false, 2}}, 100.0},
        {"branch: mono beside a mono branch", {{8, true, 0}, {9, true, 1}}, 100.0},
        {"output column: stereo, then mono", {{56, false, 1}, {57, true, 0}}, 100.0},
        {"mono in every column", {{0, true, 0}, {8, true, 1}, {56, true, 2}}, 100.0},
        {"mono in every column, half mix", {{0, true, 0}, {8, true, 1}, {56, true, 2}}, 50.0},
        {"mono giving subnormals in a branch and the output column", {{8, true, 0}, {57, true, 1}}, 100.0, 1e-38f},
    };
    const int latencies[3][14] = {{0, 0, 64, 64, 0, 0, 300, 300, 0, 0, 200, 0, 0, 0},
                                  {0, 32, 32, 0, 0, 128, 128, 0, 0, 0, 64, 64, 0, 0},
                                  {0, 0, 0, 16, 16, 0, 0, 0, 96, 0, 0, 0, 0, 0}};
    // Rows per block: row 1 leaves the grid and comes back.
    const int rows[14] = {2, 2, 2, 2, 2, 1, 1, 1, 2, 2, 2, 1, 2, 2};
    constexpr int kIn = 8, kOut = 16, kSamples = 256;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGridRig copied(7, kSamples, kIn, kOut);
        CGridRig apart(7, kSamples, kIn, kOut);
        std::vector<std::pair<std::shared_ptr<CFakePlugin>, int>> plugins;
        for (CGridRig* rig : {&copied, &apart}) {
            rig->SetParam(P::kColumns, 8.0);
            rig->SetParam(P::kPower, 1.0);
            rig->SetParam(P::kPower + 1, 1.0);
            rig->SetParam(P::kMix, c.mix);
            for (const Slot& slot : c.slots) {
                auto plugin = std::make_shared<CFakePlugin>(!slot.mono ? 2 : rig == &copied ? 1 : kIn);
                plugin->copiesFirstChannel = slot.mono;
                // A stereo plug-in changes what it writes even without a
                // latency.
                plugin->gain = slot.mono ? c.monoGain : 0.5f;
                rig->SetProperty(slot.slot, CFakePluginValue(plugin));
                plugins.emplace_back(plugin, slot.sequence);
            }
        }
        for (int b = 0; b < static_cast<int>(std::size(rows)); ++b) {
            for (auto& [plugin, sequence] : plugins)
                plugin->latency = latencies[sequence][b];
            for (CGridRig* rig : {&copied, &apart}) {
                rig->SetParam(P::kRows, rows[b]);
                rig->Apply();
                for (int ch = 0; ch < kIn; ++ch)
                    for (int i = 0; i < kSamples; ++i)
                        rig->in[ch][i] = Noise(b * kSamples + i + 1000 * ch);
                if (b % 3 == 1) {
                    rig->in[0][10] = -0.0f;
                    rig->in[0][20] = 1e-40f;
                }
                rig->Process(kSamples);
            }
            ASSERT_EQ(copied.grid->GetLatency(), apart.grid->GetLatency()) << "block " << b;
            for (int ch = 0; ch < kOut; ++ch)
                ASSERT_EQ(std::memcmp(copied.out[ch].data(), apart.out[ch].data(), kSamples * sizeof(float)), 0)
                    << "block " << b << ", channel " << ch;
        }
    }
}

// A branch that is off keeps its line's history current: switched on beside
// a slower branch, it is delayed into the sum with the input that came just
// before, not with what its line held when it last ran.
TEST(GridLatencyTest, BranchSwitchedOnBesideASlowerBranchContinuesItsInput)
{
    CGridRig rig;
    auto plugin = std::make_shared<CFakePlugin>(2, 64);
    rig.SetProperty(8, CFakePluginValue(plugin));
    rig.SetParam(P::kPower, 1.0);
    rig.SetParam(P::kSumming, 1.0);
    rig.Apply();
    RunNoise(rig, 4);
    rig.SetParam(P::kPower + 1, 1.0);
    rig.Apply();
    const std::vector<float> output = RunNoise(rig, 2, 256, 4);
    for (int i = 0; i < 512; ++i)
        ASSERT_NEAR(output[i], 2.0f * Noise(4 * 256 + i - 64), 1e-6f) << i;
}

// The same behind a plug-in in the input column: a branch switched on as
// the branch beside it becomes slower, or a block before it does by more
// than a block, continues that plug-in's output from the first sample on.
// The plug-in's own latency makes its output differ from the grid's input,
// so a line that took its history from the grid's input would fail here.
TEST(GridLatencyTest, BranchesContinueWhatTheInputColumnGave)
{
    struct Case
    {
        bool switchedOnBefore;
        int latency;
    };
    for (const Case& c : {Case{false, 64}, Case{false, 300}, Case{true, 300}}) {
        SCOPED_TRACE(::testing::Message() << (c.switchedOnBefore ? "switched on a block before" : "switched on")
                                          << ", latency " << c.latency);
        CGridRig rig;
        rig.SetProperty(0, CFakePluginValue(std::make_shared<CFakePlugin>(2, 16)));
        auto plugin = std::make_shared<CFakePlugin>(2, 0);
        rig.SetProperty(8, CFakePluginValue(plugin));
        rig.SetParam(P::kPower, 1.0);
        rig.SetParam(P::kSumming, 1.0);
        rig.Apply();
        RunNoise(rig, 4);
        int block = 4;
        rig.SetParam(P::kPower + 1, 1.0);
        rig.Apply();
        if (c.switchedOnBefore)
            RunNoise(rig, 1, 256, block++);
        plugin->latency = c.latency;
        const std::vector<float> output = RunNoise(rig, 2, 256, block);
        ASSERT_EQ(rig.grid->GetLatency(), 16 + c.latency);
        for (int i = 0; i < 512; ++i)
            ASSERT_NEAR(output[i], 2.0f * Noise(block * 256 + i - 16 - c.latency), 1e-6f) << i;
    }
}

TEST(GridSlotsTest, DebianReverbInSlotZeroProcessesThroughTheGrid)
{
    CGridRig rig;
    auto reverb = DebianPluginValue("/usr/lib/vst/MaFreeverb-vst.so");
    rig.SetProperty(0, *reverb);
    rig.Apply();
    ASSERT_TRUE(rig.grid->GetSlot(0).IsLoaded());
    rig.in[0][0] = 1.0f;
    rig.in[1][0] = 1.0f;
    double energy = 0.0;
    for (int b = 0; b < 16; ++b) {
        rig.Process(256);
        for (int i = 0; i < 256; ++i) {
            ASSERT_TRUE(std::isfinite(rig.out[0][i]));
            if (b > 0 || i > 0)
                energy += rig.out[0][i] * rig.out[0][i];
        }
        rig.in[0][0] = rig.in[1][0] = 0.0f;
    }
    EXPECT_GT(energy, 1e-6);
}

// A mono plug-in's output is spread over the grid's channels; in a series
// of slots only the last spread before a slot that reads more than the
// first channel (or the end of the series) is heard, and it must be there.
TEST(GridSlotsTest, MonoPluginsInSeriesSpreadOverEveryChannel)
{
    struct Case
    {
        const char* name;
        // Slot, channels of its plug-in; 0: two inputs summed into one output.
        std::vector<std::pair<int, int>> slots;
    };
    const Case cases[] = {
        {"mono everywhere", {{0, 1}, {1, 1}, {8, 1}, {16, 1}, {48, 1}, {56, 1}, {57, 1}}},
        {"mono then stereo in a branch", {{8, 1}, {16, 2}}},
        {"mono, an empty slot, stereo", {{8, 1}, {32, 2}}},
        {"stereo then mono", {{8, 2}, {16, 1}}},
        {"mono then stereo in the input column", {{0, 1}, {1, 2}}},
        {"mono then stereo in the output column", {{56, 1}, {57, 2}}},
        {"mono at the end of each column", {{0, 1}, {48, 1}, {56, 2}}},
        {"a branch starting with a mono output of two inputs", {{0, 2}, {8, 0}, {16, 1}}},
        {"the output column starting with a mono output of two inputs", {{8, 2}, {56, 0}, {57, 1}}},
        {"a stereo output column after a mono branch", {{8, 0}, {56, 2}}},
    };
    constexpr int kIn = 8, kOut = 16, kSamples = 64;
    // The series in the grid's order: the input column, row 0's branch, the
    // output column.
    const int order[] = {0, 1, 8, 16, 24, 32, 40, 48, 56, 57};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGridRig rig(7, kSamples, kIn, kOut);
        rig.SetParam(P::kColumns, 8.0);
        rig.SetParam(P::kRows, 2.0);
        rig.SetParam(P::kPower, 1.0);
        rig.SetParam(P::kPower + 1, 0.0);
        for (const auto& [slot, channels] : c.slots) {
            auto plugin = std::make_shared<CFakePlugin>(channels == 0 ? 2 : channels, 0, channels == 0 ? 1 : -1);
            plugin->sumsInputs = channels == 0;
            rig.SetProperty(slot, CFakePluginValue(plugin));
        }
        rig.Apply();
        for (int b = 0; b < 3; ++b) {
            std::vector<std::vector<float>> expected(kOut, std::vector<float>(kSamples, 0.0f));
            for (int ch = 0; ch < kIn; ++ch)
                for (int i = 0; i < kSamples; ++i)
                    expected[ch][i] = rig.in[ch][i] = Noise(b * kSamples + i + 1000 * ch);
            for (int slot : order)
                for (const auto& [loaded, channels] : c.slots) {
                    if (loaded != slot || channels == 2)
                        continue;
                    if (channels == 0)
                        for (int i = 0; i < kSamples; ++i)
                            expected[0][i] += expected[1][i];
                    for (int ch = 1; ch < kIn; ++ch)
                        expected[ch] = expected[0];
                }
            rig.Process(kSamples);
            for (int ch = 0; ch < kOut; ++ch)
                for (int i = 0; i < kSamples; ++i)
                    ASSERT_EQ(rig.out[ch][i], expected[ch][i]) << "block " << b << ", channel " << ch << ", " << i;
        }
    }
}

// A hosted plug-in set up again between blocks may take other channel
// counts: the next block follows them.
TEST(GridSlotsTest, ChannelsSetUpAgainBetweenBlocksAreFollowed)
{
    constexpr int kIn = 8, kOut = 16, kSamples = 64;
    CGridRig rig(7, kSamples, kIn, kOut);
    rig.SetParam(P::kColumns, 8.0);
    rig.SetParam(P::kRows, 1.0);
    rig.SetParam(P::kPower, 1.0);
    auto plugin = std::make_shared<CFakePlugin>(2);
    rig.SetProperty(8, CFakePluginValue(plugin));
    rig.Apply();
    for (int b = 0; b < 4; ++b) {
        const bool mono = b % 2 == 1;
        plugin->SetChannels(mono ? 1 : 2, mono ? 1 : 2);
        for (int ch = 0; ch < kIn; ++ch)
            for (int i = 0; i < kSamples; ++i)
                rig.in[ch][i] = Noise(b * kSamples + i + 1000 * ch);
        rig.Process(kSamples);
        for (int ch = 0; ch < kIn; ++ch)
            for (int i = 0; i < kSamples; ++i)
                ASSERT_EQ(rig.out[ch][i], rig.in[mono ? 0 : ch][i]) << "block " << b << ", channel " << ch;
    }
}

TEST(GridSlotsTest, EmptyGridBlocksAllocateNothing)
{
    CGridRig rig;
    rig.SetParam(P::kColumns, 8.0);
    rig.SetParam(P::kRows, 8.0);
    for (int r = 0; r < 8; ++r)
        rig.SetParam(P::kPower + r, 1.0);
    rig.SetParam(P::kMix, 70.0);
    rig.Apply();
    RunNoise(rig, 2);
    AllocationCounter counter;
    counter.Begin();
    for (int b = 0; b < 8; ++b)
        rig.Process(256);
    counter.End();
    EXPECT_EQ(counter.Allocations(), 0);
    EXPECT_EQ(counter.Deallocations(), 0);
    EXPECT_EQ(counter.Locks(), 0);
}

} // namespace

namespace {

using namespace SlotGridTesting;

// 1 in, 2 out: the mono input feeds both channels, wet and dry alike.
TEST(GridLatencyTest, MonoInputHalfMixFeedsBothChannels)
{
    CGridRig rig(8, 256, 1, 2);
    rig.SetParam(P::kMix, 50.0);
    rig.Apply();
    for (int i = 0; i < 256; ++i)
        rig.in[0][i] = 0.25f;
    rig.Process(256);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_NEAR(rig.out[ch][i], 0.25f, 1e-6f) << ch << " " << i;
}

// The host's sets follow the configuration, wider than what it negotiated:
// only the negotiated inputs are heard, a mono input feeds a stereo pair, and
// every output past the negotiated inputs is silent, the outputs the host
// did not negotiate included.
TEST(GridChannelsTest, OnlyTheNegotiatedChannelsAreHeard)
{
    struct Case {
        int configuration, hostIn, hostOut, negotiatedIn, negotiatedOut;
    };
    // Synth configurations: 0 is 1 in 8 out, 1 is 2 in 16 out, 3 is 4 in 16 out.
    const Case cases[] = {{0, 1, 8, 1, 2}, {1, 2, 16, 1, 2}, {1, 2, 16, 0, 2},
                          {3, 4, 16, 2, 3}, {3, 4, 16, 4, 2}, {1, 2, 16, 2, 16}};
    const auto heard = [](const Case& c, int ch) {
        if (ch >= c.negotiatedOut)
            return -1;
        if (ch < c.negotiatedIn)
            return ch;
        return c.negotiatedIn == 1 && c.negotiatedOut == 2 ? 0 : -1;
    };
    // A half mix takes the dry path too.
    for (const Case& c : cases) {
        for (double mix : {100.0, 50.0}) {
            SCOPED_TRACE(::testing::Message() << "configuration " << c.configuration << ", " << c.negotiatedIn
                                              << " in, " << c.negotiatedOut << " out, mix " << mix);
            CGridRig rig(c.configuration, 64, c.hostIn, c.hostOut, c.negotiatedIn, c.negotiatedOut);
            rig.SetParam(P::kMix, mix);
            rig.Apply();
            for (int ch = 0; ch < c.hostIn; ++ch)
                for (int i = 0; i < 64; ++i)
                    rig.in[ch][i] = Noise(i + 100 * ch);
            for (int ch = 0; ch < c.hostOut; ++ch)
                std::fill(rig.out[ch].begin(), rig.out[ch].end(), 7.0f);
            rig.Process(64);
            for (int ch = 0; ch < c.hostOut; ++ch) {
                const int source = heard(c, ch);
                for (int i = 0; i < 64; ++i)
                    ASSERT_NEAR(rig.out[ch][i], source < 0 ? 0.0f : Noise(i + 100 * source), 1e-6f)
                        << ch << " " << i;
            }
        }
    }
}

} // namespace

namespace {

using namespace SlotGridTesting;

// The private outputs: input level and hold of each metered input, then
// those of each metered output (8 inputs, 16 outputs in this edition).
constexpr int kFirstOutputMeter = 16;

TEST(GridMetersTest, MetersReadTheLevelsOfTheBlocksTheyMeasure)
{
    struct Case
    {
        double meters;
        double outGain;
        double input, output;  // expected dB of channel 0
    };
    for (const Case& c : {Case{1.0, 0.0, -6.02, -6.02}, Case{1.0, -6.0, -6.02, -12.04}, Case{0.0, 0.0, -60.0, -60.0}}) {
        CGridRig rig;
        rig.SetParam(P::kLevelMeters, c.meters);
        rig.SetParam(P::kOutGain, c.outGain);
        rig.Apply();
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                rig.in[ch][i] = i % 2 == 0 ? 0.5f : -0.5f;
        for (int b = 0; b < 4; ++b)
            rig.Process(256);
        rig.grid->UpdateOutputParams();
        const auto& values = rig.grid->GetPrivateOutputParamValues();
        EXPECT_NEAR(values.GetValue(0), c.input, 0.05) << c.meters << " " << c.outGain;
        EXPECT_NEAR(values.GetValue(kFirstOutputMeter), c.output, 0.05) << c.meters << " " << c.outGain;
        // Unmetered channels of the edition stay at the floor.
        EXPECT_EQ(values.GetValue(4), -60.0);
    }
}

} // namespace

#include "Vexlo/Audio/DSP/PeakMeterFilter.h"

namespace {

using namespace SlotGridTesting;

// The meters against meters of their own kind fed what enters and what
// leaves the grid, block after block, while the grid goes from passing its
// input through unchanged to changing it and back: the readings stay equal,
// with as many outputs as inputs and with the instrument's 8 in, 16 out.
TEST(GridMetersTest, MetersReadExactlyWhatEntersAndLeavesTheGrid)
{
    struct Configuration
    {
        int index, inputs, outputs;
    };
    for (const Configuration& c : {Configuration{kStereoConfiguration, 2, 2}, Configuration{7, 8, 16}}) {
        SCOPED_TRACE(::testing::Message() << c.inputs << " in, " << c.outputs << " out");
        CGridRig rig(c.index, 256, c.inputs, c.outputs);
        const auto makeMeter = [](int channels) {
            DSP::Filters::CPeakMeterDescription description;
            description.channelCount = channels;
            auto meter = std::make_unique<DSP::Filters::CPeakMeter>(description);
            DSP::CProcessSetup setup;
            setup.resetToDefaults = true;
            setup.maxBlockSize = 256;
            setup.inputCount = channels;
            setup.outputCount = 0;
            meter->Initialize(setup, 44100.0);
            return meter;
        };
        auto reference = makeMeter(c.outputs);
        auto inputReference = makeMeter(c.inputs);
        DSP::CAudioStreams none(nullptr, 0);

        struct Phase
        {
            double outGain, mix;
            float amplitude;
        };
        const Phase phases[] = {{0.0, 100.0, 0.9f}, {0.0, 100.0, 0.2f}, {-6.0, 100.0, 0.7f}, {0.0, 100.0, 0.1f},
                                {0.0, 50.0, 0.6f},  {0.0, 100.0, 0.0f}, {0.0, 100.0, 1.5f}};
        int block = 0;
        for (const Phase& phase : phases) {
            rig.SetParam(P::kOutGain, phase.outGain);
            rig.SetParam(P::kMix, phase.mix);
            rig.Apply();
            for (int b = 0; b < 3; ++b, ++block) {
                for (int ch = 0; ch < c.inputs; ++ch)
                    for (int i = 0; i < 256; ++i)
                        rig.in[ch][i] = phase.amplitude * Noise(block * 256 + i + ch * 7);
                rig.Process(256);
                DSP::CProcessContext metered;
                metered.inputs = &rig.out.Streams();
                metered.outputs = &none;
                metered.sampleCount = 256;
                reference->Process(metered);
                metered.inputs = &rig.in.Streams();
                inputReference->Process(metered);
                rig.grid->UpdateOutputParams();
                reference->UpdateOutputParams();
                inputReference->UpdateOutputParams();
                const auto& grid = rig.grid->GetPrivateOutputParamValues();
                const auto& expected = reference->GetOutputParamValues();
                const auto& expectedInput = inputReference->GetOutputParamValues();
                for (int ch = 0; ch < c.inputs; ++ch) {
                    ASSERT_EQ(grid.GetValue(2 * ch), expectedInput.GetValue(4 * ch)) << block << " " << ch;
                    ASSERT_EQ(grid.GetValue(2 * ch + 1), expectedInput.GetValue(4 * ch + 1)) << block << " " << ch;
                }
                for (int ch = 0; ch < c.outputs; ++ch) {
                    ASSERT_EQ(grid.GetValue(kFirstOutputMeter + 2 * ch), expected.GetValue(4 * ch))
                        << block << " " << ch;
                    ASSERT_EQ(grid.GetValue(kFirstOutputMeter + 2 * ch + 1), expected.GetValue(4 * ch + 1))
                        << block << " " << ch;
                }
            }
        }
    }
}

} // namespace
