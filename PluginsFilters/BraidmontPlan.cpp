// What the slot grid decides once for many blocks: the alignment lines'
// delays (again only when a latency, a slot or the layout changes) and how
// each slot's MIDI input is built (again only when the routing table
// changes).
#include <algorithm>
#include <bit>

#include "PluginsFilters/Braidmont.h"
#include "Vexlo/Audio/PluginHost/MIDIRoutingTable.h"

namespace PluginsFilters {

using Vexlo::Audio::PluginHost::CMIDIRoutingTable;

void CBraidmont::RefreshDelayPlan()
{
    // The latencies are compared with those the plan was made for, not with
    // the slots' stored ones: GetLatency, which the host may call between
    // blocks, refreshes those.
    bool changed = planDirty_;
    for (int k = 0; k < countedSlotCount_ && !changed; ++k) {
        const int s = countedSlots_[k];
        slots_[s].UpdateLatency();
        changed = slots_[s].GetReportedLatency() != plannedLatencies_[s];
    }
    if (!changed)
        return;
    planDirty_ = false;
    UpdateLatencies();
    countedSlotCount_ = 0;
    auto count = [this](int s) {
        plannedLatencies_[s] = slots_[s].GetReportedLatency();
        if (slots_[s].IsLoaded())
            countedSlots_[countedSlotCount_++] = static_cast<int8_t>(s);
    };
    for (int r = 0; r < rows_; ++r) {
        count(r);
        count(56 + r);
        for (int c = 1; c <= MiddleColumns(); ++c)
            count(8 * c + r);
    }
    plannedLatency_ = SumLatency(0, 1, rows_) + MiddleLatency() + SumLatency(56, 1, rows_);
    SetPlannedDelays();
}

void CBraidmont::SetPlannedDelays()
{
    const int nMax = std::max(inputCount, outputCount);
    delays_[kDryDelay].SetAllDelays(plannedLatency_);

    const int32_t inputLatency = SumLatency(0, 1, rows_);
    for (int ch = 0; ch < nMax; ++ch)
        delays_[kInputColumnDelay].SetDelay(ch, inputLatency - SumChannelLatency(0, 1, rows_, ch));

    const int middleColumns = MiddleColumns();
    const int32_t middleLatency = MiddleLatency();
    delays_[kMiddleBypassDelay].SetAllDelays(middleLatency);
    for (int r = 0; r < rows_; ++r) {
        DSP::CMultiChannelDelay& align = delays_[r];
        align.SetAllDelays(middleLatency - RowLatency(r));
        for (int ch = 0; ch < nMax; ++ch)
            align.SetDelay(ch, middleLatency - SumChannelLatency(8 + r, 8, middleColumns, ch));
    }

    const int32_t outputLatency = SumLatency(56, 1, rows_);
    delays_[kOutputColumnDelay].SetAllDelays(outputLatency);
    for (int ch = 0; ch < nMax; ++ch)
        delays_[kOutputColumnDelay].SetDelay(ch, outputLatency - SumChannelLatency(56, 1, rows_, ch));

    for (int line = 0; line < kDelayLines; ++line) {
        const DSP::CMultiChannelDelay& delay = delays_[line];
        ChannelMask undelayed = 0;
        for (int ch = 0; ch < delay.GetChannelCount() && ch < kMaskedChannels; ++ch)
            if (delay.GetDelay(ch) == 0)
                undelayed |= ChannelMask{1} << ch;
        lineUndelayed_[line] = undelayed;
        // A channel that delays now takes up what it skipped before the dry
        // line records this block.
        CatchUp(line, ~undelayed, 0);
    }
}

void CBraidmont::RunAlignment(int line, const DSP::CProcessContext& context, bool process, ChannelMask& asInput,
                              ChannelMask& zeros, ChannelMask fromColumn)
{
    const int n = context.sampleCount;
    ChannelMask skipped = asInput & lineUndelayed_[line];
    ChannelMask column =
        line == kInputColumnDelay || line == kDryDelay ? 0 : fromColumn & lineUndelayed_[line] & ~skipped;
    if (process && context.inputs != context.outputs)
        skipped = column = 0;
    // Only where the input column's line holds what this line's ring may
    // ask for when it takes the samples up (that line's rings only grow).
    // Taken up within a block, the oldest block of it is missing there,
    // as from the dry line: it is the part of the ring this block's samples
    // replace before any delay reads it.
    const DSP::CMultiChannelDelay& columnLine = delays_[kInputColumnDelay];
    for (ChannelMask rest = column; rest != 0; rest &= rest - 1) {
        const int ch = std::countr_zero(rest);
        if (ch >= delays_[line].GetChannelCount() || ch >= columnLine.GetChannelCount() ||
            columnLine.GetRingSize(ch) < delays_[line].GetRingSize(ch))
            column &= ~(ChannelMask{1} << ch);
    }
    // A channel recorded again, or taken from the other line from now on,
    // first takes up what it skipped: the dry line holds it, behind the
    // block it has just recorded; the input column's line behind this block
    // where it recorded it.
    CatchUp(line, ~skipped, ~column, n, columnRecorded_);
    // Only channels in place are known to hold zeros as outputs too.
    const ChannelMask knownZeros = !process || context.inputs == context.outputs ? zeros : 0;
    const ChannelMask unrecorded = skipped | column;
    if (process)
        delays_[line].Process(context, unrecorded, knownZeros);
    else
        delays_[line].Write(context, unrecorded, knownZeros);
    for (ChannelMask rest = unrecorded; rest != 0; rest &= rest - 1) {
        int32_t& count = lineSkippedSamples_[line][std::countr_zero(rest)];
        count = std::min(count + n, DSP::kMaxDelayLineSamples);
    }
    lineSkipping_[line] |= skipped;
    lineFromColumn_[line] |= column;
    if (line == kInputColumnDelay) {
        const int channels = std::min(delays_[line].GetChannelCount(), kMaskedChannels);
        columnRecorded_ =
            CPluginSlot::FirstChannels(channels) & ~skipped & (process ? lineUndelayed_[line] : ~ChannelMask{0});
    }
    if (process) {
        asInput &= lineUndelayed_[line];
        zeros &= lineUndelayed_[line] & knownZeros;
    }
}

void CBraidmont::CatchUp(int line, ChannelMask mask, int lag) { CatchUp(line, mask, mask, lag, 0); }

void CBraidmont::CatchUp(int line, ChannelMask fromDry, ChannelMask fromColumn, int lag, ChannelMask columnBehind)
{
    const ChannelMask dryDue = lineSkipping_[line] & fromDry;
    const ChannelMask columnDue = lineFromColumn_[line] & fromColumn;
    for (ChannelMask rest = dryDue | columnDue; rest != 0; rest &= rest - 1) {
        const int ch = std::countr_zero(rest);
        const ChannelMask bit = ChannelMask{1} << ch;
        int32_t& count = lineSkippedSamples_[line][ch];
        if ((columnDue & bit) != 0)
            delays_[line].RecordHistoryOf(delays_[kInputColumnDelay], ch, count, (columnBehind & bit) != 0 ? lag : 0);
        else
            delays_[line].RecordHistoryOf(delays_[kDryDelay], ch, count, lag);
        count = 0;
    }
    lineSkipping_[line] &= ~dryDue;
    lineFromColumn_[line] &= ~columnDue;
}

void CBraidmont::PlanMIDIRoutes()
{
    slotRoutes_.fill(SlotRoute{});
    if (routing_ == nullptr)
        return;
    for (const CMIDIRoutingTable::MIDIConnection& connection : routing_->GetConnections()) {
        if (connection.sourceType == 0 && connection.destinationType == 1 && connection.destinationIndex >= 0 &&
            connection.destinationIndex < kSlotCount && connection.sourceIndex >= 0 &&
            connection.sourceIndex < kMIDIBusCount) {
            SlotRoute& route = slotRoutes_[connection.destinationIndex];
            if (route.kind == SlotRoute::kNone && connection.channel == 0) {
                route.kind = SlotRoute::kDirect;
                route.source = static_cast<int8_t>(connection.sourceIndex);
            } else {
                route.kind = SlotRoute::kWalk;
            }
        } else if (connection.sourceType == 1 && connection.sourceIndex >= 0 && connection.sourceIndex < kSlotCount &&
                   connection.destinationType == 0 && connection.destinationIndex >= 0 &&
                   connection.destinationIndex < kMIDIBusCount) {
            slotRoutes_[connection.sourceIndex].kind = SlotRoute::kWalk;
        }
    }
}

} // namespace PluginsFilters
