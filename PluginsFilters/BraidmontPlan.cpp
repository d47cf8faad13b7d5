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
    if (!changed)
        for (int k = 0; k < countedSlotCount_; ++k) {
            const int s = countedSlots_[k];
            slots_[s].Refresh();
            changed = changed || slots_[s].GetReportedLatency() != plannedLatencies_[s];
        }
    if (!changed)
        return;
    planDirty_ = false;
    UpdateLatencies(true);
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
        // line, and the line's channel 0, record this block.
        CatchUp(line, ~undelayed, 0);
        CatchUpCopies(line, ~undelayed);
    }
}

void CBraidmont::RunAlignment(int line, const DSP::CProcessContext& context, bool process, ChannelMask& asInput,
                              ChannelMask& zeros, ChannelMask& copies)
{
    const int n = context.sampleCount;
    DSP::CMultiChannelDelay& delay = delays_[line];
    const ChannelMask undelayed = lineUndelayed_[line];
    // Only a line that records, or works in place, may leave a channel out.
    const bool mayLeave = !process || context.inputs == context.outputs;
    const ChannelMask skipped = mayLeave ? asInput & undelayed : 0;
    // The copies of channel 0 the line records through channel 0 this block,
    // each into a ring no larger than channel 0's, so that channel 0's ring
    // holds all a copy may need.
    ChannelMask copied = 0;
    if (mayLeave && (skipped & 1u) == 0 && delay.GetChannelCount() > 0)
        for (ChannelMask rest = copies & undelayed & ~skipped & ~ChannelMask{1}; rest != 0; rest &= rest - 1) {
            const int ch = std::countr_zero(rest);
            if (ch < delay.GetChannelCount() && delay.GetRingSize(ch) <= delay.GetRingSize(0))
                copied |= ChannelMask{1} << ch;
        }
    // A channel recorded again first takes up what it skipped: the dry line
    // holds it, behind the block it has just recorded; a copy's channel 0
    // holds it up to this block.
    CatchUp(line, ~skipped, n);
    CatchUpCopies(line, ~copied);
    // Only channels in place are known to hold zeros as outputs too.
    const ChannelMask knownZeros = mayLeave ? zeros : 0;
    if (process)
        delay.Process(context, skipped | copied, knownZeros);
    else
        delay.Write(context, skipped | copied, knownZeros);
    for (ChannelMask rest = skipped; rest != 0; rest &= rest - 1) {
        int32_t& count = lineSkippedSamples_[line][std::countr_zero(rest)];
        count = std::min(count + n, DSP::kMaxDelayLineSamples);
    }
    lineSkipping_[line] |= skipped;
    for (ChannelMask rest = copied; rest != 0; rest &= rest - 1) {
        int32_t& count = lineCopiedSamples_[line][std::countr_zero(rest)];
        count = std::min(count + n, DSP::kMaxDelayLineSamples);
    }
    lineCopying_[line] |= copied;
    if (process) {
        asInput &= undelayed;
        zeros &= undelayed & knownZeros;
        // A copy stays one where the line delays neither it nor channel 0.
        copies = (undelayed & 1u) != 0 ? copies & undelayed : 0;
    }
}

void CBraidmont::CatchUp(int line, ChannelMask mask, int lag)
{
    const ChannelMask due = lineSkipping_[line] & mask;
    for (ChannelMask rest = due; rest != 0; rest &= rest - 1) {
        int32_t& count = lineSkippedSamples_[line][std::countr_zero(rest)];
        delays_[line].RecordHistoryOf(delays_[kDryDelay], std::countr_zero(rest), count, lag);
        count = 0;
    }
    lineSkipping_[line] &= ~due;
}

void CBraidmont::CatchUpCopies(int line, ChannelMask mask)
{
    const ChannelMask due = lineCopying_[line] & mask;
    for (ChannelMask rest = due; rest != 0; rest &= rest - 1) {
        int32_t& count = lineCopiedSamples_[line][std::countr_zero(rest)];
        delays_[line].RecordHistoryOf(delays_[line], std::countr_zero(rest), count, 0, 0);
        count = 0;
    }
    lineCopying_[line] &= ~due;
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
