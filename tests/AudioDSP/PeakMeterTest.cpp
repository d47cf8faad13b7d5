/*
 * Checks the peak meter on three levels: the two followers that turn samples into levels, the
 * descriptions of its parameters, and the whole filter run block by block. The peak follower
 * tracks each sample and remembers maximum and clip; the hold follower takes over its level, keeps
 * it for a time and then lets it fall. Many tests compare channels measured together with channels
 * measured one by one and ask for equal bits. Both sides need the same set-up and the same samples
 * in the same blocks, because states carry over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "TestSupport/AllocationCounter.h"
#include "AudioDSP/FilterDriver.h"
#include "AudioDSP/FilterPropertiesTestFilter.h"
#include "AudioDSP/TestChannels.h"
#include "Vexlo/Audio/DSP/AudioStream.h"
#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/Audio/DSP/PeakMeterFilter.h"
#include "Vexlo/Audio/DSP/PeakMeterFollower.h"
#include "Vexlo/Audio/DSP/PeakMeterInfo.h"

using namespace Vexlo::Audio::DSP;
using namespace Vexlo::Audio::DSP::Filters;

namespace {

// The sample counts expected below follow from this rate, such as 400 ms * 44.1 = 17640.
constexpr double kRate = 44100.0;

// One channel of the two chained followers with the default ballistics.
struct Meter
{
    explicit Meter(double rate = kRate, double attack = 0.0)
    {
        // The peak has no hold and a release of 400 ms; the hold follower keeps a level for 1500
        // ms and then falls by 15 dB per second.
        SetPeakBallistics(peak, attack, 0.0, 400.0, rate);
        SetHoldBallistics(hold, 1500.0, 15.0, rate);
    }
    void Feed(const std::vector<float>& samples)
    {
        // The stream wants a writable pointer although the samples come in as const, so measuring
        // must only read them.
        CAudioStream stream(const_cast<float*>(samples.data()), static_cast<int>(samples.size()));
        MeasureChannel(peak, hold, 0, stream, static_cast<int>(samples.size()),
                       SilenceFloor(-60.0));
    }
    CPeakMaxState& Peak() { return peak.states[0]; }
    CPeakState& Hold() { return hold.states[0]; }

    CPeakLevelFollower peak{1};
    CPeakHoldFollower hold{1};
};

// One channel's states of both followers, measured two ways, to the bit.
void AssertSameStates(const CPeakMaxState& p, const CPeakState& h, const CPeakMaxState& q, const CPeakState& i)
{
    // Comparing bytes tells 0.0 from -0.0, which == does not, and lets a NaN match the same NaN.
    // The fields are compared one at a time because padding bytes inside a struct may differ.
    ASSERT_EQ(std::memcmp(&p.level, &q.level, sizeof p.level), 0) << p.level << " " << q.level;
    ASSERT_EQ(std::memcmp(&p.maxValue, &q.maxValue, sizeof p.maxValue), 0);
    ASSERT_EQ(p.holdCounter, q.holdCounter);
    ASSERT_EQ(p.clipped, q.clipped);
    ASSERT_EQ(std::memcmp(&h.level, &i.level, sizeof h.level), 0) << h.level << " " << i.level;
    ASSERT_EQ(h.holdCounter, i.holdCounter);
    ASSERT_EQ(h.clipped, i.clipped);
}

} // namespace

TEST(PeakMeterFollowerTest, DefaultBallisticsAndTailAt44100)
{
    Meter meter;
    EXPECT_EQ(meter.peak.holdSamples, 0);
    EXPECT_EQ(meter.peak.fallSamples, 17640);
    EXPECT_EQ(meter.peak.attackCoefficient, 0.0);
    // The fall time is the time for a drop to one tenth, which is 20 dB, so the coefficient raised
    // to 17640 gives 0.1.
    EXPECT_NEAR(std::pow(meter.peak.fallCoefficient, 17640.0), 0.1, 1e-9);
    EXPECT_EQ(meter.hold.holdSamples, 66150);
    // Falling 20 dB at 15 dB per second takes 4/3 s, and 44100 * 4/3 = 58800.
    EXPECT_EQ(meter.hold.fallSamples, 58800);
    EXPECT_NEAR(20.0 * std::log10(meter.hold.fallCoefficient) * kRate, -15.0, 1e-9);
    // The hold follower's fall over the 60 dB range, plus its hold.
    EXPECT_EQ(PeakMeterTailSize(meter.peak, meter.hold, -60.0, 0.0, kRate), 58800 * 3 + 66150);
}

TEST(PeakMeterFollowerTest, TailIsCappedAtTenSeconds)
{
    CPeakLevelFollower peak(1);
    CPeakHoldFollower hold(1);
    SetPeakBallistics(peak, 0.0, 500.0, 3000.0, kRate);
    // Uncapped, the hold follower alone would need 120 s for 120 dB at 1 dB per second, plus its
    // hold of 3 s; the answer is 10 * 44100 samples.
    SetHoldBallistics(hold, 3000.0, 1.0, kRate);
    EXPECT_EQ(PeakMeterTailSize(peak, hold, -120.0, 0.0, kRate), 441000);
}

TEST(PeakMeterFollowerTest, HalfScaleSampleIsHeldForTheMeterHold)
{
    Meter meter;
    meter.Feed({0.5f});
    EXPECT_NEAR(LevelToDecibels(meter.Peak().level, -60.0), -6.0206, 1e-3);
    EXPECT_NEAR(LevelToDecibels(meter.Hold().level, -60.0), -6.0206, 1e-3);

    // The hold lasts 1500 * 44.1 = 66150 samples after the peak: the last of them still reads 0.5
    // exactly, and one sample more starts the fall. The peak follower has no hold and is already
    // falling.
    meter.Feed(std::vector<float>(66150, 0.0f));
    EXPECT_LT(meter.Peak().level, 0.5);
    EXPECT_EQ(meter.Hold().level, 0.5);
    meter.Feed({0.0f});
    EXPECT_LT(meter.Hold().level, 0.5);
    EXPECT_EQ(meter.Peak().maxValue, 0.5);
}

TEST(PeakMeterFollowerTest, AttackReachesNineTenthsOverItsTime)
{
    Meter meter(48000.0, 10.0);
    // 480 samples are 10 ms at 48000, and the attack time is measured to 0.9 of the target level.
    meter.Feed(std::vector<float>(480, 1.0f));
    EXPECT_NEAR(meter.Peak().level, 0.9, 1e-9);
    EXPECT_FALSE(meter.Peak().clipped);
    // Full scale itself is no clip, but a negative sample beyond it is. The flag then stays
    // through the quiet samples that follow.
    meter.Feed({-1.5f});
    EXPECT_TRUE(meter.Peak().clipped);
    meter.Feed(std::vector<float>(100, 0.0f));
    EXPECT_TRUE(meter.Peak().clipped);
}

TEST(PeakMeterFollowerTest, ASampleThatIsNoNumberReadsAsAClipAndFallsAway)
{
    for (const float bad : {NAN, INFINITY, -INFINITY}) {
        SCOPED_TRACE(bad);
        Meter meter;
        meter.Feed({0.25f, bad, 0.25f});
        // The bad sample counts as 1.0 with a clip, not as its own value. An infinity or NaN taken
        // into a level would stay there, since multiplying by a fall coefficient cannot bring it
        // down.
        EXPECT_TRUE(meter.Peak().clipped);
        EXPECT_EQ(meter.Peak().maxValue, 1.0);
        EXPECT_EQ(meter.Hold().level, 1.0);
        EXPECT_LT(meter.Peak().level, 1.0);
        // Ten seconds later both displays are back at rest.
        meter.Feed(std::vector<float>(441000, 0.0f));
        EXPECT_LT(meter.Peak().level, SilenceFloor(-60.0));
        EXPECT_LT(meter.Hold().level, SilenceFloor(-60.0));
    }
}

TEST(PeakMeterFollowerTest, SilentStreamAtTheFloorLeavesTheStateUntouched)
{
    Meter meter;
    // Both levels lie below the floor of about 0.000965, and the hold counter would move on from 5
    // if the block were measured.
    meter.Peak().level = 0.0005;
    meter.Peak().holdCounter = 3;
    meter.Hold().level = 0.0009;
    meter.Hold().holdCounter = 5;
    std::vector<float> silence(64, 0.0f);
    CAudioStream stream(silence.data(), 64);
    stream.SetSilent(true);
    MeasureChannel(meter.peak, meter.hold, 0, stream, 64, SilenceFloor(-60.0));
    EXPECT_EQ(meter.Peak().level, 0.0005);
    EXPECT_EQ(meter.Peak().holdCounter, 3);
    EXPECT_EQ(meter.Hold().level, 0.0009);
    EXPECT_EQ(meter.Hold().holdCounter, 5);

    // Above the floor the silence is measured.
    meter.Hold().level = 0.01;
    // One level above the floor is enough: the silent flag no longer skips the block, and the
    // counter runs on by its 64 samples.
    MeasureChannel(meter.peak, meter.hold, 0, stream, 64, SilenceFloor(-60.0));
    EXPECT_EQ(meter.Hold().holdCounter, 5 + 64);
}

TEST(PeakMeterFollowerTest, DecayEndsAtZeroAndReadsTheMinimum)
{
    CPeakHoldFollower peak(1);
    CPeakState state;
    // The product 1e-310 lies below the smallest normal double, about 2.2e-308, and the step turns
    // it into exactly zero.
    state.level = 1e-300;
    peak.fallCoefficient = 1e-10;
    peak.Step(state, 0.0);
    EXPECT_EQ(state.level, 0.0);
    EXPECT_EQ(LevelToDecibels(0.0, -60.0), -60.0);
    EXPECT_EQ(LevelToDecibels(1e-9, -60.0), -60.0);
    EXPECT_NEAR(LevelToDecibels(0.5, -60.0), -6.0206, 1e-4);
}

TEST(PeakMeterFollowerTest, SilenceFloorApproximatesTheMinimumLevel)
{
    // The exact level for -60 dB is 10^(-60/20) = 0.001; the floor only comes near it, about 3.5 %
    // lower, so at this setting a level under the floor already reads as the minimum.
    EXPECT_NEAR(SilenceFloor(-60.0), 0.000965, 0.000001);
    EXPECT_NEAR(SilenceFloor(0.0), 1.0, 0.05);
}

// Channels measured together end in the states that measuring them one by
// one gives, to the bit: with any count of channels (the groups of four and
// what is left), silent channels skipped among them, holds and attacks that
// differ, and a clip.
TEST(PeakMeterFollowerTest, ChannelsMeasuredTogetherMatchChannelsMeasuredAlone)
{
    // 1 and 3 stay short of a group of four, 4 fills one, 6 leaves two channels over and 9 one.
    for (int channels : {1, 3, 4, 6, 9}) {
        CPeakLevelFollower peakTogether(channels), peakAlone(channels);
        CPeakHoldFollower holdTogether(channels), holdAlone(channels);
        for (CPeakLevelFollower* peak : {&peakTogether, &peakAlone})
            SetPeakBallistics(*peak, 2.0, 1.0, 300.0, kRate);
        for (CPeakHoldFollower* hold : {&holdTogether, &holdAlone})
            SetHoldBallistics(*hold, 5.0, 20.0, kRate);
        std::vector<std::vector<float>> samples(channels, std::vector<float>(700));
        std::vector<CAudioStream> streams(channels);
        for (int c = 0; c < channels; ++c) {
            // 120 loud samples alternate with 130 quiet ones, long enough for the peak hold of 1
            // ms, about 44 samples, to run out and the level to fall.
            for (int s = 0; s < 700; ++s)
                samples[c][s] = std::sin(0.01f * static_cast<float>(s * (c + 1))) *
                                (s % 250 < 120 ? 0.8f : 0.01f);
            if (c == 2)
                samples[c][333] = -1.5f;
            streams[c].SetData(samples[c].data());
            streams[c].SetLength(700);
            // Channel 1 is only flagged silent, its buffer still holds the signal, so measuring it
            // would give other states than skipping it.
            streams[c].SetSilent(c == 1);
        }
        CAudioStreams set(streams.data(), channels);
        const double floor = SilenceFloor(-60.0);
        for (int block = 0; block < 3; ++block) {
            MeasureChannels(peakTogether, holdTogether, set, channels, 700, floor);
            for (int c = 0; c < channels; ++c)
                MeasureChannel(peakAlone, holdAlone, c, streams[c], 700, floor);
        }
        for (int c = 0; c < channels; ++c) {
            const CPeakMaxState& a = peakTogether.states[c];
            const CPeakMaxState& b = peakAlone.states[c];
            EXPECT_EQ(std::memcmp(&a.level, &b.level, sizeof a.level), 0) << channels << " " << c;
            EXPECT_EQ(a.maxValue, b.maxValue) << channels << " " << c;
            EXPECT_EQ(a.holdCounter, b.holdCounter) << channels << " " << c;
            EXPECT_EQ(a.clipped, b.clipped) << channels << " " << c;
            EXPECT_EQ(holdTogether.states[c].level, holdAlone.states[c].level) << channels << " " << c;
            EXPECT_EQ(holdTogether.states[c].holdCounter, holdAlone.states[c].holdCounter) << channels << " " << c;
        }
        // Equal states would also result if both sides missed the clip, so it is asked for by
        // itself. Channel 2 exists only from three channels on.
        if (channels > 2) {
            EXPECT_TRUE(peakTogether.states[2].clipped);
        }
    }
}

// Channels measured side by side under the usual ballistics (no attack
// time, no peak hold) end where measuring each alone ends, to the bit, for
// every count of channels up to the grid's 24 and blocks of any length:
// holding through blocks, a hold that runs out and falls within a block, a
// fall of 0 and one too close to 1 to skip steps, clips, peaks that recur,
// levels decaying towards the flushed range, and samples that are infinite
// or not a number.
TEST(PeakMeterFollowerTest, LanesUnderTheUsualBallisticsMatchChannelsMeasuredAlone)
{
    struct Case
    {
        const char* name;
        double release, meterHold;
        // Added to the signal of the last channel at the middle of block 2.
        float odd;
        // The peak level every channel starts from.
        double startLevel;
        float amplitude;
        // Rounded to eighths, so that a block's largest sample recurs.
        bool stepped;
    };
    // At 44.1 samples per ms a meter hold of 1500 ms outlasts the 600 samples of the longest run,
    // while 3 ms are about 132 samples and run out on the way. The release of 100000 ms gives a
    // factor per sample of about 1 - 5.2e-7.
    const Case cases[] = {
        {"holding", 400.0, 1500.0, 0.0f, 0.0, 0.8f, false},
        {"hold runs out", 50.0, 3.0, 0.0f, 0.0, 0.8f, false},
        {"no fall time", 0.0, 3.0, 0.0f, 0.0, 0.8f, false},
        {"fall of a minute", 100000.0, 1500.0, 0.0f, 0.0, 0.8f, false},
        {"recurring peaks", 400.0, 1500.0, 0.0f, 0.0, 0.8f, true},
        {"clip", 400.0, 3.0, 1.5f, 0.0, 0.8f, false},
        {"infinite", 400.0, 3.0, INFINITY, 0.0, 0.8f, false},
        {"not a number", 400.0, 3.0, NAN, 0.0, 0.8f, false},
        {"towards the flush", 0.001, 0.0, 0.0f, 1e-300, 0.0f, false},
        {"subnormal samples", 400.0, 3.0, 0.0f, 0.0, 1e-42f, false},
        {"silence after a level", 400.0, 1500.0, 0.0f, 0.5, 0.0f, false},
        {"silence at rest", 400.0, 1500.0, 0.0f, 0.0, 0.0f, false},
        {"silence as the hold runs out", 400.0, 20.0, 0.0f, 0.5, 0.0f, false},
    };
    constexpr int kBlocks = 6;
    for (const Case& c : cases)
        for (int block : {1, 7, 40, 100})
            for (int channels = 1; channels <= 24; ++channels) {
                CPeakLevelFollower peakTogether(channels), peakAlone(channels);
                CPeakHoldFollower holdTogether(channels), holdAlone(channels);
                for (CPeakLevelFollower* peak : {&peakTogether, &peakAlone}) {
                    SetPeakBallistics(*peak, 0.0, 0.0, c.release, kRate);
                    for (int ch = 0; ch < channels; ++ch)
                        peak->states[ch].level = c.startLevel;
                }
                for (CPeakHoldFollower* hold : {&holdTogether, &holdAlone})
                    SetHoldBallistics(*hold, c.meterHold, 15.0, kRate);
                // The streams below keep bare pointers into these vectors, so their sizes must not
                // change after this.
                std::vector<std::vector<float>> samples(channels, std::vector<float>(block));
                std::vector<CAudioStream> streams(channels);
                for (int ch = 0; ch < channels; ++ch) {
                    streams[ch].SetData(samples[ch].data());
                    streams[ch].SetLength(block);
                }
                CAudioStreams set(streams.data(), channels);
                const double floor = SilenceFloor(-60.0);
                // Long enough blocks see the bursts and gaps of silence.
                const int period = std::max(block * kBlocks / 4, 1);
                for (int b = 0; b < kBlocks; ++b) {
                    for (int ch = 0; ch < channels; ++ch)
                        for (int s = 0; s < block; ++s) {
                            // t counts on across blocks, so the signal has no seams and the period
                            // may end inside a block. With blocks of 100 the period is 150:
                            // samples 300 to 449 are zero and the signal comes back for the rest.
                            const int t = b * block + s;
                            float x = (t / period) % 3 == 2
                                          ? 0.0f
                                          : c.amplitude * std::sin(0.05f * static_cast<float>(t * (ch + 1)));
                            // 0.8 rounds to 6/8 = 0.75, so many samples around each crest share
                            // the largest value.
                            if (c.stepped)
                                x = std::round(x * 8.0f) / 8.0f;
                            samples[ch][s] = x;
                        }
                    // The odd value goes to the last channel, so as the channel count runs from 1
                    // to 24 it visits each channel index once.
                    if (b == 2)
                        samples[channels - 1][block / 2] += c.odd;
                    MeasureChannels(peakTogether, holdTogether, set, channels, block, floor);
                    for (int ch = 0; ch < channels; ++ch)
                        MeasureChannel(peakAlone, holdAlone, ch, streams[ch], block, floor);
                    for (int ch = 0; ch < channels; ++ch) {
                        SCOPED_TRACE(testing::Message() << c.name << ", blocks of " << block << ", " << channels
                                                        << " channels, block " << b << ", channel " << ch);
                        // An ASSERT inside the helper ends only the helper; this wrapper ends the
                        // test at the first difference, so later blocks do not repeat it.
                        ASSERT_NO_FATAL_FAILURE(AssertSameStates(peakTogether.states[ch], holdTogether.states[ch],
                                                                 peakAlone.states[ch], holdAlone.states[ch]));
                    }
                }
            }
}

// Two meters processed side by side read as when processed one after the
// other: two channels each under the usual ballistics, or not (an attack
// time, one channel, a silent channel at the floor).
TEST(PeakMeterFollowerTest, MetersProcessedTogetherReadAsProcessedApart)
{
    struct Case
    {
        const char* name;
        int secondChannels;
        double secondAttack;
        bool secondSilent;
    };
    // The first meter stays the same in every case, two channels with no attack; only the second
    // one varies.
    const Case cases[] = {{"both plain", 2, 0.0, false},
                          {"the grid's meters", 16, 0.0, false},
                          {"attack", 2, 5.0, false},
                          {"one channel", 1, 0.0, false},
                          {"silent channel", 2, 0.0, true}};
    constexpr int kBlock = 256;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto meter = [](int channels) {
            CPeakMeterDescription description;
            description.channelCount = channels;
            return std::make_unique<CPeakMeter>(description);
        };
        std::unique_ptr<CPeakMeter> together[2] = {meter(2), meter(c.secondChannels)};
        std::unique_ptr<CPeakMeter> apart[2] = {meter(2), meter(c.secondChannels)};
        for (int m = 0; m < 2; ++m)
            for (CPeakMeter* each : {together[m].get(), apart[m].get()}) {
                CProcessSetup setup;
                setup.resetToDefaults = true;
                setup.maxBlockSize = kBlock;
                setup.inputCount = m == 0 ? 2 : c.secondChannels;
                setup.outputCount = 0;
                each->Initialize(setup, kRate);
                if (m == 1 && c.secondAttack > 0.0) {
                    CFilterProperties properties;
                    // SetInputs hands over a whole set of values, so it is filled with the meter's
                    // defaults before the attack is changed.
                    properties.LoadDefaults(*each);
                    properties.GetParamsValues().SetValue(kPeakMeterAttack, c.secondAttack);
                    each->SetInputs(properties);
                }
            }
        AudioDSPTesting::Channels first(2, kBlock), second(c.secondChannels, kBlock);
        CAudioStreams none(nullptr, 0);
        for (int block = 0; block < 4; ++block) {
            for (int s = 0; s < kBlock; ++s) {
                const int t = block * kBlock + s;
                for (int ch = 0; ch < 2; ++ch)
                    first[ch][s] = 0.7f * std::sin(0.03f * static_cast<float>(t * (ch + 2)));
                // The amplitude of 1.2 makes this meter clip, and bursts of 300 samples against
                // blocks of 256 start and end inside blocks.
                for (int ch = 0; ch < c.secondChannels; ++ch)
                    second[ch][s] = (t / 300) % 2 == 0 ? 1.2f * std::sin(0.02f * static_cast<float>(t + ch)) : 0.0f;
            }
            // The loop above has just written a signal, so the samples are cleared again in each
            // block before the channel is flagged silent.
            if (c.secondSilent) {
                for (float& sample : second[1])
                    sample = 0.0f;
                second.Streams().GetItem(1).SetSilent(true);
            }
            CProcessContext contexts[2];
            for (int m = 0; m < 2; ++m) {
                contexts[m].inputs = m == 0 ? &first.Streams() : &second.Streams();
                contexts[m].outputs = &none;
                contexts[m].sampleCount = kBlock;
            }
            // Both ways read the same contexts, one after the other, so neither may change the
            // samples.
            CPeakMeter::ProcessTogether(*together[0], contexts[0], *together[1], contexts[1]);
            for (int m = 0; m < 2; ++m)
                apart[m]->Process(contexts[m]);
            for (int m = 0; m < 2; ++m) {
                together[m]->UpdateOutputParams();
                apart[m]->UpdateOutputParams();
                const auto& a = together[m]->GetOutputParamValues();
                const auto& b = apart[m]->GetOutputParamValues();
                for (int i = 0; i < a.GetCount(); ++i)
                    ASSERT_EQ(a.GetValue(i), b.GetValue(i)) << "block " << block << " meter " << m << " output " << i;
            }
        }
    }
}

// Channels that read the samples of a channel measured before them, as a
// mono signal spread over the grid's outputs or an input passed through to
// them, end as each measured alone, to the bit: copies in buffers of their
// own and the very same buffer, within one meter and across two, beside
// copies that differ in their last sample only, start from another level,
// read one channel every other sample, or are measured under other
// ballistics.
TEST(PeakMeterFollowerTest, ChannelsReadingTheSamplesOfAnotherEndAsMeasuredAlone)
{
    struct Case
    {
        const char* name;
        double attack;
        double secondRelease;
    };
    // With equal ballistics two channels with the same samples can end in the same states. A
    // release of 900 ms in the second meter makes them differ between the meters, although the
    // samples still match.
    const Case cases[] = {{"lanes", 0.0, 400.0}, {"lock step", 2.0, 400.0}, {"second meter slower", 0.0, 900.0}};
    constexpr int kBlock = 256, kFirst = 8, kSecond = 16;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPeakLevelFollower firstPeak(kFirst), secondPeak(kSecond), alonePeak(kFirst + kSecond);
        CPeakHoldFollower firstHold(kFirst), secondHold(kSecond), aloneHold(kFirst + kSecond);
        SetPeakBallistics(firstPeak, c.attack, 0.0, 400.0, kRate);
        SetPeakBallistics(secondPeak, c.attack, 0.0, c.secondRelease, kRate);
        for (CPeakHoldFollower* hold : {&firstHold, &secondHold})
            SetHoldBallistics(*hold, 20.0, 15.0, kRate);
        // Channel k of the reference: the first meter's, then the second's.
        CPeakLevelFollower secondAlonePeak(kSecond);
        CPeakHoldFollower secondAloneHold(kSecond);
        SetPeakBallistics(alonePeak, c.attack, 0.0, 400.0, kRate);
        // Ballistics belong to a whole follower, not to a channel, so the second meter's release
        // needs reference followers of its own.
        SetPeakBallistics(secondAlonePeak, c.attack, 0.0, c.secondRelease, kRate);
        SetHoldBallistics(aloneHold, 20.0, 15.0, kRate);
        SetHoldBallistics(secondAloneHold, 20.0, 15.0, kRate);
        // A level the copy in channel 9 starts from, apart from its source.
        secondPeak.states[9].level = secondAlonePeak.states[9].level = 0.9;

        // The second meter's buffers are twice as long because channel 11's buffer holds two
        // signals in turn, 256 samples each.
        AudioDSPTesting::Channels first(kFirst, kBlock), second(kSecond, 2 * kBlock);
        std::vector<CAudioStream> views(kSecond);
        for (int ch = 0; ch < kSecond; ++ch) {
            views[ch].SetData(second[ch].data());
            views[ch].SetLength(kBlock);
        }
        // Channel 8 reads the first meter's channel 3 in place; channel 10
        // every other sample of channel 11's buffer.
        views[8].SetData(first[3].data());
        views[10].SetData(second[11].data());
        views[10].SetStride(2);
        // Channel 10 reads the even places of the buffer and channel 11 the odd ones, so the two
        // are neighbours in memory without sharing a sample.
        views[11].SetData(second[11].data() + 1);
        views[11].SetStride(2);
        CAudioStreams secondSet(views.data(), kSecond);
        const double floor = SilenceFloor(-60.0);
        for (int block = 0; block < 6; ++block) {
            for (int s = 0; s < kBlock; ++s) {
                const int t = block * kBlock + s;
                for (int ch = 0; ch < kFirst; ++ch)
                    first[ch][s] = 0.6f * std::sin(0.01f * static_cast<float>(t * (ch + 1))) * ((t / 500) % 2 ? 1.0f : 0.1f);
                // The reverb's mono output spread over channels 0-7.
                for (int ch = 0; ch < 8; ++ch)
                    second[ch][s] = 0.8f * std::sin(0.013f * static_cast<float>(t)) * ((t / 700) % 2 ? 0.05f : 1.0f);
                // Channel 9 gets the samples of channel 0 but started from 0.9, above their
                // amplitude of 0.8, so copying the states of channel 0 would be wrong.
                second[9][s] = second[0][s];
                // Seen through the stride of 2, channel 10 repeats the first meter's channel 5 and
                // channel 11 its channel 6.
                second[11][2 * s] = first[5][s];
                second[11][2 * s + 1] = first[6][s];
                // Channels 12 to 15 repeat the first meter's channels 0 to 3 in buffers of their
                // own, whereas channel 8 reads channel 3's buffer itself.
                for (int ch = 12; ch < kSecond; ++ch)
                    second[ch][s] = first[ch - 12][s];
            }
            // A comparison that stopped before the last sample would take channel 7 for a copy of
            // channel 0.
            second[7][kBlock - 1] += 0.5f;
            MeasureChannelsTogether(firstPeak, firstHold, first.Streams(), kFirst, floor, secondPeak, secondHold,
                                    secondSet, kSecond, floor, kBlock);
            for (int ch = 0; ch < kFirst; ++ch)
                MeasureChannel(alonePeak, aloneHold, ch, first.Streams().GetItem(ch), kBlock, floor);
            for (int ch = 0; ch < kSecond; ++ch)
                MeasureChannel(secondAlonePeak, secondAloneHold, ch, views[ch], kBlock, floor);
            for (int ch = 0; ch < kFirst; ++ch) {
                SCOPED_TRACE(testing::Message() << "block " << block << ", first meter, channel " << ch);
                ASSERT_NO_FATAL_FAILURE(AssertSameStates(firstPeak.states[ch], firstHold.states[ch],
                                                         alonePeak.states[ch], aloneHold.states[ch]));
            }
            for (int ch = 0; ch < kSecond; ++ch) {
                SCOPED_TRACE(testing::Message() << "block " << block << ", second meter, channel " << ch);
                ASSERT_NO_FATAL_FAILURE(AssertSameStates(secondPeak.states[ch], secondHold.states[ch],
                                                         secondAlonePeak.states[ch], secondAloneHold.states[ch]));
            }
        }
    }
}

TEST(PeakMeterFollowerTest, MeasuringDoesNotAllocate)
{
    Meter meter;
    // What owns memory is made before counting starts; Feed only wraps the vector's samples in a
    // stream.
    std::vector<float> block(512, 0.3f);
    AllocationCounter counter;
    counter.Begin();
    meter.Feed(block);
    counter.End();
    EXPECT_EQ(counter.Allocations(), 0);
}

TEST(PeakMeterInfoTest, InputDescriptions)
{
    const auto& inputs = GetPeakMeterInputInfos();
    ASSERT_EQ(inputs.GetCount(), 7);
    struct Row
    {
        const char* name;
        const char* unit;
        unsigned type;
        double maximum;
        double defaultValue;
    };
    // The defaults in the last column are the ballistics that Meter sets up: 0, 0, 400, 1500 and
    // 15.
    const Row rows[] = {{"Attack", "ms", 2, 1000, 0},        {"Hold", "ms", 2, 500, 0},
                        {"Release", "ms", 2, 3000, 400},     {"Meter Hold", "ms", 2, 3000, 1500},
                        {"Hold Reset Speed", "dB/s", 2, 60, 15}, {"Clip Reset", "", 3, 1, 0},
                        {"Max Peak Reset", "", 3, 1, 0}};
    for (int i = 0; i < 7; ++i) {
        const auto& info = inputs.GetItem(i);
        EXPECT_STREQ(info.GetName(), rows[i].name);
        EXPECT_STREQ(info.GetUnit(), rows[i].unit);
        EXPECT_EQ(info.GetType(), rows[i].type) << rows[i].name;
        EXPECT_EQ(info.GetMinValue(), 0.0);
        EXPECT_EQ(info.GetMaxValue(), rows[i].maximum);
        EXPECT_EQ(info.GetDefaultValue(), rows[i].defaultValue);
    }
    EXPECT_STREQ(inputs.GetItem(5).GetDescription(), "Resets the Clip Memory when value changes");
}

TEST(PeakMeterInfoTest, OutputNamesCarryTheChannelOnlyWithSeveralChannels)
{
    const char* const single[] = {"Peak", "Peak Hold", "Peak Max", "Clipped"};
    const char* const dual[] = {"Peak(1)", "Peak Hold(1)", "Peak Max(1)", "Clipped(1)",
                                "Peak(2)", "Peak Hold(2)", "Peak Max(2)", "Clipped(2)"};
    for (int i = 0; i < 4; ++i) {
        Vexlo::DataModel::Objects::CParamInfo info;
        DescribePeakMeterOutput(info, i, 1, -60.0, 0.0, 6.0);
        EXPECT_STREQ(info.GetName(), single[i]);
    }
    // Outputs are numbered channel by channel, four each, so index 5 of two channels is 4 + 1, the
    // second channel's peak hold.
    for (int i = 0; i < 8; ++i) {
        Vexlo::DataModel::Objects::CParamInfo info;
        DescribePeakMeterOutput(info, i, 2, -60.0, 0.0, 6.0);
        EXPECT_STREQ(info.GetName(), dual[i]);
    }
    Vexlo::DataModel::Objects::CParamInfo max, clipped;
    // The upper end of the maximum comes from the last argument, 6 dB, so it can show levels above
    // full scale.
    DescribePeakMeterOutput(max, 2, 1, -60.0, 0.0, 6.0);
    EXPECT_STREQ(max.GetUnit(), "dB");
    EXPECT_EQ(max.GetMinValue(), -60.0);
    EXPECT_EQ(max.GetMaxValue(), 6.0);
    EXPECT_EQ(max.GetDefaultValue(), -60.0);
    DescribePeakMeterOutput(clipped, 3, 1, -60.0, 0.0, 6.0);
    EXPECT_EQ(clipped.GetType(), 0u);
    EXPECT_EQ(clipped.GetMaxValue(), 1.0);
    // ToText allocates the text with new[] and leaves it to the caller, who has to free it with
    // delete[].
    char* text = nullptr;
    clipped.GetValueToText().ToText(&text, 1.0);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "Clip");
    delete[] text;
}

namespace {

using AudioDSPTesting::Channels;
using AudioDSPTesting::FilterDriver;

// Levels read from -60 to 0 dB but the maximum goes up to 6, so a sample of 1.5 shows as 0 for the
// peak and about 3.5 for the maximum.
CPeakMeterDescription MeterDescription(int channels, bool privateOutputs = false)
{
    CPeakMeterDescription description;
    description.channelCount = channels;
    description.minLevel = -60.0;
    description.maxLevel = 0.0;
    description.maxPeakLevel = 6.0;
    description.privateOutputs = privateOutputs;
    return description;
}

// A meter at kRate with its default inputs, fed through one driver.
class PeakMeterTest : public testing::Test
{
protected:
    explicit PeakMeterTest(int channels = 1) : meter_(MeterDescription(channels)), driver_(meter_)
    {
        driver_.Initialize(kRate);
    }

    void Feed(Channels& in, int samples) { driver_.Run(&in.Streams(), &noOutputs_, samples); }
    // Copies the samples into channels of its own and so allocates; a test that counts allocations
    // has to use the overload above.
    void Feed(const std::vector<float>& samples)
    {
        Channels in(1, static_cast<int>(samples.size()));
        in[0] = samples;
        Feed(in, static_cast<int>(samples.size()));
    }
    // Refreshes the readings before looking one up. With one channel the kind of reading is the
    // index itself.
    double Output(int index)
    {
        meter_.UpdateOutputParams();
        return meter_.GetOutputParamValues().GetValue(index);
    }

    // Declared before driver_, because members are constructed in this order and the driver is
    // built from the meter.
    CPeakMeter meter_;
    FilterDriver driver_;
    CAudioStreams noOutputs_{nullptr, 0};
};

} // namespace

TEST_F(PeakMeterTest, DescribesItselfAsThePeakMeter)
{
    EXPECT_EQ(meter_.GetInputParamInfos().GetCount(), 7);
    EXPECT_EQ(meter_.GetOutputParamInfos().GetCount(), 4);
    EXPECT_STREQ(meter_.GetOutputParamInfos().GetItem(0).GetName(), "Peak");
    EXPECT_EQ(meter_.GetProcessInfo().GetInputs().GetCount(), 1);
    // No audio comes out: the meter only listens, and its results leave as output parameters.
    EXPECT_EQ(meter_.GetProcessInfo().GetOutputs().GetCount(), 0);
    EXPECT_STREQ(meter_.GetProductInfo().GetName(), "Peak Meter");
    EXPECT_STREQ(meter_.GetProductInfo().GetVersion(), "1.0");
    EXPECT_STREQ(meter_.GetProductInfo().GetDescription(), "Peak Level Meter");
    EXPECT_EQ(meter_.GetProductInfo().GetCategory(), 13);
    // The hold follower's fall over the 60 dB range, plus its hold.
    EXPECT_EQ(meter_.GetTailSize(), 58800 * 3 + 66150);
    // Until a sample rate is known nothing is held and nothing sounds on.
    EXPECT_EQ(CPeakMeter(MeterDescription(1)).GetTailSize(), 0);
}

TEST_F(PeakMeterTest, HalfScaleSineReadsMinusSixDecibelsAndIsHeld)
{
    // 441 Hz: every hundredth sample is a crest.
    std::vector<float> sine(4410);
    for (size_t s = 0; s < sine.size(); ++s)
        sine[s] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 441.0 * s / kRate));
    Feed(sine);
    EXPECT_NEAR(Output(kPeakMeterPeakHold), -6.02, 0.005);
    EXPECT_NEAR(Output(kPeakMeterPeakMax), -6.02, 0.005);
    char* text = nullptr;
    meter_.GetOutputParamInfos().GetItem(0).GetValueToText().ToText(&text, Output(kPeakMeterPeakHold));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "-6.0");
    delete[] text;

    // The peak falls at once; the held value stays for the meter hold.
    Feed(std::vector<float>(30000, 0.0f));
    // 30000 samples of a release that loses 20 dB in 17640 make about 34 dB, which puts the peak
    // near -40.
    EXPECT_LT(Output(kPeakMeterPeak), -20.0);
    EXPECT_NEAR(Output(kPeakMeterPeakHold), -6.02, 0.005);
    // Together with the 30000 before, this passes the hold of 66150 by about 30000 samples, in
    // which 15 dB per second take off some 10 dB.
    Feed(std::vector<float>(66150, 0.0f));
    EXPECT_LT(Output(kPeakMeterPeakHold), -6.1);
    EXPECT_NEAR(Output(kPeakMeterPeakMax), -6.02, 0.005);
    EXPECT_EQ(Output(kPeakMeterClipped), 0.0);
}

TEST_F(PeakMeterTest, ClipAndMaximumResetOnEveryCrossingOnly)
{
    Feed({1.5f});
    EXPECT_EQ(Output(kPeakMeterPeak), 0.0);
    EXPECT_NEAR(Output(kPeakMeterPeakMax), 20.0 * std::log10(1.5), 1e-9);
    EXPECT_EQ(Output(kPeakMeterClipped), 1.0);

    // Each row: the reset input's new value, whether the flag is cleared.
    struct Step
    {
        double clipReset;
        bool clears;
    };
    // The input starts at 0. Going to 1.0 and back to 0.0 each crosses the threshold once; 0.3
    // stays on the lower side and 0.7 crosses it again, so only the side counts, not the change
    // itself.
    const Step steps[] = {{1.0, true}, {1.0, false}, {0.0, true}, {0.3, false}, {0.7, true}};
    for (const Step& step : steps) {
        // The flag is set anew for each row, otherwise a row that should clear nothing could find
        // it already cleared.
        Feed({1.5f});
        driver_.SetParam(kPeakMeterClipReset, step.clipReset);
        Feed({0.0f});  // applied at the end of this block
        EXPECT_EQ(Output(kPeakMeterClipped), step.clears ? 0.0 : 1.0) << step.clipReset;
    }

    // The maximum reads the floor after its reset, whatever the level.
    Feed({0.9f});
    driver_.SetParam(kPeakMeterMaxPeakReset, 1.0);
    Feed({0.0f});
    EXPECT_EQ(Output(kPeakMeterPeakMax), -60.0);
    EXPECT_GT(Output(kPeakMeterPeakHold), -1.0);
}

TEST_F(PeakMeterTest, ResetRestsTheLevelsButKeepsClipAndMaximum)
{
    Feed({1.5f});
    meter_.Reset();
    EXPECT_EQ(Output(kPeakMeterPeak), -60.0);
    EXPECT_EQ(Output(kPeakMeterPeakHold), -60.0);
    EXPECT_EQ(Output(kPeakMeterClipped), 1.0);
    EXPECT_GT(Output(kPeakMeterPeakMax), 3.0);
}

TEST_F(PeakMeterTest, ShortInputSetsAreNotMeasuredAndShortValueSetsNotRead)
{
    Channels none(0, 8);
    // Neither a set without channels nor a missing set may be read; the meter stays at rest.
    Feed(none, 8);
    driver_.Run(nullptr, &noOutputs_, 8);
    EXPECT_EQ(Output(kPeakMeterPeak), -60.0);

    // A value set shorter than the meter's inputs leaves the ballistics.
    FilterPropertiesTesting::CTestFilter threeInputs(3, 0, 0, 0, 0);
    CFilterProperties shortSet;
    shortSet.LoadDefaults(threeInputs);
    meter_.SetInputs(shortSet);
    // The tail is worked out from the ballistics, so its old value shows that none of the three
    // values was taken.
    EXPECT_EQ(meter_.GetTailSize(), 58800 * 3 + 66150);
}

TEST_F(PeakMeterTest, CloneCarriesTheStates)
{
    Feed({1.5f});
    std::unique_ptr<IFilter> clone(meter_.Clone());
    // The clone's readings are worked out from the states it took over, so they must be refreshed
    // before the comparison.
    clone->UpdateOutputParams();
    EXPECT_EQ(clone->GetOutputParamValues().GetValue(kPeakMeterClipped), 1.0);
    EXPECT_EQ(clone->GetOutputParamValues().GetValue(kPeakMeterPeak), 0.0);
    EXPECT_EQ(clone->GetTailSize(), meter_.GetTailSize());
}

TEST(PeakMeterChannelsTest, ChannelsAreMeteredApartAndPrivateOutputsStayPrivate)
{
    CPeakMeter meter(MeterDescription(2, true));
    EXPECT_EQ(meter.GetOutputParamInfos().GetCount(), 0);
    ASSERT_EQ(meter.GetPrivateOutputParamInfos().GetCount(), 8);
    EXPECT_STREQ(meter.GetPrivateOutputParamInfos().GetItem(5).GetName(), "Peak Hold(2)");
    FilterDriver driver(meter);
    driver.Initialize(kRate);
    Channels in(2, 4);
    in[0][1] = 0.5f;
    in[1][2] = -0.25f;
    CAudioStreams none(nullptr, 0);
    driver.Run(&in.Streams(), &none, 4);
    meter.UpdateOutputParams();
    EXPECT_EQ(meter.GetOutputParamValues().GetCount(), 0);
    const auto& values = meter.GetPrivateOutputParamValues();
    ASSERT_EQ(values.GetCount(), 8);
    EXPECT_NEAR(values.GetValue(kPeakMeterPeakHold), -6.02, 0.005);
    // One channel further on is four outputs further on. 0.25 is half of 0.5 and so reads 6.02 dB
    // lower, and the negative sign does not matter.
    EXPECT_NEAR(values.GetValue(kPeakMeterOutputsPerChannel + kPeakMeterPeakHold), -12.04, 0.005);
}

// The readings after every block are those of each channel's levels, worked
// out from followers fed the same samples: for channels that carry the same
// signal until one of them departs from it, a channel falling silent, one
// whose levels stand still after a peak (no release, a hold that never
// falls), and a maximum reset.
TEST(PeakMeterChannelsTest, ReadingsFollowEachChannelsLevelsBlockByBlock)
{
    constexpr int kChannels = 4, kBlock = 300;
    CPeakMeter meter(MeterDescription(kChannels, false));
    FilterDriver driver(meter);
    driver.Initialize(kRate);
    CAudioStreams none(nullptr, 0);
    // Set-ups take effect at the end of a block; a block of zeros leaves
    // levels at rest under any ballistics.
    driver.SetParam(kPeakMeterRelease, 0.0);
    driver.SetParam(kPeakMeterMeterHold, 0.0);
    driver.SetParam(kPeakMeterHoldResetSpeed, 0.0);
    Channels in(kChannels, kBlock);
    driver.Run(&in.Streams(), &none, kBlock);
    std::vector<Meter> reference(kChannels);
    for (Meter& m : reference) {
        // The same zeros that the meter was given as parameters, which take the place of Meter's
        // defaults.
        SetPeakBallistics(m.peak, 0.0, 0.0, 0.0, kRate);
        SetHoldBallistics(m.hold, 0.0, 0.0, kRate);
    }
    for (int block = 0; block < 12; ++block) {
        for (int s = 0; s < kBlock; ++s) {
            const int t = block * kBlock + s;
            // Blocks 4 and 9 are ten times quieter, so the held levels stand above the signal
            // there.
            const float x = 0.8f * std::sin(0.02f * static_cast<float>(t)) * (block % 5 == 4 ? 0.1f : 1.0f);
            in[0][s] = x;
            // One sample sets this channel apart for good: the samples are equal again afterwards,
            // but the held level remembers 0.95.
            in[1][s] = block == 6 && s == 100 ? 0.95f : x;
            // The sign is turned but the magnitudes are the same, so the levels equal channel 0's
            // until silence starts in block 3.
            in[2][s] = block < 3 ? -x : 0.0f;
            in[3][s] = block == 1 && s == 7 ? 0.5f : 0.0f;
        }
        // The reset takes effect at the end of the block.
        if (block == 9)
            driver.SetParam(kPeakMeterMaxPeakReset, 1.0);
        driver.Run(&in.Streams(), &none, kBlock);
        for (int ch = 0; ch < kChannels; ++ch) {
            reference[ch].Feed(in[ch]);
            // The meter applies its reset after measuring the block, so the reference is cleared
            // after its feed, not before.
            if (block == 9)
                reference[ch].Peak().maxValue = 0.0;
        }
        meter.UpdateOutputParams();
        const auto& values = meter.GetOutputParamValues();
        // The 0 dB ceiling also serves for the maximum, whose own ceiling is 6 dB, because no
        // sample here goes beyond 0.95.
        const auto reading = [](double level) { return std::max(std::min(LevelToDecibels(level, -60.0), 0.0), -60.0); };
        for (int ch = 0; ch < kChannels; ++ch) {
            SCOPED_TRACE(testing::Message() << "block " << block << ", channel " << ch);
            const int first = ch * kPeakMeterOutputsPerChannel;
            ASSERT_EQ(values.GetValue(first + kPeakMeterPeak), reading(reference[ch].Peak().level));
            ASSERT_EQ(values.GetValue(first + kPeakMeterPeakHold), reading(reference[ch].Hold().level));
            ASSERT_EQ(values.GetValue(first + kPeakMeterPeakMax), reading(reference[ch].Peak().maxValue));
        }
    }
}

TEST_F(PeakMeterTest, BlocksDoNotAllocate)
{
    Channels in(1, 512, 0.3f);
    AllocationCounter counter;
    counter.Begin();
    for (int block = 0; block < 20; ++block) {
        // Blocks 1, 5, 9, 13 and 17 come with a new release, so working out the ballistics anew is
        // counted too.
        if (block % 4 == 1)
            driver_.SetParam(kPeakMeterRelease, 100.0 * block);
        Feed(in, 512);
        meter_.UpdateOutputParams();
    }
    counter.End();
    EXPECT_EQ(counter.Allocations(), 0);
    EXPECT_EQ(counter.Deallocations(), 0);
}
