#pragma once
// Runs a filter block by block and bypasses it for every filter that does
// not bypass itself.
//
// With a latency, a bypass change is spread over two fades: one crossfades
// the output between the processed and the unprocessed signal, the other
// fades the filter's own input, so that its tail dies away (or builds up)
// instead of being cut. The unprocessed signal is delayed by the latency, so
// that both line up and the reported latency holds while bypassed. Without a
// latency the change takes effect at once. While bypassed the filter still
// runs, on silence or on its fading input, and incoming MIDI goes straight to
// the MIDI output.
//
// Every buffer is sized by Initialize, for the block size given there and
// twice the latency, so nothing on the audio thread allocates: a longer
// block runs as sub-blocks of the prepared size (its MIDI split by time, its
// parameter ramps continued), with the output of one long block. A latency
// that outgrows the dry path's delay is asked for on the audio thread and
// met by PrepareGrowth on the set-up side, while blocks run; until the new
// delay arrives the dry path is delayed as far as the old one reaches.

#include <cstdint>

#include "Vexlo/Audio/DSP/AudioStream.h"
#include "Vexlo/Audio/DSP/DelayLine.h"
#include "Vexlo/Audio/DSP/ProcessContext.h"
#include "Vexlo/Audio/DSP/StreamOperations.h"
#include "Vexlo/Audio/DSP/StreamWindows.h"
#include "Vexlo/Audio/DSP/SubBlockMIDI.h"
#include "Vexlo/Audio/DSP/SubBlockVariations.h"
#include "Vexlo/Audio/MIDI/IMIDITarget.h"
#include "Vexlo/Containers/VectorAdapter.h"
#include "Vexlo/CoreUtilities/Collection.h"

namespace Vexlo::Audio::DSP {

class IFilter;

// Takes every event and keeps none: the MIDI output of a bypassed filter.
class CDummyMidiTarget : public MIDI::IMIDITarget
{
public:
    bool AddEvent(const MIDI::IConstMIDIEvent&) override { return true; }
    bool AddEvents(const Containers::IConstVector<MIDI::IConstMIDIEvent>&) override
    {
        return true;
    }
};

// The fade state of a bypass manager.
class CFilterBypassManagerBase
{
public:
    enum EFadeState : int32_t { kInputFade = 0, kOutputCrossfade = 1, kSteady = 2 };

    int32_t GetLatency() const { return latency; }
    int32_t GetFadeState() const { return fadeState; }
    // 0.0 = unprocessed, 1.0 = processed.
    float GetFadePosition() const { return fadePosition; }
    // Positive while not bypassed, negative while bypassed; 0 switches at
    // once.
    float GetFadeStep() const { return fadeStep; }
    bool IsProcessing() const { return processing; }

protected:
    double sampleRate = 0.0;
    int32_t fadeState = kSteady;
    float fadePosition = 0.0f;
    float fadeStep = 0.0f;
    bool processing = true;
    IFilter* filter = nullptr;
    // The filter's latency as last read, in samples.
    int32_t latency = 0;
};

class CFilterBypassManager : public CFilterBypassManagerBase
{
public:
    // Just below 1000: the single-precision step then errs on the small
    // side, so that a fade never ends before its fade time.
    static constexpr double kFadeStepScale = 999.999952502551;
    // The block size prepared when Initialize is given none.
    static constexpr int32_t kDefaultBlockSize = 512;
    // Room for the MIDI events of one sub-block: the format wrapper's input
    // buffer holds as many for a whole block.
    static constexpr int32_t kSubBlockMidiEvents = 2048;

    CFilterBypassManager() = default;
    CFilterBypassManager(const CFilterBypassManager&) = delete;
    CFilterBypassManager& operator=(const CFilterBypassManager&) = delete;

    // Set-up thread. The filter is not owned; it must be initialised already.
    // A maxBlockSize below 1 prepares kDefaultBlockSize.
    void Initialize(IFilter& filter, int32_t maxBlockSize, double sampleRate);
    // Set-up side, also while blocks run (the internals' message loop, a
    // hosted plug-in's I/O-changed call): gives the dry path the delay that
    // a grown latency asked for in the last blocks. True while the new delay
    // waits for the audio thread's next block.
    bool PrepareGrowth() { return delay_.PrepareGrowth(kGrowthBytesPerCall); }
    // Set-up thread; the plug-in framework passes 10 ms.
    void UpdateFadeStep(double fadeTimeMs);
    // Audio thread, before the block.
    void SetBypass(bool bypass);
    // Audio thread.
    void Process(const CProcessContext& context);
    // Audio thread, for a block whose inputs are all silent. True when the
    // outputs may hold sound.
    bool ProcessSilentInput(const CProcessContext& context);

    int32_t GetMaxBlockSize() const { return maxBlockSize_; }

private:
    using Streams = CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;
    using StreamsView = Containers::TVectorAdapter<IAudioStream, IAudioStream, Streams>;

    // A block of at most the prepared size.
    void ProcessBlock(const CProcessContext& context);
    bool ProcessSilentBlock(const CProcessContext& context);
    // A longer block, as sub-blocks of the prepared size; answers whether the
    // outputs may hold sound (for silent input).
    bool RunSubBlocks(const CProcessContext& context, bool silentInput);
    void PrepareSubBlocks();

    // Within the prepared size this only moves the sizes.
    void SizeBlockBuffers(int32_t sampleCount);
    // The dry signal of the block: the inputs delayed by the latency. Null
    // inputs delay silence. Answers the stream set to read it from.
    AudioStreams& BuildDry(AudioStreams* inputs, int32_t sampleCount, AudioStreams& silence,
                           bool* mayHoldSound);
    // Copies the unprocessed signal to the outputs; without input channels
    // that is silence.
    void WriteDry(AudioStreams& dry, AudioStreams* outputs, int32_t sampleCount);
    // Crossfades dry to wet into the outputs; answers whether the fade goes
    // on.
    bool Crossfade(AudioStreams& dry, AudioStreams& wet, AudioStreams* outputs,
                   int32_t sampleCount);
    void EndOutputCrossfade();
    void EndInputFade();

    Streams wetStreams;
    Streams dryStreams;
    CMultiChannelDelay delay_;
    StreamsView wetInputs_;
    StreamsView wetOutputs_;
    StreamsView dryView_;
    int32_t inputCount_ = 0;
    int32_t outputCount_ = 0;
    int32_t maxBlockSize_ = 0;

    // What a sub-block sees of the block.
    CStreamWindows subInputs_;
    CStreamWindows subOutputs_;
    Core::Array<bool> subOutputsSilent_;
    CMIDIEventWindow subMidiInput_;
    COffsetMIDITarget subMidiOutput_;
    CSubBlockVariations subVariations_;
};

} // namespace Vexlo::Audio::DSP
