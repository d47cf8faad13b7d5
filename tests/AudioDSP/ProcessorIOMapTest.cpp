/*
 * Checks how a channel map routes a processor's inputs and outputs onto outer channels, how that
 * map is stored and loaded, and how a mapper adjusts requested audio settings. The routing tests
 * point a process context at sample buffers, run the map over a fake processor, and read the
 * routing back from the sums left in the output buffers. Those sums carry both the output's number
 * and the input it read, so a misrouted channel gives a different number. The storage tests write
 * hand-made values, load them into a map and compare counts and entries. In the map setup a count
 * comes before its entries, because setting an entry past the count is ignored.
 */
#include "Vexlo/Audio/DSP/ProcessorIOMap.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Vexlo/Audio/DSP/AudioStream.h"
#include "Vexlo/Audio/DSP/AutomaticIOMapping.h"
#include "Vexlo/Audio/DSP/IOConfiguration.h"
#include "Vexlo/Audio/DSP/ProcessInfo.h"
#include "Vexlo/Serialization/MemoryDataObject.h"
#include "Vexlo/Serialization/XMLDataObject.h"
#include "TestSupport/AllocationCounter.h"

namespace {

using namespace Vexlo::Audio::DSP;
using Vexlo::Serialization::CMemDataObject;
using Vexlo::Serialization::CXmlDataObject;
using Vexlo::Serialization::IDeSerialize;
using Vexlo::Serialization::IReadDataStream;
using Vexlo::Serialization::ISerialize;
using Vexlo::Serialization::IWriteDataStream;
using Samples = std::vector<float>;

// Channels of one block over buffers the test can read and fill.
class Channels : public Vexlo::Containers::IVector<IAudioStream>
{
public:
    // The buffers get their full size before any stream is built, because the streams hold raw
    // pointers into them. Resizing a buffer later could leave its stream pointing at freed memory.
    Channels(int channels, int samples) : buffers_(channels, Samples(samples, 0.0f))
    {
        for (auto& buffer : buffers_)
            streams_.push_back(std::make_unique<CAudioStream>(buffer.data(), samples, 0, 1, false));
    }

    int GetCount() const override { return static_cast<int>(streams_.size()); }
    const IAudioStream& GetItem(int index) const override { return *streams_[index]; }
    IAudioStream& GetItem(int index) override { return *streams_[index]; }

    Samples& operator[](int channel) { return buffers_[channel]; }
    // Channel c holds (c + 1) * 10 in every sample.
    void FillByChannel()
    {
        // Assigning the same number of samples reuses the storage, so the stream pointers stay
        // valid. Four channels end up holding 10, 20, 30 and 40.
        for (size_t c = 0; c < buffers_.size(); ++c)
            buffers_[c].assign(buffers_[c].size(), 10.0f * static_cast<float>(c + 1));
    }

private:
    // Declared before the streams so that it is destroyed after them, since they point into these
    // samples.
    std::vector<Samples> buffers_;
    std::vector<std::unique_ptr<CAudioStream>> streams_;
};

// Writes outputs from the last to the first, output o = 100 * (o + 1) plus
// its input o, so that an output written over an input another output still
// needs shows in the result.
class FakeProcessor
{
public:
    FakeProcessor(int inputs, int outputs) : configuration_(inputs, outputs, "Main") {}

    const CIOConfiguration& GetIOConfiguration() const { return configuration_; }

    void Process(const CProcessContext& context)
    {
        // -1 records a null channel list and 0 an empty one, so a test can tell the two apart.
        seenInputs = context.inputs ? context.inputs->GetCount() : -1;
        seenOutputs = context.outputs ? context.outputs->GetCount() : -1;
        if (!context.outputs)
            return;
        // The map may hand over more outputs than the configuration declares. With three handed
        // over and two declared, output 2 is left unwritten, which the unmapped-outputs test
        // relies on.
        const int outputs = std::min(seenOutputs, configuration_.GetOutputs().GetCount());
        for (int o = outputs - 1; o >= 0; --o) {
            IAudioStream& output = context.outputs->GetItem(o);
            // Remembers where output 1 was pointed, so the in-place test can tell a direct write
            // from one into scratch.
            if (o == 1)
                output1Data = output.GetData();
            // An output with no input of the same number gets its constant alone, for example 200
            // for output 1.
            const float* input = context.inputs && o < seenInputs ? context.inputs->GetItem(o).GetData() : nullptr;
            const int inputStride = input ? context.inputs->GetItem(o).GetStride() : 0;
            float* out = output.BeginWrite();
            const int outStride = output.GetStride();
            // With stride 0 every k lands on the same sample, so one write covers the block.
            const int samples = outStride == 0 ? 1 : context.sampleCount;
            for (int k = 0; k < samples; ++k)
                out[k * outStride] = 100.0f * static_cast<float>(o + 1) + (input ? input[k * inputStride] : 0.0f);
        }
    }

    int seenInputs = 0;
    int seenOutputs = 0;
    const float* output1Data = nullptr;

private:
    CIOConfiguration configuration_;
};

// Named int values, written flat or as a nested object.
class Values : public ISerialize
{
public:
    // The names are kept as bare pointers, so they must outlive the object. The string literals
    // used here do.
    Values(std::initializer_list<std::pair<const char*, int>> values) : values_(values) {}
    bool Serialize(IWriteDataStream& stream) const override
    {
        for (const auto& [name, value] : values_)
            stream.WriteInt(name, value);
        return true;
    }

private:
    std::vector<std::pair<const char*, int>> values_;
};

// Reads the named ints in the order given. A name that cannot be read yields INT_MIN, which keeps
// a missing value distinct from a stored -1. Results are appended, so a second read would add to
// the first.
class Captured : public IDeSerialize
{
public:
    explicit Captured(std::vector<std::string> names) : names_(std::move(names)) {}
    bool DeSerialize(const IReadDataStream& stream) override
    {
        for (const std::string& name : names_) {
            int32_t value = 0;
            values.push_back(stream.ReadInt(name.c_str(), value) ? value : INT_MIN);
        }
        return true;
    }
    std::vector<int> values;

private:
    std::vector<std::string> names_;
};

// The caller chooses how many entries to ask for, so a test can look past the end of the map,
// where -1 is expected.
std::vector<int> InputEntries(const CProcessorIOMap& map, int count)
{
    std::vector<int> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back(map.GetInputChannel(i));
    return entries;
}

// Reverse view of the outputs: the index is an outer channel and the value is the output that
// feeds it, or -1 for none.
std::vector<int> OutputLookup(const CProcessorIOMap& map, int channels)
{
    std::vector<int> lookup;
    for (int c = 0; c < channels; ++c)
        lookup.push_back(map.GetOutputForChannel(c));
    return lookup;
}

using Ints = std::vector<int>;

// A count of -1 stands for automatic on that side. Lookups then answer -1, also for a negative
// index.
TEST(ProcessorIOMapTest, NewMapIsAutomatic)
{
    CProcessorIOMap map;
    EXPECT_FALSE(map.IsCustom());
    EXPECT_EQ(map.GetInputsCount(), -1);
    EXPECT_EQ(map.GetOutputsCount(), -1);
    EXPECT_EQ(InputEntries(map, 2), (Ints{-1, -1}));
    EXPECT_EQ(map.GetInputChannel(-1), -1);
    EXPECT_EQ(map.GetOutputForChannel(-1), -1);
    EXPECT_EQ(map.GetOutputForChannel(0), -1);
}

// The steps share one map, so each expectation depends on the calls before it and the order cannot
// be changed freely.
TEST(ProcessorIOMapTest, CountsEntriesAndReverseLookup)
{
    CProcessorIOMap map;
    map.SetOutputsCount(3);
    EXPECT_TRUE(map.IsCustom());
    EXPECT_EQ(OutputLookup(map, 3), (Ints{0, 1, 2})) << "leaving automatic starts as the identity";

    // Moving output 0 to outer channel 7 must also clear its old place: channel 0 goes from 0 to
    // -1 and channel 7 becomes 0.
    map.SetOutputChannel(0, 7);
    EXPECT_EQ(OutputLookup(map, 9), (Ints{-1, 1, 2, -1, -1, -1, -1, 0, -1}));
    map.SetOutputChannel(5, 0);   // past the map: ignored
    map.SetOutputChannel(-1, 0);  // likewise
    EXPECT_EQ(map.GetOutputChannel(5), -1);
    // Both ignored calls named outer channel 0, so a feed showing up here would mean one of them
    // took effect.
    EXPECT_EQ(map.GetOutputForChannel(0), -1);

    map.SetOutputChannel(0, 1);
    EXPECT_EQ(map.GetOutputForChannel(1), 1) << "the later output wins a shared outer channel";

    // Growing a side that is already custom adds entries of -1. The identity appears when the side
    // leaves automatic, so output 2 keeps channel 2 while 3 and 4 have none.
    map.SetOutputsCount(5);
    EXPECT_EQ(map.GetOutputChannel(3), -1);
    EXPECT_EQ(map.GetOutputChannel(4), -1);
    EXPECT_EQ(map.GetOutputChannel(2), 2);

    // Inputs are still automatic although outputs are custom, so the first count gives the
    // identity here too, and the growth to five then adds two empty entries.
    map.SetInputsCount(3);
    EXPECT_EQ(InputEntries(map, 3), (Ints{0, 1, 2}));
    map.SetInputsCount(5);
    EXPECT_EQ(InputEntries(map, 5), (Ints{0, 1, 2, -1, -1}));
    map.SetInputChannel(1, -9);
    EXPECT_EQ(map.GetInputChannel(1), -1) << "any negative channel means none";
    map.SetInputChannel(2, INT_MAX);
    EXPECT_EQ(map.GetInputChannel(2), -1) << "no outer channel can be that far";

    // Putting one side back to automatic is not enough. The map stays custom until the outputs
    // count is -1 as well.
    map.SetInputsCount(-1);
    EXPECT_EQ(map.GetInputChannel(0), -1);
    EXPECT_TRUE(map.IsCustom());
    map.SetOutputsCount(-1);
    EXPECT_FALSE(map.IsCustom());
}

TEST(ProcessorIOMapTest, EqualityAndCopy)
{
    CProcessorIOMap map;
    map.SetInputsCount(2);
    map.SetInputChannel(0, 1);
    CProcessorIOMap copy(map);
    EXPECT_TRUE(copy == map);
    // Entry 1 was 1 from the identity. Changing it in the copy must leave the source alone; if
    // they shared entries, the two would still compare equal.
    copy.SetInputChannel(1, 3);
    EXPECT_TRUE(copy != map);
    CProcessorIOMap automatic;
    EXPECT_TRUE(automatic != map);
}

// Pins the stored layout: both counts at the top level, and the entries in a nested object with a
// count of its own. Renaming a key would stop existing data from loading.
TEST(ProcessorIOMapTest, StoredKeys)
{
    CProcessorIOMap map;
    map.SetInputsCount(2);
    map.SetInputChannel(0, 1);
    map.SetInputChannel(1, 0);
    CMemDataObject stored;
    ASSERT_TRUE(map.Serialize(stored));

    Captured counts({"inputsCount", "outputsCount"});
    counts.DeSerialize(stored);
    EXPECT_EQ(counts.values, (Ints{2, -1}));
    Captured inputs({"inCount", "in0", "in1", "in2"});
    ASSERT_TRUE(stored.ReadObject("inputsMap", inputs));
    EXPECT_EQ(inputs.values, (Ints{2, 1, 0, INT_MIN}));
    EXPECT_FALSE(stored.HasValue("outputsMap"));
    // Two counts plus the inputs object. An automatic side stores its count of -1 but no entries
    // object.
    EXPECT_EQ(stored.GetCount(), 3);
}

// Uses a shared outer channel and an empty input on purpose. The outputs go to 0, 6, 2 and 0, so
// in the reverse lookup channel 0 answers 3, the later output, channel 2 answers 2 and channel 6
// answers 1.
TEST(ProcessorIOMapTest, RoundTrip)
{
    CProcessorIOMap map;
    map.SetInputsCount(3);
    map.SetInputChannel(0, 2);
    map.SetInputChannel(2, -1);
    map.SetOutputsCount(4);
    map.SetOutputChannel(1, 6);
    map.SetOutputChannel(3, 0);

    CMemDataObject memory;
    CXmlDataObject xml("Root");
    for (IWriteDataStream* stream : {static_cast<IWriteDataStream*>(&memory), static_cast<IWriteDataStream*>(&xml)}) {
        ASSERT_TRUE(map.Serialize(*stream));
        CProcessorIOMap loaded;
        // The cast reaches the reading interface of the same object that was just written.
        ASSERT_TRUE(loaded.DeSerialize(*dynamic_cast<IReadDataStream*>(stream)));
        EXPECT_TRUE(loaded == map);
        EXPECT_EQ(OutputLookup(loaded, 8), OutputLookup(map, 8));
        EXPECT_EQ(OutputLookup(loaded, 8), (Ints{3, -1, 2, -1, -1, -1, 1, -1}));
    }
}

// The stored data holds two counts that may disagree. The top-level count sets the size of the
// map, and the nested one limits how many entries are read; entries not read are -1.
TEST(ProcessorIOMapTest, InconsistentStoredCounts)
{
    struct Case
    {
        const char* what;
        Values flat;
        Values inputsMap;
        int expectedCount;
        Ints expectedEntries;
    };
    // With 4 inputs and 2 stored entries the map holds 1, 0, -1, -1. With 1 input and 3 stored
    // entries it holds 2, and the second expected value probes just past its end. A nested count
    // of INT_MAX still reads two entries for two inputs, while -5 reads none. A top-level count is
    // limited to kMaxIOMapChannels above, and anything below -1 becomes -1.
    const Case cases[] = {
        {"fewer stored entries than inputs", {{"inputsCount", 4}, {"outputsCount", -1}},
         {{"inCount", 2}, {"in0", 1}, {"in1", 0}}, 4, {1, 0, -1, -1}},
        {"more stored entries than inputs", {{"inputsCount", 1}, {"outputsCount", -1}},
         {{"inCount", 3}, {"in0", 2}, {"in1", 1}, {"in2", 0}}, 1, {2, -1}},
        {"huge stored entry count", {{"inputsCount", 2}, {"outputsCount", -1}},
         {{"inCount", INT_MAX}, {"in0", 1}, {"in1", 1}}, 2, {1, 1}},
        {"negative stored entry count", {{"inputsCount", 2}, {"outputsCount", -1}},
         {{"inCount", -5}, {"in0", 1}, {"in1", 1}}, 2, {-1, -1}},
        {"negative and huge entries", {{"inputsCount", 3}, {"outputsCount", -1}},
         {{"inCount", 3}, {"in0", -7}, {"in1", INT_MAX}, {"in2", 4}}, 3, {-1, -1, 4}},
        {"huge input count", {{"inputsCount", INT_MAX}, {"outputsCount", -1}},
         {{"inCount", 1}, {"in0", 3}}, kMaxIOMapChannels, {3, -1}},
        {"automatic below -1", {{"inputsCount", -7}, {"outputsCount", -1}}, {{"inCount", 1}, {"in0", 3}}, -1,
         {-1}},
    };
    for (const Case& c : cases) {
        CMemDataObject stored;
        c.flat.Serialize(stored);
        stored.WriteObject("inputsMap", c.inputsMap);
        CProcessorIOMap map;
        map.DeSerialize(stored);
        EXPECT_EQ(map.GetInputsCount(), c.expectedCount) << c.what;
        EXPECT_EQ(InputEntries(map, static_cast<int>(c.expectedEntries.size())), c.expectedEntries) << c.what;
        EXPECT_EQ(map.IsCustom(), c.expectedCount != -1) << c.what;
    }

    // A huge output entry must not size the reverse lookup after it.
    CMemDataObject stored;
    // INT_MAX - 1 shows that the limit on channels is not a check for INT_MAX alone. Output 0 is
    // dropped to -1, and output 1 must still be found at channel 3.
    Values({{"inputsCount", -1}, {"outputsCount", 2}}).Serialize(stored);
    stored.WriteObject("outputsMap", Values({{"outCount", 2}, {"out0", INT_MAX - 1}, {"out1", 3}}));
    CProcessorIOMap map;
    EXPECT_TRUE(map.DeSerialize(stored));
    EXPECT_EQ(map.GetOutputChannel(0), -1);
    EXPECT_EQ(OutputLookup(map, 5), (Ints{-1, -1, -1, 1, -1}));
}

// A failed load must leave the earlier settings in place. The inputs start as 1 and 1: the first
// was set, the second comes from the identity.
TEST(ProcessorIOMapTest, MissingValuesFailAndKeepFields)
{
    CProcessorIOMap map;
    map.SetInputsCount(2);
    map.SetInputChannel(0, 1);
    CMemDataObject stored;
    Values({{"outputsCount", -1}}).Serialize(stored);
    EXPECT_FALSE(map.DeSerialize(stored));
    EXPECT_EQ(map.GetInputsCount(), 2);
    EXPECT_EQ(InputEntries(map, 2), (Ints{1, 1}));

    // The top-level count is now present, so this load gets as far as the entries. Reading "in0"
    // would turn entry 0 from 1 into 0, which the last check would catch.
    stored.WriteInt("inputsCount", 2);
    stored.WriteObject("inputsMap", Values({{"in0", 0}}));  // no "inCount"
    EXPECT_FALSE(map.DeSerialize(stored));
    EXPECT_EQ(InputEntries(map, 2), (Ints{1, 1})) << "without a count a full stream reads no entry";
}

// The processor is offered its own two channels out of four. Outputs 0 and 1 become 100 + 10 and
// 200 + 20, and outer channels 2 and 3 carry their inputs, 30 and 40.
TEST(ProcessorIOMapTest, AutomaticPassesUnproducedChannelsDry)
{
    FakeProcessor processor(2, 2);
    CProcessorIOMap map;
    Channels in(4, 4), out(4, 4), scratch(4, 4);
    in.FillByChannel();
    CProcessContext context{};
    context.inputs = &in;
    context.outputs = &out;
    context.sampleCount = 4;
    map.Process(processor, context, scratch, -1, -1);
    EXPECT_EQ(processor.seenInputs, 2);
    EXPECT_EQ(processor.seenOutputs, 2);
    EXPECT_EQ(out[0], Samples(4, 110.0f));
    EXPECT_EQ(out[1], Samples(4, 220.0f));
    EXPECT_EQ(out[2], Samples(4, 30.0f));
    EXPECT_EQ(out[3], Samples(4, 40.0f));
}

// A custom count of 0 gives the processor an empty input list, not a null one, although two outer
// inputs exist. Those inputs hold zeros, so the sums alone could not show them being passed; the
// recorded count does.
TEST(ProcessorIOMapTest, GeneratorThroughCustomInputs)
{
    FakeProcessor processor(0, 2);
    CProcessorIOMap map;
    map.SetInputsCount(0);
    Channels in(2, 4), out(2, 4), scratch(2, 4);
    CProcessContext context{};
    context.inputs = &in;
    context.outputs = &out;
    context.sampleCount = 4;
    map.Process(processor, context, scratch, -1, -1);
    EXPECT_EQ(processor.seenInputs, 0);
    EXPECT_EQ(out[0], Samples(4, 100.0f));
    EXPECT_EQ(out[1], Samples(4, 200.0f));
}

TEST(ProcessorIOMapTest, UnmappedOutputsAndChannels)
{
    FakeProcessor processor(0, 2);
    CProcessorIOMap map;
    map.SetOutputsCount(3);
    map.SetOutputChannel(1, 5);  // past the 4 outer outputs: into its sink
    map.SetOutputChannel(2, 2);  // the processor has no output 2
    Channels in(3, 4), out(4, 4), scratch(4, 4);
    in.FillByChannel();
    // Outer channel 3 starts at 40, so the zero expected there proves that it was cleared and not
    // merely left alone.
    out.FillByChannel();
    CProcessContext context{};
    context.inputs = &in;
    context.outputs = &out;
    context.sampleCount = 4;
    map.Process(processor, context, scratch, -1, -1);
    EXPECT_EQ(processor.seenOutputs, 3);
    EXPECT_EQ(out[0], Samples(4, 100.0f));
    EXPECT_EQ(out[1], Samples(4, 20.0f)) << "fed by no output: dry input";
    EXPECT_EQ(out[2], Samples(4, 30.0f)) << "fed by an output the processor never writes: dry input";
    EXPECT_EQ(out[3], Samples(4, 0.0f)) << "no output, no input: silence";
    // The stream has to report silence as well; zero samples alone would not meet this check.
    EXPECT_TRUE(out.GetItem(3).IsSilent());
}

// The inputs are crossed: input 0 reads outer 1 and input 1 reads outer 0. Correct sums are
// therefore 100 + 20 and 200 + 10, with separate buffers and with a shared one.
TEST(ProcessorIOMapTest, InPlaceBuffersRedirectThroughScratch)
{
    CProcessorIOMap map;
    map.SetInputsCount(2);
    map.SetInputChannel(0, 1);
    map.SetInputChannel(1, 0);
    map.SetOutputsCount(2);

    // Separate buffers: outputs are written directly.
    {
        FakeProcessor processor(2, 2);
        Channels in(2, 4), out(2, 4), scratch(2, 4);
        in.FillByChannel();
        CProcessContext context{};
        context.inputs = &in;
        context.outputs = &out;
        context.sampleCount = 4;
        map.Process(processor, context, scratch, -1, -1);
        EXPECT_EQ(processor.output1Data, out[1].data());
        EXPECT_EQ(out[0], Samples(4, 120.0f));
        EXPECT_EQ(out[1], Samples(4, 210.0f));
    }
    // One buffer for both: output 1 would overwrite outer channel 1 before
    // input 0 reads it, so it goes through scratch and is copied back.
    {
        // The fake processor writes output 1 first. Written directly, it would leave 210 in outer
        // channel 1, input 0 would then read that, and output 0 would come out as 310 instead of
        // 120.
        FakeProcessor processor(2, 2);
        Channels io(2, 4), scratch(2, 4);
        io.FillByChannel();
        CProcessContext context{};
        context.inputs = &io;
        context.outputs = &io;
        context.sampleCount = 4;
        map.Process(processor, context, scratch, -1, -1);
        EXPECT_EQ(processor.output1Data, scratch[1].data());
        EXPECT_EQ(io[0], Samples(4, 120.0f));
        EXPECT_EQ(io[1], Samples(4, 210.0f));
    }
}

// Here the outputs are crossed and the inputs are left automatic. Without the redirect, output 1
// would put 220 into outer 0 and output 0 would then give 320 instead of 110.
TEST(ProcessorIOMapTest, AutomaticInputsStillProtectInPlaceInputs)
{
    // Processor input i reads outer channel i; output 1 feeding outer 0
    // would overwrite outer 0 before input 0 is read.
    CProcessorIOMap map;
    map.SetOutputsCount(2);
    map.SetOutputChannel(0, 1);
    map.SetOutputChannel(1, 0);
    FakeProcessor processor(2, 2);
    Channels io(2, 4), scratch(2, 4);
    io.FillByChannel();
    CProcessContext context{};
    context.inputs = &io;
    context.outputs = &io;
    context.sampleCount = 4;
    map.Process(processor, context, scratch, -1, -1);
    EXPECT_EQ(io[1], Samples(4, 110.0f));
    EXPECT_EQ(io[0], Samples(4, 220.0f));
}

// The setup brings together a shared outer input, an output past the two outer channels and
// in-place buffers, so several paths run at once. Setting the counts and building the buffers
// happen before counting begins, but the first block is counted, so a one-time allocation there
// would fail too.
TEST(ProcessorIOMapTest, BlocksDoNotAllocate)
{
    CProcessorIOMap map;
    map.SetInputsCount(2);
    map.SetInputChannel(0, 1);
    map.SetOutputsCount(3);
    map.SetOutputChannel(2, 9);
    FakeProcessor processor(2, 3);
    Channels io(2, 64), scratch(2, 64);
    CProcessContext context{};
    context.inputs = &io;
    context.outputs = &io;
    context.sampleCount = 64;
    AllocationCounter counter;
    counter.Begin();
    for (int block = 0; block < 4; ++block)
        map.Process(processor, context, scratch, -1, -1);
    counter.End();
    EXPECT_EQ(counter.Allocations(), 0);
}

TEST(AutoAudioIOMapperTest, AdjustConfig)
{
    // The minima belong to the mapper, the next pair to the processor, and the remaining four to
    // the request. The expected settings list rate, block size, inputs, outputs, input buses and
    // output buses.
    struct Case
    {
        int minInputs, minOutputs;
        int processInputs, processOutputs;
        int inputs, outputs, inputBuses, outputBuses;
        CAudioInitSettings expected;
    };
    // A 2x4 request on a 2x8 processor keeps its four outputs and gets two output buses, while on
    // a 4x4 processor it shrinks to 2x2 with one bus each way. A request for three buses is kept
    // at three. In the last row the minimum lifts one output to two before anything else; the
    // request is then 2x2, so nothing is narrowed and the bus counts stay 0.
    const Case cases[] = {
        // Wider output than input: output buses where the processor has the outputs, else narrowed.
        {0, 0, 2, 8, 2, 4, 0, 0, {48000.0, 256, 2, 4, 0, 2}},
        {0, 0, 4, 4, 2, 4, 0, 0, {48000.0, 256, 2, 2, 1, 1}},
        {0, 0, 8, 8, 0, 4, 0, 0, {48000.0, 256, 0, 0, 1, 1}},
        {0, 0, 0, 8, 0, 4, 0, 0, {48000.0, 256, 0, 4, 0, 2}},
        {0, 0, 2, 8, 2, 4, 0, 3, {48000.0, 256, 2, 4, 0, 3}},
        // Wider input than output: a side-chain bus, else narrowed.
        {0, 0, 4, 2, 4, 2, 0, 0, {48000.0, 256, 4, 2, 2, 0}},
        {0, 0, 2, 2, 4, 2, 0, 0, {48000.0, 256, 2, 2, 1, 1}},
        {0, 0, 4, 2, 4, 2, 3, 0, {48000.0, 256, 4, 2, 3, 0}},
        // Mono to stereo runs in stereo whatever the processor.
        {0, 0, 1, 2, 1, 2, 0, 0, {48000.0, 256, 2, 2, 1, 1}},
        {0, 0, 8, 1, 1, 2, 0, 0, {48000.0, 256, 2, 2, 1, 1}},
        // Minima raise the request first.
        {2, 2, 2, 2, 0, 0, 0, 0, {48000.0, 256, 2, 2, 0, 0}},
        {0, 2, 2, 2, 2, 1, 0, 0, {48000.0, 256, 2, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        const CAutoAudioIOMapper mapper(c.minInputs, c.minOutputs);
        const CProcessInfo process(c.processInputs, c.processOutputs);
        const CAudioInitSettings request{48000.0, 256, c.inputs, c.outputs, c.inputBuses, c.outputBuses};
        const CAudioInitSettings got = mapper.AdjustConfig(process, request);
        // The table rows have no names, so a failure is identified by its request and processor
        // sizes.
        const auto label = ::testing::Message() << "request " << c.inputs << "x" << c.outputs << " buses "
                                                << c.inputBuses << "/" << c.outputBuses << " on " << c.processInputs
                                                << "x" << c.processOutputs;
        // Sample rate and block size must pass through unchanged in each row.
        EXPECT_EQ(got.sampleRate, c.expected.sampleRate) << label;
        EXPECT_EQ(got.maxBlockSize, c.expected.maxBlockSize) << label;
        EXPECT_EQ(got.inputs, c.expected.inputs) << label;
        EXPECT_EQ(got.outputs, c.expected.outputs) << label;
        EXPECT_EQ(got.inputBuses, c.expected.inputBuses) << label;
        EXPECT_EQ(got.outputBuses, c.expected.outputBuses) << label;
    }
}

// The same checks run on the factory and on its clone, so a clone that lost the prototype's minima
// of 2 and 4 would fail.
TEST(AutoAudioIOMapperTest, FactoryHandsOutMappers)
{
    const char* id = "{A0BE585B-1E48-4115-926B-735420DD2024}";
    const CAutoAudioIOMapper prototype(2, 4);
    CAutoAudioIOMappingFactory factory(&prototype);
    std::unique_ptr<Vexlo::Runtime::IClonableNamedObjectsFactory> clone(factory.Clone());

    for (const Vexlo::Runtime::INamedObjectsFactory* f :
         {static_cast<const Vexlo::Runtime::INamedObjectsFactory*>(&factory),
          static_cast<const Vexlo::Runtime::INamedObjectsFactory*>(clone.get())}) {
        // The caller owns the created object, hence the unique_ptr.
        std::unique_ptr<IAudioInitConfig> mapper(static_cast<IAudioInitConfig*>(f->Create("AudioInitConfig", id)));
        ASSERT_NE(mapper, nullptr);
        const auto* automatic = dynamic_cast<const CAutoAudioIOMapper*>(mapper.get());
        ASSERT_NE(automatic, nullptr);
        EXPECT_EQ(automatic->GetMinInputs(), 2);
        EXPECT_EQ(automatic->GetMinOutputs(), 4);

        // Both the name and the id must match exactly. This id differs in its last digit and the
        // next name only in letter case; a null for either also yields no object.
        EXPECT_EQ(f->Create("AudioInitConfig", "{A0BE585B-1E48-4115-926B-735420DD2025}"), nullptr);
        EXPECT_EQ(f->Create("audioinitconfig", id), nullptr);
        EXPECT_EQ(f->Create(nullptr, id), nullptr);
        EXPECT_EQ(f->Create("AudioInitConfig", nullptr), nullptr);
    }

    // Without a prototype the factory still creates a mapper, with both minima at 0.
    CAutoAudioIOMappingFactory empty;
    std::unique_ptr<IAudioInitConfig> mapper(static_cast<IAudioInitConfig*>(empty.Create("AudioInitConfig", id)));
    const auto* automatic = dynamic_cast<const CAutoAudioIOMapper*>(mapper.get());
    ASSERT_NE(automatic, nullptr);
    EXPECT_EQ(automatic->GetMinInputs(), 0);
    EXPECT_EQ(automatic->GetMinOutputs(), 0);
}

} // namespace
