// The per-block path of the VST 2 processor: audio thread, no allocation.

#include "Vexlo/Audio/VSTHost/VSTAudioProcessor.h"

#include <algorithm>
#include <cstring>

#include "Vexlo/Audio/DSP/StreamOperations.h"
#include "Vexlo/Audio/VSTHost/VSTDispatch.h"
#include "Vexlo/Audio/VSTHost/VSTTimeInfo.h"

namespace Vexlo::Audio::VSTHost {

using namespace Platform::VST2;

namespace {

// Samples [start, start + frames) of a stream into a contiguous buffer;
// zeros for a stream without data.
void CopyFromStream(const DSP::IAudioStream& stream, int start, int frames, float* to)
{
    const float* data = stream.GetData();
    if (!data) {
        std::fill_n(to, frames, 0.0f);
        return;
    }
    const int stride = stream.GetStride();
    for (int k = 0; k < frames; ++k)
        to[k] = data[(start + k) * stride];
}

void CopyToStream(const float* from, int start, int frames, DSP::IAudioStream& stream)
{
    float* data = stream.BeginWrite();
    if (!data)
        return;
    const int stride = stream.GetStride();
    for (int k = 0; k < frames; ++k)
        data[(start + k) * stride] = from[k];
}

int CountOf(const Containers::IVector<DSP::IAudioStream>* streams)
{
    return streams ? streams->GetCount() : 0;
}

void SilenceOutputs(const DSP::CProcessContext& context, int from)
{
    for (int i = from; i < CountOf(context.outputs); ++i)
        DSP::SilenceStreamBlock(context.outputs->GetItem(i), context.sampleCount);
}

} // namespace

void CVSTAudioProcessor::Process(const DSP::CProcessContext& context)
{
    if (context.sampleCount <= 0)
        return;
    if (!ChannelsFit()) {
        SilenceOutputs(context, 0);
        return;
    }
    ranBlock_.store(true);
    if (wantsTimeInfo_)
        FillTimeInfo(timeInfo_, context.transportInfo, sampleRate_);
    midiOutput_.BeginBlock(context.midiOutput);
    if (GetLatency() != tailLatency_) {
        tailLatency_ = GetLatency();
        tailStale_.store(true);
    }
    // The line keeps its delays from block to block: only a new latency
    // (or a line sized afresh) needs them set.
    if (!ownBypass_ && GetLatency() != bypassLatency_) {
        bypassLatency_ = GetLatency();
        bypassDelay_.SetAllDelays(bypassLatency_);
    }
    if (bypassed_ && !ownBypass_) {
        ProcessThroughDelay(context);
    } else {
        if (!ownBypass_ && context.inputs && context.outputs)
            bypassDelay_.Write(context);
        ProcessCalls(context);
    }
    midiOutput_.EndBlock();
    // Lock-free; calls the kernel, to wake the loop, only in the first block
    // after a quiet spell.
    ResumeGrowthTimer();
}

void CVSTAudioProcessor::ProcessThroughDelay(const DSP::CProcessContext& context)
{
    bypassDelay_.Process(context);
    SilenceOutputs(context, bypassDelay_.GetChannelCount());
}

void CVSTAudioProcessor::ProcessCalls(const DSP::CProcessContext& context)
{
    const int n = context.sampleCount;
    int eventCursor = 0;
    for (int start = 0; start < n; start += blockSize_) {
        const int frames = std::min(blockSize_, n - start);
        const bool lastCall = start + frames >= n;
        if (context.midiInput && eventList_.Fill(*context.midiInput, eventCursor, start, frames, lastCall) > 0)
            Dispatch(effect_, effProcessEvents, 0, 0, eventList_.GetList());
        PrepareInputs(context, start, frames);
        PrepareOutputs(context, start, frames);
        midiOutput_.SetCallOffset(start);
        effect_->processReplacing(effect_, inputPointers_.data(), outputPointers_.data(), frames);
        CopyBackOutputs(context, start, frames);
        if (!lastCall && wantsTimeInfo_)
            AdvanceTimeInfo(timeInfo_, frames);
    }
}

void CVSTAudioProcessor::PrepareInputs(const DSP::CProcessContext& context, int start, int frames)
{
    // A scratch buffer is touched only when a channel needs it: the usual
    // contiguous stream is handed over in place.
    const int available = CountOf(context.inputs);
    for (int i = 0; i < effect_->numInputs; ++i) {
        if (i < available) {
            const DSP::IAudioStream& stream = context.inputs->GetItem(i);
            const float* data = stream.GetData();
            if (data && stream.GetStride() == 1) {
                // Plug-ins only read their inputs; hosts hand them over in
                // place the same way.
                inputPointers_[i] = const_cast<float*>(data) + start;
                continue;
            }
        }
        float* scratch = inputScratch_[i].data();
        inputPointers_[i] = scratch;
        if (i < available)
            CopyFromStream(context.inputs->GetItem(i), start, frames, scratch);
        else if (available == 1)
            // A mono source feeds every input.
            CopyFromStream(context.inputs->GetItem(0), start, frames, scratch);
        else
            std::fill_n(scratch, frames, 0.0f);
    }
}

void CVSTAudioProcessor::PrepareOutputs(const DSP::CProcessContext& context, int start, int frames)
{
    (void)frames;
    const int available = CountOf(context.outputs);
    for (int i = 0; i < effect_->numOutputs; ++i) {
        if (i < available) {
            DSP::IAudioStream& stream = context.outputs->GetItem(i);
            float* data = stream.BeginWrite();
            if (data && stream.GetStride() == 1) {
                outputPointers_[i] = data + start;
                continue;
            }
        }
        outputPointers_[i] = outputScratch_[i].data();
    }
}

void CVSTAudioProcessor::CopyBackOutputs(const DSP::CProcessContext& context, int start, int frames)
{
    const int count = std::min({CountOf(context.outputs), effect_->numOutputs, configuredOutputs_});
    for (int i = 0; i < count; ++i) {
        DSP::IAudioStream& stream = context.outputs->GetItem(i);
        if (stream.GetStride() != 1 || !stream.GetData())
            CopyToStream(outputScratch_[i].data(), start, frames, stream);
    }
}

} // namespace Vexlo::Audio::VSTHost
