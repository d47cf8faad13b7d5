// The transport as a hosted VST 2 plug-in reads it.

#include <gtest/gtest.h>

#include "VSTTestSupport.h"
#include "Vexlo/Audio/DSP/IFilter.h"
#include "Vexlo/Audio/VSTHost/VSTTimeInfo.h"

using namespace VSTHostTesting;
using namespace Platform::VST2;
using Vexlo::Audio::VSTHost::FillTimeInfo;
using Vexlo::Audio::VSTHost::ToVSTSmpteFrameRate;

namespace {

// A transport whose answers come from public fields, so a test can change it between two calls.
// The default tempo of 120 and numerator of 3 differ from the fallbacks of 100 and 4, which shows
// whether a value was really read from here.
struct Transport : Vexlo::Audio::DSP::ITransportInfo
{
    double GetTempo() const override { return tempo; }
    int32_t GetTimeSigNumerator() const override { return numerator; }
    int32_t GetTimeSigDenominator() const override { return denominator; }
    bool IsPlaying() const override { return playing; }
    bool IsCycleActive() const override { return cycle; }
    bool IsRecording() const override { return recording; }
    int64_t GetSamplePosition() const override { return samplePosition; }
    double GetTimeInSeconds() const override { return 0.0; }
    double GetPpqPosition() const override { return ppq; }
    double GetBarStartPosition() const override { return barStart; }
    // The cycle bounds are fixed; tests only switch the cycle on or off, and expect the bounds to
    // be marked valid when it is on.
    double GetCycleStart() const override { return 4.0; }
    double GetCycleEnd() const override { return 8.0; }
    int32_t GetSmpteFrameRate() const override { return smpteCode; }
    double GetSmpteOffset() const override { return smpteOffset; }

    double tempo = 120.0;
    int32_t numerator = 3;
    int32_t denominator = 4;
    bool playing = true;
    bool cycle = false;
    bool recording = false;
    int64_t samplePosition = 48000;
    double ppq = 2.0;
    double barStart = 0.0;
    int32_t smpteCode = 0;
    double smpteOffset = 0.0;
};

// The flags expected in every exact comparison below, with or without a transport.
constexpr int32_t kAlwaysValid = kVstNanosValid | kVstPpqPosValid | kVstBarsValid;

TEST(VSTTimeInfoTest, WithoutTransportThePluginGetsUsableDefaults)
{
    VstTimeInfo info{};
    // A playing flag left from an earlier call must be cleared when there is no transport, and
    // clearing it is not reported as a transport change.
    info.flags = kVstTransportPlaying;
    FillTimeInfo(info, nullptr, 48000.0);
    EXPECT_EQ(info.tempo, 100.0);
    EXPECT_EQ(info.timeSigNumerator, 4);
    EXPECT_EQ(info.timeSigDenominator, 4);
    EXPECT_EQ(info.sampleRate, 48000.0);
    EXPECT_EQ(info.ppqPos, 0.0);
    EXPECT_EQ(info.barStartPos, 0.0);
    // A clock reading has no predictable value, so only its sign is checked.
    EXPECT_GT(info.nanoSeconds, 0.0);
    EXPECT_EQ(info.flags, kAlwaysValid);
}

TEST(VSTTimeInfoTest, TransportFlagsMarkChangesAndValidity)
{
    Transport transport;
    // The same info goes through all three calls, because the changed flag marks a difference from
    // the call before: set on the first as playing starts, clear on the identical second, set
    // again once recording and cycle come on.
    VstTimeInfo info{};
    FillTimeInfo(info, &transport, 44100.0);
    EXPECT_EQ(info.samplePos, 48000.0);
    EXPECT_EQ(info.tempo, 120.0);
    EXPECT_EQ(info.timeSigNumerator, 3);
    EXPECT_EQ(info.flags, kAlwaysValid | kVstTransportPlaying | kVstTransportChanged | kVstTempoValid | kVstTimeSigValid);
    FillTimeInfo(info, &transport, 44100.0);
    EXPECT_FALSE(info.flags & kVstTransportChanged);

    // A time signature of 0/0 gives 4/4; playing and cycle stay as given.
    transport.numerator = 0;
    transport.denominator = 0;
    transport.tempo = 0.0;
    transport.cycle = true;
    transport.recording = true;
    FillTimeInfo(info, &transport, 44100.0);
    EXPECT_EQ(info.timeSigNumerator, 4);
    EXPECT_EQ(info.timeSigDenominator, 4);
    EXPECT_EQ(info.tempo, 100.0);
    EXPECT_EQ(info.cycleStartPos, 4.0);
    EXPECT_EQ(info.cycleEndPos, 8.0);
    // The tempo and time signature flags are gone: the fallbacks 100 and 4/4 are filled in for the
    // plug-in to use but not marked as valid.
    EXPECT_EQ(info.flags, kAlwaysValid | kVstTransportPlaying | kVstTransportRecording | kVstTransportChanged |
                              kVstTransportCycleActive | kVstCyclePosValid);
}

TEST(VSTTimeInfoTest, SmpteCodesAndOffsets)
{
    // The index is the transport's code and the entry is the VST one. They are not in the same
    // order: code 4 gives 4 while code 5 gives 3.
    const int expected[] = {0, 0, 1, 2, 4, 3, 5, 10, 11, 12, 13};
    for (int code = 0; code <= 10; ++code)
        EXPECT_EQ(ToVSTSmpteFrameRate(code), expected[code]) << code;
    // The first code past the table gives 0, which codes 0 and 1 also give. The rate alone
    // therefore cannot show an unknown code; the valid flag checked at the end does.
    EXPECT_EQ(ToVSTSmpteFrameRate(11), 0);
    Transport transport;
    transport.smpteCode = 3;
    transport.smpteOffset = 2.5;
    VstTimeInfo info{};
    FillTimeInfo(info, &transport, 44100.0);
    EXPECT_EQ(info.smpteFrameRate, kVstSmpte2997fps);
    // VST counts the offset in subframes, 80 to a frame: 2.5 * 80 = 200.
    EXPECT_EQ(info.smpteOffset, 200);
    EXPECT_TRUE(info.flags & kVstSmpteValid);
    transport.smpteCode = 11;
    FillTimeInfo(info, &transport, 44100.0);
    EXPECT_FALSE(info.flags & kVstSmpteValid);
}

TEST(VSTTimeInfoTest, APluginAskingForTimeReadsEachCallsPosition)
{
    TestPluginConfig config;
    config.asksTimeEveryCall = true;
    auto adapter = LoadTestPlugin(config);
    ASSERT_TRUE(adapter);
    TestPluginControl& plugin = ControlOf(*adapter);
    auto& processor = adapter->GetProcessor();
    processor.Setup(MakeSetup(0), 48000.0);
    Transport transport;
    // 1500 samples are more than the plug-in gets in one call, so the block is split into 1024 and
    // 476 samples.
    Block block(2, 2, 1500);
    block.context.transportInfo = &transport;
    const Vexlo::Audio::DSP::CProcessContext& context = block.context;
    // Its first question comes during the first block: from the next block
    // on, each block is filled in before the plug-in runs.
    processor.Process(context);
    ASSERT_TRUE(plugin.sawTimeInfo);
    // The transport is not moved between blocks, so this one starts at sample 48000 again and any
    // offset seen comes from the split.
    processor.Process(context);
    // The second call of the block starts 1024 samples on.
    EXPECT_EQ(plugin.lastTimeInfo.samplePos, 48000.0 + 1024.0);
    // At 120 beats per minute a second holds 2 quarter notes, so 1024 samples at 48000 Hz add
    // about 0.0427 to the starting position of 2.
    EXPECT_DOUBLE_EQ(plugin.lastTimeInfo.ppqPos, 2.0 + 1024.0 / 48000.0 * 2.0);
    EXPECT_EQ(plugin.lastTimeInfo.sampleRate, 48000.0);
    EXPECT_EQ(plugin.lastTimeInfo.tempo, 120.0);
}

} // namespace
