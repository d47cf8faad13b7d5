/*
 * Routes a processor's channels to and from the outer channels of a block, either one to one (a
 * count of -1, automatic) or through a stored map. Entry i of a map names the outer channel of
 * processor channel i, or -1 for none; the channelTo lookups hold the inverse and have to be
 * rebuilt after every change to a map. ProcessBlock points the stream sets at the block's streams,
 * calls the processor, then lets CompleteOutputs fill the outer outputs the processor did not
 * write. Only counts and maps are saved and compared.
 */
#include "Vexlo/Audio/DSP/ProcessorIOMap.h"

#include <algorithm>

#include "Vexlo/Audio/DSP/StreamOperations.h"
#include "Vexlo/Serialization/DataStream.h"
#include "Vexlo/Serialization/VectorSerializer.h"

namespace Vexlo::Audio::DSP {

namespace {

using Serialization::CListValueName;

// The nested "inputsMap" / "outputsMap" object: a count under item name +
// "Count", then one entry per processor channel.
class CMapWriter : public Serialization::ISerialize
{
public:
    CMapWriter(const Core::Array<int32_t>& map, const char* itemName) : map_(map), itemName_(itemName) {}

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        const int32_t count = map_.GetSize();
        bool written = stream.WriteInt(CListValueName(itemName_, "Count").Get(), count);
        // The write stands before && so that a failed entry does not stop the later ones from
        // being written.
        for (int i = 0; i < count; ++i)
            written = stream.WriteInt(CListValueName(itemName_, i).Get(), map_[i]) && written;
        return written;
    }

private:
    // Borrowed: the map and the name must outlive the WriteObject call this writer is made for.
    const Core::Array<int32_t>& map_;
    const char* itemName_;
};

// Reads into a map that already has its processor channel count. The stored
// count says how many entries the writer had; it may disagree with the
// stored channel count in a damaged state, so it only limits what is read
// and never sizes anything.
class CMapReader : public Serialization::IDeSerialize
{
public:
    using Normalizer = int (*)(int);

    CMapReader(Core::Array<int32_t>& map, const char* itemName, Normalizer normalize)
        : map_(map), itemName_(itemName), normalize_(normalize) {}

    // A full read needs the count and every entry it promises. An incremental read accepts gaps:
    // without a count it tries each entry of the map, and those not found keep their values.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        int32_t stored = 0;
        const bool haveCount = stream.ReadInt(CListValueName(itemName_, "Count").Get(), stored);
        if (!haveCount && !stream.IsIncremental())
            return false;
        int readable = map_.GetSize();
        if (haveCount) {
            // With a map of 3 entries, a stored 5 reads 3, a stored -2 reads none, and a stored 1
            // reads entry 0 and sets entries 1 and 2 to -1.
            readable = std::clamp(stored, 0, map_.GetSize());
            // Channels the writer had no entry for read nothing.
            for (int i = readable; i < map_.GetSize(); ++i)
                map_[i] = -1;
        }
        bool allRead = haveCount;
        for (int i = 0; i < readable; ++i) {
            int32_t entry = 0;
            if (stream.ReadInt(CListValueName(itemName_, i).Get(), entry))
                map_[i] = normalize_(entry);
            else
                allRead = false;
        }
        return allRead || stream.IsIncremental();
    }

private:
    Core::Array<int32_t>& map_;
    const char* itemName_;
    Normalizer normalize_;
};

} // namespace

// The lookups are copied along with the maps they invert, so no rebuild is needed. In mapped mode
// the stream sets are pointed at new streams in each block before the processor runs.
CProcessorIOMap::CProcessorIOMap(const CProcessorIOMap& other)
    : inputsCount_(other.inputsCount_),
      outputsCount_(other.outputsCount_),
      inputStreams_(other.inputStreams_),
      outputStreams_(other.outputStreams_)
{
    CopyArray(inputsMap_, other.inputsMap_);
    CopyArray(outputsMap_, other.outputsMap_);
    CopyArray(channelToInput_, other.channelToInput_);
    CopyArray(channelToOutput_, other.channelToOutput_);
    // Sinks only swallow what unmapped outputs write; their values matter
    // for one block at most.
    SetSinkCount(other.outputSinks_.GetSize());
}

void CProcessorIOMap::CopyArray(Core::Array<int32_t>& to, const Core::Array<int32_t>& from)
{
    to.SetSize(from.GetSize());
    std::copy_n(from.GetData(), from.GetSize(), to.GetData());
}

// Every negative count becomes -1, so the setters' comparison with the current count sees a single
// automatic value.
int CProcessorIOMap::NormalizeCount(int count)
{
    return count < 0 ? -1 : std::min(count, kMaxIOMapChannels);
}

// A channel out of range becomes unmapped instead of being clamped, which would route it to some
// other channel. It also bounds the lookups, which the channel setters grow to channel + 1.
int CProcessorIOMap::NormalizeChannel(int channel)
{
    return channel < 0 || channel >= kMaxIOMapChannels ? -1 : channel;
}

void CProcessorIOMap::ResizeMap(Core::Array<int32_t>& map, int count)
{
    map.Resize(std::max(count, 0), -1);
}

// Inverts the map within the lookup's present size; a higher channel that reads is passed over, so
// callers grow the lookup first. When several entries name one channel the last wins: the map {2,
// 0, 2} gives a lookup of 3 entries {1, -1, 2}. A count of -1 leaves all entries at -1.
void CProcessorIOMap::RebuildLookup(Core::Array<int32_t>& lookup, const Core::Array<int32_t>& map, int count)
{
    std::fill_n(lookup.GetData(), lookup.GetSize(), -1);
    const int mapped = std::min(count, map.GetSize());
    for (int i = 0; i < mapped; ++i) {
        const int entry = map[i];
        if (entry >= 0 && entry < lookup.GetSize())
            lookup[entry] = i;
    }
}

void CProcessorIOMap::SizeLookupToEntries(Core::Array<int32_t>& lookup, const Core::Array<int32_t>& map, int count)
{
    int size = 0;
    const int mapped = std::min(count, map.GetSize());
    // An unmapped entry adds nothing, as -1 + 1 is 0. The map {4, -1, 1} gives size 5 and the
    // lookup {-1, 2, -1, -1, 0}.
    for (int i = 0; i < mapped; ++i)
        size = std::max(size, map[i] + 1);
    lookup.SetSize(size);
    RebuildLookup(lookup, map, count);
}

void CProcessorIOMap::SetSinkCount(int count)
{
    outputSinks_.SetSize(std::max(count, 0));
}

void CProcessorIOMap::SetInputsCount(int count)
{
    count = NormalizeCount(count);
    if (count == inputsCount_)
        return;
    const int old = inputsCount_;
    inputsCount_ = count;
    ResizeMap(inputsMap_, count);
    inputStreams_.SetCount(std::max(count, 0));
    // Leaving automatic mode starts from the identity map, which keeps the one to one routing
    // until SetInputChannel changes it. Between two explicit counts the entries that remain keep
    // their channels.
    if (old < 0) {
        for (int i = 0; i < inputsMap_.GetSize(); ++i)
            inputsMap_[i] = i;
        channelToInput_.SetSize(inputsMap_.GetSize());
    }
    // Needed after shrinking too: the lookup would otherwise still name inputs that are gone.
    RebuildLookup(channelToInput_, inputsMap_, inputsCount_);
}

void CProcessorIOMap::SetOutputsCount(int count)
{
    count = NormalizeCount(count);
    if (count == outputsCount_)
        return;
    const int old = outputsCount_;
    outputsCount_ = count;
    ResizeMap(outputsMap_, count);
    outputStreams_.SetCount(std::max(count, 0));
    // MapOutputs picks the sink by output number, so there has to be one for each output.
    SetSinkCount(count);
    if (old < 0) {
        for (int i = 0; i < outputsMap_.GetSize(); ++i)
            outputsMap_[i] = i;
        channelToOutput_.SetSize(outputsMap_.GetSize());
    }
    RebuildLookup(channelToOutput_, outputsMap_, outputsCount_);
}

// The result -1 stands for automatic mode, an index out of range and an unmapped input alike.
int32_t CProcessorIOMap::GetInputChannel(int input) const
{
    if (inputsCount_ < 0 || input < 0 || input >= inputsMap_.GetSize())
        return -1;
    return inputsMap_[input];
}

// Does nothing in automatic mode, where the map is empty.
void CProcessorIOMap::SetInputChannel(int input, int channel)
{
    if (input < 0 || input >= inputsMap_.GetSize())
        return;
    channel = NormalizeChannel(channel);
    inputsMap_[input] = channel;
    if (channel >= channelToInput_.GetSize())
        channelToInput_.SetSize(channel + 1);
    // A full rebuild, since another input may name the channel this one just left and has to take
    // over its lookup entry.
    RebuildLookup(channelToInput_, inputsMap_, inputsCount_);
}

int32_t CProcessorIOMap::GetOutputChannel(int output) const
{
    if (outputsCount_ < 0 || output < 0 || output >= outputsMap_.GetSize())
        return -1;
    return outputsMap_[output];
}

void CProcessorIOMap::SetOutputChannel(int output, int channel)
{
    if (output < 0 || output >= outputsMap_.GetSize())
        return;
    channel = NormalizeChannel(channel);
    outputsMap_[output] = channel;
    if (channel >= channelToOutput_.GetSize())
        channelToOutput_.SetSize(channel + 1);
    RebuildLookup(channelToOutput_, outputsMap_, outputsCount_);
}

// When several outputs name the channel, this is the highest numbered of them.
int32_t CProcessorIOMap::GetOutputForChannel(int channel) const
{
    if (channel < 0 || channel >= channelToOutput_.GetSize())
        return -1;
    return channelToOutput_[channel];
}

// The lookups and streams are left out: the lookups follow from the maps, though their sizes may
// differ between equal maps, and the streams belong to a block.
bool CProcessorIOMap::operator==(const CProcessorIOMap& other) const
{
    const auto sameEntries = [](const Core::Array<int32_t>& a, const Core::Array<int32_t>& b) {
        return a.GetSize() == b.GetSize() && std::equal(a.GetData(), a.GetData() + a.GetSize(), b.GetData());
    };
    return inputsCount_ == other.inputsCount_ && outputsCount_ == other.outputsCount_ &&
           sameEntries(inputsMap_, other.inputsMap_) && sameEntries(outputsMap_, other.outputsMap_);
}

bool CProcessorIOMap::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool written = stream.WriteInt("inputsCount", inputsCount_);
    written = stream.WriteInt("outputsCount", outputsCount_) && written;
    // An automatic direction is stored as its count of -1 alone.
    if (inputsCount_ >= 0)
        written = stream.WriteObject("inputsMap", CMapWriter(inputsMap_, "in")) && written;
    if (outputsCount_ >= 0)
        written = stream.WriteObject("outputsMap", CMapWriter(outputsMap_, "out")) && written;
    return written;
}

bool CProcessorIOMap::ReadMap(const Serialization::IReadDataStream& stream, const char* objectName,
                              const char* itemName, Core::Array<int32_t>& map)
{
    CMapReader reader(map, itemName, &NormalizeChannel);
    return stream.ReadObject(objectName, reader);
}

// The order matters: counts first, then the maps resized to them, because CMapReader fills a map
// without sizing it, and the lookups last. A missing count keeps the current one. The lookups are
// rebuilt even when something failed to read, so they match whatever the maps now hold.
bool CProcessorIOMap::DeSerialize(const Serialization::IReadDataStream& stream)
{
    bool allRead = true;
    int32_t count = 0;
    if (stream.ReadInt("inputsCount", count))
        inputsCount_ = NormalizeCount(count);
    else
        allRead = false;
    ResizeMap(inputsMap_, inputsCount_);
    inputStreams_.SetCount(std::max(inputsCount_, 0));

    if (stream.ReadInt("outputsCount", count))
        outputsCount_ = NormalizeCount(count);
    else
        allRead = false;
    ResizeMap(outputsMap_, outputsCount_);
    outputStreams_.SetCount(std::max(outputsCount_, 0));
    SetSinkCount(outputsCount_);

    if (inputsCount_ >= 0)
        allRead = ReadMap(stream, "inputsMap", "in", inputsMap_) && allRead;
    if (outputsCount_ >= 0)
        allRead = ReadMap(stream, "outputsMap", "out", outputsMap_) && allRead;

    // Sized by the entries, not the count, since two inputs may well read channels 6 and 7.
    SizeLookupToEntries(channelToInput_, inputsMap_, inputsCount_);
    SizeLookupToEntries(channelToOutput_, outputsMap_, outputsCount_);
    return allRead || stream.IsIncremental();
}

// Unmapped inputs, and those whose channel this block lacks, all share the one silent stream.
void CProcessorIOMap::MapInputs(const CProcessContext& context, StreamSet& silentSource)
{
    const int outer = context.inputs->GetCount();
    for (int i = 0; i < inputStreams_.GetCount(); ++i) {
        const int channel = inputsMap_[i];
        if (channel >= 0 && channel < outer)
            inputStreams_.SetItem(i, context.inputs, channel);
        else
            inputStreams_.SetItem(i, &silentSource, 0);
    }
}

// Sends an output to scratch when writing it in place would destroy an input that another
// processor channel still has to read. With inputs {0, 1}, outputs {1, 0} and a host that passes
// the same buffers both ways, output 0 writes channel 1, which input 1 reads, so it goes to
// scratch 1; output 1 goes to scratch 0 likewise. When reader and output have the same number, the
// processor works in place as in automatic mode.
void CProcessorIOMap::MapOutputs(const CProcessContext& context, StreamSet& scratch, int automaticInputs)
{
    const int outer = context.outputs->GetCount();
    const int outerInputs = context.inputs ? context.inputs->GetCount() : 0;
    for (int o = 0; o < outputStreams_.GetCount(); ++o) {
        const int channel = outputsMap_[o];
        if (channel < 0 || channel >= outer) {
            outputStreams_.SetItem(o, &sinkSet_, o);
            continue;
        }
        // The processor input that reads this outer channel, if any.
        int reader = -1;
        // Automatic inputs read the outer channel of their own number, up to the count the window
        // passes on.
        if (inputsCount_ < 0)
            reader = channel < automaticInputs ? channel : -1;
        else if (channel < channelToInput_.GetSize())
            reader = channelToInput_[channel];
        const bool redirect = channel < outerInputs && reader >= 0 && reader != o &&
                              StreamsOverlap(context.inputs->GetItem(channel), context.outputs->GetItem(channel)) &&
                              channel < scratch.GetCount() &&
                              scratch.GetItem(channel).GetSampleCount() >= context.sampleCount;
        if (redirect)
            outputStreams_.SetItem(o, &scratch, channel);
        else
            outputStreams_.SetItem(o, context.outputs, channel);
    }
}

// Each outer output ends in one of three ways: written by the processor, filled from the outer
// input of the same number, or silenced when there is no such input. In automatic mode the
// processor wrote through the window, so nothing is copied back.
void CProcessorIOMap::CompleteOutputs(const CProcessContext& context, int outputLimit)
{
    const int n = context.sampleCount;
    const bool automatic = outputsCount_ < 0;
    for (int a = 0; a < context.outputs->GetCount(); ++a) {
        int k = a;
        if (!automatic)
            k = a < channelToOutput_.GetSize() ? channelToOutput_[a] : -1;
        IAudioStream& output = context.outputs->GetItem(a);
        if (k >= 0 && k < outputLimit) {
            // A direct output is the outer one itself, and CopyStream then
            // does nothing; a redirected one comes back from scratch.
            if (!automatic && k < outputStreams_.GetCount())
                CopyStream(outputStreams_.GetItem(k), output, n);
        } else if (context.inputs && context.inputs->GetCount() > a) {
            CopyStream(context.inputs->GetItem(a), output, n);
        } else {
            SilenceStream(output);
        }
    }
}

void CProcessorIOMap::ProcessBlock(const CProcessorCall& call, int processorInputs, int processorOutputs,
                                   const CProcessContext& context, StreamSet& scratch, int inputs, int outputs)
{
    const int n = context.sampleCount;
    // Lives until the end of the block because inputStreams_ may refer to it while the processor
    // runs.
    CEmptyStreams silentSource(1, n);
    // Repeated for every block, since the processor may have written to the sinks in the last one.
    for (int o = 0; o < outputSinks_.GetSize(); ++o) {
        outputSinks_[o].SetSilent(true);
        outputSinks_[o].SetSampleCount(n);
    }

    // A negative request means all the processor has; the result is then held to what the block
    // and the processor offer. With a request of -1 and 2 processor inputs, a block of 6 channels
    // gives 2 and a block of 1 gives 1.
    if (inputs < 0)
        inputs = processorInputs;
    if (context.inputs)
        inputs = std::min(inputs, context.inputs->GetCount());
    inputs = std::min(inputs, processorInputs);
    if (outputs < 0)
        outputs = processorOutputs;
    if (context.outputs)
        outputs = std::min(outputs, context.outputs->GetCount());
    outputs = std::min(outputs, processorOutputs);

    using Window = Containers::TVectorAdapter<IAudioStream, IAudioStream, StreamSet>;
    Window inputWindow(context.inputs, 0, inputs);
    Window outputWindow(context.outputs, 0, outputs);

    // Only the copy gets the routed streams: CompleteOutputs still needs the outer ones in
    // context.
    CProcessContext routed = context;
    if (context.inputs) {
        if (inputsCount_ < 0) {
            routed.inputs = &inputWindow;
        } else {
            MapInputs(context, silentSource);
            routed.inputs = &inputStreams_;
        }
    }
    if (context.outputs) {
        if (outputsCount_ < 0) {
            routed.outputs = &outputWindow;
        } else {
            // Passes the limited input count, so that the overlap test assumes the same inputs as
            // inputWindow.
            MapOutputs(context, scratch, inputs);
            routed.outputs = &outputStreams_;
        }
    }

    call.process(call.target, routed);

    if (!context.outputs)
        return;
    // A custom map may name more outputs than the processor has; those it
    // never writes, so their outer channels take the dry signal instead.
    const int outputLimit = outputsCount_ < 0 ? outputs : std::min<int>(outputsCount_, processorOutputs);
    CompleteOutputs(context, outputLimit);
}

} // namespace Vexlo::Audio::DSP
