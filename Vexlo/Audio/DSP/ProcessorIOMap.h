#pragma once
// Routes the channels a host gives a processor (the outer channels) to the
// processor's own inputs and outputs. In automatic mode processor channel i
// is outer channel i; in custom mode each processor channel names the outer
// channel it reads or feeds, -1 for none.
//
// The counts and entries change on the main thread only; Process runs on the
// audio thread and allocates nothing: mapper items, sinks and reverse lookups
// are sized whenever a count or an entry changes.

#include <cstdint>

#include "Vexlo/Audio/DSP/AudioStream.h"
#include "Vexlo/Audio/DSP/ProcessContext.h"
#include "Vexlo/Containers/VectorAdapter.h"
#include "Vexlo/Containers/VectorMapper.h"
#include "Vexlo/Core/Array.h"
#include "Vexlo/Serialization/Serializable.h"

namespace Vexlo::Audio::DSP {

// No processor or host has more channels than this. A stored map, or an
// edit, naming more processor channels is cut to it, and an entry naming an
// outer channel at or beyond it counts as none: a damaged state must not make
// the reverse lookups or the stream mappers allocate without bound.
inline constexpr int kMaxIOMapChannels = 1024;

class CProcessorIOMap : public virtual Serialization::ISerializable
{
public:
    using StreamSet = Containers::IVector<IAudioStream>;
    // The key under which a hosted plug-in's value answers its custom map.
    static constexpr const char* kClassId = "{9CBE95AB-0FFA-4D53-BDC3-E36467C9CCC0}";

    CProcessorIOMap() = default;
    CProcessorIOMap(const CProcessorIOMap& other);
    CProcessorIOMap& operator=(const CProcessorIOMap&) = delete;

    bool IsCustom() const { return inputsCount_ != -1 || outputsCount_ != -1; }

    int32_t GetInputsCount() const { return inputsCount_; }
    int32_t GetOutputsCount() const { return outputsCount_; }
    void SetInputsCount(int count);
    void SetOutputsCount(int count);

    int32_t GetInputChannel(int input) const;
    void SetInputChannel(int input, int channel);
    int32_t GetOutputChannel(int output) const;
    void SetOutputChannel(int output, int channel);

    // The processor output that feeds an outer channel, -1 for none.
    int32_t GetOutputForChannel(int channel) const;

    bool operator==(const CProcessorIOMap& other) const;
    bool operator!=(const CProcessorIOMap& other) const { return !(*this == other); }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Runs the processor for one block through the map. inputs and outputs
    // are the outer channel counts to use, -1 for as many as possible. The
    // scratch set holds the outputs that would overwrite, in a host's
    // in-place buffer, an outer input another processor input still reads;
    // its channels must hold a block each. The processor offers
    // GetIOConfiguration() (its current IIOConfiguration) and
    // Process(const CProcessContext&).
    template <class TProcessor>
    void Process(TProcessor& processor, const CProcessContext& context, StreamSet& scratch, int inputs,
                 int outputs)
    {
        const auto& configuration = processor.GetIOConfiguration();
        const CProcessorCall call{&processor, [](void* target, const CProcessContext& routed) {
                                      static_cast<TProcessor*>(target)->Process(routed);
                                  }};
        ProcessBlock(call, configuration.GetInputs().GetCount(), configuration.GetOutputs().GetCount(),
                     context, scratch, inputs, outputs);
    }

private:
    // The processor behind Process, without a heap-allocated callable.
    struct CProcessorCall
    {
        void* target;
        void (*process)(void* target, const CProcessContext& context);
    };

    void ProcessBlock(const CProcessorCall& call, int processorInputs, int processorOutputs,
                      const CProcessContext& context, StreamSet& scratch, int inputs, int outputs);
    void MapInputs(const CProcessContext& context, StreamSet& silentSource);
    void MapOutputs(const CProcessContext& context, StreamSet& scratch, int automaticInputs);
    void CompleteOutputs(const CProcessContext& context, int outputLimit);

    static int NormalizeCount(int count);
    static int NormalizeChannel(int channel);
    static void ResizeMap(Core::Array<int32_t>& map, int count);
    static void RebuildLookup(Core::Array<int32_t>& lookup, const Core::Array<int32_t>& map, int count);
    static void SizeLookupToEntries(Core::Array<int32_t>& lookup, const Core::Array<int32_t>& map, int count);
    static void CopyArray(Core::Array<int32_t>& to, const Core::Array<int32_t>& from);
    static bool ReadMap(const Serialization::IReadDataStream& stream, const char* objectName, const char* itemName,
                        Core::Array<int32_t>& map);

    void SetSinkCount(int count);

    int32_t inputsCount_ = -1;
    int32_t outputsCount_ = -1;
    Core::Array<int32_t> inputsMap_;
    Core::Array<int32_t> outputsMap_;
    Containers::TVectorMapper<IAudioStream> inputStreams_;
    Containers::TVectorMapper<IAudioStream> outputStreams_;
    Core::Array<CEmptyStream> outputSinks_;
    Containers::TVectorAdapter<CEmptyStream, IAudioStream, Core::Array<CEmptyStream>> sinkSet_{&outputSinks_, 0, -1};
    Core::Array<int32_t> channelToInput_;
    Core::Array<int32_t> channelToOutput_;
};

} // namespace Vexlo::Audio::DSP
