/*
 * Checks the gain at three levels: the sample loop ApplyGain on bound buffers, the descriptions of
 * the parameter and response curves, and the complete CGain filter run by FilterDriver. The loop
 * takes a linear gain and up to three ramp factors, multiplies sample by sample and writes the
 * state it reached back into both, so a following block can carry on. The filter has to be
 * initialized before it accepts values. After that SetParamNow changes the gain at once, while the
 * driver's SetParam makes it ramp across the next block.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Vexlo/Audio/DSP/AudioStream.h"
#include "Vexlo/Audio/DSP/GainFilter.h"
#include "Vexlo/Audio/DSP/GainFilterFrame.h"
#include "Vexlo/Audio/DSP/GainFilterInfo.h"
#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/Audio/DSP/ProcessInfo.h"
#include "TestSupport/AllocationCounter.h"
#include "AudioDSP/FilterDriver.h"
#include "AudioDSP/TestChannels.h"

using namespace Vexlo::Audio::DSP;
using namespace Vexlo::Audio::DSP::Filters;
using AudioDSPTesting::Channels;

namespace {

// A constant gain, a sample and what it becomes.
struct GainCase
{
    double decibels;
    float input;
    float expected;
};
// Decibels become a factor of 10^(dB / 20): 0 dB gives 1, -6.0206 dB gives 0.5 and so 0.8 becomes
// 0.4, and 60 dB gives 1000 and so 0.001 becomes 1.
const GainCase kGainCases[] = {{0.0, 0.25f, 0.25f}, {-6.0206, 0.8f, 0.4f}, {60.0, 0.001f, 1.0f}};

// One block through the sample loop at a constant gain.
void RunConstant(CSampleFrameBuffers& frame, Channels& in, Channels& out, int samples, float& gain)
{
    frame.Bind(in.Streams(), out.Streams());
    // Order 0 means no ramp, so no factors are needed and the gain stays as it is.
    ApplyGain(frame, samples, gain, nullptr, 0);
}

} // namespace

TEST(GainFilterFrameTest, ConstantGainScalesEverySample)
{
    for (const GainCase& c : kGainCases) {
        CSampleFrameBuffers frame(2, 2);
        Channels in(2, 8, c.input), out(2, 8);
        float gain = DecibelsToGain(c.decibels);
        RunConstant(frame, in, out, 8, gain);
        // The tolerance is relative to the expected value, as the factor is a rounded float.
        for (int ch = 0; ch < 2; ++ch)
            for (float y : out[ch])
                EXPECT_NEAR(y, c.expected, 1e-5f * c.expected) << c.decibels << " dB";
    }
}

TEST(GainFilterFrameTest, TinyAndNegativeZeroResultsBecomePositiveZero)
{
    CSampleFrameBuffers frame(1, 1);
    // The output starts at 7 so that a zero found there must have been written.
    Channels in(1, 2), out(1, 2, 7.0f);
    in[0][0] = 1e-36f;  // times 0.001 lies below the smallest normal float
    // Multiplying by a positive gain keeps the sign of a zero, so the loop has to turn this one
    // positive itself.
    in[0][1] = -0.0f;
    float gain = DecibelsToGain(-60.0);
    RunConstant(frame, in, out, 2, gain);
    for (float y : out[0]) {
        EXPECT_EQ(y, 0.0f);
        // -0.0f compares equal to 0.0f, so the check above cannot tell them apart; only the sign
        // bit can.
        EXPECT_FALSE(std::signbit(y));
    }
}

TEST(GainFilterFrameTest, ChannelCountsThatDifferSilenceOrDropTheRest)
{
    {
        CSampleFrameBuffers frame(2, 4);
        // Outputs 2 and 3 have no input of their own. They start at 9, so zeros there prove that
        // they are silenced and not skipped.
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
        // An input without an output is made loud, so that any trace of it mixed into the two
        // outputs would show. The others give exactly 0.5 * 2 = 1.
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
    // 12 dB over 4 samples is 3 dB a sample, a factor of about 1.41. Order 1 uses only this first
    // factor.
    float steps[3] = {DecibelsToGain(12.0 / 4), 0.0f, 0.0f};
    frame.Bind(in.Streams(), out.Streams());
    ApplyGain(frame, 4, gain, steps, 1);
    // Each sample is scaled before the gain moves on, so the four samples get 0, 3, 6 and 9 dB.
    for (int s = 0; s < 4; ++s)
        EXPECT_NEAR(out[0][s], std::pow(10.0, 3.0 * s / 20.0), 1e-5) << s;
    // The full 12 dB is reached only after the last sample and is left in the gain, ready for the
    // first sample of a next block.
    EXPECT_NEAR(gain, std::pow(10.0, 12.0 / 20.0), 1e-5);
}

TEST(GainFilterFrameTest, StrideZeroRepeatsOneSampleAndWritesFollowTheStride)
{
    CSampleFrameBuffers frame(1, 1);
    Channels in(1, 1, 0.25f), out(1, 6);
    // With stride 0 every read returns element 0, which is why one input element is enough for
    // three samples.
    in.View(0).SetStride(0);
    // Three samples land in elements 0, 2 and 4; the elements between them keep their zeros.
    out.View(0).SetStride(2);
    float gain = 2.0f;
    RunConstant(frame, in, out, 3, gain);
    EXPECT_EQ(out[0], (std::vector<float>{0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 0.0f}));
}

TEST(GainFilterFrameTest, OutputsSharingInputsOfOtherChannelsGetTheSameProducts)
{
    // A ramp over more samples than are prepared at once, once into separate
    // buffers and once with the two channels' buffers crossed, so that each
    // output overwrites the other channel's input.
    constexpr int kSamples = 200;
    Channels in(2, kSamples), separate(2, kSamples);
    // The channels get different slopes and offsets, so that mixed-up channels cannot pass
    // unnoticed.
    for (int s = 0; s < kSamples; ++s) {
        in[0][s] = 0.001f * static_cast<float>(s);
        in[1][s] = -0.5f + 0.003f * static_cast<float>(s);
    }
    Channels crossed(2, kSamples);
    crossed[0] = in[0];
    crossed[1] = in[1];
    CAudioStream crossedOut[2];
    // Output 0 writes where input 1 is read, and output 1 where input 0 is read. A loop that
    // finished one channel before reading the other would scale its own output.
    crossedOut[0].SetData(crossed[1].data());
    crossedOut[1].SetData(crossed[0].data());
    crossedOut[0].SetLength(kSamples);
    crossedOut[1].SetLength(kSamples);
    CAudioStreams crossedOutputs(crossedOut, 2);

    // ApplyGain changes the gain and the factors, so each run gets its own set with the same
    // starting values.
    float gains[2] = {0.5f, 0.5f};
    float steps[2][3] = {{DecibelsToGain(0.05), DecibelsToGain(0.001), 0.0f},
                         {DecibelsToGain(0.05), DecibelsToGain(0.001), 0.0f}};
    CSampleFrameBuffers frame(2, 2);
    frame.Bind(in.Streams(), separate.Streams());
    ApplyGain(frame, kSamples, gains[0], steps[0], 2);
    frame.Bind(crossed.Streams(), crossedOutputs);
    ApplyGain(frame, kSamples, gains[1], steps[1], 2);

    // Output 0 was placed in buffer 1, hence the swapped indices. The comparison is exact: sharing
    // buffers must not change even the rounding.
    EXPECT_EQ(crossed[1], separate[0]);
    EXPECT_EQ(crossed[0], separate[1]);
    // The gain carried to a next block must not depend on the layout of the buffers either.
    EXPECT_EQ(gains[1], gains[0]);
    // Sample s is scaled by 0.05 dB s times and by 0.001 dB s (s + 1) / 2 times.
    EXPECT_NEAR(separate[0][100], 0.5 * 0.1 * std::pow(10.0, (100 * 0.05 + 5050 * 0.001) / 20.0),
                1e-4);
}

TEST(GainFilterFrameTest, RampProductsFollowTheSerialChainForAnyLayout)
{
    // Channel counts around the ones scaled beside the ramp, lengths with a
    // tail and beyond what is prepared at once, every order, apart and in
    // place: each product is the chain's factor times the sample, exactly.
    const int kChannelCounts[] = {1, 2, 5, 8, 9};
    const int kLengths[] = {7, 515};
    for (int channels : kChannelCounts)
        for (int samples : kLengths)
            for (int order = 1; order <= kMaxGainRampOrder; ++order)
                for (bool inPlace : {false, true}) {
                    Channels in(channels, samples), out(channels, samples);
                    // The remainder runs from 0 to 576, so samples lie between 0.9 and about -0.89
                    // and cover both signs. The 11 * c shifts the pattern so that channels differ.
                    for (int c = 0; c < channels; ++c)
                        for (int s = 0; s < samples; ++s)
                            in[c][s] = 0.9f - 0.0031f * static_cast<float>((s * 5 + c * 11) % 577);
                    const float first[3] = {DecibelsToGain(0.01), DecibelsToGain(-0.0001),
                                            DecibelsToGain(0.000001)};
                    float steps[3] = {first[0], first[1], first[2]};
                    float gain = 0.7f;
                    std::vector<std::vector<float>> expected(channels, std::vector<float>(samples));
                    // The reference chain works on its own copies of gain and factors, so the
                    // state ApplyGain leaves behind can be compared with it at the end.
                    float g = gain;
                    float f[3] = {first[0], first[1], first[2]};
                    // Computes the expected values before ApplyGain runs, because in place it
                    // overwrites the input they are made from.
                    for (int s = 0; s < samples; ++s) {
                        for (int c = 0; c < channels; ++c)
                            expected[c][s] = g * in[c][s];
                        // Goes from the highest factor down, so each lower factor is multiplied by
                        // one already updated for this sample. With order 3, f[1] takes f[2] first
                        // and f[0] then takes the new f[1]; with order 1 nothing happens and f[0]
                        // stays constant. Another sequence would give other products.
                        for (int k = order - 1; k > 0; --k)
                            f[k - 1] *= f[k];
                        g *= f[0];
                    }
                    CSampleFrameBuffers frame(channels, channels);
                    // Binding the input streams on both sides makes every output overwrite its own
                    // input.
                    frame.Bind(in.Streams(), inPlace ? in.Streams() : out.Streams());
                    ApplyGain(frame, samples, gain, steps, order);
                    Channels& result = inPlace ? in : out;
                    // Compared bit for bit, since any other grouping of the multiplications would
                    // round differently.
                    for (int c = 0; c < channels; ++c)
                        EXPECT_EQ(result[c], expected[c])
                            << channels << " channels, " << samples << " samples, order " << order
                            << (inPlace ? ", in place" : "") << ", channel " << c;
                    EXPECT_EQ(gain, g);
                    // Only the factors in use are compared; those beyond the order take no part in
                    // the chain.
                    for (int k = 0; k < order; ++k)
                        EXPECT_EQ(steps[k], f[k]) << "factor " << k;
                }
}

TEST(GainFilterFrameTest, BlocksDoNotAllocate)
{
    CSampleFrameBuffers frame(16, 16);
    Channels in(16, 512, 0.1f), out(16, 512);
    float gain = 1.0f;
    float steps[3] = {DecibelsToGain(0.01), 0.0f, 0.0f};
    AllocationCounter counter;
    // Frame and channels are built before counting starts, so only Bind and ApplyGain are
    // measured.
    counter.Begin();
    for (int block = 0; block < 4; ++block) {
        frame.Bind(in.Streams(), out.Streams());
        // Alternates between order 0, a constant block, and order 1, a ramp that continues from
        // the gain the previous block left.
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
    // 0 dB is a factor of 1, so an untouched parameter leaves the signal unchanged.
    EXPECT_EQ(info.GetDefaultValue(), 0.0);

    const auto& curves = GetGainResponseCurveInfos();
    ASSERT_EQ(curves.GetCount(), 2);
    EXPECT_STREQ(curves.GetItem(0).GetName(), "Frequency Response (Gain)");
    EXPECT_STREQ(curves.GetItem(1).GetName(), "Frequency Response (Phase)");
    // Both curves have the same frequency axis; their value axes differ and are checked one by one
    // below.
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

namespace {

using AudioDSPTesting::FilterDriver;
using AudioDSPTesting::SetParamNow;

constexpr double kRate = 44100.0;

// The channel count given here applies when the driver's Initialize is called without counts of
// its own.
CGain MakeGain(int channels)
{
    CGainDescription description;
    description.channelCount = channels;
    return CGain(description);
}

// Input sample s of every channel is base + s * 0.01.
void FillRamp(Channels& in, int channels, int samples, float base)
{
    // All channels get the same samples, so a result depends only on the sample index and the
    // gain.
    for (int c = 0; c < channels; ++c)
        for (int s = 0; s < samples; ++s)
            in[c][s] = base + 0.01f * static_cast<float>(s);
}

} // namespace

TEST(GainTest, DescribesItselfAsTheGainFilter)
{
    CGain gain = MakeGain(2);
    ASSERT_EQ(gain.GetInputParamInfos().GetCount(), 1);
    EXPECT_STREQ(gain.GetInputParamInfos().GetItem(0).GetName(), "Gain");
    char* text = nullptr;
    // ToText allocates the text and passes it to the caller, who frees it with delete[] below. The
    // result has two decimals and a sign but no unit.
    gain.GetInputParamInfos().GetItem(0).GetValueToText().ToText(&text, -6.0);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "-6.00");
    delete[] text;
    ASSERT_EQ(gain.GetOutputCurveInfos().GetCount(), 2);
    EXPECT_STREQ(gain.GetOutputCurveInfos().GetItem(0).GetName(), "Frequency Response (Gain)");
    EXPECT_EQ(gain.GetOutputParamInfos().GetCount(), 0);
    EXPECT_EQ(gain.GetProcessInfo().GetInputs().GetCount(), 2);
    EXPECT_EQ(gain.GetProcessInfo().GetOutputs().GetCount(), 2);
    EXPECT_STREQ(gain.GetProductInfo().GetVersion(), "2.0");
    EXPECT_EQ(gain.GetProductInfo().GetCategory(), 13);
    // Each output sample depends only on the input sample at the same position, so nothing rings
    // on after the input and nothing is delayed.
    EXPECT_EQ(gain.GetTailSize(), 0);
    EXPECT_EQ(gain.GetLatency(), 0);
}

TEST(GainTest, SetGainScalesEveryChannel)
{
    for (const GainCase& c : kGainCases) {
        CGain gain = MakeGain(2);
        FilterDriver driver(gain);
        driver.Initialize(kRate);
        // Has to follow Initialize, which puts the defaults back. As it acts outside a block, the
        // run below has no ramp and uses the new gain from its first sample, even though the
        // driver's own block values still hold the default.
        SetParamNow(gain, 0, c.decibels);
        Channels in(2, 16, c.input), out(2, 16);
        driver.Run(&in.Streams(), &out.Streams(), 16);
        for (int ch = 0; ch < 2; ++ch)
            for (float y : out[ch])
                EXPECT_NEAR(y, c.expected, 1e-5f * c.expected) << c.decibels << " dB";
    }
}

TEST(GainTest, ValuesBeforeTheFirstInitializeAreIgnored)
{
    CGain gain = MakeGain(1);
    SetParamNow(gain, 0, 12.0);
    // Still the factor for 0 dB: the 12 dB sent before the set-up left no trace. The same call
    // after Initialize takes effect below, with a factor of about 3.98.
    EXPECT_EQ(gain.GetLinearGain(), 1.0f);
    FilterDriver driver(gain);
    driver.Initialize(kRate);
    SetParamNow(gain, 0, 12.0);
    EXPECT_EQ(gain.GetLinearGain(), DecibelsToGain(12.0));
}

TEST(GainTest, ChangeWithinABlockRampsInDecibels)
{
    CGain gain = MakeGain(1);
    FilterDriver driver(gain);
    driver.Initialize(kRate);
    // Goes into the end values only. The start value is still the default 0 dB, so the four
    // samples of the next block climb by 3 dB each.
    driver.SetParam(0, 12.0);
    Channels in(1, 4, 1.0f), out(1, 4);
    driver.Run(&in.Streams(), &out.Streams(), 4);
    for (int s = 0; s < 4; ++s)
        EXPECT_NEAR(out[0][s], std::pow(10.0, 3.0 * s / 20.0), 1e-5) << s;
    // The block's end value, not the ramp's rounded product.
    EXPECT_EQ(gain.GetLinearGain(), static_cast<float>(std::pow(10.0, 12.0 / 20.0)));

    // The next block holds the new gain.
    Channels next(1, 4, 1.0f);
    // The driver made the end value the new start value after the last block, so start and end now
    // agree and all four samples get the full 12 dB.
    driver.Run(&next.Streams(), &out.Streams(), 4);
    for (float y : out[0])
        EXPECT_NEAR(y, std::pow(10.0, 12.0 / 20.0), 1e-5);
}

TEST(GainTest, ChannelCountsOfTheSetUpDecideWhatIsWritten)
{
    {
        // Two inputs into four outputs: the outer two are silent.
        CGain gain = MakeGain(4);
        FilterDriver driver(gain);
        // The counts passed here take precedence over the four channels the filter was made with.
        driver.Initialize(kRate, 2, 4);
        Channels in(2, 8, 0.5f), out(4, 8, 9.0f);
        driver.Run(&in.Streams(), &out.Streams(), 8);
        EXPECT_EQ(out[0], std::vector<float>(8, 0.5f));
        EXPECT_EQ(out[1], std::vector<float>(8, 0.5f));
        EXPECT_EQ(out[2], std::vector<float>(8, 0.0f));
        EXPECT_EQ(out[3], std::vector<float>(8, 0.0f));
    }
    {
        // Four inputs into two outputs: inputs 2 and 3 are dropped.
        CGain gain = MakeGain(4);
        FilterDriver driver(gain);
        driver.Initialize(kRate, 4, 2);
        Channels in(4, 8, 0.5f), out(2, 8);
        // Makes a dropped input loud, so that any leak into the two outputs would show.
        in[2].assign(8, 100.0f);
        driver.Run(&in.Streams(), &out.Streams(), 8);
        EXPECT_EQ(out[0], std::vector<float>(8, 0.5f));
        EXPECT_EQ(out[1], std::vector<float>(8, 0.5f));
    }
}

TEST(GainTest, MissingOrShortStreamSetsLeaveTheOutputsAlone)
{
    CGain gain = MakeGain(2);
    FilterDriver driver(gain);
    driver.Initialize(kRate);
    // Outputs start at 7, so any write, even of silence, would be seen.
    Channels shortInput(1, 8, 0.5f), in(2, 8, 0.5f), out(2, 8, 7.0f), shortOutput(1, 8, 7.0f);
    // The set-up asks for two channels and only one is supplied. The block is skipped as a whole,
    // including the channel that has its input.
    driver.Run(&shortInput.Streams(), &out.Streams(), 8);
    driver.Run(nullptr, &out.Streams(), 8);
    EXPECT_EQ(out[0], std::vector<float>(8, 7.0f));
    EXPECT_EQ(out[1], std::vector<float>(8, 7.0f));
    // Likewise, the one output that is present is not written when the other is missing.
    driver.Run(&in.Streams(), &shortOutput.Streams(), 8);
    EXPECT_EQ(shortOutput[0], std::vector<float>(8, 7.0f));
}

TEST(GainTest, CloneProcessesLikeItsSource)
{
    CGain gain = MakeGain(2);
    FilterDriver driver(gain);
    driver.Initialize(kRate);
    // A gain other than the default, so that a clone which only copied the set-up and started
    // again at 0 dB would fail.
    SetParamNow(gain, 0, -12.0);

    std::unique_ptr<IFilter> clone(gain.Clone());
    EXPECT_EQ(clone->GetCurrentIOConfiguration().GetInputs().GetCount(), 2);
    EXPECT_EQ(clone->GetOutputCurveValues().GetCount(), 2);

    Channels in(2, 32), fromSource(2, 32), fromClone(2, 32);
    FillRamp(in, 2, 32, 0.1f);
    driver.Run(&in.Streams(), &fromSource.Streams(), 32);
    // The clone's driver is deliberately not initialized: that would reset the clone to its
    // defaults, while the copied set-up and gain have to be enough to process at once.
    FilterDriver cloneDriver(*clone);
    cloneDriver.Run(&in.Streams(), &fromClone.Streams(), 32);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(fromClone[c], fromSource[c]) << c;
}

TEST(GainTest, ResponseCurveFollowsTheGainAndFlagsOnlyChanges)
{
    CGain gain = MakeGain(1);
    FilterDriver driver(gain);
    driver.Initialize(kRate);
    // A reference to the filter's own flags, so it shows later updates and can be cleared from
    // here.
    auto& dirty = gain.GetOutputCurvesDirty();
    ASSERT_EQ(dirty.GetCount(), 2);

    // The gain is still the default the curve was set up with, so an update has nothing to report.
    gain.UpdateOutputObjects();
    EXPECT_FALSE(dirty.GetItem(0).IsDirty());

    SetParamNow(gain, 0, 6.0);
    gain.UpdateOutputObjects();
    EXPECT_TRUE(dirty.GetItem(0).IsDirty());
    // The curve holds the linear factor, about 1.995 for 6 dB, and not the decibels. Any frequency
    // would do, as a plain gain is the same at all of them.
    EXPECT_DOUBLE_EQ(gain.GetOutputCurveValues().GetValue(0).GetValue(1000.0),
                     static_cast<double>(DecibelsToGain(6.0)));
    EXPECT_EQ(gain.GetOutputCurveValues().GetValue(1).GetValue(1000.0), 0.0);

    // Updates only set flags; whoever reads the curve clears them. With the gain unchanged, the
    // next update must not set this one again.
    dirty.GetItem(0).ClearDirty();
    gain.UpdateOutputObjects();
    EXPECT_FALSE(dirty.GetItem(0).IsDirty());
    EXPECT_FALSE(dirty.GetItem(1).IsDirty());
}

TEST(GainTest, BlocksWithAndWithoutRampsDoNotAllocate)
{
    CGain gain = MakeGain(16);
    FilterDriver driver(gain);
    driver.Initialize(kRate);
    Channels in(16, 512, 0.1f), out(16, 512);
    AllocationCounter counter;
    counter.Begin();
    for (int block = 0; block < 20; ++block) {
        // Odd blocks set a new target, from -0.5 dB in block 1 to -9.5 dB in block 19, and so
        // ramp; even blocks hold the gain reached before.
        if (block % 2)
            driver.SetParam(0, -0.5 * block);
        // The driver's work on the block variations is counted too, so their storage must be
        // reused from block to block.
        driver.Run(&in.Streams(), &out.Streams(), 512);
    }
    counter.End();
    EXPECT_EQ(counter.Allocations(), 0);
    // Freeing memory is checked as well, since giving back old storage during a block would not
    // show up as an allocation.
    EXPECT_EQ(counter.Deallocations(), 0);
}
