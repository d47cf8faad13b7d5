/*
 * Prepares and describes a grid of hosted plug-in slots with gains and meters around it, and works
 * out the grid's latency and tail. Slots are numbered by column in steps of eight: those from 0
 * and from 56 are the first and last columns, counted in series, while the rows between count side
 * by side, each through its middle columns. Prepare sizes buffers, gains, meters and delay lines
 * for the current channel counts. Latencies are read from the slots, cut to what the delay lines
 * may hold, then summed. Housekeeping grows the lines and reports a cut, and replaced table
 * references wait in retired_ until released.
 */
#include "PluginsFilters/Braidmont.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <string>

#include "Platform/AudioUnit/AudioUnitEvents.h"
#include "PluginsFilters/GridDescriptions.h"
#include "Vexlo/Audio/DSP/AutomaticIOMapping.h"
#include "Vexlo/Audio/DSP/StreamOperations.h"
#include "Vexlo/Audio/PluginHost/MIDIRoutingTable.h"
#include "Vexlo/Audio/PluginHost/PluginHostFactories.h"
#include "Vexlo/Audio/VST3Host/VST3AudioProcessor.h"
#include "Vexlo/Audio/VSTHost/VSTAudioProcessor.h"
#include "Vexlo/Core/AutoLock.h"
#include "Vexlo/Core/NumberText.h"

namespace PluginsFilters {

namespace {

using Vexlo::Audio::PluginHost::CMIDIRoutingTable;

// Values the audio thread may let go of between two housekeeping calls: two
// block ends' worth of every custom property, and more.
constexpr int32_t kRetirementCapacity = 512;

// Built at the first call with one connection for each slot, then shared by later callers; C++
// makes the first build of a local static thread-safe.
const CMIDIRoutingTable& DefaultRoutingTable()
{
    static const CMIDIRoutingTable table = [] {
        CMIDIRoutingTable built;
        for (int slot = 0; slot < kSlotCount; ++slot)
            built.AddConnection({0, 0, 1, slot, 0});
        return built;
    }();
    return table;
}

// Answers the smallest power of two not below value: 600 gives 1024, and zero or less gives 1.
// Doubling stops at kMaxDelayLineSamples, so beyond that the answer can be smaller than value.
int NextPowerOfTwo(int value)
{
    int size = 1;
    while (size < value && size < DSP::kMaxDelayLineSamples)
        size <<= 1;
    return size;
}

} // namespace

// Every line holds a ring a channel, and while a grown ring is handed over
// also the one it replaces, at most half its size.
int32_t CBraidmont::LatencyLimitFor(int channels)
{
    // A ring of S samples and an old one of S / 2 take 1.5 * S floats for each line and channel.
    // Solving for S within the memory limit gives the 2 above and the 3 below the fraction. Taking
    // at least one channel avoids a division by zero.
    const int64_t rings = int64_t{3} * kDelayLines * std::max(channels, 1);
    const auto perRing = static_cast<uint64_t>(2 * kAlignmentMemoryLimit / (rings * int64_t{sizeof(float)}));
    // Rounds down to a power of two, the sizes NextPowerOfTwo yields, so a quotient of 100000
    // becomes 65536 and the limit is still kept.
    return static_cast<int32_t>(std::min<uint64_t>(std::bit_floor(perRing), DSP::kMaxDelayLineSamples));
}

// Two outputs for each metered channel and one more: 2 inputs and 2 outputs give 9. The retirement
// list gets its room here, before values are put into it.
CBraidmont::CBraidmont(int meteredInputs, int meteredOutputs)
    : meteredInputs_(meteredInputs), meteredOutputs_(meteredOutputs),
      privateOutputCount_(2 * meteredInputs + 2 * meteredOutputs + 1), delays_(kDelayLines, DSP::CMultiChannelDelay(1)),
      latencyLimit_(LatencyLimitFor(std::max(meteredInputs, meteredOutputs))), privateValues_(privateOutputCount_)
{
    InitMIDIRouting(kMIDIBusCount);
    retired_.Reserve(kRetirementCapacity);
    DescribeGrid();
}

// Takes over the layout, delay lines, counters and output values. Slots, gains, meters and tables
// are not copied, so the new object needs its own Prepare, and it gets MIDI buses and a retirement
// list of its own.
CBraidmont::CBraidmont(const CBraidmont& other)
    : IFilter(), CBaseCoreDSPFilter(other), IFilterHousekeeping(), meteredInputs_(other.meteredInputs_),
      meteredOutputs_(other.meteredOutputs_), privateOutputCount_(other.privateOutputCount_),
      columns_(other.columns_), rows_(other.rows_), average_(other.average_), anySolo_(other.anySolo_),
      delays_(other.delays_), latencyLimit_(other.latencyLimit_), mixStep_(other.mixStep_), mix_(other.mix_),
      metersOn_(other.metersOn_), lineSkippedSamples_(other.lineSkippedSamples_),
      lineSkipping_(other.lineSkipping_), lineCopiedSamples_(other.lineCopiedSamples_),
      lineCopying_(other.lineCopying_), privateValues_(other.privateValues_)
{
    InitMIDIRouting(kMIDIBusCount);
    retired_.Reserve(kRetirementCapacity);
}

CBraidmont::~CBraidmont()
{
    // Both calls move their table into retired_, so ReleaseAll has to come last; otherwise those
    // references would still be waiting when the list goes.
    RetireTableRef(mappingTable_, nullptr);
    RetireTableRef(routingTable_, nullptr);
    ReleaseMIDIRouting();
    for (int s = kSlotCount - 1; s >= 0; --s)
        slots_[s].Release(nullptr);
    retired_.ReleaseAll();
}

void CBraidmont::DescribeGrid()
{
    // The hosted plug-in values and tables are stored by class identifier:
    // reading their flags links their registrations into every edition.
    [[maybe_unused]] static const bool registered = Vexlo::Audio::PluginHost::ArePluginHostFactoriesRegistered();
    SetInputParamInfos(GetGridParamInfos());

    auto& properties = inputCustomPropertyInfos.GetVector();
    properties.SetSize(kGridCustomProperties);
    const DSP::CAutoAudioIOMappingFactory mapping;
    for (int s = 0; s < kSlotCount; ++s)
        properties[s].SetExtra(&mapping);
    properties[kRoutingTableProperty].SetDefaultValue(DefaultRoutingTable());

    auto& outputs = privateOutputParamInfos.GetVector();
    outputs.SetSize(privateOutputCount_);
    const auto& out = GetGridMeterOutputInfo();
    auto name = [](const char* format, int number) {
        char text[32];
        Vexlo::Core::NumberText::Format(text, sizeof text, format, number);
        return std::string(text);
    };
    for (int k = 0; k < meteredInputs_; ++k) {
        outputs[2 * k].SetFrom(out);
        outputs[2 * k].SetName(name("In Level %d", k + 1).c_str());
        outputs[2 * k + 1].SetFrom(out);
        outputs[2 * k + 1].SetName(name("In Hold %d", k + 1).c_str());
    }
    for (int k = 0; k < meteredOutputs_; ++k) {
        // The output meters follow all the input meters, level before hold. UpdateOutputParams
        // writes by the same indices, so the two must change together.
        const int index = 2 * meteredInputs_ + 2 * k;
        outputs[index].SetFrom(out);
        outputs[index].SetName(name("Out Level %d", k + 1).c_str());
        outputs[index + 1].SetFrom(out);
        outputs[index + 1].SetName(name("Out Hold %d", k + 1).c_str());
    }
    // Gives every private output a defined value before the first meter reading.
    for (int i = 0; i < privateOutputCount_; ++i)
        privateValues_.SetValue(i, privateOutputParamInfos.GetItem(i).GetDefaultValue());
}

const DSP::IConstFilterProductInfo& CBraidmont::GetProductInfo() const { return GetGridProductInfo(); }

const DSP::IProcessInfo& CBraidmont::GetProcessInfo() const { return GetGridProcessInfo(); }

void CBraidmont::OnInitialize(const DSP::CProcessSetup& setup, double) { Prepare(setup); }

void CBraidmont::Prepare(const DSP::CProcessSetup& setup)
{
    // Keeps DoHousekeeping from growing the delay lines while they are sized here.
    Vexlo::Core::CAutoLock hold(housekeepingLock_);
    const int nIn = inputCount;
    const int nOut = outputCount;
    const int nMax = std::max(nIn, nOut);
    // Channels that run through the grid: the smaller count, except that mono to stereo runs two.
    // So 1 to 2 gives 2, 2 to 1 gives 1, and 6 to 2 gives 2.
    const int nCh = nIn == 1 && nOut == 2 ? 2 : std::min(nIn, nOut);
    blockSize_ = setup.maxBlockSize < 0 ? 256 : setup.maxBlockSize;

    SizeStreams(row_, nMax, blockSize_);
    SizeStreams(sum_, nMax, blockSize_);
    SizeStreams(mapScratch_, nMax, blockSize_);
    // Needed only with more inputs than outputs; otherwise it is sized to no streams.
    SizeStreams(spareOutput_, nIn > nOut ? nMax : 0, blockSize_);
    SizeStreams(dry_, nCh, blockSize_);

    // The gains work on the grid's own channels, so their setup replaces the filter's input and
    // output counts with nCh.
    DSP::CProcessSetup gainSetup = setup;
    gainSetup.ioConfigurationIndex = -1;
    gainSetup.inputCount = nCh;
    gainSetup.outputCount = nCh;
    PrepareGain(inputGain_, gainSetup, nCh);
    PrepareMeter(inputMeter_, nIn, blockSize_);
    for (int r = 0; r < kGridRows; ++r) {
        PrepareGain(preGains_[r], gainSetup, nCh);
        PrepareGain(postGains_[r], gainSetup, nCh);
    }
    PrepareGain(outputGain_, gainSetup, nCh);
    if (inputGain_ != nullptr)
        gainDrive_.SetSize(*inputGain_);
    PrepareDelays();
    PrepareMeter(outputMeter_, nOut, blockSize_);
    // The lines start cleared and the slots' channels may have moved.
    for (auto& counts : lineSkippedSamples_)
        counts.fill(0);
    lineSkipping_.fill(0);
    for (auto& counts : lineCopiedSamples_)
        counts.fill(0);
    lineCopying_.fill(0);
    planDirty_ = true;

    // Hosted processors start last, when the buffers, gains and delay lines are ready;
    // Uninitialize stops them again.
    for (CPluginSlot& slot : slots_)
        if (auto* processor = slot.GetProcessor())
            processor->Start();
}

void CBraidmont::PrepareGain(std::unique_ptr<Gain>& gain, const DSP::CProcessSetup& setup, int channels)
{
    // A gain is built for a fixed channel count, so a different count needs a new one. A matching
    // gain is kept and only initialized again; with no channels the pointer stays null, which
    // callers must check.
    if (gain != nullptr && gain->GetCurrentIOConfiguration().GetInputs().GetCount() != channels)
        gain.reset();
    if (gain == nullptr && channels >= 1) {
        DSP::Filters::CGainDescription description;
        description.channelCount = channels;
        description.minGain = -60.0;
        description.maxGain = 60.0;
        description.valueFormat = "%+.2f";
        gain = std::make_unique<Gain>(description);
    }
    if (gain != nullptr)
        gain->Initialize(setup, sampleRate);
}

void CBraidmont::PrepareMeter(std::unique_ptr<Meter>& meter, int channels, int blockSize)
{
    // Follows the same rule as PrepareGain: rebuilt when the channel count changes, null when
    // there are no channels.
    if (meter != nullptr && meter->GetCurrentIOConfiguration().GetInputs().GetCount() != channels)
        meter.reset();
    if (meter == nullptr && channels >= 1) {
        DSP::Filters::CPeakMeterDescription description;
        description.channelCount = channels;
        description.minLevel = -60.0;
        description.maxLevel = 0.0;
        description.maxPeakLevel = 0.0;
        meter = std::make_unique<Meter>(description);
    }
    if (meter == nullptr)
        return;
    DSP::CProcessSetup setup;
    setup.resetToDefaults = true;
    setup.maxBlockSize = blockSize;
    setup.ioConfigurationIndex = -1;
    setup.inputCount = channels;
    setup.outputCount = 0;
    meter->Initialize(setup, sampleRate);
}

// Room for the grid's latency now and for it to double, so that a latency
// growing while blocks run rarely needs new rings; when it does, the audio
// thread asks and DoHousekeeping provides.
void CBraidmont::PrepareDelays()
{
    const int nIn = inputCount;
    const int nOut = outputCount;
    const int nMax = std::max(nIn, nOut);
    const int nCh = nIn == 1 && nOut == 2 ? 2 : std::min(nIn, nOut);
    // Must be set before GetLatency, which cuts the slots' latencies to this limit.
    latencyLimit_ = LatencyLimitFor(nMax);
    const int latency = std::max(GetLatency(), 0);
    // A latency of 1000 asks for 2000 samples and gets 2048; none at all gets 512. Halving the cap
    // before doubling keeps the product within kMaxDelayLineSamples.
    const int room = std::min(NextPowerOfTwo(std::max(512, 2 * std::min(latency, DSP::kMaxDelayLineSamples / 2))),
                              latencyLimit_);
    for (DSP::CMultiChannelDelay& delay : delays_)
        delay.SetMaxDelay(room, nMax);
    // The loop sized this line for nMax channels like the others, but the dry signal has only nCh.
    delays_[kDryDelay].SetMaxDelay(room, nCh);
}

// Also clears the streams, so no sound from an earlier setup remains; a negative count gives none.
void CBraidmont::SizeStreams(Streams& streams, int count, int samples)
{
    auto& vector = streams.GetVector();
    vector.SetSize(std::max(count, 0));
    for (int i = 0; i < vector.GetSize(); ++i) {
        vector[i].SetSampleCount(samples);
        DSP::SilenceStream(vector[i]);
    }
}

void CBraidmont::Uninitialize()
{
    // Processors stop before the buffers go. Gains, meters and delay lines stay for the next
    // Prepare to reuse.
    for (CPluginSlot& slot : slots_)
        if (auto* processor = slot.GetProcessor())
            processor->Stop();
    for (Streams* streams : {&dry_, &spareOutput_, &row_, &sum_, &mapScratch_})
        streams->GetVector().SetSize(0);
}

void CBraidmont::DoHousekeeping()
{
    {
        // The inner block ends this lock before the run loop turns, so work done there does not
        // hold up Prepare or ReleaseRetired.
        Vexlo::Core::CAutoLock hold(housekeepingLock_);
        ReportLatencyLimit();
        // A few rings a pass: the owner's closing waits for a pass in progress,
        // and a pass sizing every line for a long latency takes long.
        int64_t allocated = 0;
        // Each line may use what the ones before it left of the budget; once that is spent, the
        // remaining lines wait for a later pass.
        for (DSP::CMultiChannelDelay& delay : delays_)
            if (allocated < DSP::kGrowthBytesPerCall)
                delay.PrepareGrowth(DSP::kGrowthBytesPerCall - allocated, &allocated);
    }
    // Nothing else drives that loop inside a host.
    Platform::AudioUnit::AURunLoopRunOnce(Platform::AudioUnit::AUGetMainRunLoop());
}

void CBraidmont::ReleaseRetired()
{
    Vexlo::Core::CAutoLock hold(housekeepingLock_);
    // Drops the references that RetireTableRef only set aside.
    retired_.ReleaseAll();
}

void CBraidmont::DoMainThreadWork()
{
    Vexlo::Audio::VST3Host::DeliverPostedControllerValues();
    Vexlo::Audio::VSTHost::AskStaleTailSizes();
}

void CBraidmont::ReportLatencyLimit()
{
    // LimitLatencies leaves just a number, and the text is formatted here, away from that
    // calculation. The flag lets one message through, so a larger sum found later is not reported.
    // Relaxed order is enough because no other data depends on the number.
    const int64_t beyond = latencyBeyondLimit_.load(std::memory_order_relaxed);
    if (beyond == 0 || latencyLimitReported_)
        return;
    latencyLimitReported_ = true;
    char text[320];
    Vexlo::Core::NumberText::Format(text, sizeof text,
                                    "Slot grid: the hosted plug-ins' latencies add up to %lld samples; only %d "
                                    "samples are compensated (the alignment delays hold at most %lld MiB).\n",
                                    static_cast<long long>(beyond), latencyLimit_,
                                    static_cast<long long>(kAlignmentMemoryLimit >> 20));
    std::fputs(text, stderr);
}

void CBraidmont::SetInputs(const DSP::IConstFilterProperties& properties)
{
    namespace P = GridParams;
    DriveGain(inputGain_.get(), properties, P::kInGain);
    DriveGain(outputGain_.get(), properties, P::kOutGain);
    // Each row's parameter lies r places after the first of its group.
    for (int r = 0; r < kGridRows; ++r) {
        DriveGain(preGains_[r].get(), properties, P::kPreGain + r);
        DriveGain(postGains_[r].get(), properties, P::kPostGain + r);
    }
    UpdateSlots(properties);
    ApplyControlMapping(properties);
}

bool CBraidmont::GeneratesWithoutInput() const
{
    // One instrument in any slot is enough, including slots outside the rows and columns in use.
    return std::any_of(slots_.begin(), slots_.end(), [](const CPluginSlot& slot) { return slot.IsInstrument(); });
}

// A step of 1 runs down a column and a step of 8 along a row: first slot 56, step 1 and count 3
// add slots 56, 57 and 58.
int32_t CBraidmont::SumLatency(int firstSlot, int step, int count) const
{
    int32_t sum = 0;
    for (int i = 0; i < count; ++i)
        sum += slots_[firstSlot + i * step].GetLatency();
    return sum;
}

int32_t CBraidmont::SumChannelLatency(int firstSlot, int step, int count, int channel) const
{
    int32_t sum = 0;
    for (int i = 0; i < count; ++i)
        sum += slots_[firstSlot + i * step].GetChannelLatency(channel);
    return sum;
}

// The rows run side by side, so the slowest decides: rows of 64, 0 and 256 samples give 256.
int32_t CBraidmont::MiddleLatency() const
{
    int32_t largest = 0;
    for (int r = 0; r < rows_; ++r)
        largest = std::max(largest, RowLatency(r));
    return largest;
}

// Visits only slots in the rows and columns in use. The limits come last, because how much room a
// slot gets depends on the fresh figures of those before it.
void CBraidmont::UpdateLatencies(bool withChannelCounts)
{
    auto update = [withChannelCounts](CPluginSlot& slot) {
        if (withChannelCounts)
            slot.Refresh();
        else
            slot.UpdateLatency();
    };
    for (int r = 0; r < rows_; ++r) {
        update(slots_[r]);
        update(slots_[56 + r]);
        for (int c = 1; c <= MiddleColumns(); ++c)
            update(slots_[8 * c + r]);
    }
    LimitLatencies();
}

void CBraidmont::LimitLatencies()
{
    // Each slot counts what the slots before it on its path left of the
    // limit; the rows of the middle columns start from the same room.
    bool limited = false;
    int64_t reported = 0;
    auto count = [&limited](CPluginSlot& slot, int32_t& room) {
        const int32_t counted = slot.LimitLatency(room);
        limited = limited || counted != slot.GetReportedLatency();
        // A negative count must not add room for later slots.
        room -= std::max(counted, 0);
        return static_cast<int64_t>(slot.GetReportedLatency());
    };
    // With a limit of 1000 and 300 in the first column, 700 remain. If the rows report 500 and
    // 900, the second is cut to 700, leaving nothing for a last column reporting 100. The uncut
    // sum kept for the report is 300 + 900 + 100 = 1300.
    int32_t room = latencyLimit_;
    for (int r = 0; r < rows_; ++r)
        reported += count(slots_[r], room);
    int32_t middle = 0;
    int64_t middleReported = 0;
    for (int r = 0; r < rows_; ++r) {
        int32_t rowRoom = room;
        int64_t rowReported = 0;
        for (int c = 1; c <= MiddleColumns(); ++c)
            rowReported += count(slots_[8 * c + r], rowRoom);
        middle = std::max(middle, room - rowRoom);
        middleReported = std::max(middleReported, rowReported);
    }
    room -= middle;
    reported += middleReported;
    for (int r = 0; r < rows_; ++r)
        reported += count(slots_[56 + r], room);
    // Keeps the largest uncut sum seen so far, and stores nothing while every latency fits.
    if (limited && reported > latencyBeyondLimit_.load(std::memory_order_relaxed))
        latencyBeyondLimit_.store(reported, std::memory_order_relaxed);
}

int32_t CBraidmont::GetLatency() const
{
    // The slots are asked afresh at each call, which changes them, hence the cast in a const
    // method. First-column slots of 10 and 20, rows of 64 and 256 and a last column of 5 then give
    // 30 + 256 + 5 = 291.
    const_cast<CBraidmont*>(this)->UpdateLatencies();
    return SumLatency(0, 1, rows_) + MiddleLatency() + SumLatency(56, 1, rows_);
}

int32_t CBraidmont::GetTailSize() const
{
    int64_t tail = 0;
    // Answers false when a processor reports a negative tail, which makes the whole grid answer
    // -1; an empty slot adds nothing.
    auto add = [&tail](const CPluginSlot& slot) {
        const auto* processor = slot.GetProcessor();
        if (processor == nullptr)
            return true;
        const int32_t slotTail = processor->GetTailSize();
        if (slotTail < 0)
            return false;
        tail += slotTail;
        return true;
    };
    for (int r = 0; r < rows_; ++r)
        if (!add(slots_[r]) || !add(slots_[56 + r]))
            return -1;
    int64_t largest = 0;
    for (int r = 0; r < rows_; ++r) {
        // add can only write to tail, so the column sum is set aside while tail counts one row,
        // then put back. As with latency, only the largest row is added.
        const int64_t before = tail;
        tail = 0;
        for (int c = 1; c <= MiddleColumns(); ++c)
            if (!add(slots_[8 * c + r]))
                return -1;
        largest = std::max(largest, tail);
        tail = before;
    }
    tail += largest;
    if (metersOn_ && outputMeter_ != nullptr) {
        const int32_t meterTail = outputMeter_->GetTailSize();
        if (meterTail < 0)
            return -1;
        tail += meterTail;
    }
    // The sum is kept in 64 bits, so many long tails end at INT32_MAX instead of wrapping.
    return static_cast<int32_t>(std::min<int64_t>(tail, INT32_MAX));
}

void CBraidmont::UpdateOutputParams()
{
    // Without both meters the earlier values stay as they are.
    if (inputMeter_ == nullptr || outputMeter_ == nullptr)
        return;
    auto copy = [this](Meter& meter, int channels, int metered, int first) {
        meter.UpdateOutputParams();
        const auto& values = meter.GetOutputParamValues();
        for (int k = 0; k < metered; ++k) {
            // The meter holds four values a channel, of which the first two are used. With 2
            // metered inputs, output channel 1 reads values 4 and 5 and writes 6 and 7. Metered
            // channels beyond the real ones show -60, the meter's lowest level.
            const bool measured = k < channels;
            privateValues_.SetValue(first + 2 * k, measured ? values.GetValue(4 * k) : -60.0);
            privateValues_.SetValue(first + 2 * k + 1, measured ? values.GetValue(4 * k + 1) : -60.0);
        }
    };
    copy(*inputMeter_, inputCount, meteredInputs_, 0);
    copy(*outputMeter_, outputCount, meteredOutputs_, 2 * meteredInputs_);
}

void CBraidmont::InitMIDIRouting(int busCount)
{
    routing_ = nullptr;
    busesMayHoldEvents_ = false;
    buses_.clear();
    for (int b = 0; b < busCount; ++b)
        buses_.push_back(std::make_unique<MIDIBuffer>(kMIDIBusCapacity));
    // Reserves room for all buses but leaves the list empty, so filling it later need not
    // allocate.
    multiplexer_.targets.Reallocate(kMIDIBusCount);
    multiplexer_.targets.SetSize(0);
    merge_ = std::make_unique<MIDIBuffer>(kMIDIBusCapacity);
}

void CBraidmont::ReleaseMIDIRouting()
{
    // Routing and targets are cleared before the buffers, so neither is still set once those are
    // freed.
    routing_ = nullptr;
    multiplexer_.targets.SetSize(0);
    merge_.reset();
    buses_.clear();
}

void CBraidmont::RetireTableRef(DSP::TCustomPropertyItem*& held, DSP::TCustomPropertyItem* replacement)
{
    // The new reference is taken before the old one is given up, so passing the item already held
    // cannot destroy it. The old one is retired, not released, which leaves any destruction to
    // ReleaseAll; a null replacement just empties held.
    if (replacement != nullptr)
        replacement->AddRef();
    DSP::TCustomPropertyItem* previous = held;
    held = replacement;
    if (previous != nullptr)
        retired_.Retire(previous);
}

} // namespace PluginsFilters
