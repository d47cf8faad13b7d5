// One block of the slot grid, and how it takes over its inputs.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "PluginsFilters/Braidmont.h"
#include "Vexlo/Audio/DSP/AutomaticIOMapping.h"
#include "Vexlo/Audio/DSP/FilterPropertiesVariationsInterface.h"
#include "Vexlo/Audio/DSP/StreamOperations.h"
#include "Vexlo/Audio/DSP/VectorClones.h"
#include "Vexlo/Audio/MIDI/MIDIMessage.h"
#include "Vexlo/Audio/PluginHost/MIDIRoutingTable.h"
#include "Vexlo/Audio/PluginHost/ParamsMappingTable.h"

namespace PluginsFilters {

namespace {

namespace P = GridParams;
using Vexlo::Audio::MIDI::IConstMIDIEvent;
using Vexlo::Audio::PluginHost::CMIDIRoutingTable;
using Vexlo::Audio::PluginHost::CParamsMappingTable;
using MIDIEvents = Vexlo::Containers::IConstVector<IConstMIDIEvent>;

bool IsOn(const DSP::IConstFilterProperties& properties, int param)
{
    return properties.GetParamsValues().GetValue(param) > 0.5;
}

int ToCount(double value) { return static_cast<int>(value + 0.5); }

// What a constant gain gives a sample: the product, with results whose
// exponent field is 0 (subnormals, -0) flushed to +0. Written as a compare
// of the magnitude, which the compiler turns into vector selects.
inline float FlushedProduct(float gain, float x)
{
    const float value = gain * x;
    return std::fabs(value) < std::numeric_limits<float>::min() ? 0.0f : value;
}

uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Nonzero when some sample changed. Wider vectors where the processor has
// them: the same products and compares, lane by lane.

VEXLO_VECTOR_CLONES uint32_t ScaleApart(const float* __restrict x, float* __restrict y, int n, float gain)
{
    uint32_t changed = 0;
    for (int i = 0; i < n; ++i) {
        const float value = FlushedProduct(gain, x[i]);
        changed |= Bits(value) ^ Bits(x[i]);
        y[i] = value;
    }
    return changed;
}

VEXLO_VECTOR_CLONES uint32_t ScaleInPlace(float* y, int n, float gain)
{
    uint32_t changed = 0;
    for (int i = 0; i < n; ++i) {
        const float value = FlushedProduct(gain, y[i]);
        changed |= Bits(value) ^ Bits(y[i]);
        y[i] = value;
    }
    return changed;
}

// Contiguous, readable for the whole block, and either the same memory or
// apart.
// The gain filter's ApplyConstantGain, with the wide loops above for a
// contiguous stream. False when no sample changed (true when unknown).
bool ApplyConstantGainInPlace(DSP::IAudioStream& stream, int n, float gain)
{
    // A silent stream holds +0, which the product and its flush leave +0:
    // it stays as it is, and silent for the stages after.
    if (stream.IsSilent() && std::isfinite(gain))
        return false;
    const float* x = stream.GetData();
    float* y = stream.BeginWrite();
    if (n > 0 && x != nullptr && x == y && stream.GetStride() == 1)
        return ScaleInPlace(y, n, gain) != 0;
    DSP::Filters::ApplyConstantGain(stream, n, gain);
    return true;
}

bool FitsFusedCopy(const DSP::IAudioStream& src, const DSP::IAudioStream& dst, int n)
{
    if (src.IsSilent() || src.GetStride() != 1 || dst.GetStride() != 1 || src.GetSampleCount() < n ||
        dst.GetSampleCount() < n)
        return false;
    const float* a = src.GetData();
    const float* b = dst.GetData();
    return a != nullptr && b != nullptr && (a == b || a + n <= b || b + n <= a);
}

} // namespace

void CBraidmont::UpdateSlots(const DSP::IConstFilterProperties& properties)
{
    if (!HasSampleRate())
        return;
    const int nIn = inputCount;
    const int nOut = outputCount;
    const int nCh = nIn == 1 && nOut == 2 ? 2 : std::min(nIn, nOut);
    const auto& changed = properties.GetDirtyFlags(DSP::kInputCustomProperties);
    const auto& values = properties.GetCustomPropertyValues();
    const int available = std::min(changed.GetCount(), values.GetCount());
    for (int s = 0; s < kSlotCount && s < available; ++s) {
        if (!changed.GetItem(s).IsDirty())
            continue;
        CPluginSlot& slot = slots_[s];
        planDirty_ = true;
        slot.Assign(values.GetValue(s), &retired_);
        if (auto* processor = slot.GetProcessor()) {
            const DSP::CAutoAudioIOMapper mapper(0, 0);
            const DSP::CAudioInitSettings adjusted =
                mapper.AdjustConfig(processor->GetProcessInfo(), DSP::CAudioInitSettings{0.0, 0, nIn, nOut, 0, 0});
            slot.SetIOCounts(adjusted.inputs, adjusted.outputs);
        }
        slot.SetChannelCount(nCh);
    }
    if (kMappingTableProperty < available && changed.GetItem(kMappingTableProperty).IsDirty())
        RetireTableRef(mappingTable_, &values.GetValue(kMappingTableProperty));
    if (kRoutingTableProperty < available && changed.GetItem(kRoutingTableProperty).IsDirty()) {
        RetireTableRef(routingTable_, &values.GetValue(kRoutingTableProperty));
        routing_ = static_cast<const CMIDIRoutingTable*>(routingTable_->Get().GetMember(CMIDIRoutingTable::kClassId));
        PlanMIDIRoutes();
    }

    const auto& params = properties.GetParamsValues();
    if (params.GetCount() < P::kCount)
        return;
    const int32_t columns = std::clamp(ToCount(params.GetValue(P::kColumns)), 0, kGridColumns);
    const int32_t rows = std::clamp(ToCount(params.GetValue(P::kRows)), 0, kGridRows);
    if (columns != columns_ || rows != rows_)
        planDirty_ = true;
    // The lines of rows leaving the grid keep their histories as they are:
    // what they skipped is taken up while the dry line holds just that.
    for (int r = std::max(rows, 0); r < rows_; ++r) {
        CatchUp(r, ~ChannelMask{0}, 0);
        CatchUpCopies(r, ~ChannelMask{0});
    }
    columns_ = columns;
    rows_ = rows;
    anySolo_ = false;
    for (int r = 0; r < rows_ && !anySolo_; ++r)
        anySolo_ = IsOn(properties, P::kSolo + r);
    for (int r = 0; r < kGridRows; ++r) {
        power_[r] = IsOn(properties, P::kPower + r);
        if (anySolo_)
            power_[r] = power_[r] && IsOn(properties, P::kSolo + r);
        flip_[r] = IsOn(properties, P::kFlipPhase + r);
    }
    mix_ = static_cast<float>(params.GetValue(P::kMix) * 0.01);
    const bool metersWereOn = metersOn_;
    metersOn_ = IsOn(properties, P::kLevelMeters);
    if (metersWereOn && !metersOn_ && inputMeter_ != nullptr && outputMeter_ != nullptr) {
        inputMeter_->Reset();
        outputMeter_->Reset();
    }
    average_ = !IsOn(properties, P::kSumming);
}

void CBraidmont::ApplyControlMapping(const DSP::IConstFilterProperties& properties)
{
    if (mappingTable_ == nullptr)
        return;
    const auto* table =
        static_cast<const CParamsMappingTable*>(mappingTable_->Get().GetMember(CParamsMappingTable::kClassId));
    if (table == nullptr)
        return;
    const auto& changed = properties.GetDirtyFlags(DSP::kInputParams);
    const auto& params = properties.GetParamsValues();
    const int rows = std::min(table->GetCount(), static_cast<int>(P::kControlCount));
    for (int i = 0; i < rows; ++i) {
        const int param = P::kControl + i;
        if (param >= changed.GetCount() || !changed.GetItem(param).IsDirty())
            continue;
        const CParamsMappingTable::PluginParamIndex& row = (*table)[i];
        if (row.pluginPropIndex < 0 || row.paramIndex < 0 || row.pluginPropIndex >= kSlotCount)
            continue;
        auto* processor = slots_[row.pluginPropIndex].GetProcessor();
        if (processor == nullptr || row.paramIndex >= processor->GetParameters().GetCount())
            continue;
        const auto& hosted = processor->GetParameters().GetItem(row.paramIndex);
        if (hosted.IsCaptured())
            continue;
        const double position = params.GetValue(param) * 0.01;
        processor->SetParameterValue(row.paramIndex, hosted.GetInfo().GetPositionMapper().PositionToValue(position));
    }
}

void CBraidmont::DriveGain(Gain* gain, const DSP::IConstFilterProperties& properties, int param)
{
    if (gain == nullptr || param >= properties.GetParamsValues().GetCount() ||
        gainDrive_.GetParamsValues().GetCount() < 1)
        return;
    gainDrive_.GetParamsValues().SetValue(0, properties.GetParamsValues().GetValue(param));
    gainDrive_.GetDirtyFlags(DSP::kInputParams).GetItem(0).SetDirty();
    gain->SetInputs(gainDrive_);
}

void CBraidmont::DriveIdleRowGains(const DSP::IConstFilterProperties& properties)
{
    const int processed = columns_ >= 3 ? rows_ : 0;
    for (int r = 0; r < kGridRows; ++r) {
        if (r < processed && power_[r])
            continue;
        DriveGain(preGains_[r].get(), properties, P::kPreGain + r);
        DriveGain(postGains_[r].get(), properties, P::kPostGain + r);
    }
}

// A unity gain that no input moves, in place, only flushes what it
// multiplies: its sample loop alone gives the same samples without the
// filter's block set-up. Unity, because streams that share memory would be
// scaled twice, and a second flush changes nothing.
bool CBraidmont::IsSteadyUnity(const Gain& gain, const DSP::IConstFilterPropertiesVariations* variations)
{
    return gain.GetLinearGain() == 1.0f &&
           (variations == nullptr ||
            (!variations->GetStartValues().MayHaveChanges() && !variations->GetEndValues().MayHaveChanges()));
}

bool CBraidmont::IsUnityInPlace(const Gain& gain, const DSP::CProcessContext& context,
                                const DSP::IConstFilterPropertiesVariations* variations)
{
    return context.inputs == context.outputs && context.outputs != nullptr && IsSteadyUnity(gain, variations);
}

// A steady unity gain only flushes, which changes nothing of samples a flush
// left alone before; a missing gain passes every channel.
CBraidmont::ChannelMask CBraidmont::PassedByGain(const Gain* gain, ChannelMask asInput,
                                                 const DSP::IConstFilterPropertiesVariations* variations)
{
    if (gain == nullptr || IsSteadyUnity(*gain, variations))
        return asInput;
    return asInput & ~CPluginSlot::FirstChannels(gain->GetOutputCount());
}

namespace {

bool IsIn(CPluginSlot::ChannelMask mask, int channel)
{
    return channel < CPluginSlot::kMaskedChannels && ((mask >> channel) & 1u) != 0;
}

} // namespace

bool CBraidmont::CPickedStreams::Pick(StreamSet& base, StreamSet& other, ChannelMask fromOther)
{
    count_ = 0;
    if (base.GetCount() > kMaskedChannels)
        return false;
    for (int ch = 0; ch < base.GetCount(); ++ch)
        items_[ch] = IsIn(fromOther, ch) && ch < other.GetCount() ? &other.GetItem(ch) : &base.GetItem(ch);
    count_ = base.GetCount();
    return true;
}

bool CBraidmont::ScaleApartThroughUnity(const Gain& gain, const DSP::CProcessContext& context,
                                        const DSP::IConstFilterPropertiesVariations* variations, ChannelMask settled,
                                        ChannelMask skipped)
{
    const int n = context.sampleCount;
    const int channels = gain.GetOutputCount();
    if (n <= 0 || context.inputs == nullptr || context.outputs == nullptr || context.inputs == context.outputs ||
        gain.GetInputCount() != channels || context.inputs->GetCount() < channels ||
        context.outputs->GetCount() < channels || !IsSteadyUnity(gain, variations))
        return false;
    for (int ch = 0; ch < channels; ++ch)
        if (!IsIn(skipped, ch) && !FitsFusedCopy(context.inputs->GetItem(ch), context.outputs->GetItem(ch), n))
            return false;
    for (int ch = 0; ch < channels; ++ch) {
        if (IsIn(skipped, ch))
            continue;
        const float* x = context.inputs->GetItem(ch).GetData();
        float* y = context.outputs->GetItem(ch).BeginWrite();
        if (ch < kMaskedChannels && ((settled >> ch) & 1u) != 0) {
            if (x != y)
                std::memcpy(y, x, sizeof(float) * static_cast<size_t>(n));
        } else if (x == y) {
            ScaleInPlace(y, n, 1.0f);
        } else {
            ScaleApart(x, y, n, 1.0f);
        }
    }
    return true;
}

void CBraidmont::ProcessGain(Gain& gain, DSP::CProcessContext& context,
                             const DSP::IConstFilterPropertiesVariations* variations, int param, ChannelMask settled,
                             ChannelMask skipped, ChannelMask copies)
{
    if (IsUnityInPlace(gain, context, variations)) {
        if (context.outputs->GetCount() < gain.GetOutputCount() || context.inputs->GetCount() < gain.GetInputCount())
            return;
        // Copies of channel 0 flush alike: when channel 0 kept every
        // sample, so do they.
        bool firstKept = false;
        for (int ch = 0; ch < gain.GetOutputCount(); ++ch) {
            if (IsIn(settled | skipped, ch) || (firstKept && IsIn(copies, ch)))
                continue;
            const bool changed =
                ApplyConstantGainInPlace(context.outputs->GetItem(ch), context.sampleCount, gain.GetLinearGain());
            if (ch == 0)
                firstKept = !changed;
        }
        return;
    }
    if (ScaleApartThroughUnity(gain, context, variations, settled, skipped))
        return;
    context.variations = nullptr;
    if (variations != nullptr) {
        gainVariations_.Bind(*variations);
        for (int32_t kind = 0; kind < DSP::kInputKindCount; ++kind)
            gainVariations_.SetRange(kind, kind == DSP::kInputParams ? param : 0, kind == DSP::kInputParams ? 1 : 0);
        context.variations = &gainVariations_;
    }
    gain.Process(context);
    context.variations = nullptr;
}

bool CBraidmont::CopyInputThroughUnityGain(const DSP::CProcessContext& context,
                                           const DSP::IConstFilterPropertiesVariations* variations, int n,
                                           ChannelMask& asInput, bool& apart)
{
    // A mono input feeding two outputs takes the general path.
    const int channels = inputCount;
    if (inputGain_ == nullptr || n <= 0 || channels > outputCount || (channels == 1 && outputCount == 2) ||
        context.inputs->GetCount() != channels || context.outputs->GetCount() != outputCount ||
        inputGain_->GetInputCount() != channels ||
        inputGain_->GetOutputCount() != channels ||
        inputGain_->GetCurrentIOConfiguration().GetOutputs().GetCount() != channels)
        return false;
    // The unity gain in place, as the copy leaves the samples for it.
    DSP::CProcessContext inPlace = context;
    inPlace.inputs = context.outputs;
    if (!IsUnityInPlace(*inputGain_, inPlace, variations))
        return false;
    for (int ch = 0; ch < channels; ++ch)
        if (!FitsFusedCopy(context.inputs->GetItem(ch), context.outputs->GetItem(ch), n))
            return false;
    const float gain = inputGain_->GetLinearGain();
    asInput = 0;
    apart = channels <= kMaskedChannels;
    const float* inputData[kMaskedChannels];
    for (int ch = 0; ch < channels && apart; ++ch)
        inputData[ch] = context.inputs->GetItem(ch).GetData();
    for (int ch = 0; ch < channels; ++ch) {
        const float* x = context.inputs->GetItem(ch).GetData();
        float* y = context.outputs->GetItem(ch).BeginWrite();
        apart = apart && x != y;
        const uint32_t changed = x == y ? ScaleInPlace(y, n, gain) : ScaleApart(x, y, n, gain);
        if (changed == 0 && ch < kMaskedChannels)
            asInput |= ChannelMask{1} << ch;
    }
    // As the general path's copy leaves them. An output past the inputs
    // that holds an input's memory would silence it.
    for (int ch = channels; ch < outputCount; ++ch) {
        DSP::IAudioStream& output = context.outputs->GetItem(ch);
        const float* y = output.GetData();
        for (int i = 0; i < channels && apart; ++i)
            apart = y == nullptr || y + n <= inputData[i] || inputData[i] + n <= y;
        DSP::SilenceStreamBlock(output, n);
    }
    // Only the channels the dry line records can be taken up from it.
    asInput &= CPluginSlot::FirstChannels(delays_[kDryDelay].GetChannelCount());
    return true;
}

void CBraidmont::CopyRest(const DSP::CProcessContext& context, int from, int count, int n, ChannelMask skipped)
{
    if (context.inputs == nullptr || context.outputs == nullptr)
        return;
    for (int i = std::max(from, 0); i < count && i < context.outputs->GetCount(); ++i) {
        if (IsIn(skipped, i))
            continue;
        if (i < context.inputs->GetCount())
            DSP::CopyStream(context.inputs->GetItem(i), context.outputs->GetItem(i), n);
        else
            DSP::SilenceStreamBlock(context.outputs->GetItem(i), n);
    }
}

void CBraidmont::GrowStreams(int samples)
{
    for (Streams* streams : {&row_, &sum_, &mapScratch_, &spareOutput_, &dry_})
        for (int i = 0; i < streams->GetCount(); ++i)
            if (streams->GetVector()[i].GetSampleCount() < samples)
                streams->GetVector()[i].SetSampleCount(samples);
}

void CBraidmont::DoProcess(const DSP::CProcessContext& context)
{
    // Values held back while the release thread left the ring full.
    retired_.RetryHeldBack();
    if (context.inputs == nullptr || context.outputs == nullptr)
        return;
    // The host's sets follow the I/O configuration, which may be wider than
    // what the host negotiated: a pin it did not negotiate holds whatever
    // the host left there, and an output it did not negotiate is not ours
    // to fill. The grid sees the negotiated channels only; the further
    // outputs are silenced.
    const int n = context.sampleCount;
    for (int ch = std::max(outputCount, 0); ch < context.outputs->GetCount(); ++ch)
        DSP::SilenceStreamBlock(context.outputs->GetItem(ch), n);
    DSP::CLeadingStreams inputs(*context.inputs, inputCount);
    DSP::CLeadingStreams outputs(*context.outputs, outputCount);
    DSP::CProcessContext negotiated = context;
    negotiated.inputs = &inputs;
    negotiated.outputs = &outputs;
    ProcessGrid(negotiated);
}

void CBraidmont::ProcessGrid(const DSP::CProcessContext& context)
{
    const int n = context.sampleCount;
    const int nIn = inputCount;
    const int nOut = outputCount;
    const int nMax = std::max(nIn, nOut);
    const int nCh = nIn == 1 && nOut == 2 ? 2 : std::min(nIn, nOut);
    const DSP::IConstFilterPropertiesVariations* variations = context.variations;
    if (context.inputs == nullptr || context.outputs == nullptr)
        return;

    // 1-2: the start of the block.
    mixStep_ = 0.0f;
    if (variations != nullptr) {
        UpdateSlots(variations->GetStartValues());
        DriveIdleRowGains(variations->GetStartValues());
        if (n > 0) {
            const double start = variations->GetStartValues().GetParamsValues().GetValue(P::kMix);
            const double end = variations->GetEndValues().GetParamsValues().GetValue(P::kMix);
            mixStep_ = static_cast<float>((end - start) * 0.01 / n);
        }
        ApplyControlMapping(variations->GetStartValues());
        ApplyControlMapping(variations->GetEndValues());
    }
    // 3: the prepared buffers hold any block the owner splits blocks into.
    if (n > blockSize_)
        GrowStreams(n);
    blockSamples_ = n;

    // 4-5: the dry path, delayed by the whole grid.
    RefreshDelayPlan();
    const int32_t latency = plannedLatency_;
    // Whether the samples the input meter reads reach the output meter as
    // they are: no slot, branch, delay, gain or mix between changes them.
    bool unchanged = nIn == nOut && latency == 0 && inputGain_ != nullptr;
    // A block that leaves the mix at the wet signal never reads the dry
    // path: its line only records, as it would while delaying.
    DSP::CProcessContext dry;
    dry.inputs = context.inputs;
    dry.outputs = &dry_;
    dry.sampleCount = n;
    // The dry line always records: it also holds the input for the lines
    // that skip recording while they delay nothing.
    if (mix_ == 1.0f && mixStep_ == 0.0f) {
        delays_[kDryDelay].Write(dry);
    } else {
        delays_[kDryDelay].Process(dry);
        // A mono input feeds both channels of the wet path; the dry path
        // follows, or a half mix would lose the right channel's dry half.
        const int delayed = std::min(context.inputs->GetCount(), dry_.GetCount());
        for (int ch = delayed; delayed > 0 && ch < dry_.GetCount(); ++ch)
            DSP::CopyStream(dry_.GetItem(delayed - 1), dry_.GetItem(ch), n);
    }

    // 6: the working buffer.
    DSP::CProcessContext work;
    work.sampleCount = n;
    work.transportInfo = context.transportInfo;
    work.inputs = context.inputs;
    bool gained = false;
    // The channels of the working buffer that hold the input as it came,
    // and whether the buffer lies apart from it.
    ChannelMask asInput = 0;
    // The channels of the working buffer known to hold only +0.
    ChannelMask zeros = 0;
    // The channels of the working buffer that hold a copy of its channel 0.
    ChannelMask copies = 0;
    bool apart = false;
    if (nIn > nOut) {
        work.outputs = &spareOutput_;
    } else if (CopyInputThroughUnityGain(context, variations, n, asInput, apart)) {
        gained = true;
        zeros = CPluginSlot::FirstChannels(nOut) & ~CPluginSlot::FirstChannels(nIn);
        work.inputs = context.outputs;
        work.outputs = context.outputs;
    } else {
        if (nIn == 1 && nOut == 2)
            DSP::CopyStreamSets(*context.inputs, *context.outputs, n);
        else
            DSP::CopyStreamSetsSilenceRest(*context.inputs, *context.outputs, n);
        work.inputs = context.outputs;
        work.outputs = context.outputs;
    }

    // 7-8: input gain and meter.
    if (gained) {
        // The copy gave the gain's samples.
    } else if (inputGain_ != nullptr) {
        ProcessGain(*inputGain_, work, variations, P::kInGain);
        CopyRest(work, inputGain_->GetCurrentIOConfiguration().GetOutputs().GetCount(), nMax, n);
    } else {
        CopyRest(work, 0, nMax, n);
    }
    work.inputs = work.outputs;
    const bool metersInStep = unchanged && metersOn_ && inputMeter_ != nullptr && outputMeter_ != nullptr &&
                              outputMeter_->MeasuresLike(*inputMeter_);
    // The input meter reads the host's input instead when that holds the
    // same samples and nothing writes it (it shares no memory with the
    // outputs): then it can wait for the output meter, and both measure side
    // by side.
    DSP::CProcessContext inputMetered = work;
    inputMetered.outputs = &noStreams_;
    const ChannelMask metered = CPluginSlot::FirstChannels(nIn);
    const bool inputMeteredLater = (asInput & metered) == metered && apart && metersOn_ && inputMeter_ != nullptr &&
                                   outputMeter_ != nullptr;
    if (inputMeteredLater)
        inputMetered.inputs = context.inputs;
    else if (metersOn_ && inputMeter_ != nullptr)
        inputMeter_->Process(inputMetered);

    // 9-10: the input column in series, its channels aligned.
    for (int r = 0; r < rows_; ++r) {
        if (!slots_[r].IsLoaded())
            continue;
        unchanged = false;
        BuildSlotMIDIInput(r, context.midiInput, work);
        const ChannelMask written = slots_[r].Process(work, mapScratch_, NextRespreads(r, 1, rows_ - 1));
        asInput &= ~written;
        zeros &= ~written;
        copies = CopiesAfterSlot(copies, written, slots_[r].SpreadChannels(work.outputs->GetCount()));
    }
    work.midiInput = nullptr;
    work.midiOutput = nullptr;
    RunAlignment(kInputColumnDelay, work, columns_ >= 2, asInput, zeros, copies);

    // 11: the branches.
    StreamSet* middle = work.outputs;
    ProcessMiddle(work, context, middle, asInput, zeros, copies);
    unchanged = unchanged && middle == work.outputs && work.outputs == context.outputs;

    // 12-15: the output column and the output gain.
    work.inputs = middle;
    work.outputs = nIn > nOut ? static_cast<StreamSet*>(&spareOutput_) : context.outputs;
    unchanged = unchanged && OutputColumnLeavesUnchanged(work, variations);
    ProcessOutputColumn(work, context, unchanged, asInput, zeros, copies);

    // 16: the mix with the dry path.
    if (mix_ != 1.0f || mixStep_ != 0.0f) {
        unchanged = false;
        if (dry_.GetCount() > 0 && nCh > 0)
            DSP::CrossfadeStreams(dry_, *context.outputs, *context.outputs, n, &mix_, nCh, mixStep_);
        asInput &= ~CPluginSlot::FirstChannels(nCh);
        zeros &= ~CPluginSlot::FirstChannels(nCh);
        // Each channel has its own dry part.
        copies = 0;
    }

    // 17: the output column's channels aligned.
    DSP::CProcessContext aligned;
    aligned.inputs = context.outputs;
    aligned.outputs = context.outputs;
    aligned.sampleCount = n;
    RunAlignment(kOutputColumnDelay, aligned, columns_ >= 2, asInput, zeros, copies);

    // 18-19: MIDI to the host, the output meter.
    FlushMIDI(context);
    if (metersOn_ && outputMeter_ != nullptr) {
        DSP::CProcessContext metered = aligned;
        metered.outputs = &noStreams_;
        if (metersInStep && unchanged) {
            // The same samples into a meter in the same state.
            if (inputMeteredLater)
                inputMeter_->Process(inputMetered);
            outputMeter_->TakeStatesOf(*inputMeter_);
        } else if (inputMeteredLater) {
            Meter::ProcessTogether(*inputMeter_, inputMetered, *outputMeter_, metered);
        } else {
            outputMeter_->Process(metered);
        }
    }

    // 20: the end of the block.
    if (variations != nullptr) {
        DriveIdleRowGains(variations->GetEndValues());
        UpdateSlots(variations->GetEndValues());
    }
}

void CBraidmont::ProcessMiddle(DSP::CProcessContext& work, const DSP::CProcessContext& context, StreamSet*& middle,
                               ChannelMask& asInput, ChannelMask& zeros, ChannelMask& copies)
{
    const int n = work.sampleCount;
    const int nIn = inputCount;
    const int nOut = outputCount;
    const int nMax = std::max(nIn, nOut);
    const int nCh = nIn == 1 && nOut == 2 ? 2 : std::min(nIn, nOut);
    const DSP::IConstFilterPropertiesVariations* variations = context.variations;
    const int middleColumns = MiddleColumns();

    StreamSet* x = work.inputs;
    // The sum starts silent once a branch adds to it or a solo leaves it
    // as the result; a block without either never reads it.
    bool sumSilenced = false;
    // A branch's channels in lazy are X's, not copied into row_.
    auto addRow = [&](ChannelMask lazy) {
        if (!sumSilenced)
            DSP::SilenceStreams(sum_);
        sumSilenced = true;
        CPickedStreams picked;
        if (lazy != 0 && picked.Pick(row_, *x, lazy))
            DSP::AddStreamSets(picked, sum_, n);
        else
            DSP::AddStreamSets(row_, sum_, n);
    };
    // A sum of one branch is that branch (0 + x is x but for x = -0, which
    // a post gain's flush leaves none of): the first branch stays in row_
    // until another branch needs row_. The channels past the post gain's
    // may stand as well when they are silent: they hold +0.
    const bool rowMayStand = nCh == nMax;
    auto silentPastGain = [&](ChannelMask lazy) {
        for (int ch = nCh; ch < row_.GetCount(); ++ch)
            if (!IsIn(lazy, ch) && !row_.GetItem(ch).IsSilent())
                return false;
        return true;
    };
    bool rowHeld = false;
    // The channels of the held branch that hold the input as it came, or
    // only +0, and those it left in X.
    ChannelMask heldAsInput = 0;
    ChannelMask heldZeros = 0;
    ChannelMask heldCopies = 0;
    ChannelMask heldLazy = 0;
    int processed = 0;
    for (int r = 0; r < rows_; ++r) {
        DSP::CProcessContext branch;
        branch.sampleCount = n;
        branch.transportInfo = work.transportInfo;
        branch.inputs = x;
        if (!(columns_ >= 3 && power_[r])) {
            // Recording reads the inputs only, but takes a set of outputs
            // to be given any.
            branch.outputs = x;
            RunAlignment(r, branch, false, asInput, zeros, copies);
            continue;
        }
        // A gain that changes nothing keeps zeros +0 as well.
        ChannelMask rowAsInput = PassedByGain(preGains_[r].get(), asInput, variations);
        ChannelMask rowZeros = PassedByGain(preGains_[r].get(), zeros, variations);
        // The branch's own copies of channel 0 come from its slots.
        ChannelMask rowCopies = 0;
        if (rowHeld) {
            addRow(heldLazy);
            rowHeld = false;
        }
        // The channels the branch leaves as X holds them: no slot of it
        // reads or writes them, its gains pass them, its phase stays and its
        // line does not delay them; they hold the input as it came or only
        // +0, which its line records without reading them.
        ChannelMask lazy = (rowAsInput | rowZeros) & lineUndelayed_[r] &
                           PassedByGain(postGains_[r].get(), ~ChannelMask{0}, variations);
        if (flip_[r])
            lazy &= ~CPluginSlot::FirstChannels(nCh);
        for (int c = 1; c <= middleColumns && lazy != 0; ++c)
            lazy &= ~slots_[8 * c + r].ChannelsTouched(row_.GetCount());
        branch.outputs = &row_;
        // Nor do the channels the branch's first slot writes before anything
        // reads them need the branch's input.
        ChannelMask unneeded = lazy;
        for (int c = 1; c <= middleColumns; ++c)
            if (slots_[8 * c + r].IsLoaded()) {
                unneeded |= slots_[8 * c + r].SpreadOverUnread(row_.GetCount());
                break;
            }
        if (preGains_[r] != nullptr) {
            ProcessGain(*preGains_[r], branch, variations, P::kPreGain + r, asInput, unneeded);
            CopyRest(branch, preGains_[r]->GetCurrentIOConfiguration().GetOutputs().GetCount(), nMax, n, unneeded);
        } else {
            CopyRest(branch, 0, nMax, n, unneeded);
        }
        branch.inputs = &row_;
        for (int c = 1; c <= middleColumns; ++c) {
            const int s = 8 * c + r;
            if (!slots_[s].IsLoaded())
                continue;
            BuildSlotMIDIInput(s, context.midiInput, branch);
            const ChannelMask written =
                slots_[s].Process(branch, mapScratch_, NextRespreads(s, 8, 8 * middleColumns + r));
            rowAsInput &= ~written;
            rowZeros &= ~written;
            rowCopies = CopiesAfterSlot(rowCopies, written, slots_[s].SpreadChannels(row_.GetCount()));
        }
        branch.midiInput = nullptr;
        branch.midiOutput = nullptr;
        if (postGains_[r] != nullptr) {
            ProcessGain(*postGains_[r], branch, variations, P::kPostGain + r, rowAsInput, lazy, rowCopies);
            rowAsInput = PassedByGain(postGains_[r].get(), rowAsInput, variations);
            rowZeros = PassedByGain(postGains_[r].get(), rowZeros, variations);
            rowCopies = CopiesAfterGain(postGains_[r].get(), rowCopies, variations);
        }
        if (flip_[r]) {
            for (int ch = 0; ch < nCh && ch < row_.GetCount(); ++ch)
                DSP::ApplyGainToStream(row_.GetItem(ch), n, -1.0f);
            // -1 times +0 is -0.
            rowAsInput &= ~CPluginSlot::FirstChannels(nCh);
            rowZeros &= ~CPluginSlot::FirstChannels(nCh);
            rowCopies = 0;
        }
        RunAlignment(r, branch, true, rowAsInput, rowZeros, rowCopies);
        if (processed == 0 && (rowMayStand || silentPastGain(lazy)) && postGains_[r] != nullptr && !flip_[r]) {
            rowHeld = true;
            heldAsInput = rowAsInput;
            heldZeros = rowZeros;
            heldCopies = rowCopies;
            heldLazy = lazy;
        } else {
            addRow(lazy);
        }
        ++processed;
    }
    if (processed > 0) {
        RunAlignment(kMiddleBypassDelay, work, false, asInput, zeros, copies);
        if (average_ && processed > 1)
            DSP::ApplyGainToStreams(sum_, n, 1.0f / static_cast<float>(processed));
        if (!rowHeld)
            middle = &sum_;
        else if (heldLazy != 0 && middlePicked_.Pick(row_, *x, heldLazy))
            middle = &middlePicked_;
        else
            middle = &row_;
        asInput = rowHeld ? heldAsInput : 0;
        zeros = rowHeld ? heldZeros : 0;
        copies = rowHeld ? heldCopies : 0;
    } else if (anySolo_) {
        RunAlignment(kMiddleBypassDelay, work, false, asInput, zeros, copies);
        DSP::SilenceStreams(sum_);
        middle = &sum_;
        asInput = 0;
        zeros = 0;
        copies = 0;
    } else {
        RunAlignment(kMiddleBypassDelay, work, true, asInput, zeros, copies);
        middle = work.outputs;
    }
}

// Before the output column runs on work (whose inputs are already flushed
// by the input gain): no slot of its rows is loaded and its gain, if it
// runs, is a unity gain in place.
bool CBraidmont::OutputColumnLeavesUnchanged(const DSP::CProcessContext& work,
                                             const DSP::IConstFilterPropertiesVariations* variations) const
{
    for (int k = 56; k < 56 + rows_; ++k)
        if (slots_[k].IsLoaded())
            return false;
    if (work.inputs != work.outputs)
        return false;
    return columns_ < 2 || outputGain_ == nullptr || IsUnityInPlace(*outputGain_, work, variations);
}

void CBraidmont::ProcessOutputColumn(DSP::CProcessContext& work, const DSP::CProcessContext& context,
                                     bool flushedUnchanged, ChannelMask& asInput, ChannelMask& zeros,
                                     ChannelMask& copies)
{
    const int n = work.sampleCount;
    const int nOut = outputCount;
    for (int k = 56; k < 56 + rows_; ++k) {
        if (!slots_[k].IsLoaded())
            continue;
        BuildSlotMIDIInput(k, context.midiInput, work);
        const ChannelMask written = slots_[k].Process(work, mapScratch_, NextRespreads(k, 1, 56 + rows_ - 1));
        asInput &= ~written;
        zeros &= ~written;
        copies = CopiesAfterSlot(copies, written, slots_[k].SpreadChannels(work.outputs->GetCount()));
        work.inputs = work.outputs;
    }
    work.midiInput = nullptr;
    work.midiOutput = nullptr;
    work.outputs = context.outputs;
    if (columns_ >= 2) {
        if (flushedUnchanged) {
            // A unity gain in place over samples the input gain flushed:
            // a second flush would change nothing.
        } else if (outputGain_ != nullptr) {
            ProcessGain(*outputGain_, work, context.variations, P::kOutGain, asInput, 0, copies);
            asInput = PassedByGain(outputGain_.get(), asInput, context.variations);
            zeros = PassedByGain(outputGain_.get(), zeros, context.variations);
            copies = CopiesAfterGain(outputGain_.get(), copies, context.variations);
            CopyRest(work, outputGain_->GetCurrentIOConfiguration().GetOutputs().GetCount(), nOut, n);
        } else {
            CopyRest(work, 0, nOut, n);
        }
    } else if (work.inputs != work.outputs) {
        DSP::CopyStreamSets(*work.inputs, *work.outputs, n);
    }
    work.inputs = context.outputs;
}

CBraidmont::ChannelMask CBraidmont::CopiesAfterSlot(ChannelMask copies, ChannelMask written, ChannelMask spread)
{
    // Copies of a channel 0 the slot wrote are copies no more, unless it
    // spread the new one over them.
    return (written & 1u) != 0 ? spread : copies & ~written;
}

CBraidmont::ChannelMask CBraidmont::CopiesAfterGain(const Gain* gain, ChannelMask copies,
                                                    const DSP::IConstFilterPropertiesVariations* variations)
{
    if (gain == nullptr)
        return copies;
    // Channels past the gain's are passed while channel 0 is flushed.
    const int channels = gain->GetOutputCount();
    if (!IsSteadyUnity(*gain, variations) || channels < 1)
        return 0;
    return copies & CPluginSlot::FirstChannels(channels);
}

bool CBraidmont::NextRespreads(int slot, int step, int last) const
{
    for (int next = slot + step; next <= last; next += step)
        if (slots_[next].IsLoaded())
            return slots_[next].Respreads(slots_[slot]);
    return false;
}

void CBraidmont::BuildSlotMIDIInput(int slot, const MIDIEvents* host, DSP::CProcessContext& context)
{
    multiplexer_.targets.SetSize(0);
    merge_->Clear();
    context.midiInput = nullptr;
    context.midiOutput = nullptr;
    if (routing_ == nullptr || buses_.size() != static_cast<size_t>(kMIDIBusCount))
        return;
    const double end = static_cast<double>(blockSamples_);
    const SlotRoute route = slotRoutes_[slot];
    if (route.kind == SlotRoute::kNone)
        return;
    if (route.kind == SlotRoute::kDirect) {
        context.midiInput = host;
        if (route.source > 0) {
            buses_[route.source]->SetViewTime(end);
            context.midiInput = &buses_[route.source]->GetEvents();
        }
        return;
    }
    int inputs = 0;
    bool direct = false;
    for (const CMIDIRoutingTable::MIDIConnection& connection : routing_->GetConnections()) {
        if (connection.sourceType == 0 && connection.destinationType == 1 && connection.destinationIndex == slot &&
            connection.sourceIndex >= 0 && connection.sourceIndex < kMIDIBusCount) {
            const int b = connection.sourceIndex;
            const MIDIEvents* source = host;
            if (b > 0) {
                buses_[b]->SetViewTime(end);
                source = &buses_[b]->GetEvents();
            }
            if (inputs == 0 && connection.channel == 0) {
                context.midiInput = source;
                direct = true;
            } else {
                if (direct) {
                    if (context.midiInput != nullptr)
                        merge_->AddEvents(*context.midiInput);
                    direct = false;
                }
                context.midiInput = &merge_->GetEvents();
                if (source != nullptr) {
                    if (connection.channel == 0) {
                        merge_->AddEvents(*source);
                    } else {
                        for (int e = 0; e < source->GetCount(); ++e)
                            if (Vexlo::Audio::MIDI::GetChannel(source->GetItem(e)) == connection.channel)
                                merge_->AddEvent(source->GetItem(e));
                    }
                }
            }
            ++inputs;
        } else if (connection.sourceType == 1 && connection.sourceIndex == slot && connection.destinationType == 0 &&
                   connection.destinationIndex >= 0 && connection.destinationIndex < kMIDIBusCount) {
            context.midiOutput = &multiplexer_;
            auto& targets = multiplexer_.targets;
            if (targets.GetSize() < kMIDIBusCount) {
                targets.SetSize(targets.GetSize() + 1);
                targets[targets.GetSize() - 1] = buses_[connection.destinationIndex].get();
                busesMayHoldEvents_ = true;
            }
        }
    }
    if (context.midiInput == &merge_->GetEvents())
        merge_->SetViewTime(end);
}

void CBraidmont::FlushMIDI(const DSP::CProcessContext& context)
{
    // Only slots' outputs fill buses: while none did since every bus was
    // found empty, there is nothing to pass on or move.
    if (buses_.size() != static_cast<size_t>(kMIDIBusCount) || !busesMayHoldEvents_)
        return;
    const double end = static_cast<double>(context.sampleCount);
    if (context.midiOutput != nullptr) {
        // Only the block's own events: those scheduled later reach the host
        // with the block they fall in.
        buses_[0]->SetViewTime(end);
        if (buses_[0]->GetEvents().GetCount() > 0)
            context.midiOutput->AddEvents(buses_[0]->GetEvents());
    }
    busesMayHoldEvents_ = false;
    for (auto& bus : buses_) {
        // An empty bus has nothing to move on, and whatever view it was
        // given shows every event (none).
        if (bus->events.GetSize() == 0)
            continue;
        bus->AdvanceTime(end);
        bus->SetViewTime(-1.0);
        busesMayHoldEvents_ = busesMayHoldEvents_ || bus->events.GetSize() > 0;
    }
}

} // namespace PluginsFilters
