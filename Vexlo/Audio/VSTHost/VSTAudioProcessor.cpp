/*
 * Prepares a VST 2 effect for processing and keeps the host's picture of it. Construction reads
 * the pins, sizes the buffers and starts a timer; Setup stops the effect, gives it the sample
 * rate, block size and speaker arrangements, then starts it and sizes everything again. The
 * effect's channel counts and latency are read live, so the buffers match them only as of the last
 * Resize. The timer grows the bypass delay line under a lock shared with Resize, and pauses itself
 * while no blocks run.
 */
#include "Vexlo/Audio/VSTHost/VSTAudioProcessor.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "Vexlo/Audio/VSTHost/VSTDispatch.h"
#include "Vexlo/Audio/VSTHost/VSTTimeInfo.h"
#include "Vexlo/Core/AutoLock.h"

namespace Vexlo::Audio::VSTHost {

using namespace Platform::VST2;

namespace {

// A speaker arrangement of count undefined speakers, with room for at least
// the 8 the record declares.
std::vector<unsigned char> MakeArrangement(int count)
{
    // The record ends in an array that may run past its declared 8 entries: 2 channels still take
    // room for 8 speakers, 12 channels take room for 12.
    const size_t speakers = static_cast<size_t>(std::max(count, 8));
    std::vector<unsigned char> bytes(offsetof(VstSpeakerArrangement, speakers) +
                                     speakers * sizeof(VstSpeakerProperties));
    auto* arrangement = reinterpret_cast<VstSpeakerArrangement*>(bytes.data());
    arrangement->numChannels = count;
    arrangement->type = count == 0   ? kSpeakerArrEmpty
                        : count == 1 ? kSpeakerArrMono
                        : count == 2 ? kSpeakerArrStereo
                                     : kSpeakerArrUserDefined;
    auto* speaker = reinterpret_cast<VstSpeakerProperties*>(bytes.data() + offsetof(VstSpeakerArrangement, speakers));
    for (size_t i = 0; i < speakers; ++i)
        speaker[i].type = kSpeakerUndefined;
    return bytes;
}

// The pin's label when the plug-in describes the pin.
template <class TInfo>
std::vector<TInfo> PinInfos(AEffect* effect, int32_t opcode, int count)
{
    std::vector<TInfo> infos(count);
    for (int i = 0; i < count; ++i) {
        VstPinProperties pin{};
        // A pin the plug-in does not describe keeps a default-constructed info, so the result has
        // one entry for each pin.
        if (Dispatch(effect, opcode, i, 0, &pin) != 0) {
            pin.label[sizeof(pin.label) - 1] = 0;
            infos[i].SetName(pin.label);
        }
    }
    return infos;
}

} // namespace

CVSTAudioProcessor::CVSTAudioProcessor(AEffect* effect, HostCallbackFunction host)
    : params_(effect, host), effect_(effect)
{
    BuildProcessInfo();
    // Taken before Resize, which reads the output count from it.
    ioConfiguration_ = processInfo_.GetConfigurationsCollection().GetVector()[0];
    FillTimeInfo(timeInfo_, nullptr, sampleRate_);
    Resize();
    // canDo may also answer 0 or a negative number; only 1 counts as a yes.
    ownBypass_ = Dispatch(effect_, effCanDo, 0, 0, const_cast<char*>("bypass")) == 1;
    wantsTimeInfo_ = Dispatch(effect_, effCanDo, 0, 0, const_cast<char*>("receiveTimeInfo")) == 1;
    AskTailSize();
    RegisterForTailQueries(this);
    growthCommand_ = std::make_unique<Core::TCommand<CVSTAudioProcessor>>(this, &CVSTAudioProcessor::OnGrowthTimer);
    // Command and loop are both stored before the timer is added, because a tick may come at once
    // and uses growthLoop_.
    growthLoop_ = loop_.Acquire();
    growthLoop_->AddTimer(kGrowthPeriodMs, growthCommand_.get());
}

CVSTAudioProcessor::~CVSTAudioProcessor()
{
    UnregisterFromTailQueries(this);
    // Waits for a tick in progress; no tick starts afterwards.
    loop_.Acquire()->RemoveTimer(growthCommand_.get(), false);
}

void CVSTAudioProcessor::OnGrowthTimer()
{
    // Read before the checks and handed to PauseTimer, so that a resume between here and there can
    // be told from an earlier one.
    const uint32_t seen = growthLoop_->ResumeCount();
    bool waiting = false;
    {
        // A line asked to grow while blocks ran gets its ring here; nothing
        // happens when none was asked for.
        Core::CAutoLock growth(growthLock_);
        waiting = bypassDelay_.PrepareGrowth(DSP::kGrowthBytesPerCall);
    }
    // Only blocks ask for rings and give them back.
    if (ranBlock_.exchange(false) || waiting)
        return;
    // A block that starts meanwhile either sees the flag and resumes, or is
    // seen here.
    growthPaused_.store(true);
    if (ranBlock_.load() || !growthLoop_->PauseTimer(growthCommand_.get(), seen))
        growthPaused_.store(false);
}

void CVSTAudioProcessor::ResumeGrowthTimer()
{
    // The plain load keeps the usual case cheap; the exchange lets just one caller that finds the
    // flag set resume the loop.
    if (growthPaused_.load() && growthPaused_.exchange(false))
        growthLoop_->ResumeTimers();
}

void CVSTAudioProcessor::BuildProcessInfo()
{
    // A negative count from the plug-in is taken as none, here and in the other methods that size
    // something by it.
    const int inputs = std::max(effect_->numInputs, 0);
    const int outputs = std::max(effect_->numOutputs, 0);
    const auto inputInfos = PinInfos<DSP::CInputInfo>(effect_, effGetInputProperties, inputs);
    const auto outputInfos = PinInfos<DSP::COutputInfo>(effect_, effGetOutputProperties, outputs);
    const DSP::CIOConfiguration main(inputs, outputs, "Main", inputInfos.data(), outputInfos.data());
    processInfo_.Assign(main);
    // The one configuration is also listed, so that configuration lookups
    // find it as index 0.
    processInfo_.GetConfigurationsCollection().GetVector().SetSize(1);
    processInfo_.GetConfigurationsCollection().GetVector()[0].Assign(main);
    processInfo_.SetDefaultConfigurationIndex(0);
}

// A plug-in's tail changes with its settings, which a new latency shows;
// asking every block would call it on the audio thread for a value that
// almost never changes.
void CVSTAudioProcessor::AskTailSize()
{
    const intptr_t tail = Dispatch(effect_, effGetTailSize);
    // The answer can be wider than 32 bits and is clamped rather than cut: 3000000000 becomes
    // 2147483647.
    tailSize_.store(tail == 0   ? -1
                    : tail == 1 ? 0
                                : static_cast<int32_t>(std::clamp<intptr_t>(tail, INT32_MIN, INT32_MAX)));
}

bool CVSTAudioProcessor::AskTailSizeIfStale()
{
    // The flag is cleared before the question, so a latency move during the call marks the tail
    // stale again instead of being lost.
    if (!tailStale_.exchange(false))
        return false;
    AskTailSize();
    return true;
}

int32_t CVSTAudioProcessor::GetTailSize() const
{
    return tailSize_.load();
}

int32_t CVSTAudioProcessor::GetLatency() const
{
    return std::max(effect_->initialDelay, 0);
}

// The plug-in is stopped while its rate, block size and speakers change. Resize comes after Start,
// so that channel counts or a latency the plug-in changes on starting are already counted.
void CVSTAudioProcessor::Setup(const DSP::CProcessSetup& setup, double sampleRate)
{
    Stop();
    sampleRate_ = sampleRate;
    Dispatch(effect_, effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
    declaredMaxBlockSize_ = std::max(setup.maxBlockSize, 0);
    // A maximum of 512 is passed on as 512; 0 or a negative one gives 1024.
    blockSize_ = declaredMaxBlockSize_ > 0 ? declaredMaxBlockSize_ : kDefaultBlockSize;
    Dispatch(effect_, effSetBlockSize, 0, blockSize_);
    NegotiateSpeakers(setup);
    Start();
    Resize();
    tailLatency_ = GetLatency();
    tailStale_.store(false);
    AskTailSize();
}

// The wanted counts are limited to what the plug-in has: asking a plug-in with 2 inputs for 6
// gives 2, and -1 gives 2 as well. If it refuses the arrangement, the full configuration stays in
// force.
void CVSTAudioProcessor::NegotiateSpeakers(const DSP::CProcessSetup& setup)
{
    const int pluginInputs = std::max(effect_->numInputs, 0);
    const int pluginOutputs = std::max(effect_->numOutputs, 0);
    // A negative count asks for every channel of the plug-in.
    const int ins = setup.inputCount < 0 ? pluginInputs : std::min(setup.inputCount, pluginInputs);
    const int outs = setup.outputCount < 0 ? pluginOutputs : std::min(setup.outputCount, pluginOutputs);
    auto inputArrangement = MakeArrangement(ins);
    auto outputArrangement = MakeArrangement(outs);
    // The input arrangement travels as an integer in the value argument and the output one as the
    // pointer; both vectors must live until the call returns.
    const bool accepted = Dispatch(effect_, effSetSpeakerArrangement, 0,
                                   reinterpret_cast<intptr_t>(inputArrangement.data()),
                                   outputArrangement.data()) != 0;
    const DSP::CIOConfiguration& main = processInfo_.GetConfigurationsCollection().GetVector()[0];
    // Restored in full first, so that a smaller set-up from before does not limit this one.
    ioConfiguration_ = main;
    if (accepted) {
        ioConfiguration_.GetInputsCollection().GetVector().SetSize(ins);
        ioConfiguration_.GetOutputsCollection().GetVector().SetSize(outs);
    }
}

void CVSTAudioProcessor::Start()
{
    // Repeated calls reach the plug-in once; Stop has the matching check.
    if (started_)
        return;
    started_ = true;
    Dispatch(effect_, effMainsChanged, 0, 1);
}

void CVSTAudioProcessor::Stop()
{
    if (!started_)
        return;
    started_ = false;
    Dispatch(effect_, effMainsChanged, 0, 0);
}

void CVSTAudioProcessor::SetBypass(bool bypassed)
{
    // Only a plug-in that said it can bypass is told; the flag is kept in either case, and
    // IsBypassed reports it.
    if (ownBypass_)
        Dispatch(effect_, effSetBypass, 0, bypassed ? 1 : 0);
    bypassed_ = bypassed;
}

void CVSTAudioProcessor::SetParameterValue(int32_t index, double value)
{
    // Indexes out of range are ignored, since the plug-in's setParameter need not check them.
    if (index >= 0 && index < params_.GetCount())
        effect_->setParameter(effect_, index, static_cast<float>(value));
}

VstTimeInfo* CVSTAudioProcessor::RequestTimeInfo()
{
    wantsTimeInfo_ = true;
    // Points to a member, so it stays valid as long as the processor; the constructor has already
    // filled it.
    return &timeInfo_;
}

// Not for use while a block runs, as it reallocates the arrays blocks read. A count that falls to
// 0 keeps the earlier arrays, whereas a change from 4 to 2 shrinks them.
void CVSTAudioProcessor::Resize()
{
    const int inputs = std::max(effect_->numInputs, 0);
    const int outputs = std::max(effect_->numOutputs, 0);
    if (inputs > 0 && inputs != allocatedInputs_) {
        inputPointers_.assign(inputs, nullptr);
        allocatedInputs_ = inputs;
    }
    if (outputs > 0 && outputs != allocatedOutputs_) {
        outputPointers_.assign(outputs, nullptr);
        allocatedOutputs_ = outputs;
    }
    // Never empty: a plug-in without inputs is still handed a valid array.
    if (inputPointers_.empty())
        inputPointers_.assign(1, nullptr);
    if (outputPointers_.empty())
        outputPointers_.assign(1, nullptr);
    inputScratch_.resize(allocatedInputs_);
    outputScratch_.resize(allocatedOutputs_);
    // Each scratch channel holds one call's worth of samples and starts silent.
    for (auto& channel : inputScratch_)
        channel.assign(blockSize_, 0.0f);
    for (auto& channel : outputScratch_)
        channel.assign(blockSize_, 0.0f);
    Core::CAutoLock growth(growthLock_);
    // Only channels with both an input and an output can be passed through: 2 inputs and 6 outputs
    // need 2 delay channels.
    bypassDelay_.SetMaxDelay(GetLatency(), std::min(inputs, outputs));
    // No delay is set on the resized line yet; -1 matches no latency, as GetLatency is never
    // negative.
    bypassLatency_ = -1;
    configuredOutputs_ = ioConfiguration_.GetOutputs().GetCount();
}

bool CVSTAudioProcessor::ChannelsFit() const
{
    // Compares the live counts with the arrays of the last Resize: fewer channels than allocated
    // still fit, while one more does not until the next Setup.
    return effect_->numInputs <= allocatedInputs_ && effect_->numOutputs <= allocatedOutputs_;
}

} // namespace Vexlo::Audio::VSTHost
