#pragma once
// One of the slot grid's 64 slots: the hosted plug-in its custom property
// carries, the channels the plug-in may take and give, and the latency it
// adds on each of the grid's channels.

#include <cstdint>

#include "Vexlo/Audio/DSP/FilterPropertiesInterface.h"
#include "Vexlo/Audio/DSP/ProcessContext.h"
#include "Vexlo/Audio/DSP/ProcessorIOMap.h"
#include "Vexlo/Audio/DSP/RetiredValues.h"
#include "Vexlo/Audio/Plugin/IAudioPlugin.h"
#include "Vexlo/Containers/VectorAdapter.h"

namespace PluginsFilters {

namespace DSP = Vexlo::Audio::DSP;

class CPluginSlot
{
public:
    using StreamSet = Vexlo::Containers::IVector<DSP::IAudioStream>;
    // A bit per channel, channel c in bit c; channels from kMaskedChannels
    // on have none and count as changed.
    using ChannelMask = uint64_t;
    static constexpr int kMaskedChannels = 64;
    static ChannelMask FirstChannels(int count)
    {
        return count <= 0 ? 0 : count >= kMaskedChannels ? ~ChannelMask{0} : (ChannelMask{1} << count) - 1;
    }

    CPluginSlot() = default;
    CPluginSlot(const CPluginSlot&) = delete;
    CPluginSlot& operator=(const CPluginSlot&) = delete;

    // Lets go of the held value through the retirer (may be null), so that
    // the audio thread never destroys a hosted plug-in. Counts stay.
    void Release(DSP::CRetiredValues* retirer);
    // Holds the new value (a reference is added before the old one goes,
    // so assigning the value already held is safe); stored latency 0.
    void Assign(DSP::TCustomPropertyItem& value, DSP::CRetiredValues* retirer);
    bool IsLoaded() const { return plugin_ != nullptr; }
    // -1: no limit.
    void SetIOCounts(int32_t inputs, int32_t outputs)
    {
        inputCount_ = inputs;
        outputCount_ = outputs;
    }
    void SetChannelCount(int32_t channels) { channelCount_ = channels; }

    // Runs the processor on the context's streams; scratch serves a custom
    // I/O map. Channels the processor does not produce pass through.
    // Answers the channels the block may have changed (all with a custom
    // map; none for an empty slot). A mono output is spread over the
    // channels unless respread: the slot run next on the same streams
    // spreads its own over them (see Respreads), and nothing reads them
    // before that.
    ChannelMask Process(const DSP::CProcessContext& context, StreamSet& scratch, bool respread = false);
    // Whether this slot, run in place after previous, reads none of the
    // channels previous spreads a mono output over but the first, and
    // spreads its own mono output over all of them.
    bool Respreads(const CPluginSlot& previous) const;
    // The channels a block in place on that many channels may read or write
    // (all with a custom map; none for an empty slot).
    ChannelMask ChannelsTouched(int channels) const;
    // The channels but the first that a block on that many channels fills
    // with copies of the first: those a mono output is spread over.
    ChannelMask SpreadChannels(int channels) const;
    // Those of them a block writes without reading them: the plug-in reads
    // at most the first channel.
    ChannelMask SpreadOverUnread(int channels) const;
    int32_t GetChannelLatency(int channel) const;
    // The latency the grid counts for the slot: the processor's own as last
    // stored, unless the grid limited it.
    int32_t GetLatency() const { return latency_; }
    // The processor's own latency as last stored.
    int32_t GetReportedLatency() const { return reported_; }
    // Stores the processor's current latency (0 when empty); a change
    // undoes the limit.
    void UpdateLatency();
    // Stores the latency and reads the processor's channel counts again,
    // which the slot's blocks and channel answers use: the grid calls it
    // before every block (a processor's configuration changes only while
    // no block runs).
    void Refresh();
    // Counts at most most samples of the stored latency; answers the
    // latency counted.
    int32_t LimitLatency(int32_t most);

    Vexlo::Audio::Plugin::IAudioProcessor* GetProcessor() const
    {
        return plugin_ != nullptr ? &plugin_->GetProcessor() : nullptr;
    }
    Vexlo::Audio::Plugin::IAudioPlugin* GetPlugin() const { return plugin_; }
    bool IsInstrument() const;

private:
    using StreamsView = Vexlo::Containers::TVectorAdapter<DSP::IAudioStream, DSP::IAudioStream, StreamSet>;

    // Both answer the channels they wrote.
    ChannelMask ProcessAutomatic(Vexlo::Audio::Plugin::IAudioProcessor& processor,
                                 const DSP::CProcessContext& context);
    // Copies unless told not to; answers the channels spread over.
    void ReadIOCounts();
    ChannelMask SpreadMono(Vexlo::Audio::Plugin::IAudioProcessor& processor, const DSP::CProcessContext& context,
                           bool copy);

    DSP::TCustomPropertyItem* value_ = nullptr;
    Vexlo::Audio::Plugin::IAudioPlugin* plugin_ = nullptr;
    // The value's own map while it is custom; only the grid processes
    // through it.
    DSP::CProcessorIOMap* ioMap_ = nullptr;
    int32_t latency_ = 0;
    int32_t reported_ = 0;
    int32_t channelCount_ = 1;
    int32_t inputCount_ = -1;
    int32_t outputCount_ = -1;
    // The processor's configuration's channel counts as last read.
    int32_t processorInputs_ = 0;
    int32_t processorOutputs_ = 0;
    StreamsView inputsView_;
    StreamsView outputsView_;
};

} // namespace PluginsFilters
