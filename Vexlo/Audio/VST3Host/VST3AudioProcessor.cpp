/*
 * Runs the processing side of a VST3 plug-in: finds the bus layouts it accepts, sets it up for a
 * block size and sample rate, and handles its parameters and bypass. Construction runs discovery,
 * which fills a list of configurations and a parallel list of records. Setup picks a record,
 * arranges the buses from it, sizes the buffers and starts processing. When no activity has been
 * seen for some ticks, a timer passes parameter values in a block without audio. processingLock_
 * guards set-up, that silent block and the release of the interfaces.
 */
#include "Vexlo/Audio/VST3Host/VST3AudioProcessor.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <ctime>

#include "Platform/VST3/VST3Strings.h"
#include "Vexlo/Core/AutoLock.h"
#include "Vexlo/Core/NumberText.h"

namespace Vexlo::Audio::VST3Host {

using namespace Platform::VST3;

namespace {

// Discovery never records more than this many configurations.
constexpr size_t kMaxConfigurations = 256;

// A k of 0 gives 1, so a plug-in without audio buses still gets one pass of the trial loop in
// TryArrangements. The largest k used there is 4, which gives 4096.
int PowerOf8(int k)
{
    int result = 1;
    for (int i = 0; i < k; ++i)
        result *= 8;
    return result;
}

} // namespace

// Each result has as many bits set as there are channels, and ChannelsOfArrangement gets the
// number back by counting them: 0x37, for 5 channels, has five. Counts above 14 take the lowest
// bits, so 16 gives 0xFFFF, except for 24, which has a value of its own. Zero, negative counts and
// counts above 31 give 0.
SpeakerArrangement ArrangementForChannels(int channels)
{
    static constexpr SpeakerArrangement kTable[] = {
        0x0,     0x80000, 0x3,     0x7,     0x107,   0x37,    0x3F,    0x13F,
        0xFF,    0x2D037, 0x2D03F, 0x2D83F, 0x2F83F, 0x2FE37, 0x2FE3F,
    };
    if (channels <= 0)
        return 0;
    if (channels < 15)
        return kTable[channels];
    if (channels == 24)
        return 0x7307FFFF;
    if (channels <= 31)
        return (SpeakerArrangement{1} << channels) - 1;
    return 0;
}

int64_t HostClockNanoseconds()
{
    // The monotonic clock does not jump when the wall clock is set.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The seconds are widened before the multiplication, so it runs in 64 bits: 2 s and 5 ns give
    // 2000000005.
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

int ChannelsOfArrangement(SpeakerArrangement arrangement)
{
    return std::popcount(arrangement);
}

// The two change lists are sized from params_, so params_ has to be declared before them in the
// class. They get room for at least one entry even when the plug-in has no parameters.
CVST3AudioProcessor::CVST3AudioProcessor(Platform::VST3::IAudioProcessor* processor, IComponent* component,
                                         IEditController* controller)
    : params_(controller), inputChanges_(std::max(params_.GetParameterCount(), 1)),
      outputChanges_(std::max(params_.GetParameterCount(), 1))
{
    // Each interface passed in gets a reference of its own, held until Shutdown, so the caller may
    // release his.
    if (processor) {
        processor->addRef();
        processor_ = TVST3Ptr<Platform::VST3::IAudioProcessor>(processor);
    }
    if (component) {
        component->addRef();
        component_ = TVST3Ptr<IComponent>(component);
    }
    if (controller) {
        controller->addRef();
        controller_ = TVST3Ptr<IEditController>(controller);
        midiMapping_ = QueryInterface<IMidiMapping>(controller);
    }
    // Needs component_ and processor_ from above. If either is missing nothing is recorded, and
    // Setup then leaves the plug-in alone.
    DiscoverConfigurations();
    FindSpecialParameters();
    previousValues_.resize(static_cast<size_t>(params_.GetParameterCount()));
    // Atomics can be neither copied nor moved, so they cannot sit in a vector that is resized like
    // previousValues_.
    reloadedValues_ = std::make_unique<std::atomic<double>[]>(previousValues_.size());
    for (int32_t i = 0; i < params_.GetParameterCount(); ++i)
        previousValues_[static_cast<size_t>(i)] = params_.GetNormalizedValue(i);
    FillProcessContext(DSP::CProcessContext{});
    RegisterForControllerDelivery(this);
    loop_.Acquire();
    timerCommand_ = std::make_unique<Core::TCommand<CVST3AudioProcessor>>(this, &CVST3AudioProcessor::OnTimer);
    // The timer is added last, since a tick can arrive from here on and must find the members
    // above in place.
    loop_.Acquire()->AddTimer(kTimerPeriodMs, timerCommand_.get());
}

CVST3AudioProcessor::~CVST3AudioProcessor()
{
    Shutdown();
}

// Cuts off the sources of calls first, then drops the interfaces under the lock that Setup and the
// timer's silent block hold while they use them. Afterwards the null tests in the other methods
// take effect: tail and latency read 0, and Start and Stop do nothing.
void CVST3AudioProcessor::Shutdown()
{
    UnregisterFromControllerDelivery(this);
    if (timerCommand_) {
        // Waits for a tick in progress; no tick starts afterwards.
        loop_.Acquire()->RemoveTimer(timerCommand_.get(), false);
        timerCommand_.reset();
    }
    params_.Detach();
    Core::CAutoLock lock(processingLock_);
    processor_.Reset();
    component_.Reset();
    midiMapping_.Reset();
    controller_.Reset();
}

void CVST3AudioProcessor::FindSpecialParameters()
{
    if (!controller_)
        return;
    const int32 count = controller_->getParameterCount();
    // Stops once both are found, and the first parameter with each flag wins. One that carries
    // both flags can become the bypass parameter but not the program parameter.
    for (int32 i = 0; i < count && (bypassParameter_ < 0 || programParameter_ < 0); ++i) {
        ParameterInfo info{};
        if (controller_->getParameterInfo(i, info) != kResultOk)
            continue;
        if ((info.flags & ParameterInfo::kIsBypass) && bypassParameter_ < 0) {
            bypassParameter_ = i;
        } else if ((info.flags & ParameterInfo::kIsProgramChange) && !(info.flags & ParameterInfo::kIsBypass) &&
                   programParameter_ < 0) {
            programParameter_ = i;
            // Read once here: the audio thread needs them for every program
            // change and must not ask the controller.
            programParameterId_ = info.id;
            programStepCount_ = info.stepCount;
        }
    }
}

const DSP::CIOConfiguration& CVST3AudioProcessor::GetIOConfiguration() const
{
    const auto& configurations = const_cast<DSP::CProcessInfo&>(processInfo_).GetConfigurationsCollection().GetVector();
    // An index of -1, which ChooseRecord leaves when the set-up names no valid configuration,
    // falls through to processInfo_ itself.
    if (currentConfiguration_ >= 0 && currentConfiguration_ < static_cast<int>(configurations.GetSize()))
        return configurations[currentConfiguration_];
    return processInfo_;
}

int32_t CVST3AudioProcessor::GetTailSize() const
{
    // Capped before the cast: an unsigned 4294967295 would otherwise turn into -1, and comes out
    // as 2147483647 instead. GetLatency does the same.
    return processor_ ? static_cast<int32_t>(std::min<uint32>(processor_->getTailSamples(), INT32_MAX)) : 0;
}

int32_t CVST3AudioProcessor::GetLatency() const
{
    return processor_ ? static_cast<int32_t>(std::min<uint32>(processor_->getLatencySamples(), INT32_MAX)) : 0;
}

// Discovery.

void CVST3AudioProcessor::DiscoverConfigurations()
{
    if (!component_ || !processor_)
        return;
    // Negative counts from the plug-in become 0, because the counts size the vectors below.
    inputBusCount_ = std::max(component_->getBusCount(kAudio, kInput), 0);
    outputBusCount_ = std::max(component_->getBusCount(kAudio, kOutput), 0);
    eventInputBusCount_ = std::max(component_->getBusCount(kEvent, kInput), 0);
    eventOutputBusCount_ = std::max(component_->getBusCount(kEvent, kOutput), 0);
    inputBuses_.assign(static_cast<size_t>(inputBusCount_), AudioBusBuffers{});
    outputBuses_.assign(static_cast<size_t>(outputBusCount_), AudioBusBuffers{});
    silentInputBuses_.assign(static_cast<size_t>(inputBusCount_), AudioBusBuffers{});
    silentOutputBuses_.assign(static_cast<size_t>(outputBusCount_), AudioBusBuffers{});
    // Each direction has one choice for its first bus and one shared by all its further buses. Two
    // inputs and one output make 1 + 1 + 1 + 0 = 3 choices, and so 512 combinations.
    const int choices = (inputBusCount_ > 1) + (inputBusCount_ > 0) + (outputBusCount_ > 0) + (outputBusCount_ > 1);
    auto& configurations = processInfo_.GetConfigurationsCollection().GetVector();
    configurations.SetSize(0);
    // Added first so that it holds index 0, which is made the default below.
    AddDefaultConfiguration();
    TryArrangements(choices);
    processInfo_.UpdateMaxChannels();
    processInfo_.SelectBusLayouts();
    processInfo_.SetDefaultConfigurationIndex(0);
}

void CVST3AudioProcessor::AddDefaultConfiguration()
{
    // Inputs come first, then outputs; ArrangeBuses looks for output i at inputBusCount_ + i.
    CArrangementRecord record(static_cast<size_t>(inputBusCount_ + outputBusCount_));
    int lastActiveInput = -1;
    int lastActiveOutput = -1;
    for (int i = 0; i < inputBusCount_ + outputBusCount_; ++i) {
        const bool input = i < inputBusCount_;
        const int32 index = input ? i : i - inputBusCount_;
        BusInfo info{};
        component_->getBusInfo(kAudio, input ? kInput : kOutput, index, info);
        SpeakerArrangement arrangement = 0;
        if (processor_->getBusArrangement(input ? kInput : kOutput, index, arrangement) != kResultOk)
            arrangement = ArrangementForChannels(info.channelCount);
        record[static_cast<size_t>(i)] = {(info.flags & kDefaultActive) != 0, arrangement};
        // The highest active index plus one serves as the bus count. With buses 0 and 2 active,
        // bus 1 is described as well; with none active, -1 + 1 gives no buses.
        if (info.flags & kDefaultActive)
            (input ? lastActiveInput : lastActiveOutput) = index;
    }
    auto& configurations = processInfo_.GetConfigurationsCollection().GetVector();
    configurations.SetSize(1);
    configurations[0] = DescribeConfiguration(lastActiveInput + 1, lastActiveOutput + 1, "Default");
    records_.push_back(std::move(record));
}

void CVST3AudioProcessor::TryArrangements(int choices)
{
    std::vector<SpeakerArrangement> ins(static_cast<size_t>(inputBusCount_));
    std::vector<SpeakerArrangement> outs(static_cast<size_t>(outputBusCount_));
    const int combinations = PowerOf8(choices);
    for (int c = 0; c < combinations; ++c) {
        // Choice j takes digit j of c in base 8: 1 to 8 channels.
        SpeakerArrangement choice[4] = {};
        int rest = c;
        for (int j = 0; j < choices; ++j) {
            // With one input and one output bus, c = 10 gives 10 % 8 + 1 = 3 input channels, then
            // 1 % 8 + 1 = 2 output channels.
            choice[j] = ArrangementForChannels(rest % 8 + 1);
            rest /= 8;
        }
        // Hands out the choices in a fixed order and skips those whose buses do not exist, which
        // matches the way DiscoverConfigurations counted them.
        int next = 0;
        const SpeakerArrangement firstInput = inputBusCount_ > 0 ? choice[next++] : 0;
        const SpeakerArrangement otherInputs = inputBusCount_ > 1 ? choice[next++] : 0;
        const SpeakerArrangement firstOutput = outputBusCount_ > 0 ? choice[next++] : 0;
        const SpeakerArrangement otherOutputs = outputBusCount_ > 1 ? choice[next++] : 0;
        const int minInputs = inputBusCount_ > 0 ? 1 : 0;
        const int minOutputs = outputBusCount_ > 0 ? 1 : 0;
        // u and v say how many leading buses get channels; the buses after them are offered with
        // an arrangement of 0. A direction without buses runs its loop once, at 0.
        for (int u = minInputs; u <= inputBusCount_; ++u) {
            for (int v = minOutputs; v <= outputBusCount_; ++v) {
                for (int i = 0; i < inputBusCount_; ++i)
                    ins[static_cast<size_t>(i)] = i >= u ? 0 : (i == 0 ? firstInput : otherInputs);
                for (int i = 0; i < outputBusCount_; ++i)
                    outs[static_cast<size_t>(i)] = i >= v ? 0 : (i == 0 ? firstOutput : otherOutputs);
                if (processor_->setBusArrangements(ins.data(), inputBusCount_, outs.data(), outputBusCount_) ==
                    kResultOk)
                    RecordAccepted(u, v, ins, outs);
            }
        }
    }
}

// One accepted arrangement yields several configurations, since trailing buses can be left
// inactive: 2 used inputs and 1 used output give both 1 in, 1 out and 2 in, 1 out.
// DescribeConfiguration asks the component for its channel counts at that moment, so this has to
// run before another arrangement is tried.
void CVST3AudioProcessor::RecordAccepted(int usedInputs, int usedOutputs, const std::vector<SpeakerArrangement>& ins,
                                         const std::vector<SpeakerArrangement>& outs)
{
    auto& configurations = processInfo_.GetConfigurationsCollection().GetVector();
    for (int a = usedInputs > 0 ? 1 : 0; a <= usedInputs; ++a) {
        for (int b = usedOutputs > 0 ? 1 : 0; b <= usedOutputs; ++b) {
            if (static_cast<size_t>(configurations.GetSize()) >= kMaxConfigurations)
                return;
            char name[48];
            Core::NumberText::Format(name, sizeof(name), "Layout %d", static_cast<int>(configurations.GetSize()));
            DSP::CIOConfiguration configuration = DescribeConfiguration(a, b, name);
            if (IsKnownConfiguration(configuration))
                continue;
            // Buses from a or b upwards keep the accepted arrangement but are marked inactive, so
            // ArrangeBuses can offer the plug-in the same full set again.
            CArrangementRecord record(static_cast<size_t>(inputBusCount_ + outputBusCount_));
            for (int i = 0; i < inputBusCount_; ++i)
                record[static_cast<size_t>(i)] = {i < a, ins[static_cast<size_t>(i)]};
            for (int i = 0; i < outputBusCount_; ++i)
                record[static_cast<size_t>(inputBusCount_ + i)] = {i < b, outs[static_cast<size_t>(i)]};
            // Both lists grow by one together, so an index means the same configuration in each;
            // ChooseRecord relies on that.
            const int index = static_cast<int>(configurations.GetSize());
            configurations.SetSize(index + 1);
            configurations[index] = configuration;
            records_.push_back(std::move(record));
        }
    }
}

// Channels are numbered through within each direction: buses of 2 and 6 channels start at 0 and 2
// and make a total of 8. A negative channel count is taken as 0.
DSP::CIOConfiguration CVST3AudioProcessor::DescribeConfiguration(int inputBuses, int outputBuses,
                                                                 const char* name) const
{
    std::vector<DSP::CBusInfo> ins;
    std::vector<DSP::CBusInfo> outs;
    int inputs = 0;
    int outputs = 0;
    for (int direction = 0; direction < 2; ++direction) {
        const int count = direction == 0 ? inputBuses : outputBuses;
        auto& buses = direction == 0 ? ins : outs;
        int& total = direction == 0 ? inputs : outputs;
        for (int i = 0; i < count; ++i) {
            BusInfo info{};
            component_->getBusInfo(kAudio, direction == 0 ? kInput : kOutput, i, info);
            // Ends the fixed-length name even when the plug-in has filled the whole field.
            info.name[127] = 0;
            const int channels = std::max(info.channelCount, 0);
            buses.emplace_back(ToUTF8(info.name).c_str(), total, channels);
            total += channels;
        }
    }
    return DSP::CIOConfiguration(inputs, outputs, name, nullptr, nullptr, inputBuses, outputBuses, ins.data(),
                                 outs.data());
}

// Compares channel totals and bus shapes but not names, so a layout shaped like "Default" is not
// listed a second time.
bool CVST3AudioProcessor::IsKnownConfiguration(const DSP::CIOConfiguration& configuration) const
{
    const auto& configurations = const_cast<DSP::CProcessInfo&>(processInfo_).GetConfigurationsCollection().GetVector();
    auto sameBuses = [](const Containers::IConstVector<DSP::IBusInfo>& a,
                        const Containers::IConstVector<DSP::IBusInfo>& b) {
        if (a.GetCount() != b.GetCount())
            return false;
        for (int i = 0; i < a.GetCount(); ++i)
            if (a.GetItem(i).GetFirstChannel() != b.GetItem(i).GetFirstChannel() ||
                a.GetItem(i).GetChannelCount() != b.GetItem(i).GetChannelCount())
                return false;
        return true;
    };
    for (int i = 0; i < static_cast<int>(configurations.GetSize()); ++i) {
        const DSP::CIOConfiguration& known = configurations[i];
        if (known.GetInputs().GetCount() == configuration.GetInputs().GetCount() &&
            known.GetOutputs().GetCount() == configuration.GetOutputs().GetCount() &&
            sameBuses(known.GetInputBuses(), configuration.GetInputBuses()) &&
            sameBuses(known.GetOutputBuses(), configuration.GetOutputBuses()))
            return true;
    }
    return false;
}

// Set-up.

void CVST3AudioProcessor::Setup(const DSP::CProcessSetup& setup, double sampleRate)
{
    // Raised here and again at the end, because a timer tick during set-up clears it. The idle
    // count then starts afresh once set-up is done.
    alive_ = true;
    Core::CAutoLock lock(processingLock_);
    processingActive_ = true;
    if (component_ && processor_) {
        // VST3 wants processing switched off before the component is deactivated, and the
        // component inactive while the process set-up and the bus arrangements change.
        Stop();
        component_->setActive(false);
        sampleRate_ = sampleRate;
        declaredMaxBlockSize_ = std::max(setup.maxBlockSize, 0);
        blockSize_ = declaredMaxBlockSize_ > 0 ? declaredMaxBlockSize_ : kDefaultBlockSize;
        ProcessSetup processSetup{kRealtime, kSample32, blockSize_, sampleRate};
        processor_->setupProcessing(processSetup);
        ArrangeBuses(ChooseRecord(setup), setup);
        // Uses the channel totals that ArrangeBuses has just counted, so it cannot come earlier.
        SizeBuffers();
        component_->setActive(true);
        Start();
        // Taken inside processingLock_. OnTimer lets go of growthLock_ before it tries
        // processingLock_, so the two do not end up waiting for each other.
        Core::CAutoLock growth(growthLock_);
        // The latency is read after activation, with the new set-up in force. The smaller channel
        // count is used: 6 in and 2 out give 2.
        bypassDelay_.SetMaxDelay(GetLatency(), std::min(inputChannels_, outputChannels_));
    }
    timerEnabled_ = true;
    alive_ = true;
}

// Setup gets here only with a component and a processor, and discovery has then added the default
// record, so index 0 exists. An index out of range sets currentConfiguration_ to -1 and starts a
// search by the plug-in's bus counts, with the default record as the last resort.
const CVST3AudioProcessor::CArrangementRecord& CVST3AudioProcessor::ChooseRecord(const DSP::CProcessSetup& setup)
{
    const int count = static_cast<int>(records_.size());
    if (setup.ioConfigurationIndex >= 0 && setup.ioConfigurationIndex < count) {
        currentConfiguration_ = setup.ioConfigurationIndex;
        return records_[static_cast<size_t>(currentConfiguration_)];
    }
    currentConfiguration_ = -1;
    const int best = DSP::FindIOConfiguration(processInfo_, -1, -1, inputBusCount_, outputBusCount_);
    return records_[static_cast<size_t>(best >= 0 && best < count ? best : 0)];
}

void CVST3AudioProcessor::ArrangeBuses(const CArrangementRecord& record, const DSP::CProcessSetup& setup)
{
    std::vector<SpeakerArrangement> ins(static_cast<size_t>(inputBusCount_));
    std::vector<SpeakerArrangement> outs(static_cast<size_t>(outputBusCount_));
    for (int i = 0; i < inputBusCount_; ++i)
        ins[static_cast<size_t>(i)] = record[static_cast<size_t>(i)].arrangement;
    for (int i = 0; i < outputBusCount_; ++i)
        outs[static_cast<size_t>(i)] = record[static_cast<size_t>(inputBusCount_ + i)].arrangement;
    processor_->setBusArrangements(ins.data(), inputBusCount_, outs.data(), outputBusCount_);
    inputChannels_ = outputChannels_ = 0;
    for (int direction = 0; direction < 2; ++direction) {
        const bool input = direction == 0;
        const int count = input ? inputBusCount_ : outputBusCount_;
        const int wanted = input ? setup.inputCount : setup.outputCount;
        int32_t& total = input ? inputChannels_ : outputChannels_;
        auto& buses = input ? inputBuses_ : outputBuses_;
        auto& silent = input ? silentInputBuses_ : silentOutputBuses_;
        for (int i = 0; i < count; ++i) {
            const CBusEntry& entry = record[static_cast<size_t>(input ? i : inputBusCount_ + i)];
            // A negative wanted count sets no limit. Otherwise a bus is switched on if it begins
            // below the limit: with two active stereo buses in the record, a wanted count of 2
            // keeps the first alone, while 3 keeps both.
            const bool active = entry.active && (wanted < 0 || total < wanted);
            component_->activateBus(kAudio, input ? kInput : kOutput, i, active);
            const int channels = ChannelsOfArrangement(entry.arrangement);
            buses[static_cast<size_t>(i)].numChannels = channels;
            buses[static_cast<size_t>(i)].silenceFlags = 0;
            silent[static_cast<size_t>(i)].numChannels = channels;
            silent[static_cast<size_t>(i)].silenceFlags = 0;
            // Inactive buses are counted too, because SizeBuffers lays out channel pointers for
            // every bus.
            total += channels;
        }
    }
}

// The buses keep addresses inside the pointer vectors, so those vectors must not be resized
// without pointing the buses at them again. Two buses of 2 and 6 channels begin at entries 0 and 2
// of the same vector.
void CVST3AudioProcessor::SizeBuffers()
{
    inputPointers_.assign(static_cast<size_t>(std::max(inputChannels_, 1)), nullptr);
    outputPointers_.assign(static_cast<size_t>(std::max(outputChannels_, 1)), nullptr);
    // All silent buses share this one array of null pointers. It is as long as the larger channel
    // total, which no single bus exceeds.
    nullPointers_.assign(static_cast<size_t>(std::max({inputChannels_, outputChannels_, 1})), nullptr);
    int first = 0;
    for (auto& bus : inputBuses_) {
        bus.channelBuffers32 = inputPointers_.data() + first;
        first += bus.numChannels;
    }
    first = 0;
    for (auto& bus : outputBuses_) {
        bus.channelBuffers32 = outputPointers_.data() + first;
        first += bus.numChannels;
    }
    for (auto& bus : silentInputBuses_)
        bus.channelBuffers32 = nullPointers_.data();
    for (auto& bus : silentOutputBuses_)
        bus.channelBuffers32 = nullPointers_.data();
    inputScratch_.resize(static_cast<size_t>(inputChannels_));
    outputScratch_.resize(static_cast<size_t>(outputChannels_));
    for (auto& channel : inputScratch_)
        channel.assign(static_cast<size_t>(blockSize_), 0.0f);
    for (auto& channel : outputScratch_)
        channel.assign(static_cast<size_t>(blockSize_), 0.0f);
    silence_.assign(static_cast<size_t>(blockSize_), 0.0f);
}

// started_ keeps a repeated call from reaching the plug-in twice, and the timer sends no silent
// block while it is clear.
void CVST3AudioProcessor::Start()
{
    if (started_ || !processor_)
        return;
    started_ = true;
    processor_->setProcessing(true);
}

void CVST3AudioProcessor::Stop()
{
    if (!started_ || !processor_)
        return;
    started_ = false;
    processor_->setProcessing(false);
}

// Bypass and parameters.

void CVST3AudioProcessor::SetBypass(bool bypassed)
{
    if (bypassParameter_ >= 0 && controller_) {
        if (bypassParameter_ < params_.GetCount()) {
            CVST3HostParamAdapter& param = params_.GetParam(bypassParameter_);
            param.SetValue(bypassed ? param.GetInfo().GetMaxValue() : param.GetInfo().GetMinValue());
        } else {
            // A bypass parameter we do not host still has to move, or the
            // plug-in would never bypass.
            const double value = bypassed ? 1.0 : 0.0;
            controller_->setParamNormalized(params_.GetParameterId(bypassParameter_), value);
            params_.OnParameterChanged(params_.GetParameterId(bypassParameter_), value);
        }
    }
    // Set in either case: for a plug-in without a bypass parameter, IsBypassed has just this flag
    // to go by.
    bypassed_ = bypassed;
}

bool CVST3AudioProcessor::IsBypassed() const
{
    // The controller's own value decides, as it can move without a call to SetBypass; above 0.5
    // counts as bypassed, and the flag is brought up to date with it.
    if (bypassParameter_ >= 0 && controller_)
        bypassed_ = controller_->getParamNormalized(params_.GetParameterId(bypassParameter_)) > 0.5;
    return bypassed_;
}

void CVST3AudioProcessor::SetParameterValue(int32_t index, double value)
{
    params_.PostValue(index, value);
}

void CVST3AudioProcessor::ReloadParameterValues()
{
    params_.ReloadValues();
    // The next delivery (audio thread or timer) takes these as sent: the
    // component holds them already. No lock: a state load on the main
    // thread never waits for a block.
    for (int32_t i = 0; i < params_.GetParameterCount(); ++i)
        reloadedValues_[i].store(params_.GetNormalizedValue(i), std::memory_order_relaxed);
    // Stored last and with release order, so a thread that sees the flag through an acquire load
    // also sees the relaxed stores above.
    valuesReloaded_.store(true, std::memory_order_release);
}

bool CVST3AudioProcessor::DeliverPostedValues()
{
    return params_.DeliverPostedValues();
}

// The timer.

void CVST3AudioProcessor::OnTimer()
{
    if (!timerEnabled_)
        return;
    // Delay lines asked to grow while blocks ran get their rings here, on
    // the set-up side.
    {
        Core::CAutoLock growth(growthLock_);
        bypassDelay_.PrepareGrowth(DSP::kGrowthBytesPerCall);
    }
    // Reads and clears the flag in one step, so each tick learns whether alive_ was set since the
    // tick before.
    if (alive_.exchange(false)) {
        idleTicks_ = 0;
    } else if (processingActive_) {
        // The lock is tried only after kIdleTicks quiet ticks in a row. If it is held by then, the
        // count stays where it is and the next tick tries again.
        if (++idleTicks_ >= kIdleTicks && processingLock_.TryLock()) {
            processingActive_ = false;
            idleTicks_ = 0;
            processingLock_.Unlock();
        }
    } else {
        idleTicks_ = 0;
    }
    if (processingActive_)
        return;
    // The timer does not wait: if the lock is held, it gives up and comes back at the next tick.
    if (!processingLock_.TryLock())
        return;
    // Tested again under the lock, because Setup may have set processingActive_ since the test
    // above.
    if (!processingActive_ && processor_ && started_) {
        // The silent block runs only when PassParameterValues answers true. Its context starts out
        // empty and marks just the system time as valid.
        if (PassParameterValues()) {
            processContext_ = ProcessContext{};
            processContext_.sampleRate = sampleRate_;
            processContext_.systemTime = HostClockNanoseconds();
            processContext_.state = ProcessContext::kSystemTimeValid;
            CallWithoutAudio(true);
        }
    }
    processingLock_.Unlock();
}

} // namespace Vexlo::Audio::VST3Host
