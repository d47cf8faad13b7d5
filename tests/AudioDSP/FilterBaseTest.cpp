/*
 * Exercises the non-virtual behaviour of CBaseCoreDSPFilter through a recording subclass whose
 * overrides count calls and note what they were given. A test builds that filter, usually calls
 * Initialize with a small setup, then feeds it blocks through Process or ProcessSilentInput and
 * compares the recorded counters and the output streams with expected values. Whether a silent
 * block is processed or skipped depends on a running count of silent samples in the base, so the
 * order of blocks matters in the tail tests. The stream and variation helpers supply inputs with
 * known values, which lets a result be traced back to its source.
 */
#include "Vexlo/Audio/DSP/BaseCoreDSPFilter.h"

#include <gtest/gtest.h>

#include <memory>

#include "TestSupport/AllocationCounter.h"
#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/Audio/DSP/FilterProperties.h"
#include "Vexlo/Audio/DSP/FilterPropertiesVariationsInterface.h"
#include "Vexlo/Audio/DSP/LegacyPreset.h"
#include "Vexlo/Audio/DSP/ParameterValueSets.h"
#include "Vexlo/Audio/DSP/ProcessInfo.h"
#include "Vexlo/Audio/DSP/StreamOperations.h"

namespace {

using namespace Vexlo;
using namespace Vexlo::Audio::DSP;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

using Streams = CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;

// Sets every sample of every channel to one value. Sizing happens here, so the allocation test
// calls it before counting starts.
void SizeStreams(Streams& streams, int channels, int samples, float value)
{
    streams.GetVector().SetSize(channels);
    for (int c = 0; c < channels; ++c) {
        CDynamicAudioStream& stream = streams.GetVector()[c];
        stream.SetSampleCount(samples);
        float* data = stream.BeginWrite();
        for (int k = 0; k < samples; ++k)
            data[k] = value;
    }
}

// Two configurations, stereo (the default) and mono; the description's own
// layout is the largest, stereo.
const CProcessInfo& TestProcessInfo()
{
    // Both objects are static because callers keep using the returned reference after the function
    // ends. The array comes first since the description is built from it; index 0 is "Stereo" and
    // index 1 is "Mono".
    static const CIOConfiguration configurations[] = {CIOConfiguration(2, 2, "Stereo"),
                                                      CIOConfiguration(1, 1, "Mono")};
    static const CProcessInfo info(2, configurations, 0);
    return info;
}

// Records what the base asks of it; every record is a plain counter or a
// fixed slot, so that running blocks stays free of allocations.
class CRecordingFilter : public CBaseCoreDSPFilter
{
public:
    // The two defaults differ, so a test can tell which parameter it got: 0.25 is expected from a
    // reset to defaults, and 0.75 is looked up as "Mix" in the clone test.
    CRecordingFilter()
    {
        const CParamInfo params[] = {CParamInfo(2, "Gain", "dB", nullptr, nullptr, 0.0, 1.0, 0.25),
                                     CParamInfo(2, "Mix", "%", nullptr, nullptr, 0.0, 1.0, 0.75)};
        const CoreUtilities::TCollection<CParamInfo, IConstParamInfo> infos(2, params);
        SetInputParamInfos(infos);
    }
    // A member-wise copy: a clone starts with the original's counters and with the same stream
    // addresses, not with zeroed records.
    CRecordingFilter(const CRecordingFilter& other) = default;

    // The caller owns the returned object and must delete it; the clone test puts it in a
    // unique_ptr.
    IFilter* Clone() const override { return new CRecordingFilter(*this); }
    const IConstFilterProductInfo& GetProductInfo() const override
    {
        static const CFilterProductInfo info("Maker", "Recorder", "1.0", "", "", 13);
        return info;
    }
    const IProcessInfo& GetProcessInfo() const override { return TestProcessInfo(); }

    // Writes the base's own field. Zero means silence can be skipped at once, and -1 stands for a
    // tail that never ends.
    void SetTail(int32_t tail) { tailSize = tail; }
    void SetLatency(int32_t samples) { latency = samples; }

    bool generates = false;
    int doProcessCalls = 0;
    int preProcessCalls = 0;
    int resetCalls = 0;
    int64_t skippedSamples = 0;
    // The first value of each parameter change, in order, and the number of
    // resets seen when the change arrived.
    double paramChanges[8] = {};
    // Shares its index with paramChanges. A 1 in slot 0 means the first change arrived after one
    // reset and before the second.
    int resetsAtChange[8] = {};
    int paramChangeCount = 0;
    // What the last DoProcess saw.
    const AudioStreams* lastInputs = nullptr;
    // Like lastInputs, a borrowed address kept for comparison only; the streams belong to the test
    // or to the base.
    const AudioStreams* lastOutputs = nullptr;
    bool lastInputsSilent = false;
    // Stays -1 when no input set was passed, which keeps that case apart from a set with zero
    // channels.
    int lastInputCount = -1;

protected:
    // Records only the first value of the vector. Changes beyond the eighth are counted but not
    // stored, so long runs such as the allocation test cannot write past the arrays.
    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override
    {
        if (paramChangeCount < 8) {
            paramChanges[paramChangeCount] = values.GetValue(0);
            resetsAtChange[paramChangeCount] = resetCalls;
        }
        ++paramChangeCount;
    }
    void OnSkipSamples(int32_t count) override { skippedSamples += count; }
    void OnReset() override { ++resetCalls; }
    bool GeneratesWithoutInput() const override { return generates; }
    void PreProcess(AudioStreams*, AudioStreams*, int32_t,
                    const IConstFilterPropertiesVariations*) override
    {
        ++preProcessCalls;
    }
    // Notes the streams it was given, then writes 0.5 to each output channel. That value marks a
    // block as processed, since the tests prefill outputs with 0 or 0.25.
    void DoProcess(const CProcessContext& context) override
    {
        ++doProcessCalls;
        lastInputs = context.inputs;
        lastOutputs = context.outputs;
        lastInputCount = context.inputs ? context.inputs->GetCount() : -1;
        // Starts as true only if there is at least one channel; otherwise the loop below would
        // leave an empty set looking silent.
        lastInputsSilent = context.inputs && context.inputs->GetCount() > 0;
        for (int c = 0; context.inputs && c < context.inputs->GetCount(); ++c)
            lastInputsSilent = lastInputsSilent && context.inputs->GetItem(c).IsSilent();
        for (int c = 0; context.outputs && c < context.outputs->GetCount(); ++c) {
            float* out = context.outputs->GetItem(c).BeginWrite();
            for (int k = 0; k < context.sampleCount; ++k)
                out[k] = 0.5f;
        }
    }
};

// Start and end values of a block with a distinct first parameter each.
class CTestVariations : public IConstFilterPropertiesVariations
{
public:
    // The filter is needed only to size both property sets; it is not kept.
    CTestVariations(const CBaseCoreDSPFilter& filter, double start, double end)
    {
        Fill(start_, filter, start);
        Fill(end_, filter, end);
    }
    const IConstFilterProperties& GetStartValues() const override { return start_; }
    const IConstFilterProperties& GetEndValues() const override { return end_; }
    // Gives the same empty collection for any index, so only the start and end values carry
    // changes.
    const Containers::IConstVector<Containers::IConstValueVector<double>>& GetVariations(
        int32_t) const override
    {
        return none_;
    }

private:
    // Sizing must come first, because the value and flag slots are addressed by index afterwards.
    // The dirty flag matters as much as the value: a value set without it is not reported as a
    // change.
    static void Fill(CFilterProperties& properties, const CBaseCoreDSPFilter& filter, double value)
    {
        properties.SetSize(filter);
        properties.GetParamsValues().SetValue(0, value);
        properties.GetDirtyFlags(kInputParams).GetItem(0).SetDirty();
    }

    CFilterProperties start_;
    CFilterProperties end_;
    CoreUtilities::TCollection<CParamsValues, Containers::IConstValueVector<double>> none_{0,
                                                                                          nullptr};
};

// The default of -1 for each argument leaves the choice to the filter: its own layout and that
// layout's channel counts. The block limit of 512 equals the largest block used in these tests.
CProcessSetup MakeSetup(int32_t index = -1, int32_t inputs = -1, int32_t outputs = -1)
{
    CProcessSetup setup;
    setup.maxBlockSize = 512;
    setup.ioConfigurationIndex = index;
    setup.inputCount = inputs;
    setup.outputCount = outputs;
    return setup;
}

TEST(FilterBaseTest, InitializeResolvesConfigurationAndChannelCounts)
{
    struct Case {
        int32_t index, inputs, outputs;
        const char* configuration;
        int32_t expectedInputs, expectedOutputs;
    };
    // "Main" and "Stereo" both give 2/2, so the name is what shows whether the default or list
    // entry 0 was taken. In the last case 0 inputs is an explicit request and is kept, unlike -1.
    const Case cases[] = {
        {-1, -1, -1, "Main", 2, 2},     // the description's own layout
        {1, -1, -1, "Mono", 1, 1},   // a listed configuration
        {2, -1, -1, "Main", 2, 2},      // one past the list: the default
        {-2, -1, -1, "Main", 2, 2},     // other negatives: the default, not a read before the list
        {0, 10, 10, "Stereo", 2, 2}, // clamped to what the configuration offers
        {1, 0, 1, "Mono", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " counts " << c.inputs << "/"
                                        << c.outputs);
        CRecordingFilter filter;
        filter.Initialize(MakeSetup(c.index, c.inputs, c.outputs), 48000.0);
        EXPECT_STREQ(filter.GetCurrentIOConfiguration().GetName(), c.configuration);
        EXPECT_EQ(filter.GetInputCount(), c.expectedInputs);
        EXPECT_EQ(filter.GetOutputCount(), c.expectedOutputs);
        EXPECT_EQ(filter.GetSampleRate(), 48000.0);
        // Each case has a fresh filter, so exactly one reset must come from the single Initialize.
        EXPECT_EQ(filter.resetCalls, 1);
    }
}

// The first Initialize reports no parameters and resets once. The second, with resetToDefaults
// set, hands over Gain's 0.25 while the reset count is still 1, then raises it to 2.
TEST(FilterBaseTest, ResetToDefaultsHandsDefaultParametersOverBeforeReset)
{
    CRecordingFilter filter;
    CProcessSetup setup = MakeSetup();
    filter.Initialize(setup, 44100.0);
    EXPECT_EQ(filter.paramChangeCount, 0);

    setup.resetToDefaults = true;
    filter.Initialize(setup, 44100.0);
    ASSERT_EQ(filter.paramChangeCount, 1);
    EXPECT_EQ(filter.paramChanges[0], 0.25);
    EXPECT_EQ(filter.resetsAtChange[0], 1); // the second Initialize's OnReset comes after
    EXPECT_EQ(filter.resetCalls, 2);
}

// A new value alone triggers nothing; a dirty flag does. Here the flag is on parameter 1 while the
// value checked is parameter 0.
TEST(FilterBaseTest, SetInputsReportsOnlyChangedParameters)
{
    CRecordingFilter filter;
    CFilterProperties properties;
    properties.SetSize(filter);
    properties.GetParamsValues().SetValue(0, 0.5);
    filter.SetInputs(properties);
    EXPECT_EQ(filter.paramChangeCount, 0);

    properties.GetDirtyFlags(kInputParams).GetItem(1).SetDirty();
    filter.SetInputs(properties);
    ASSERT_EQ(filter.paramChangeCount, 1);
    EXPECT_EQ(filter.paramChanges[0], 0.5); // the whole vector is handed over
}

// With outputs alone the block still reaches DoProcess but bypasses PreProcess; adding inputs
// brings in both, with the caller's own stream objects passed through.
TEST(FilterBaseTest, ProcessCallsPreProcessOnlyWithBothStreamSets)
{
    CRecordingFilter filter;
    filter.Initialize(MakeSetup(), 44100.0);
    Streams in, out;
    SizeStreams(in, 2, 64, 1.0f);
    SizeStreams(out, 2, 64, 0.0f);

    CProcessContext context;
    context.sampleCount = 64;
    context.outputs = &out;
    filter.Process(context);
    EXPECT_EQ(filter.preProcessCalls, 0);
    EXPECT_EQ(filter.doProcessCalls, 1);

    context.inputs = &in;
    filter.Process(context);
    EXPECT_EQ(filter.preProcessCalls, 1);
    EXPECT_EQ(filter.doProcessCalls, 2);
    EXPECT_EQ(filter.lastInputs, &in);
    EXPECT_EQ(filter.lastOutputs, &out);
}

// Per silent block after a block with input: whether it is processed ('P')
// or skipped ('S').
TEST(FilterBaseTest, SilentBlocksAreProcessedUntilTheTailHasPassed)
{
    struct Case {
        int32_t tail;
        bool generates;
        const char* pattern;
    };
    // The count of silent samples before a block is compared with the tail. For 1025 it reads 0,
    // 512 and 1024, all below the tail, so three blocks are processed; at 1536 the fourth is
    // skipped. With a tail of 0 the first block already qualifies for skipping.
    const Case cases[] = {
        {0, false, "SSS"},
        {1000, false, "PPSS"}, // counter 512, then 1024 >= 1000
        {1024, false, "PPSS"},
        {1025, false, "PPPS"},
        {-1, false, "PPPP"},   // unbounded
        {0, true, "PPPP"},     // sounds without input
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tail " << c.tail << " generates " << c.generates);
        CRecordingFilter filter;
        filter.SetTail(c.tail);
        filter.generates = c.generates;
        filter.Initialize(MakeSetup(), 44100.0);
        Streams in, out;
        SizeStreams(in, 2, 512, 1.0f);
        SizeStreams(out, 2, 512, 0.0f);
        CProcessContext context;
        context.inputs = &in;
        context.outputs = &out;
        context.sampleCount = 512;

        // Twice, to show that a block with input restarts the count.
        for (int round = 0; round < 2; ++round) {
            filter.Process(context);
            for (const char* expected = c.pattern; *expected; ++expected) {
                // Refilled with 0.25 before each block, a value that neither processing (0.5) nor
                // skipping (0) leaves behind, so stale output cannot pass the checks.
                SizeStreams(out, 2, 512, 0.25f);
                // Counters keep growing across blocks and rounds, so each block is judged by its
                // difference from these snapshots.
                const int calls = filter.doProcessCalls;
                const int64_t skipped = filter.skippedSamples;
                const bool sound = filter.ProcessSilentInput(context);
                if (*expected == 'P') {
                    EXPECT_TRUE(sound);
                    EXPECT_EQ(filter.doProcessCalls, calls + 1);
                    EXPECT_EQ(filter.skippedSamples, skipped);
                    // Silent channels of the configuration, not the caller's.
                    EXPECT_NE(filter.lastInputs, &in);
                    EXPECT_EQ(filter.lastInputCount, 2);
                    EXPECT_TRUE(filter.lastInputsSilent);
                    EXPECT_EQ(out.GetItem(0).GetData()[0], 0.5f);
                } else {
                    EXPECT_FALSE(sound);
                    EXPECT_EQ(filter.doProcessCalls, calls);
                    EXPECT_EQ(filter.skippedSamples, skipped + 512);
                    EXPECT_TRUE(out.GetItem(0).IsSilent());
                    EXPECT_TRUE(out.GetItem(1).IsSilent());
                    // The last sample of the last channel shows that the data itself was zeroed
                    // over the full length, in addition to the channel reporting silence.
                    EXPECT_EQ(out.GetItem(1).GetData()[511], 0.0f);
                }
            }
        }
    }
}

// A skipped block must not lose parameter changes: 0.1 from the start values arrives first, then
// 0.9 from the end values. The 128 skipped samples also add to the silent count.
TEST(FilterBaseTest, SkippedBlockHandsStartThenEndValuesOver)
{
    CRecordingFilter filter;
    filter.Initialize(MakeSetup(), 44100.0);
    Streams out;
    SizeStreams(out, 2, 128, 0.0f);
    CTestVariations variations(filter, 0.1, 0.9);
    CProcessContext context;
    context.outputs = &out;
    context.sampleCount = 128;
    context.variations = &variations;

    EXPECT_FALSE(filter.ProcessSilentInput(context));
    ASSERT_EQ(filter.paramChangeCount, 2);
    EXPECT_EQ(filter.paramChanges[0], 0.1);
    EXPECT_EQ(filter.paramChanges[1], 0.9);
    EXPECT_EQ(filter.GetSilentSampleCount(), 128);
}

// The tail of -1 would normally force processing, so the missing outputs alone cause the false
// result. The silent count stays at 0 as well.
TEST(FilterBaseTest, SilentInputWithoutOutputsChangesNothing)
{
    CRecordingFilter filter;
    filter.SetTail(-1);
    filter.Initialize(MakeSetup(), 44100.0);
    CProcessContext context;
    context.sampleCount = 256;
    EXPECT_FALSE(filter.ProcessSilentInput(context));
    EXPECT_EQ(filter.doProcessCalls, 0);
    EXPECT_EQ(filter.GetSilentSampleCount(), 0);
}

TEST(FilterBaseTest, CloneCopiesMembersAndDescriptions)
{
    CRecordingFilter filter;
    filter.SetTail(300);
    filter.SetLatency(64);
    filter.Initialize(MakeSetup(1), 96000.0);

    std::unique_ptr<IFilter> clone(filter.Clone());
    EXPECT_EQ(clone->GetTailSize(), 300);
    EXPECT_EQ(clone->GetLatency(), 64);
    EXPECT_STREQ(clone->GetCurrentIOConfiguration().GetName(), "Mono");
    const auto& infos = clone->GetInputParamInfos();
    ASSERT_EQ(infos.GetCount(), 2);
    // Different addresses show that the clone has its own descriptions; the checks after this one
    // show that their contents match.
    EXPECT_NE(&infos.GetItem(0), &filter.GetInputParamInfos().GetItem(0));
    EXPECT_STREQ(infos.GetItem(1).GetName(), "Mix");
    EXPECT_STREQ(infos.GetItem(1).GetUnit(), "%");
    EXPECT_EQ(infos.GetItem(1).GetDefaultValue(), 0.75);
}

// Two filters return the same empty objects, so address equality across instances is expected.
// Within one filter the string and curve flags are still distinct objects.
TEST(FilterBaseTest, BaseOutputsAreSharedAndEmpty)
{
    CRecordingFilter a, b;
    EXPECT_EQ(&a.GetOutputParamValues(), &b.GetOutputParamValues());
    EXPECT_EQ(a.GetOutputParamValues().GetCount(), 0);
    EXPECT_NE(&a.GetOutputStringsDirty(), &a.GetOutputCurvesDirty());
    EXPECT_EQ(a.GetOutputCustomPropertiesDirty().GetCount(), 0);
    EXPECT_EQ(&a.GetLegacyPresets(), &b.GetLegacyPresets());
    EXPECT_EQ(a.GetLegacyPresets().GetCount(), 0);
}

TEST(FilterBaseTest, BlocksRunWithoutAllocating)
{
    CRecordingFilter filter;
    filter.SetTail(1000);
    filter.Initialize(MakeSetup(), 44100.0);
    Streams in, out;
    SizeStreams(in, 2, 512, 1.0f);
    SizeStreams(out, 2, 512, 0.0f);
    CTestVariations variations(filter, 0.1, 0.9);
    CProcessContext context;
    context.inputs = &in;
    context.outputs = &out;
    context.sampleCount = 512;
    context.variations = &variations;

    AllocationCounter counter;
    // Counting starts after the filter, streams and variations are set up, so only the block calls
    // are measured.
    counter.Begin();
    for (int round = 0; round < 4; ++round) {
        filter.Process(context);
        for (int block = 0; block < 4; ++block) // processed twice, then skipped
            filter.ProcessSilentInput(context);
    }
    // Counting ends before the expectations, which keeps the test framework's own work out of the
    // totals.
    counter.End();
    EXPECT_EQ(counter.Allocations(), 0);
    EXPECT_EQ(counter.Deallocations(), 0);
    // Four rounds with two skipped blocks of 512 give 4096, which proves that the skipping path
    // also ran while allocations were counted.
    EXPECT_EQ(filter.skippedSamples, 4 * 2 * 512);
}

} // namespace
