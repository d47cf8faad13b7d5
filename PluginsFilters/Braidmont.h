#pragma once
// The product's DSP object: a grid of 8 columns by 8 rows of slots, each
// hosting a plug-in, through which the host's audio and MIDI are routed.
//
// Column 0 (the input column) and column 7 (the output column) run their
// slots in series; each row of the middle columns 1..Columns-2 is a
// parallel branch with its own power, gains, phase flip and solo. The
// branches are summed or averaged, pass the output column and the output
// gain, and are mixed with the dry input delayed by the grid's latency.
//
// Slot s = 8 * column + row holds custom property s (a hosted plug-in
// value); property 64 is the parameter-mapping table and 65 the MIDI routing
// table. The object takes no lock of its own on the audio path; everything
// it lets go of there waits for DoHousekeeping, which the owner runs off the
// audio thread, as does the sizing of alignment delays that a grown latency
// asked for.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "PluginsFilters/PluginSlot.h"
#include "Vexlo/Audio/DSP/AudioStream.h"
#include "Vexlo/Audio/DSP/BaseCoreDSPFilter.h"
#include "Vexlo/Audio/DSP/DelayLine.h"
#include "Vexlo/Audio/DSP/FilterHousekeeping.h"
#include "Vexlo/Audio/DSP/FilterProductInfo.h"
#include "Vexlo/Audio/DSP/FilterProperties.h"
#include "Vexlo/Audio/DSP/FilterPropertiesVariationsAdapter.h"
#include "Vexlo/Audio/DSP/GainFilter.h"
#include "Vexlo/Audio/DSP/ParameterValueSets.h"
#include "Vexlo/Audio/DSP/PeakMeterFilter.h"
#include "Vexlo/Audio/DSP/RetiredValues.h"
#include "Vexlo/Audio/MIDI/BufferMIDITarget.h"
#include "Vexlo/Audio/MIDI/MIDITargetMux.h"
#include "Vexlo/CoreUtilities/Collection.h"
#include "Vexlo/System/CriticalSection.h"

namespace Vexlo::Audio::PluginHost {
class CMIDIRoutingTable;
class CParamsMappingTable;
} // namespace Vexlo::Audio::PluginHost

namespace PluginsFilters {

namespace GridParams {
inline constexpr int kColumns = 0;
inline constexpr int kRows = 1;
inline constexpr int kMix = 2;
inline constexpr int kInGain = 3;
inline constexpr int kOutGain = 4;
inline constexpr int kLevelMeters = 5;
inline constexpr int kSumming = 6;
inline constexpr int kPower = 7;
inline constexpr int kPreGain = 15;
inline constexpr int kPostGain = 23;
inline constexpr int kFlipPhase = 31;
inline constexpr int kControl = 39;
inline constexpr int kSolo = 79;
inline constexpr int kCount = 87;
inline constexpr int kControlCount = 40;
} // namespace GridParams

inline constexpr int kGridColumns = 8;
inline constexpr int kGridRows = 8;
inline constexpr int kSlotCount = 64;
inline constexpr int kMappingTableProperty = 64;
inline constexpr int kRoutingTableProperty = 65;
inline constexpr int kGridCustomProperties = 66;
inline constexpr int kMIDIBusCount = 17;
inline constexpr int kMIDIBusCapacity = 4096;

// What the alignment delays of one grid may hold together, hand-overs of
// grown rings included: 256 MiB. The grid compensates the hosted plug-ins'
// latencies up to what fits (GetLatencyLimit), reports once when they add up
// to more, and tells the host only the latency it compensates.
inline constexpr int64_t kAlignmentMemoryLimit = int64_t{256} << 20;

class CBraidmont : public DSP::CBaseCoreDSPFilter, public DSP::IFilterHousekeeping
{
public:
    CBraidmont& operator=(const CBraidmont&) = delete;
    ~CBraidmont() override;

    DSP::IFilter* Clone() const override { return new CBraidmont(*this); }
    const DSP::IConstFilterProductInfo& GetProductInfo() const override;
    void Uninitialize() override;
    void SetInputs(const DSP::IConstFilterProperties& properties) override;
    const DSP::IProcessInfo& GetProcessInfo() const override;
    int32_t GetTailSize() const override;
    int32_t GetLatency() const override;
    void UpdateOutputParams() override;
    const ParamValues& GetPrivateOutputParamValues() const override { return privateValues_; }

    // Off the audio thread, while blocks may run: sizes the alignment delays
    // a grown latency asked for and delivers the hosted Audio Units'
    // parameter events (their main run loop).
    void DoHousekeeping() override;
    // Frees the values the blocks let go of, closing replaced hosted
    // plug-ins on the calling thread.
    void ReleaseRetired() override;
    // On the owner's main (GUI) thread: hands hosted VST 3 edit controllers
    // what the control mapping set on the audio thread, and asks hosted VST 2
    // plug-ins whose latency moved their tail again.
    void DoMainThreadWork() override;

    // For the product's user interface and tests.
    const CPluginSlot& GetSlot(int index) const { return slots_[index]; }
    // The longest latency the grid compensates for its channel count.
    int32_t GetLatencyLimit() const { return latencyLimit_; }
    int GetColumns() const { return columns_; }
    int GetRows() const { return rows_; }

protected:
    CBraidmont(int meteredInputs, int meteredOutputs);
    // Settings and histories; slots, tables, filters and work buffers come
    // with the copy's next Prepare and properties.
    CBraidmont(const CBraidmont& other);

    void OnInitialize(const DSP::CProcessSetup& setup, double sampleRate) override;
    void DoProcess(const DSP::CProcessContext& context) override;
    bool GeneratesWithoutInput() const override;

    void Prepare(const DSP::CProcessSetup& setup);
    // One block (the DoProcess hook; the filter slot Process stays the base's).
    void ProcessGrid(const DSP::CProcessContext& context);
    void UpdateSlots(const DSP::IConstFilterProperties& properties);
    void ApplyControlMapping(const DSP::IConstFilterProperties& properties);
    // Stores every slot's latency, and its channel counts too when asked.
    void UpdateLatencies(bool withChannelCounts = false);
    // The slots count the latencies the limit leaves them, in the order the
    // signal passes them.
    void LimitLatencies();
    void InitMIDIRouting(int busCount);
    void BuildSlotMIDIInput(int slot, const Vexlo::Containers::IConstVector<Vexlo::Audio::MIDI::IConstMIDIEvent>* host,
                            DSP::CProcessContext& context);
    void ReleaseMIDIRouting();

private:
    using Streams = Vexlo::CoreUtilities::TDynamicCollection<DSP::CDynamicAudioStream, DSP::IAudioStream>;
    using StreamSet = Vexlo::Containers::IVector<DSP::IAudioStream>;
    using Gain = DSP::Filters::CGain;
    using Meter = DSP::Filters::CPeakMeter;
    using MIDIBuffer = Vexlo::Audio::MIDI::CBufferMIDITarget;
    using ChannelMask = CPluginSlot::ChannelMask;
    static constexpr int kMaskedChannels = CPluginSlot::kMaskedChannels;

    // The streams of one set with some channels taken from another: a
    // branch's result whose channels it leaves alone stay where its input
    // holds them, uncopied.
    class CPickedStreams : public virtual Vexlo::Containers::IVector<DSP::IAudioStream>
    {
    public:
        // False, picking nothing, when base has more channels than a mask.
        bool Pick(StreamSet& base, StreamSet& other, ChannelMask fromOther);
        int GetCount() const override { return count_; }
        const DSP::IAudioStream& GetItem(int index) const override { return *items_[index]; }
        DSP::IAudioStream& GetItem(int index) override { return *items_[index]; }

    private:
        std::array<DSP::IAudioStream*, kMaskedChannels> items_{};
        int count_ = 0;
    };

    enum EDelayLine { kMiddleBypassDelay = 8, kDryDelay = 9, kInputColumnDelay = 10, kOutputColumnDelay = 11 };
    static constexpr int kDelayLines = 12;

    // How a slot's MIDI input is built: from nothing, straight from one
    // source's events (one connection, every channel), or by walking the
    // routing table (merges, channel filters, outputs to buses).
    struct SlotRoute
    {
        enum EKind : int8_t { kNone, kDirect, kWalk };
        EKind kind = kNone;
        int8_t source = 0;
    };

    void DescribeGrid();
    void PrepareGain(std::unique_ptr<Gain>& gain, const DSP::CProcessSetup& setup, int channels);
    void PrepareMeter(std::unique_ptr<Meter>& meter, int channels, int blockSize);
    void PrepareDelays();
    // The longest latency the alignment delays compensate for that many
    // channels within kAlignmentMemoryLimit.
    static int32_t LatencyLimitFor(int channels);
    void ReportLatencyLimit();
    static void SizeStreams(Streams& streams, int count, int samples);
    void GrowStreams(int samples);

    int MiddleColumns() const { return columns_ >= 3 ? columns_ - 2 : 0; }
    int32_t SumLatency(int firstSlot, int step, int count) const;
    int32_t SumChannelLatency(int firstSlot, int step, int count, int channel) const;
    int32_t RowLatency(int row) const { return SumLatency(8 + row, 8, MiddleColumns()); }
    int32_t MiddleLatency() const;

    // Gains.
    void DriveGain(Gain* gain, const DSP::IConstFilterProperties& properties, int param);
    void DriveIdleRowGains(const DSP::IConstFilterProperties& properties);
    // settled: channels whose samples a flush leaves alone, which a unity
    // gain passes as they are. skipped: channels whose outputs nobody reads,
    // which a unity gain leaves untouched. copies: channels that hold a copy
    // of channel 0.
    void ProcessGain(Gain& gain, DSP::CProcessContext& context, const DSP::IConstFilterPropertiesVariations* variations,
                     int param, ChannelMask settled = 0, ChannelMask skipped = 0, ChannelMask copies = 0);
    // A steady unity gain from one set of contiguous streams into another in
    // one pass a channel: false where the streams ask for the filter.
    static bool ScaleApartThroughUnity(const Gain& gain, const DSP::CProcessContext& context,
                                       const DSP::IConstFilterPropertiesVariations* variations, ChannelMask settled,
                                       ChannelMask skipped);
    // A unity gain that no input moves this block.
    static bool IsSteadyUnity(const Gain& gain, const DSP::IConstFilterPropertiesVariations* variations);
    static bool IsUnityInPlace(const Gain& gain, const DSP::CProcessContext& context,
                               const DSP::IConstFilterPropertiesVariations* variations);
    // The channels of a stage's input that a gain's block leaves as they
    // came, given that those of asInput hold samples a flush leaves alone.
    static ChannelMask PassedByGain(const Gain* gain, ChannelMask asInput,
                                    const DSP::IConstFilterPropertiesVariations* variations);
    bool OutputColumnLeavesUnchanged(const DSP::CProcessContext& work,
                                     const DSP::IConstFilterPropertiesVariations* variations) const;
    // Channels from a gain's count up to count - 1, from inputs to outputs,
    // but those of skipped.
    static void CopyRest(const DSP::CProcessContext& context, int from, int count, int n, ChannelMask skipped = 0);

    // asInput: the channels of work that hold the grid's input as it came,
    // zeros: those that hold only +0, copies: those that hold a copy of
    // channel 0; on return, those of the middle result.
    void ProcessMiddle(DSP::CProcessContext& work, const DSP::CProcessContext& context, StreamSet*& middle,
                       ChannelMask& asInput, ChannelMask& zeros, ChannelMask& copies);
    // flushedUnchanged: the column's input is the input gain's flushed
    // output, unchanged, and the column leaves it so. asInput, zeros and
    // copies as above, for the column's input and then its output.
    void ProcessOutputColumn(DSP::CProcessContext& work, const DSP::CProcessContext& context, bool flushedUnchanged,
                             ChannelMask& asInput, ChannelMask& zeros, ChannelMask& copies);
    // The channels of copies that still hold a copy of channel 0 after a
    // slot's block that changed written (and copied its mono output over
    // spread).
    static ChannelMask CopiesAfterSlot(ChannelMask copies, ChannelMask written, ChannelMask spread);
    // The channels of copies that still hold a copy of channel 0 after a
    // gain's block: one that passes samples as they are or only flushes
    // treats all of its channels alike.
    static ChannelMask CopiesAfterGain(const Gain* gain, ChannelMask copies,
                                       const DSP::IConstFilterPropertiesVariations* variations);
    void FlushMIDI(const DSP::CProcessContext& context);
    void PlanMIDIRoutes();

    // The alignment lines' delays follow the slots' latencies: they are
    // set again only when a latency, a slot or the layout changed.
    void RefreshDelayPlan();
    void SetPlannedDelays();
    // Whether the next loaded slot of a series (slots slot + step, ... up
    // to last, run in place one after another) spreads its mono output over
    // the channels the slot's own spread would fill, reading none of them:
    // then the slot's spread is left out.
    bool NextRespreads(int slot, int step, int last) const;
    // Processes (in place) or records a line. A channel that delays nothing
    // and holds the grid's input as it came (asInput) is not recorded: the
    // line gives it back unchanged, and what it skipped is recorded from the
    // dry line's history once the channel is recorded again. A channel of
    // zeros (it holds only +0) is recorded without being read. A channel
    // that delays nothing and holds a copy of channel 0 (copies), which the
    // line records, is not recorded either: it takes up what it skipped from
    // the line's channel 0 once recorded again. Leaves in all three the
    // channels the line passes as they came.
    void RunAlignment(int line, const DSP::CProcessContext& context, bool process, ChannelMask& asInput,
                      ChannelMask& zeros, ChannelMask& copies);
    // Records what the channels of mask skipped; the dry line has recorded
    // lag samples since.
    void CatchUp(int line, ChannelMask mask, int lag);
    // Records what the channels of mask skipped as copies of channel 0,
    // from the line's channel 0, before it records the next block.
    void CatchUpCopies(int line, ChannelMask mask);
    // The input copied into the outputs through a unity input gain in one
    // pass, the outputs past the inputs silenced: false where the streams
    // ask for the general path. asInput: the channels the gain changed no
    // sample of; apart: no input shares memory with an output.
    bool CopyInputThroughUnityGain(const DSP::CProcessContext& context,
                                   const DSP::IConstFilterPropertiesVariations* variations, int n,
                                   ChannelMask& asInput, bool& apart);
    void RetireTableRef(DSP::TCustomPropertyItem*& held, DSP::TCustomPropertyItem* replacement);

    int32_t meteredInputs_;
    int32_t meteredOutputs_;
    int32_t privateOutputCount_;
    int32_t columns_ = 0;
    int32_t rows_ = 0;
    bool average_ = true;
    bool anySolo_ = false;
    Streams dry_;
    Streams spareOutput_;
    Streams row_;
    Streams sum_;
    Streams mapScratch_;
    std::unique_ptr<Gain> inputGain_;
    std::unique_ptr<Meter> inputMeter_;
    std::array<std::unique_ptr<Gain>, kGridRows> preGains_;
    std::array<std::unique_ptr<Gain>, kGridRows> postGains_;
    std::unique_ptr<Gain> outputGain_;
    std::unique_ptr<Meter> outputMeter_;
    std::vector<DSP::CMultiChannelDelay> delays_;
    int32_t latencyLimit_;
    // The largest latency the slots reported beyond the limit, for
    // DoHousekeeping to report once.
    std::atomic<int64_t> latencyBeyondLimit_{0};
    bool latencyLimitReported_ = false;
    std::array<bool, kGridRows> power_{};
    std::array<bool, kGridRows> flip_{};
    float mixStep_ = 0.0f;
    float mix_ = 1.0f;
    bool metersOn_ = true;
    DSP::TCustomPropertyItem* mappingTable_ = nullptr;
    DSP::TCustomPropertyItem* routingTable_ = nullptr;
    // GetLatency refreshes the slots' stored latencies.
    mutable std::array<CPluginSlot, kSlotCount> slots_;

    // The delay plan: the latencies it was made for, the loaded slots whose
    // latencies count, the grid's latency, the channels of each line that
    // delay nothing, and what each channel of a line skipped recording since
    // it last recorded.
    bool planDirty_ = true;
    std::array<int32_t, kSlotCount> plannedLatencies_{};
    std::array<int8_t, kSlotCount> countedSlots_{};
    int32_t countedSlotCount_ = 0;
    int32_t plannedLatency_ = 0;
    std::array<ChannelMask, kDelayLines> lineUndelayed_{};
    std::array<std::array<int32_t, kMaskedChannels>, kDelayLines> lineSkippedSamples_{};
    std::array<ChannelMask, kDelayLines> lineSkipping_{};
    // The same for the channels skipped as copies of channel 0.
    std::array<std::array<int32_t, kMaskedChannels>, kDelayLines> lineCopiedSamples_{};
    std::array<ChannelMask, kDelayLines> lineCopying_{};
    std::array<SlotRoute, kSlotCount> slotRoutes_{};

    // The MIDI routing block.
    const Vexlo::Audio::PluginHost::CMIDIRoutingTable* routing_ = nullptr;
    std::vector<std::unique_ptr<MIDIBuffer>> buses_;
    Vexlo::Audio::MIDI::CMIDITargetMux multiplexer_;
    std::unique_ptr<MIDIBuffer> merge_;
    bool busesMayHoldEvents_ = false;
    int32_t blockSamples_ = 0;

    DSP::CParamsValues privateValues_;

    // Audio-thread helpers, sized once.
    int32_t blockSize_ = 0;
    DSP::CFilterProperties gainDrive_;
    DSP::CFilterPropertiesVariationsAdapter gainVariations_;
    DSP::CRetiredValues retired_;
    // What the meters write to: they have no outputs, and a null set would
    // skip their blocks.
    DSP::CAudioStreams noStreams_{nullptr, 0};
    // The middle result when a single branch stands for it.
    CPickedStreams middlePicked_;
    // Keeps Prepare and DoHousekeeping, both off the audio thread, apart.
    Vexlo::System::CCriticalSection housekeepingLock_;
};

} // namespace PluginsFilters
