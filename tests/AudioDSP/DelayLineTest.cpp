#include "Vexlo/Audio/DSP/DelayLine.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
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

TEST(MultiChannelDelayTest, OversizedDelaysAreClampedWithoutAllocating)
{
    CMultiChannelDelay line(2);
    line.SetMaxDelay(100, 2);
    Channels in(2, 256), out(2, 256);
    in[0][0] = 1.0f;
    in[1][0] = 1.0f;

    AllocationCounter counter;
    counter.Begin();
    line.SetAllDelays(300);
    line.SetDelay(1, 1000000);
    line.Process(Block(&in, &out, 256));
    counter.End();

    EXPECT_EQ(counter.Allocations(), 0);
    EXPECT_EQ(line.GetRingSize(0), 128);
    EXPECT_EQ(line.GetDelay(0), 128);
    EXPECT_EQ(line.GetDelay(1), 128);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(out[c][128], 1.0f);
        EXPECT_EQ(out[c][0] + out[c][127] + out[c][129], 0.0f);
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
