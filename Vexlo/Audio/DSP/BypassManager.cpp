/*
 * Drives one filter per block and blends its output with a delayed copy of the input when bypass
 * changes. SetBypass only picks the phase and the sign of fadeStep; the block methods then move
 * fadePosition through Crossfade, and the two End methods choose the next phase. Blocks longer
 * than the prepared size pass through RunSubBlocks first, and ProcessBlock or ProcessSilentBlock
 * does the work. Initialize has to come before UpdateFadeStep, which reads the sample rate and
 * latency stored there.
 */
#include "Vexlo/Audio/DSP/BypassManager.h"

#include <algorithm>
#include <cmath>

#include "Vexlo/Audio/DSP/IFilter.h"
#include "Vexlo/Audio/DSP/IOConfiguration.h"
#include "Vexlo/Audio/MIDI/MIDIEvent.h"

namespace Vexlo::Audio::DSP {

namespace {

using NoMidiEvents = CoreUtilities::TCollection<MIDI::CMIDIEvent, MIDI::IConstMIDIEvent>;

// A crossfade needs at least one channel on each side; an empty set (no
// inputs, no outputs) reads as silence instead.
AudioStreams& NonEmpty(AudioStreams& streams, AudioStreams& silence)
{
    return streams.GetCount() > 0 ? streams : silence;
}

// While bypassed the incoming MIDI goes straight out, and the filter, which
// keeps running, neither hears it nor gets its own MIDI through.
void RouteMidi(bool processing, const CProcessContext& context, CProcessContext& filterContext,
               const NoMidiEvents& noEvents, CDummyMidiTarget& swallow)
{
    // Follows the processing flag rather than the fade state, so MIDI changes route in the first
    // block after SetBypass, while the audio may still be fading.
    if (!context.midiOutput || processing)
        return;
    if (context.midiInput)
        context.midiOutput->AddEvents(*context.midiInput);
    // Only pointers are stored, so the caller has to keep noEvents and swallow alive until the
    // filter has run.
    filterContext.midiInput = &noEvents;
    filterContext.midiOutput = &swallow;
}

} // namespace

void CFilterBypassManager::Initialize(IFilter& target, int32_t maxBlockSize, double rate)
{
    filter = &target;
    filter->SetBypassed(!processing);
    sampleRate = rate;
    latency = filter->GetLatency();

    const IIOConfiguration& configuration = filter->GetCurrentIOConfiguration();
    inputCount_ = configuration.GetInputs().GetCount();
    outputCount_ = configuration.GetOutputs().GetCount();
    // The filter's input and output views both start at stream 0 of this set, which lets the
    // filter run in place; the larger of the two channel counts therefore has to fit.
    wetStreams.GetVector().SetSize(std::max(inputCount_, outputCount_), true);
    dryStreams.GetVector().SetSize(inputCount_, true);

    // The dry path is block-sized here; its history lives in the delay,
    // sized for twice the latency, so that no later block, and no latency
    // growing by up to that much, has to reallocate.
    maxBlockSize_ = maxBlockSize >= 1 ? maxBlockSize : kDefaultBlockSize;
    for (int i = 0; i < wetStreams.GetCount(); ++i)
        wetStreams.GetVector()[i].GetBuffer().SetSize(maxBlockSize_, true);
    for (int i = 0; i < dryStreams.GetCount(); ++i)
        dryStreams.GetVector()[i].GetBuffer().SetSize(maxBlockSize_, true);
    const int32_t dryLatency = std::max(latency, 0);
    // Doubling stops above half of kMaxDelayLineSamples, so the doubled value cannot pass that
    // limit; a longer latency gets a delay of just its own length. A latency of 100 normally
    // reserves 200 samples, and a negative one counts as 0.
    delay_.SetMaxDelay(dryLatency > kMaxDelayLineSamples / 2 ? dryLatency : 2 * dryLatency,
                       inputCount_);
    delay_.SetAllDelays(dryLatency);
    SilenceStreams(dryStreams);
    PrepareSubBlocks();

    wetInputs_ = StreamsView(&wetStreams, 0, inputCount_);
    wetOutputs_ = StreamsView(&wetStreams, 0, outputCount_);
    dryView_ = StreamsView(&dryStreams, 0, inputCount_);

    // Starts without a fade, at the end that matches the current bypass state. fadeStep keeps its
    // old value here, so UpdateFadeStep has to follow for a new rate or latency.
    fadeState = kSteady;
    fadePosition = processing ? 1.0f : 0.0f;
}

void CFilterBypassManager::UpdateFadeStep(double fadeTimeMs)
{
    // Written as negated comparisons so that NaN also lands here. Any running fade is dropped, and
    // later bypass changes switch at once.
    if (!(sampleRate > 0.0) || !(fadeTimeMs > 0.0)) {
        fadeStep = 0.0f;
        fadeState = kSteady;
        return;
    }
    // Never more than 1 / latency, so that a fade also lasts at least the
    // latency; no latency, no fade.
    const float limit = latency > 0 ? 1.0f / static_cast<float>(latency) : 0.0f;
    // The step is per sample. At 48000 Hz and 10 ms it is about 1000 / 480000 = 0.00208, a fade of
    // 480 samples; with a latency of 1000 samples the limit of 0.001 wins and the fade takes 1000
    // samples.
    const float step =
        std::min(static_cast<float>(kFadeStepScale / (sampleRate * fadeTimeMs)), limit);
    fadeStep = processing ? step : -step;
}

void CFilterBypassManager::SetBypass(bool bypass)
{
    // The filter hears of every call, even one that changes nothing for the fade state below.
    if (filter)
        filter->SetBypassed(bypass);
    if (processing == !bypass)
        return;
    processing = !bypass;
    // Flipped together with processing, which keeps the step positive while processing and
    // negative while bypassed. The End methods read the direction of the fade from this sign.
    fadeStep = -fadeStep;
    if (fadeStep == 0.0f)
        return;
    // A running fade simply turns round from where it is.
    if (fadeState != kSteady)
        return;
    // Bypassing fades the output first, so the filter's input is only withdrawn once its output is
    // no longer heard. Switching back on runs the other way: the filter is fed first and heard
    // afterwards.
    if (bypass) {
        fadeState = kOutputCrossfade;
        fadePosition = 1.0f;
        fadeStep = -std::fabs(fadeStep);
    } else {
        fadeState = kInputFade;
        fadePosition = 0.0f;
        fadeStep = std::fabs(fadeStep);
    }
}

// Relies on the filter and both channel counts being set already, since the windows and the
// variations are sized from them.
void CFilterBypassManager::PrepareSubBlocks()
{
    const int32_t channels = std::max({inputCount_, outputCount_, 16});
    subInputs_.Prepare(channels);
    subOutputs_.Prepare(channels);
    subOutputsSilent_.SetSize(channels);
    subMidiInput_.Prepare(kSubBlockMidiEvents);
    const int32_t counts[kInputKindCount] = {
        filter->GetInputParamInfos().GetCount(), filter->GetInputStringInfos().GetCount(),
        filter->GetInputCurveInfos().GetCount(), filter->GetInputSurfaceInfos().GetCount(),
        filter->GetInputCustomPropertyInfos().GetCount()};
    subVariations_.Prepare(counts);
}

void CFilterBypassManager::SizeBlockBuffers(int32_t sampleCount)
{
    // The clamp keeps the buffers within what Initialize reserved, and a negative count becomes 0.
    const int32_t n = std::clamp(sampleCount, 0, maxBlockSize_);
    for (int i = 0; i < wetStreams.GetCount(); ++i)
        wetStreams.GetVector()[i].GetBuffer().SetSize(n, false);
    for (int i = 0; i < dryStreams.GetCount(); ++i)
        dryStreams.GetVector()[i].GetBuffer().SetSize(n, false);
}

AudioStreams& CFilterBypassManager::BuildDry(AudioStreams* inputs, int32_t sampleCount,
                                             AudioStreams& silence, bool* mayHoldSound)
{
    if (mayHoldSound)
        *mayHoldSound = false;
    // Without a latency the inputs themselves serve as the dry signal, uncopied. No earlier input
    // can be pending then, so mayHoldSound stays false.
    if (latency <= 0 || inputCount_ == 0)
        return inputs ? NonEmpty(*inputs, silence) : silence;

    // Set again for each block because the block methods have just re-read the latency from the
    // filter, and it may have changed.
    delay_.SetAllDelays(latency);
    CProcessContext delayContext;
    delayContext.inputs = inputs;
    delayContext.outputs = &dryView_;
    delayContext.sampleCount = sampleCount;
    if (inputs) {
        delay_.Process(delayContext);
    } else {
        const bool pending = delay_.ProcessWithoutInput(delayContext);
        if (mayHoldSound)
            *mayHoldSound = pending;
    }
    return dryView_;
}

void CFilterBypassManager::WriteDry(AudioStreams& dry, AudioStreams* outputs, int32_t sampleCount)
{
    if (outputs)
        CopyStreamSets(dry, *outputs, sampleCount);
}

bool CFilterBypassManager::Crossfade(AudioStreams& dry, AudioStreams& wet, AudioStreams* outputs,
                                     int32_t sampleCount)
{
    // Without outputs the ramp must still move, or the phase would never
    // end: the fade then runs into a stream that swallows what it gets.
    CEmptyStreams discard(1, sampleCount);
    CEmptyStreams silence(1, sampleCount);
    AudioStreams& out = outputs && outputs->GetCount() > 0 ? *outputs : discard;
    // fadePosition is carried from block to block, so a fade can span several: at 480 samples and
    // blocks of 128 it ends in the fourth.
    return CrossfadeStreams(NonEmpty(dry, silence), NonEmpty(wet, silence), out, sampleCount,
                            &fadePosition, -1, fadeStep);
}

void CFilterBypassManager::EndOutputCrossfade()
{
    // A rising fade has arrived at the processed signal and is done. A falling one has arrived at
    // the dry signal, so the filter's input, until now at full level, starts its own fade from 1.
    if (fadeStep >= 0.0f) {
        fadeState = kSteady;
    } else {
        fadeState = kInputFade;
        fadePosition = 1.0f;
    }
}

void CFilterBypassManager::EndInputFade()
{
    // A rising fade has brought the filter's input to full level, so its output may now be blended
    // in, starting from fully dry. A falling one has reached silence, which completes the bypass.
    if (fadeStep >= 0.0f) {
        fadeState = kOutputCrossfade;
        fadePosition = 0.0f;
    } else {
        fadeState = kSteady;
    }
}

void CFilterBypassManager::Process(const CProcessContext& context)
{
    if (!filter)
        return;
    // Such a filter gets the block whole, without splitting, fades, dry delay or MIDI rerouting.
    if (filter->HandlesBypass()) {
        filter->Process(context);
        return;
    }
    if (context.sampleCount > maxBlockSize_)
        RunSubBlocks(context, false);
    else
        ProcessBlock(context);
}

bool CFilterBypassManager::ProcessSilentInput(const CProcessContext& context)
{
    if (!filter)
        return false;
    if (filter->HandlesBypass())
        return filter->ProcessSilentInput(context);
    if (context.sampleCount > maxBlockSize_)
        return RunSubBlocks(context, true);
    return ProcessSilentBlock(context);
}

bool CFilterBypassManager::RunSubBlocks(const CProcessContext& context, bool silentInput)
{
    const int32_t n = context.sampleCount;
    subMidiInput_.Start(context.midiInput);
    // Each channel starts as silent and loses the mark at the first sub-block whose output is not
    // silent.
    for (int i = 0; i < subOutputsSilent_.GetSize(); ++i)
        subOutputsSilent_[i] = true;
    bool sound = false;
    for (int32_t offset = 0; offset < n;) {
        const int32_t planned = std::min(n, offset + maxBlockSize_);
        // The sub-block ends where Fill says, not necessarily at planned, and the loop only
        // finishes if that lies past offset. With 1200 samples and a prepared size of 512, the
        // planned ends are 512, 1024 and 1200.
        const int32_t end = subMidiInput_.Fill(offset, planned, planned == n);
        const int32_t count = end - offset;
        CProcessContext sub = context;
        sub.inputs = subInputs_.Bind(context.inputs, offset, count);
        sub.outputs = subOutputs_.Bind(context.outputs, offset, count);
        sub.sampleCount = count;
        sub.midiInput = subMidiInput_.Events();
        subMidiOutput_.Bind(context.midiOutput, offset);
        sub.midiOutput = subMidiOutput_.Target();
        if (context.variations) {
            subVariations_.Bind(*context.variations, offset, count, n);
            sub.variations = &subVariations_;
        }
        // The call stands before the || so that it runs for every sub-block; the other way round,
        // the first sound would skip the remaining ones.
        if (silentInput)
            sound = ProcessSilentBlock(sub) || sound;
        else
            ProcessBlock(sub);
        // Read before the next pass binds the same windows to another part of the block.
        if (sub.outputs)
            for (int c = 0; c < sub.outputs->GetCount(); ++c)
                subOutputsSilent_[c] = subOutputsSilent_[c] && sub.outputs->GetItem(c).IsSilent();
        offset = end;
    }
    // Outputs silent in every sub-block are silent as a whole.
    if (context.outputs)
        for (int c = 0; c < subOutputs_.GetCount(); ++c)
            if (subOutputsSilent_[c])
                context.outputs->GetItem(c).SetSilent(true);
    return sound;
}

void CFilterBypassManager::ProcessBlock(const CProcessContext& context)
{
    latency = filter->GetLatency();

    CProcessContext filterContext = context;
    const NoMidiEvents noEvents(0, nullptr);
    CDummyMidiTarget swallow;
    RouteMidi(processing, context, filterContext, noEvents, swallow);

    const int32_t n = context.sampleCount;
    SizeBlockBuffers(n);
    CEmptyStreams silence(std::max(inputCount_, 1), n);
    // Runs even while the filter is processing steadily, so that the delay already holds the
    // latest input when a bypass begins.
    AudioStreams& dry = BuildDry(context.inputs, n, silence, nullptr);

    // The state is looked at once per block: when a ramp ends, the next phase begins with the
    // following block.
    switch (fadeState) {
    case kOutputCrossfade:
        filterContext.outputs = &wetOutputs_;
        filter->Process(filterContext);
        if (!Crossfade(dry, wetOutputs_, context.outputs, n))
            EndOutputCrossfade();
        break;
    case kInputFade: {
        // The filter's input, scaled by the ramp, in the wet buffers; the
        // filter then runs in place there and its output is discarded.
        AudioStreams& source = context.inputs ? NonEmpty(*context.inputs, silence) : silence;
        // Position 0 is silence and 1 the full input, so the same ramp serves both directions.
        const bool running = Crossfade(silence, source, &wetInputs_, n);
        filterContext.inputs = &wetInputs_;
        filterContext.outputs = &wetOutputs_;
        filter->Process(filterContext);
        // The outputs carry only the dry signal throughout this phase, whether the filter is
        // fading in or out.
        WriteDry(dry, context.outputs, n);
        if (!running)
            EndInputFade();
        break;
    }
    default:
        if (processing) {
            filter->Process(filterContext);
        } else {
            // Steadily bypassed, the filter still runs on silence so that time passes for it; what
            // it produces stays in the wet buffers.
            filterContext.inputs = nullptr;
            filterContext.outputs = &wetOutputs_;
            filter->ProcessSilentInput(filterContext);
            WriteDry(dry, context.outputs, n);
        }
        break;
    }
}

bool CFilterBypassManager::ProcessSilentBlock(const CProcessContext& context)
{
    latency = filter->GetLatency();

    CProcessContext filterContext = context;
    const NoMidiEvents noEvents(0, nullptr);
    CDummyMidiTarget swallow;
    RouteMidi(processing, context, filterContext, noEvents, swallow);

    const int32_t n = context.sampleCount;
    SizeBlockBuffers(n);
    CEmptyStreams silence(std::max(inputCount_, 1), n);
    bool dryMayHoldSound = false;
    // Null inputs push silence into the delay, which lets earlier input move on and come out.
    AudioStreams& dry = BuildDry(nullptr, n, silence, &dryMayHoldSound);

    // Where the outputs carry the dry signal, the input of up to a latency
    // ago may still be sounding there, whatever the filter answers.
    if (fadeState == kOutputCrossfade) {
        filterContext.outputs = &wetOutputs_;
        const bool sound = filter->ProcessSilentInput(filterContext);
        // The output crossfade advances on silent blocks too, so a bypass change completes even
        // when no input arrives.
        if (!Crossfade(dry, wetOutputs_, context.outputs, n))
            EndOutputCrossfade();
        return sound || dryMayHoldSound;
    }
    if (processing)
        return filter->ProcessSilentInput(filterContext);
    // Reached only while bypassed: the filter writes to the wet buffers, and the outputs receive
    // the dry signal instead.
    filterContext.outputs = &wetOutputs_;
    const bool sound = filter->ProcessSilentInput(filterContext);
    WriteDry(dry, context.outputs, n);
    return sound || dryMayHoldSound;
}

} // namespace Vexlo::Audio::DSP
