// The block path of the effect, on the host's audio thread. Nothing here
// allocates: streams, pointer arrays, MIDI buffers and scratch buffers are
// sized off the audio thread, and a host block longer than the size it
// announced runs as parts of at most that size.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Vexlo/Audio/DSP/BypassManager.h"
#include "Vexlo/Audio/DSP/FilterPropertiesVariations.h"
#include "Vexlo/Audio/DSP/IFilter.h"
#include "Vexlo/Audio/DSP/IOConfiguration.h"
#include "Vexlo/Audio/DSP/OutputDataSync.h"
#include "Vexlo/Audio/DSP/StreamOperations.h"
#include "VexloExt/VSTPlugin/VSTPlug.h"
#include "VexloExt/VSTPlugin/VSTTransportInfo.h"

namespace VexloExt::VSTPlugin {

namespace DSP = Vexlo::Audio::DSP;

namespace {

// Relative to a full scale of 1.0 this is -200 dB. Samples are widened to double for the
// comparison.
constexpr double kSilenceThreshold = 1e-10;

// Over the first count streams of an array the effect keeps.
class CStreamRange : public Vexlo::Containers::IVector<DSP::IAudioStream> {
 public:
  // The count is cut to the vector's size, so a range does not reach past the allocated streams.
  // It refers to the vector without owning it, and must not outlive it.
  CStreamRange(std::vector<DSP::CAudioStream>& streams, int count)
      : streams_(streams), count_(std::min(count, static_cast<int>(streams.size()))) {}
  int GetCount() const override { return count_; }
  const DSP::IAudioStream& GetItem(int index) const override {
    return streams_[static_cast<size_t>(index)];
  }
  DSP::IAudioStream& GetItem(int index) override { return streams_[static_cast<size_t>(index)]; }

 private:
  std::vector<DSP::CAudioStream>& streams_;
  int count_;
};

// The read-only counterpart for the effect's own scratch streams, which ProcessAccumulating uses
// as the source of its mix.
class CDynamicStreamRange : public Vexlo::Containers::IConstVector<DSP::IAudioStream> {
 public:
  CDynamicStreamRange(const std::vector<DSP::CDynamicAudioStream>& streams, int count)
      : streams_(streams), count_(std::min(count, static_cast<int>(streams.size()))) {}
  int GetCount() const override { return count_; }
  const DSP::IAudioStream& GetItem(int index) const override {
    return streams_[static_cast<size_t>(index)];
  }

 private:
  const std::vector<DSP::CDynamicAudioStream>& streams_;
  int count_;
};

// A missing buffer and a count of zero both read as silence. The scan stops at the first sample
// above the threshold, so it runs to the end only for silent buffers.
bool IsSilent(const float* samples, int32_t count) {
  if (samples == nullptr) return true;
  for (int32_t k = 0; k < count; ++k)
    if (std::fabs(static_cast<double>(samples[k])) > kSilenceThreshold) return false;
  return true;
}

}  // namespace

// Goes through parameter 0 so that the adapter's value and the bypass_ flag read by RunBlock
// change together.
bool CVSTPlug::setBypass(bool bypass) {
  setParameter(0, bypass ? 1.0f : 0.0f);
  return true;
}

// The whole host call is a single part starting at 0, so it is both first and last.
void CVSTPlug::processReplacing(float** inputs, float** outputs, int32_t sampleFrames) {
  ProcessReplacingPart(inputs, outputs, sampleFrames, 0, true, true);
}

void CVSTPlug::process(float** inputs, float** outputs, int32_t sampleFrames) {
  ProcessAccumulating(inputs, outputs, sampleFrames);
}

// Runs the samples handed in as blocks of at most the prepared size. With 512 prepared, 1200
// samples run as 512, 512 and 176 at offsets 0, 512 and 1024. The start argument is where these
// buffers lie in the host's block; it is not zero for the later parts of ProcessAccumulating, and
// it shifts both the event window and the transport.
void CVSTPlug::ProcessReplacingPart(float** inputs, float** outputs, int32_t sampleFrames,
                                    int32_t start, bool firstPart, bool lastPart) {
  const int32_t total = std::max<int32_t>(sampleFrames, 0);
  // At least 1, because the loop below advances by this amount and would never end with a step of
  // zero.
  const int32_t part = std::max<int32_t>(preparedBlockSize_, 1);
  internals_.BeginAudioProcessing();
  // Output events of all the blocks below gather in this one buffer and leave together in
  // SendMIDIOutput, so it must start empty.
  midiOutput_.Reset();
  // One object serves all the blocks of this call: they share the host's single answer and only
  // the offset moves.
  CVSTTransportInfo transport(*this);

  // A call of zero samples also takes this branch, so RunBlock still runs once and output
  // parameters can still refresh.
  if (total <= part) {
    transport.SetOffset(start);
    RunBlock(inputs, outputs, total, start,
             start == 0 && firstPart && lastPart ? midiInput_.All()
                                                 : midiInput_.Window(start, total, firstPart, lastPart),
             transport);
  } else {
    const int inputs_ = inputs != nullptr ? getAeffect()->numInputs : 0;
    const int outputs_ = outputs != nullptr ? getAeffect()->numOutputs : 0;
    for (int32_t offset = 0; offset < total; offset += part) {
      // The last block takes what is left, which may be shorter than the others.
      const int32_t length = std::min(part, total - offset);
      for (int i = 0; i < inputs_ && i < static_cast<int>(partInputs_.size()); ++i)
        partInputs_[static_cast<size_t>(i)] = inputs[i] != nullptr ? inputs[i] + offset : nullptr;
      for (int i = 0; i < outputs_ && i < static_cast<int>(partOutputs_.size()); ++i)
        partOutputs_[static_cast<size_t>(i)] =
            outputs[i] != nullptr ? outputs[i] + offset : nullptr;
      // Must be set before RunBlock, since the DSP object reads its position through this object
      // while it processes.
      transport.SetOffset(start + offset);
      RunBlock(partInputs_.data(), partOutputs_.data(), length, start + offset,
               midiInput_.Window(start + offset, length, firstPart && offset == 0,
                                 lastPart && offset + length >= total),
               transport);
    }
  }

  SendMIDIOutput();
  const DSP::IFilter* filter = internals_.GetFilter();
  // An object without outputs, such as a pure analyser, writes nothing, so the input is passed
  // through for the host to hear.
  if (filter != nullptr && filter->GetCurrentIOConfiguration().GetOutputs().GetCount() == 0)
    CopyInputsToOutputs(inputs, outputs, total);
  if (filter != nullptr) tail_.store(filter->GetTailSize());
  internals_.EndAudioProcessing();
  // Events of later parts wait for them.
  if (lastPart) midiInput_.Clear();
  ReportLatency(internals_.GetBypassManager().GetLatency() + GetExtraLatency());
}

// Points the preallocated streams at the host's buffers, runs the DSP object through the bypass
// manager and then refreshes the outputs. The offset is the block's place in the host's call and
// is added to the times of outgoing events. Without a filter nothing is written.
void CVSTPlug::RunBlock(float** inputs, float** outputs, int32_t sampleFrames, int32_t offset,
                        const MIDIEvents& midi, CVSTTransportInfo& transport) {
  DSP::IFilter* filter = internals_.GetFilter();
  if (filter == nullptr) return;
  DSP::CFilterBypassManager& bypassManager = internals_.GetBypassManager();
  // Read once per block, so a bypass change from another thread takes effect at a block boundary.
  // Relaxed order is enough because no other data depends on the flag.
  bypassManager.SetBypass(bypass_.load(std::memory_order_relaxed));

  const DSP::IIOConfiguration& configuration = filter->GetCurrentIOConfiguration();
  // The host hands over as many buffers as the record declares, but only
  // the inputs it negotiated carry its signal: the others are not read, not
  // even by the bypassed path or the silence scan.
  const int n = std::min({configuration.GetInputs().GetCount(), getAeffect()->numInputs, inputCount_,
                          static_cast<int>(inputStreams_.size())});
  const int m = std::min({configuration.GetOutputs().GetCount(), getAeffect()->numOutputs,
                          static_cast<int>(outputStreams_.size())});
  // Stays true when there are no inputs, which is why the choice of path below also tests n.
  bool silent = true;
  for (int i = 0; i < n; ++i) {
    float* buffer = inputs != nullptr ? inputs[i] : nullptr;
    DSP::CAudioStream& stream = inputStreams_[static_cast<size_t>(i)];
    stream.SetData(buffer);
    stream.SetLength(sampleFrames);
    if (silent && !IsSilent(buffer, sampleFrames)) silent = false;
  }
  for (int i = 0; i < m; ++i) {
    DSP::CAudioStream& stream = outputStreams_[static_cast<size_t>(i)];
    stream.SetData(outputs != nullptr ? outputs[i] : nullptr);
    stream.SetLength(sampleFrames);
    // The stream objects are reused from block to block, so a silence mark left by the previous
    // one has to be cleared.
    stream.SetSilent(false);
  }
  CStreamRange inputSet(inputStreams_, n);
  CStreamRange outputSet(outputStreams_, m);

  DSP::CFilterPropertiesVariations* variations =
      internals_.BeginParameterVariations(sampleFrames);
  CVSTMIDITarget target(midiOutput_, offset);
  DSP::CProcessContext context;
  context.inputs = &inputSet;
  context.outputs = &outputSet;
  context.sampleCount = sampleFrames;
  context.variations = variations;
  context.midiInput = &midi;
  context.midiOutput = &target;
  // Null tells the DSP object that there is no transport, as opposed to one that answers zeros.
  context.transportInfo = hostSendsTime_ ? &transport : nullptr;

  // Held for the processing call alone. It has to be released before RefreshOutputs, which takes
  // the same lock for UpdateOutputParams.
  internals_.LockProcessing();
  // An object without inputs, such as a synthesizer, must take the normal path: its empty input
  // set would otherwise count as silence on every block.
  if (silent && n != 0) bypassManager.ProcessSilentInput(context);
  else bypassManager.Process(context);
  internals_.UnlockProcessing();
  internals_.AdvanceOutputDataSync(sampleFrames);
  // The variations were begun before the block for exactly this many samples and are applied only
  // after the DSP object has run with them. There may be none.
  if (variations != nullptr) variations->Apply();
  RefreshOutputs(offset);
}

// Refreshes outside a block: there is no later SendMIDIOutput to rely on, so controller messages
// are sent at once, timed at sample 0.
void CVSTPlug::UpdateOutputs() {
  RefreshOutputs(0);
  SendMIDIOutput();
}

// Carries the DSP object's output values to the adapters, the host and MIDI, but only when the
// sync says a refresh is due. Otherwise it just gives the output objects another chance to be
// published.
void CVSTPlug::RefreshOutputs(int32_t offset) {
  DSP::IFilter* filter = internals_.GetFilter();
  if (filter == nullptr) return;
  DSP::IOutputDataSync& sync = internals_.GetOutputDataSync();
  if (!sync.IsRefreshDue()) {
    internals_.PublishOrRetryOutputObjects(false);
    return;
  }
  sync.AcknowledgeRefresh();
  // UpdateOutputParams works on the filter that RunBlock processes under this lock, so the two
  // cannot overlap.
  internals_.LockProcessing();
  filter->UpdateOutputParams();
  internals_.UnlockProcessing();
  const auto& values = filter->GetOutputParamValues();
  // The smaller count keeps the index valid for both the values and the adapters.
  const int count = std::min(values.GetCount(), outputAdapters_->GetCount());
  for (int i = 0; i < count; ++i) {
    CVSTParamAdapter& adapter = outputAdapters_->At(i);
    // The host hears of it here; the parameter's listeners from the timer
    // (OnTimer), since notifying them takes a lock.
    if (IsOutputAutomated(i)) {
      // The gesture stays open until suspend, so the host records the
      // output as one long edit.
      if (!adapter.IsCaptured()) adapter.BeginCaptureDeferred();
      adapter.SetValueDeferred(values.GetValue(i), true);
    } else {
      adapter.SetValueDeferred(values.GetValue(i), false);
    }
    // An output may also be mapped to a MIDI controller. The message joins midiOutput_ and goes
    // out with the next SendMIDIOutput.
    if (internals_.GetMIDIOutputCC(i, outputEvent_)) AppendControllerMessage(outputEvent_, offset);
  }
  internals_.PublishOrRetryOutputObjects(true);
}

// An empty event is ignored, and an event is dropped when the buffer hands out no record.
void CVSTPlug::AppendControllerMessage(const Vexlo::Audio::MIDI::CMIDIEvent& event,
                                       int32_t offset) {
  if (event.GetLength() <= 0) return;
  VST2::VstMidiEvent* record = midiOutput_.Append();
  if (record == nullptr) return;
  // At most three bytes are copied, so a longer message is cut to its first three.
  std::memcpy(record->midiData, event.GetData(), static_cast<size_t>(std::min(event.GetLength(), 3)));
  // Event times count from the start of the block being run, the host's from the start of its
  // call: time 10 in a block at 512 becomes 522.
  record->deltaFrames = static_cast<int32_t>(event.GetTime()) + offset;
}

void CVSTPlug::SendMIDIOutput() {
  if (midiOutput_.GetCount() == 0) return;
  sendVstEventsToHost(midiOutput_.GetEvents());
  // Emptied after sending, so the same events cannot go out twice.
  midiOutput_.Reset();
}

// When there are more outputs than inputs, the last input feeds the remaining ones: with one input
// and two outputs, both get input 0; with two and four, outputs 2 and 3 get input 1. A host that
// processes in place passes the same buffer twice, and that channel is skipped.
void CVSTPlug::CopyInputsToOutputs(float** inputs, float** outputs, int32_t sampleFrames) {
  if (inputs == nullptr || outputs == nullptr || inputCount_ <= 0 || outputCount_ <= 0) return;
  const int inputs_ = std::min(inputCount_, getAeffect()->numInputs);
  const int outputs_ = std::min(outputCount_, getAeffect()->numOutputs);
  for (int i = 0; i < outputs_; ++i) {
    const float* source = inputs[std::min(i, inputs_ - 1)];
    if (source == nullptr || outputs[i] == nullptr || source == outputs[i]) continue;
    std::memmove(outputs[i], source, static_cast<size_t>(std::max(sampleFrames, 0)) * sizeof(float));
  }
}

// Renders each part into the scratch buffers through the replacing path, then adds the result to
// what the host's outputs already hold. With 512 prepared, 700 samples run as 512 at 0 and 188 at
// 512, and the queued input events are cleared only after the second.
void CVSTPlug::ProcessAccumulating(float** inputs, float** outputs, int32_t sampleFrames) {
  if (outputs == nullptr) return;
  const int32_t part = std::max<int32_t>(preparedBlockSize_, 1);
  const int channels = std::min(outputCount_, static_cast<int>(scratchStreams_.size()));
  // Scratch buffers hold one prepared block: a longer call runs in parts.
  const int32_t total = std::max<int32_t>(sampleFrames, 0);
  for (int32_t offset = 0; offset < total; offset += part) {
    // Never more than the prepared size, so ProcessReplacingPart takes its single-block branch and
    // does not rewrite partInputs_, which is its own argument here.
    const int32_t length = std::min(part, total - offset);
    for (int i = 0; i < getAeffect()->numInputs && i < static_cast<int>(partInputs_.size()); ++i)
      partInputs_[static_cast<size_t>(i)] =
          inputs != nullptr && inputs[i] != nullptr ? inputs[i] + offset : nullptr;
    // Each part hears only the events of its own samples.
    ProcessReplacingPart(partInputs_.data(), scratchPointers_.data(), length, offset, offset == 0,
                         offset + length >= total);
    for (int i = 0; i < channels; ++i) {
      DSP::CAudioStream& view = accumulateStreams_[static_cast<size_t>(i)];
      // A channel the host left out gets a null view of length zero, so it has no samples to add
      // to.
      view.SetData(outputs[i] != nullptr ? outputs[i] + offset : nullptr);
      view.SetLength(outputs[i] != nullptr ? length : 0);
      view.SetSilent(false);
      // The scratch buffer was written through its pointer.
      scratchStreams_[static_cast<size_t>(i)].BeginWrite();
    }
    CDynamicStreamRange scratch(scratchStreams_, channels);
    CStreamRange destination(accumulateStreams_, channels);
    DSP::AddStreamSets(scratch, destination, length);
    // Drops the host's pointers, which are good only for the duration of this call.
    for (int i = 0; i < channels; ++i) accumulateStreams_[static_cast<size_t>(i)].SetData(nullptr);
  }
}

}  // namespace VexloExt::VSTPlugin
