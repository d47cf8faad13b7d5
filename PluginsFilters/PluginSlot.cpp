/*
 * Runs one hosted plug-in on the grid's streams and tells the caller which channels a block
 * changes, touches or delays. Assigning a value caches the plug-in and its I/O map as bare
 * pointers into that value, and the processor's channel counts beside them. A block then goes
 * either through the custom map or through automatic routing, which narrows the streams to what
 * the plug-in takes and copies the rest. A mono output is afterwards spread over the slot's
 * channels. The mask and latency answers repeat the same narrowing without running anything, so a
 * change to the routing must be made in them too.
 */
#include "PluginsFilters/PluginSlot.h"

#include <algorithm>

#include "Vexlo/Audio/DSP/StreamOperations.h"
#include "Vexlo/Audio/Plugin/PluginCategory.h"
#include "Vexlo/Audio/PluginHost/AudioPluginPropertyValue.h"
#include "Vexlo/DataModel/Objects/IDynamicPropertyValue.h"

namespace PluginsFilters {

namespace PropertyValueIds = Vexlo::Audio::PluginHost::PropertyValueIds;
using Vexlo::Audio::Plugin::IAudioPlugin;
using Vexlo::Audio::Plugin::IAudioProcessor;

void CPluginSlot::Release(DSP::CRetiredValues* retirer)
{
    // The pointers into the value are cleared before the reference is given up, so the slot
    // already counts as empty when the value goes.
    DSP::TCustomPropertyItem* value = value_;
    value_ = nullptr;
    plugin_ = nullptr;
    ioMap_ = nullptr;
    if (value == nullptr)
        return;
    if (retirer != nullptr)
        retirer->Retire(value);
    else
        value->Release();
}

void CPluginSlot::Assign(DSP::TCustomPropertyItem& value, DSP::CRetiredValues* retirer)
{
    value.AddRef();
    DSP::TCustomPropertyItem* previous = value_;
    value_ = &value;
    const Vexlo::DataModel::Objects::IDynamicPropertyValue& held = value.Get();
    plugin_ = static_cast<IAudioPlugin*>(const_cast<void*>(held.GetMember(PropertyValueIds::kAudioPlugin)));
    // Values are never changed once handed over, but the map keeps the
    // per-block routing of its streams, which only this slot touches.
    ioMap_ = static_cast<DSP::CProcessorIOMap*>(const_cast<void*>(held.GetMember(PropertyValueIds::kProcessorIOMap)));
    // Zero in both makes the next UpdateLatency see a nonzero processor latency as a change and
    // store it without any earlier limit.
    latency_ = reported_ = 0;
    ReadIOCounts();
    if (previous == nullptr)
        return;
    if (retirer != nullptr)
        retirer->Retire(previous);
    else
        previous->Release();
}

CPluginSlot::ChannelMask CPluginSlot::Process(const DSP::CProcessContext& context, StreamSet& scratch, bool respread)
{
    if (plugin_ == nullptr)
        return 0;
    IAudioProcessor& processor = plugin_->GetProcessor();
    // All ones stands for "any channel may have changed" and remains the answer when a custom map
    // runs.
    ChannelMask written = ~ChannelMask{0};
    if (ioMap_ != nullptr)
        ioMap_->Process(processor, context, scratch, inputCount_, outputCount_);
    else
        written = ProcessAutomatic(processor, context);
    // A map with a negative output count leaves the outputs to the automatic rule, so a mono
    // result is spread here as well.
    if (ioMap_ == nullptr || ioMap_->GetOutputsCount() < 0)
        written |= SpreadMono(processor, context, !respread);
    return written;
}

CPluginSlot::ChannelMask CPluginSlot::SpreadOverUnread(int channels) const
{
    if (plugin_ == nullptr || ioMap_ != nullptr)
        return 0;
    int inputs = processorInputs_;
    if (inputCount_ >= 0)
        inputs = std::min(inputs, inputCount_);
    // A mono plug-in on 4 channels, with a channel count of 4, gives 0b1110; with two inputs in
    // use it gives 0, as channel 1 is then read.
    return inputs <= 1 ? SpreadChannels(channels) : 0;
}

// The channel count must not be smaller than the previous slot's: after a slot spreading over 4
// channels, one spreading over 2 would leave channels 2 and 3 without their copies.
bool CPluginSlot::Respreads(const CPluginSlot& previous) const
{
    // A custom map may read any channel.
    if (plugin_ == nullptr || ioMap_ != nullptr || channelCount_ < previous.channelCount_)
        return false;
    int inputs = processorInputs_;
    if (inputCount_ >= 0)
        inputs = std::min(inputs, inputCount_);
    return inputs <= 1 && processorOutputs_ == 1;
}

CPluginSlot::ChannelMask CPluginSlot::ProcessAutomatic(IAudioProcessor& processor, const DSP::CProcessContext& context)
{
    // a and b become the smallest of the processor's count, the slot's limit and the streams
    // present. A stereo processor limited to one input on 4 streams gets a = 1 and b = 2.
    int a = processorInputs_;
    int b = processorOutputs_;
    if (inputCount_ >= 0)
        a = std::min(a, inputCount_);
    if (outputCount_ >= 0)
        b = std::min(b, outputCount_);
    if (context.inputs != nullptr)
        a = std::min(a, context.inputs->GetCount());
    if (context.outputs != nullptr)
        b = std::min(b, context.outputs->GetCount());
    // Sets the processor takes whole go to it as they are, without views.
    const bool wholeInputs = context.inputs == nullptr || a == context.inputs->GetCount();
    const bool wholeOutputs = context.outputs == nullptr || b == context.outputs->GetCount();
    DSP::CProcessContext narrowed = context;
    if (!wholeInputs) {
        inputsView_ = StreamsView(context.inputs, 0, a);
        narrowed.inputs = &inputsView_;
    }
    if (!wholeOutputs) {
        outputsView_ = StreamsView(context.outputs, 0, b);
        narrowed.outputs = &outputsView_;
    }
    processor.Process(wholeInputs && wholeOutputs ? context : narrowed);
    // The processor sees only the first b outputs; those past them are
    // copies of their inputs.
    const ChannelMask written = context.outputs == nullptr ? 0 : FirstChannels(b);
    // In place, the channels past the processor's already hold their input.
    if (context.outputs == nullptr || context.outputs == context.inputs)
        return written;
    const int n = context.sampleCount;
    // The channels a mono output is spread over get the spread instead (this
    // slot's, or that of the next slot, which writes them all as well).
    const ChannelMask spread = processorOutputs_ == 1
                                   ? FirstChannels(std::min(context.outputs->GetCount(), channelCount_)) & ~ChannelMask{1}
                                   : 0;
    // Channels from kMaskedChannels on have no bit to test, so they take the plain copy here;
    // shifting by 64 or more would be undefined.
    for (int i = std::max(b, 0); i < context.outputs->GetCount(); ++i) {
        if (i < kMaskedChannels && ((spread >> i) & 1u) != 0)
            continue;
        DSP::IAudioStream& output = context.outputs->GetItem(i);
        if (context.inputs != nullptr && i < context.inputs->GetCount())
            DSP::CopyStream(context.inputs->GetItem(i), output, n);
        else
            DSP::SilenceStreamBlock(output, n);
    }
    // Outputs past the inputs are silenced, not passed.
    if (context.inputs == nullptr)
        return ~ChannelMask{0};
    // With 2 inputs, 4 outputs and b = 1 this gives 0b1101: channel 0 was processed, channels 2
    // and 3 were silenced, and channel 1 merely equals its input.
    return written | (~FirstChannels(context.inputs->GetCount()) & FirstChannels(context.outputs->GetCount()));
}

CPluginSlot::ChannelMask CPluginSlot::ChannelsTouched(int channels) const
{
    if (plugin_ == nullptr)
        return 0;
    if (ioMap_ != nullptr)
        return ~ChannelMask{0};
    // As ProcessAutomatic and SpreadMono narrow them.
    int a = std::min(processorInputs_, channels);
    int b = std::min(processorOutputs_, channels);
    if (inputCount_ >= 0)
        a = std::min(a, inputCount_);
    if (outputCount_ >= 0)
        b = std::min(b, outputCount_);
    // The larger count covers reads and writes alike. A mono output also reaches the spread
    // channels, so b = 1 alone would miss them.
    ChannelMask touched = FirstChannels(std::max(a, b));
    if (processorOutputs_ == 1)
        touched |= FirstChannels(std::min(channels, channelCount_));
    return touched;
}

CPluginSlot::ChannelMask CPluginSlot::SpreadChannels(int channels) const
{
    // A custom map's spread is its own.
    if (plugin_ == nullptr || ioMap_ != nullptr || processorOutputs_ != 1)
        return 0;
    // Channel 0 is left out because it is the source of the copies.
    return FirstChannels(std::min(channels, channelCount_)) & ~ChannelMask{1};
}

CPluginSlot::ChannelMask CPluginSlot::SpreadMono(IAudioProcessor& processor, const DSP::CProcessContext& context,
                                                 bool copy)
{
    (void)processor;
    if (processorOutputs_ != 1 || context.outputs == nullptr)
        return 0;
    const int m = std::min(context.outputs->GetCount(), channelCount_);
    for (int i = 1; copy && i < m; ++i)
        DSP::CopyStream(context.outputs->GetItem(0), context.outputs->GetItem(i), context.sampleCount);
    // The mask is the same when copying is skipped, since those channels no longer hold their
    // inputs' signal and the next slot writes them. Channel 0 is included.
    return FirstChannels(m);
}

int32_t CPluginSlot::GetChannelLatency(int channel) const
{
    if (plugin_ == nullptr || latency_ == 0)
        return latency_;
    // With a map that lists its outputs, a channel no output feeds bypasses the plug-in and so has
    // no delay.
    if (ioMap_ != nullptr && ioMap_->GetOutputsCount() >= 0)
        return ioMap_->GetOutputForChannel(channel) < 0 ? 0 : latency_;
    int m = processorOutputs_;
    if (outputCount_ >= 0)
        m = std::min(m, outputCount_);
    if (m == 1)
        return channel < channelCount_ ? latency_ : 0;
    // Two outputs with a latency of 64 delay channels 0 and 1 by 64 and channel 2 by 0.
    return m > channel ? latency_ : 0;
}

void CPluginSlot::UpdateLatency()
{
    const int32_t latency = plugin_ != nullptr ? plugin_->GetProcessor().GetLatency() : 0;
    // Compared with the reported value, not the counted one, so a limit survives repeated calls:
    // 512 limited to 256 stays 256 until the processor reports something other than 512.
    if (latency != reported_)
        reported_ = latency_ = latency;
}

void CPluginSlot::Refresh()
{
    UpdateLatency();
    ReadIOCounts();
}

void CPluginSlot::ReadIOCounts()
{
    if (plugin_ == nullptr) {
        // Release leaves the old counts standing; for an empty slot they become zero here.
        processorInputs_ = processorOutputs_ = 0;
        return;
    }
    const DSP::IIOConfiguration& configuration = plugin_->GetProcessor().GetIOConfiguration();
    processorInputs_ = configuration.GetInputs().GetCount();
    processorOutputs_ = configuration.GetOutputs().GetCount();
}

int32_t CPluginSlot::LimitLatency(int32_t most)
{
    // Taken from the reported latency, so a later, looser limit can raise the count again: 512
    // limited to 256 and then to 1000 counts 512.
    latency_ = std::min(reported_, most);
    return latency_;
}

bool CPluginSlot::IsInstrument() const
{
    if (plugin_ == nullptr)
        return false;
    return Vexlo::Audio::Plugin::GeneratesWithoutInput(plugin_->GetProductInfo().GetCategory());
}

} // namespace PluginsFilters
