#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Vexlo/Audio/DSP/AudioStream.h"
#include "Vexlo/Audio/DSP/GainFilterFrame.h"
#include "Vexlo/Audio/DSP/GainFilterInfo.h"
#include "AudioDSP/AllocationCounter.h"

using namespace Vexlo::Audio::DSP;
using namespace Vexlo::Audio::DSP::Filters;

namespace {

// Channels of one block over buffers the test owns.
class Channels
{
public:
    Channels(int count, int samples, float fill = 0.0f)
        : buffers_(count, std::vector<float>(samples, fill)), views_(new CAudioStream[count]),
          streams_(views_.get(), count)
    {
        for (int c = 0; c < count; ++c) {
            views_[c].SetData(buffers_[c].data());
            views_[c].SetLength(samples);
        }
    }
    CAudioStreams& Streams() { return streams_; }
    CAudioStream& View(int c) { return views_[c]; }
    std::vector<float>& operator[](int c) { return buffers_[c]; }

private:
    std::vector<std::vector<float>> buffers_;
    std::unique_ptr<CAudioStream[]> views_;
    CAudioStreams streams_;
};

// One block through the sample loop at a constant gain.
void RunConstant(CSampleFrameBuffers& frame, Channels& in, Channels& out, int samples, float& gain)
{
    frame.Bind(in.Streams(), out.Streams());
    ApplyGain(frame, samples, gain, nullptr, 0);
}

} // namespace

TEST(GainFilterFrameTest, ConstantGainScalesEverySample)
{
    struct Case
    {
        double decibels;
        float input;
        float expected;
    };
    const Case cases[] = {{0.0, 0.25f, 0.25f}, {-6.0206, 0.8f, 0.4f}, {60.0, 0.001f, 1.0f}};
    for (const Case& c : cases) {
        CSampleFrameBuffers frame(2, 2);
        Channels in(2, 8, c.input), out(2, 8);
        float gain = DecibelsToGain(c.decibels);
        RunConstant(frame, in, out, 8, gain);
        for (int ch = 0; ch < 2; ++ch)
            for (float y : out[ch])
                EXPECT_NEAR(y, c.expected, 1e-5f * c.expected) << c.decibels << " dB";
    }
}

TEST(GainFilterFrameTest, TinyAndNegativeZeroResultsBecomePositiveZero)
{
    CSampleFrameBuffers frame(1, 1);
    Channels in(1, 2), out(1, 2, 7.0f);
    in[0][0] = 1e-36f;  // times 0.001 lies below the smallest normal float
    in[0][1] = -0.0f;
    float gain = DecibelsToGain(-60.0);
    RunConstant(frame, in, out, 2, gain);
    for (float y : out[0]) {
        EXPECT_EQ(y, 0.0f);
        EXPECT_FALSE(std::signbit(y));
    }
}

TEST(GainFilterFrameTest, ChannelCountsThatDifferSilenceOrDropTheRest)
{
    {
        CSampleFrameBuffers frame(2, 4);
        Channels in(2, 4, 0.5f), out(4, 4, 9.0f);
        float gain = 1.0f;
        RunConstant(frame, in, out, 4, gain);
        EXPECT_EQ(out[1], std::vector<float>(4, 0.5f));
        EXPECT_EQ(out[2], std::vector<float>(4, 0.0f));
        EXPECT_EQ(out[3], std::vector<float>(4, 0.0f));
    }
    {
        CSampleFrameBuffers frame(4, 2);
        Channels in(4, 4, 0.5f), out(2, 4);
        in[2].assign(4, 100.0f);
        float gain = 2.0f;
        RunConstant(frame, in, out, 4, gain);
        EXPECT_EQ(out[0], std::vector<float>(4, 1.0f));
        EXPECT_EQ(out[1], std::vector<float>(4, 1.0f));
    }
}

TEST(GainFilterFrameTest, RampIsAStraightLineInDecibels)
{
    CSampleFrameBuffers frame(1, 1);
    Channels in(1, 4, 1.0f), out(1, 4);
    float gain = 1.0f;
    float steps[3] = {DecibelsToGain(12.0 / 4), 0.0f, 0.0f};
    frame.Bind(in.Streams(), out.Streams());
    ApplyGain(frame, 4, gain, steps, 1);
    for (int s = 0; s < 4; ++s)
        EXPECT_NEAR(out[0][s], std::pow(10.0, 3.0 * s / 20.0), 1e-5) << s;
    EXPECT_NEAR(gain, std::pow(10.0, 12.0 / 20.0), 1e-5);
}

TEST(GainFilterFrameTest, StrideZeroRepeatsOneSampleAndWritesFollowTheStride)
{
    CSampleFrameBuffers frame(1, 1);
    Channels in(1, 1, 0.25f), out(1, 6);
    in.View(0).SetStride(0);
    out.View(0).SetStride(2);
    float gain = 2.0f;
    RunConstant(frame, in, out, 3, gain);
    EXPECT_EQ(out[0], (std::vector<float>{0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 0.0f}));
}

TEST(GainFilterFrameTest, BlocksDoNotAllocate)
{
    CSampleFrameBuffers frame(16, 16);
    Channels in(16, 512, 0.1f), out(16, 512);
    float gain = 1.0f;
    float steps[3] = {DecibelsToGain(0.01), 0.0f, 0.0f};
    AllocationCounter counter;
    counter.Begin();
    for (int block = 0; block < 4; ++block) {
        frame.Bind(in.Streams(), out.Streams());
        ApplyGain(frame, 512, gain, steps, block % 2);
    }
    counter.End();
    EXPECT_EQ(counter.Allocations(), 0);
}

TEST(GainFilterInfoTest, GainParameterAndResponseCurves)
{
    const auto info = MakeGainParamInfo(-60.0, 60.0, "%+.2f");
    EXPECT_STREQ(info.GetName(), "Gain");
    EXPECT_STREQ(info.GetUnit(), "dB");
    EXPECT_EQ(info.GetType(), 2u);
    EXPECT_EQ(info.GetMinValue(), -60.0);
    EXPECT_EQ(info.GetMaxValue(), 60.0);
    EXPECT_EQ(info.GetDefaultValue(), 0.0);

    const auto& curves = GetGainResponseCurveInfos();
    ASSERT_EQ(curves.GetCount(), 2);
    EXPECT_STREQ(curves.GetItem(0).GetName(), "Frequency Response (Gain)");
    EXPECT_STREQ(curves.GetItem(1).GetName(), "Frequency Response (Phase)");
    for (int i = 0; i < 2; ++i) {
        const auto& x = curves.GetItem(i).GetXInfo();
        EXPECT_STREQ(x.GetName(), "Frequency");
        EXPECT_STREQ(x.GetUnit(), "Hz");
        EXPECT_EQ(x.GetMinValue(), 20.0);
        EXPECT_EQ(x.GetMaxValue(), 22000.0);
        EXPECT_EQ(x.GetDefaultValue(), 20.0);
    }
    const auto& gain = curves.GetItem(0).GetYInfo();
    EXPECT_STREQ(gain.GetName(), "Gain");
    EXPECT_STREQ(gain.GetUnit(), "dB");
    EXPECT_DOUBLE_EQ(gain.GetMinValue(), 0.01);
    EXPECT_DOUBLE_EQ(gain.GetMaxValue(), 100.0);
    EXPECT_DOUBLE_EQ(gain.GetDefaultValue(), 1.0);
    const auto& phase = curves.GetItem(1).GetYInfo();
    EXPECT_STREQ(phase.GetName(), "Phase");
    EXPECT_STREQ(phase.GetUnit(), "");
    EXPECT_EQ(phase.GetMaxValue(), 1.0);
}
