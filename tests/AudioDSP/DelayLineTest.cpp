#include "Vexlo/Audio/DSP/DelayLine.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Vexlo/Audio/DSP/AudioStream.h"
#include "TestSupport/AllocationCounter.h"

namespace {

using Vexlo::Audio::DSP::CAudioStream;
using Vexlo::Audio::DSP::CMultiChannelDelay;
using Vexlo::Audio::DSP::CProcessContext;
using Vexlo::Audio::DSP::IAudioStream;
using Vexlo::Audio::DSP::kMaxDelayLineSamples;

// Channels of one block over buffers the test can read and fill.
class Channels : public Vexlo::Containers::IVector<IAudioStream>
{
public:
    Channels(int channels, int samples) : buffers_(channels, std::vector<float>(samples, 0.0f))
    {
        for (auto& buffer : buffers_)
            streams_.push_back(std::make_unique<CAudioStream>(buffer.data(), samples, 0, 1, false));
    }

    int GetCount() const override { return static_cast<int>(streams_.size()); }
    const IAudioStream& GetItem(int index) const override { return *streams_[index]; }
    IAudioStream& GetItem(int index) override { return *streams_[index]; }

    std::vector<float>& operator[](int channel) { return buffers_[channel]; }
    void Fill(int channel, float first)
    {
        for (size_t k = 0; k < buffers_[channel].size(); ++k)
            buffers_[channel][k] = first + static_cast<float>(k);
    }

private:
    std::vector<std::vector<float>> buffers_;
    std::vector<std::unique_ptr<CAudioStream>> streams_;
};

CProcessContext Block(Channels* inputs, Channels* outputs, int samples)
{
    CProcessContext context{};
    context.inputs = inputs;
    context.outputs = outputs;
    context.sampleCount = samples;
    return context;
}

// Runs blocks of a ramp through a line: input sample t is t + 1 on even
// channels and -(t + 1) on odd ones, so any misalignment shows.
class RampSource
{
public:
    RampSource(int channels, int samples) : in_(channels, samples), out_(channels, samples), n_(samples)
    {
    }

    static float Value(int channel, long t)
    {
        return t < 0 ? 0.0f : (channel % 2 ? -1.0f : 1.0f) * static_cast<float>(t + 1);
    }

    void Run(CMultiChannelDelay& line)
    {
        for (int c = 0; c < in_.GetCount(); ++c)
            for (int k = 0; k < n_; ++k)
                in_[c][k] = Value(c, position_ + k);
        line.Process(Block(&in_, &out_, n_));
        position_ += n_;
    }

    // Every channel, or only the one given.
    bool LastBlockIsDelayed(int delay, int channel = -1)
    {
        for (int c = 0; c < out_.GetCount(); ++c)
            for (int k = 0; k < n_ && (channel < 0 || c == channel); ++k)
                if (out_[c][k] != Value(c, position_ - n_ + k - delay))
                    return false;
        return true;
    }

private:
    Channels in_;
    Channels out_;
    int n_;
    long position_ = 0;
};

using Samples = std::vector<float>;

TEST(MultiChannelDelayTest, DelaysAcrossBlocks)
{
    CMultiChannelDelay line(1);
    line.SetMaxDelay(8, 1);
    line.SetAllDelays(3);
    Channels in(1, 5), out(1, 5);
    in.Fill(0, 1.0f);
    line.Process(Block(&in, &out, 5));
    EXPECT_EQ(out[0], (Samples{0, 0, 0, 1, 2}));
    in.Fill(0, 6.0f);
    line.Process(Block(&in, &out, 5));
    EXPECT_EQ(out[0], (Samples{3, 4, 5, 6, 7}));
}

TEST(MultiChannelDelayTest, SharedInPlaceBuffer)
{
    CMultiChannelDelay line(1);
    line.SetMaxDelay(4, 1);
    line.SetAllDelays(2);
    Channels io(1, 4);
    io.Fill(0, 1.0f);
    line.Process(Block(&io, &io, 4));
    EXPECT_EQ(io[0], (Samples{0, 0, 1, 2}));
}

TEST(MultiChannelDelayTest, PerChannelDelays)
{
    CMultiChannelDelay line(3);
    line.SetMaxDelay(4, 3);
    line.SetDelay(0, 0);
    line.SetDelay(1, 1);
    line.SetDelay(2, 4);
    line.SetDelay(3, 2);  // no such channel: ignored
    Channels in(3, 6), out(3, 6);
    for (int c = 0; c < 3; ++c)
        in.Fill(c, 1.0f);
    line.Process(Block(&in, &out, 6));
    EXPECT_EQ(out[0], (Samples{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(out[1], (Samples{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(out[2], (Samples{0, 0, 0, 0, 1, 2}));
}

TEST(MultiChannelDelayTest, MismatchedChannelCounts)
{
    CMultiChannelDelay line(3);
    line.SetMaxDelay(4, 3);
    line.SetAllDelays(1);
    Channels in(2, 3), out(4, 3);
    in.Fill(0, 1.0f);
    in.Fill(1, 10.0f);
    out[2] = {7, 7, 7};
    out[3] = {9, 9, 9};
    line.Process(Block(&in, &out, 3));
    EXPECT_EQ(out[0], (Samples{0, 1, 2}));
    EXPECT_EQ(out[1], (Samples{0, 10, 11}));
    EXPECT_TRUE(out.GetItem(2).IsSilent());
    EXPECT_EQ(out[2], (Samples{0, 0, 0}));
    EXPECT_FALSE(out.GetItem(3).IsSilent());
    EXPECT_EQ(out[3], (Samples{9, 9, 9}));
}

TEST(MultiChannelDelayTest, ChangingDelaysKeepsHistory)
{
    CMultiChannelDelay line(1);
    line.SetMaxDelay(4, 1);
    Channels in(1, 4), out(1, 4);
    in.Fill(0, 1.0f);
    line.Process(Block(&in, &out, 4));
    EXPECT_EQ(out[0], (Samples{1, 2, 3, 4})) << "delay 0 passes the input and records it";

    line.SetAllDelays(2);
    in.Fill(0, 5.0f);
    line.Process(Block(&in, &out, 4));
    EXPECT_EQ(out[0], (Samples{3, 4, 5, 6}));

    // Lengthening the delay replays older history rather than a gap.
    line.SetAllDelays(4);
    in.Fill(0, 9.0f);
    line.Process(Block(&in, &out, 4));
    EXPECT_EQ(out[0], (Samples{5, 6, 7, 8}));

    line.SetMaxDelay(4, -1);  // always clears, even without resizing
    line.Process(Block(&in, &out, 4));
    EXPECT_EQ(out[0], (Samples{0, 0, 0, 0}));
}

TEST(MultiChannelDelayTest, RingSizes)
{
    struct Case
    {
        int maxDelay;
        int ringSize;
    };
    for (const Case& c : {Case{100, 128}, Case{128, 128}, Case{5, 8}, Case{1, 1}, Case{0, 1}, Case{-3, 1},
                          Case{INT_MAX, kMaxDelayLineSamples}}) {
        CMultiChannelDelay line(2);
        line.SetMaxDelay(c.maxDelay, 2);
        EXPECT_EQ(line.GetRingSize(0), c.ringSize) << c.maxDelay;
        EXPECT_EQ(line.GetRingSize(1), c.ringSize) << c.maxDelay;
    }

    CMultiChannelDelay oneSample(1);
    oneSample.SetMaxDelay(1, 1);
    oneSample.SetAllDelays(1);
    Channels in(1, 3), out(1, 3);
    in.Fill(0, 1.0f);
    oneSample.Process(Block(&in, &out, 3));
    EXPECT_EQ(out[0], (Samples{0, 1, 2})) << "a ring of one sample still serves a delay of one";
}

// Growth asked for on the audio thread arrives through the set-up side's
// PrepareGrowth, with the ring sizes the line gives without a hand-over: 512
// for 300 after a maximum of 100, then 256 for 150 (above the maximum), and
// 256 kept for 90. The audio thread neither allocates nor frees.
TEST(MultiChannelDelayTest, GrownDelaysGetTheirRingsFromTheSetUpSide)
{
    struct Step
    {
        int delay;
        int ringSize;
        bool handOver;
        bool exactAtOnce;  // the old ring held the history the new delay reads
    };
    const Step steps[] = {{300, 512, true, false}, {150, 256, true, true}, {90, 256, false, true}};
    CMultiChannelDelay line(2);
    line.SetMaxDelay(100, 2);
    RampSource source(2, 64);
    AllocationCounter audio;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "delay " << step.delay);
        audio.Begin();
        line.SetAllDelays(step.delay);
        source.Run(line);
        audio.End();
        EXPECT_EQ(audio.Allocations(), 0);
        EXPECT_EQ(audio.Deallocations(), 0);

        EXPECT_EQ(line.PrepareGrowth(), step.handOver);
        audio.Begin();
        source.Run(line);  // takes the new rings first
        audio.End();
        EXPECT_EQ(audio.Allocations(), 0);
        EXPECT_EQ(audio.Deallocations(), 0);
        EXPECT_EQ(line.GetRingSize(0), step.ringSize);
        EXPECT_EQ(line.GetRingSize(1), step.ringSize);
        EXPECT_EQ(line.GetDelay(1), step.delay);
        if (step.exactAtOnce) {
            EXPECT_TRUE(source.LastBlockIsDelayed(step.delay));
        }
        for (int block = 0; block * 64 < step.delay; ++block)
            source.Run(line);
        EXPECT_TRUE(source.LastBlockIsDelayed(step.delay));
        EXPECT_FALSE(line.PrepareGrowth()) << "the given-back rings are freed, nothing more asked";
    }
}

TEST(MultiChannelDelayTest, PerChannelGrowthAndTheUpperLimit)
{
    CMultiChannelDelay line(2);
    line.SetMaxDelay(64, 2);
    line.SetDelay(1, 1000);
    RampSource source(2, 256);
    source.Run(line);
    EXPECT_TRUE(line.PrepareGrowth());
    for (int block = 0; block < 6; ++block)
        source.Run(line);
    EXPECT_EQ(line.GetRingSize(0), 64) << "only the channel that asked grows";
    EXPECT_EQ(line.GetRingSize(1), 1024);
    EXPECT_TRUE(source.LastBlockIsDelayed(0, 0));
    EXPECT_TRUE(source.LastBlockIsDelayed(1000, 1));

    // Beyond the limit the delay is the limit, reported once, off the audio
    // thread.
    testing::internal::CaptureStderr();
    line.SetDelay(0, kMaxDelayLineSamples + 5);
    source.Run(line);
    const std::string quiet = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(line.PrepareGrowth());
    line.SetAllDelays(kMaxDelayLineSamples + 9);
    EXPECT_TRUE(line.PrepareGrowth());
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(quiet, "");
    EXPECT_NE(report.find("exceeds the longest supported delay"), std::string::npos) << report;
    EXPECT_EQ(report.find("exceeds", report.find("exceeds") + 1), std::string::npos)
        << "reported once";
    source.Run(line);
    EXPECT_EQ(line.GetRingSize(0), kMaxDelayLineSamples);
    EXPECT_EQ(line.GetDelay(0), kMaxDelayLineSamples);
    EXPECT_EQ(line.GetDelayBeyondLimit(), kMaxDelayLineSamples + 9);
}

// A budget below two rings grows one channel a call; the channels not yet
// grown keep their rings and ask again, and once all have grown every
// channel is exactly delayed.
TEST(MultiChannelDelayTest, GrowthWithinABudgetComesInParts)
{
    CMultiChannelDelay line(3);
    line.SetMaxDelay(64, 3);
    line.SetAllDelays(1000);
    RampSource source(3, 256);
    source.Run(line);
    const int64_t ring = 1024 * int64_t{sizeof(float)};
    for (int call = 1; call <= 3; ++call) {
        SCOPED_TRACE(call);
        int64_t allocated = 0;
        EXPECT_TRUE(line.PrepareGrowth(ring + ring / 2, &allocated));
        EXPECT_EQ(allocated, ring);
        source.Run(line);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(line.GetRingSize(c), c < call ? 1024 : 64) << c;
    }
    for (int block = 0; block < 5; ++block)
        source.Run(line);
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(source.LastBlockIsDelayed(1000, c)) << c;
    EXPECT_FALSE(line.PrepareGrowth(ring));
}

// The block copies (separate buffers, any ring wrap, delays shorter and
// longer than the block) and the sample loop (shared buffers) against the
// definition: output sample t is input sample t - delay.
TEST(MultiChannelDelayTest, MatchesTheSampleBySampleDefinition)
{
    CMultiChannelDelay line(1);
    line.SetMaxDelay(512, 1);
    std::vector<float> history;
    std::mt19937 random(7);
    int delay = 0;
    for (int block = 0; block < 300; ++block) {
        const int n = std::uniform_int_distribution<int>(1, 700)(random);
        if (block % 5 == 0) {
            delay = std::uniform_int_distribution<int>(0, 512)(random);
            line.SetAllDelays(delay);
        }
        const bool inPlace = block % 3 == 0;
        Channels in(1, n), out(1, n);
        for (int k = 0; k < n; ++k) {
            in[0][k] = static_cast<float>(history.size() + k + 1);
        }
        Channels& target = inPlace ? in : out;
        const std::vector<float> input = in[0];
        line.Process(Block(&in, &target, n));
        for (int k = 0; k < n; ++k) {
            const long source = static_cast<long>(history.size()) + k - delay;
            const float expected = source < 0 ? 0.0f
                                   : source < static_cast<long>(history.size())
                                       ? history[source]
                                       : input[source - history.size()];
            ASSERT_EQ(target[0][k], expected) << "block " << block << " sample " << k << " delay "
                                              << delay << (inPlace ? " in place" : "");
        }
        history.insert(history.end(), input.begin(), input.end());
    }
}

TEST(MultiChannelDelayTest, TailRunsOut)
{
    CMultiChannelDelay line(1);
    line.SetMaxDelay(100, 1);
    line.SetAllDelays(100);
    Channels in(1, 64), out(1, 64);
    in.Fill(0, 1.0f);
    line.Process(Block(&in, &out, 64));

    EXPECT_TRUE(line.ProcessWithoutInput(Block(nullptr, &out, 64)));
    // Output sample k is input sample k + 64 - 100 of the block above.
    EXPECT_EQ(out[0][35], 0.0f);
    EXPECT_EQ(out[0][36], 1.0f);
    EXPECT_EQ(out[0][63], 28.0f);

    line.Process(Block(nullptr, &out, 64));  // no input set: same as the tail
    EXPECT_EQ(out[0][35], 64.0f);
    EXPECT_EQ(out[0][36], 0.0f);
    EXPECT_EQ(out[0][63], 0.0f);

    EXPECT_FALSE(line.ProcessWithoutInput(Block(nullptr, &out, 64)));
    EXPECT_FALSE(line.ProcessWithoutInput(Block(nullptr, nullptr, 64)));
}

TEST(MultiChannelDelayTest, WriteKeepsHistoryCurrent)
{
    CMultiChannelDelay line(1);
    line.SetMaxDelay(4, 1);
    line.SetAllDelays(3);
    Channels in(1, 4), out(1, 4);
    out[0] = {7, 7, 7, 7};
    in.Fill(0, 1.0f);
    line.Write(Block(&in, &out, 4));
    EXPECT_EQ(out[0], (Samples{7, 7, 7, 7})) << "Write produces no output";
    in.Fill(0, 5.0f);
    line.Process(Block(&in, &out, 4));
    EXPECT_EQ(out[0], (Samples{2, 3, 4, 5}));
}

TEST(MultiChannelDelayTest, CopyKeepsHistory)
{
    CMultiChannelDelay line(1);
    line.SetMaxDelay(4, 1);
    line.SetAllDelays(2);
    Channels in(1, 4), out(1, 4);
    in.Fill(0, 1.0f);
    line.Process(Block(&in, &out, 4));
    CMultiChannelDelay copy(line);
    EXPECT_EQ(copy.GetDelay(0), 2);
    copy.Process(Block(&in, &out, 4));
    EXPECT_EQ(out[0], (Samples{3, 4, 1, 2}));
}

TEST(MultiChannelDelayTest, BlocksDoNotAllocate)
{
    CMultiChannelDelay line(2);
    line.SetMaxDelay(512, 2);
    Channels in(2, 128), out(2, 128);
    in.Fill(0, 1.0f);
    AllocationCounter counter;
    counter.Begin();
    for (int block = 0; block < 8; ++block) {
        line.SetAllDelays(block * 60);
        line.SetDelay(1, block);
        line.Process(Block(&in, &out, 128));
        line.Write(Block(&in, &out, 128));
        line.ProcessWithoutInput(Block(nullptr, &out, 128));
    }
    counter.End();
    EXPECT_EQ(counter.Allocations(), 0);
    EXPECT_EQ(counter.Deallocations(), 0);
}

} // namespace

// A line that delays nothing skips copying blocks of silent streams into a
// ring that already holds only zeros. Whatever the order of silent and
// sounding blocks, recorded by Process or Write, a delay set afterwards
// (one the ring holds, or one it must grow for) gives what a line fed the
// same zeros as ordinary samples gives.
TEST(MultiChannelDelayTest, SilentBlocksKeepTheHistoryOfZeros)
{
    struct Case
    {
        const char* blocks;  // S silent, R a ramp
        bool write;
        int delay;
    };
    const Case cases[] = {
        {"SSSSR", false, 5}, {"RSSSS", false, 5}, {"RS", false, 7},     {"SRSRS", true, 6},
        {"RSSSSSSSS", true, 8}, {"SSSSSSSSR", false, 3}, {"RSSSSSSSS", false, 20}, {"RSR", true, 20},
    };
    constexpr int kSamples = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.blocks << (c.write ? " written" : " processed") << ", delay "
                                        << c.delay);
        CMultiChannelDelay line(2), reference(2);
        for (CMultiChannelDelay* l : {&line, &reference})
            l->SetMaxDelay(8, 2);
        Channels in(2, kSamples), plain(2, kSamples), out(2, kSamples), plainOut(2, kSamples);
        float next = 1.0f;
        for (const char* b = c.blocks; *b != 0; ++b) {
            for (int ch = 0; ch < 2; ++ch) {
                if (*b == 'S') {
                    in.GetItem(ch).SetSilent(true);
                    plain[ch].assign(kSamples, 0.0f);
                } else {
                    in.GetItem(ch).BeginWrite();
                    in.Fill(ch, next + 10.0f * ch);
                    plain.Fill(ch, next + 10.0f * ch);
                }
            }
            next += kSamples;
            if (c.write) {
                line.Write(Block(&in, &out, kSamples));
                reference.Write(Block(&plain, &plainOut, kSamples));
            } else {
                line.Process(Block(&in, &out, kSamples));
                reference.Process(Block(&plain, &plainOut, kSamples));
                ASSERT_EQ(out[0], plainOut[0]);
            }
        }
        for (CMultiChannelDelay* l : {&line, &reference}) {
            l->SetAllDelays(c.delay);
            l->PrepareGrowth();
        }
        for (int block = 0; block < 10; ++block) {
            for (int ch = 0; ch < 2; ++ch) {
                in.GetItem(ch).BeginWrite();
                in.Fill(ch, 100.0f * (block + 1) + ch);
                plain.Fill(ch, 100.0f * (block + 1) + ch);
            }
            line.Process(Block(&in, &out, kSamples));
            reference.Process(Block(&plain, &plainOut, kSamples));
            ASSERT_EQ(out[0], plainOut[0]) << "block " << block;
            ASSERT_EQ(out[1], plainOut[1]) << "block " << block;
        }
    }
}

namespace {

// A channel left unrecorded while it delays nothing, whose samples another
// line records, takes up what it skipped from that line (lag: the samples
// that line recorded since) and then delays as a line that recorded every
// block does; the channel beside it records as usual.
TEST(MultiChannelDelayTest, UnrecordedChannelsTakeUpWhatTheySkippedFromAnotherLine)
{
    struct Case
    {
        int skippedBlocks;
        // Blocks the line records again before it delays; the first takes
        // up what was skipped, behind the block the source has recorded.
        int recordedBlocks;
        int delay;
    };
    const Case cases[] = {{1, 0, 5}, {2, 0, 8}, {9, 0, 8}, {2, 1, 8}, {4, 2, 6}, {1, 1, 1}};
    constexpr int kSamples = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skippedBlocks << " skipped, " << c.recordedBlocks << " recorded, delay "
                                        << c.delay);
        CMultiChannelDelay line(2), reference(2), source(2);
        line.SetMaxDelay(8, 2);
        reference.SetMaxDelay(8, 2);
        source.SetMaxDelay(16, 2);
        Channels in(2, kSamples), out(2, kSamples), referenceOut(2, kSamples);
        int block = 0;
        const auto next = [&](uint64_t unrecorded) {
            in.Fill(0, 1.0f + kSamples * block);
            in.Fill(1, -100.0f - kSamples * block);
            ++block;
            source.Write(Block(&in, &out, kSamples));
            line.Process(Block(&in, &out, kSamples), unrecorded);
            reference.Process(Block(&in, &referenceOut, kSamples));
            ASSERT_EQ(out[0], referenceOut[0]);
            ASSERT_EQ(out[1], referenceOut[1]);
        };
        for (int b = 0; b < 2; ++b)
            next(0);
        for (int b = 0; b < c.skippedBlocks; ++b)
            next(0b10);
        if (c.recordedBlocks == 0)
            line.RecordHistoryOf(source, 1, c.skippedBlocks * kSamples, 0);
        for (int b = 0; b < c.recordedBlocks; ++b) {
            in.Fill(0, 1.0f + kSamples * block);
            in.Fill(1, -100.0f - kSamples * block);
            source.Write(Block(&in, &out, kSamples));
            if (b == 0)
                line.RecordHistoryOf(source, 1, c.skippedBlocks * kSamples, kSamples);
            line.Process(Block(&in, &out, kSamples));
            reference.Process(Block(&in, &referenceOut, kSamples));
            ++block;
        }
        line.SetAllDelays(c.delay);
        reference.SetAllDelays(c.delay);
        for (int b = 0; b < 4; ++b)
            next(0);
    }
}

} // namespace
