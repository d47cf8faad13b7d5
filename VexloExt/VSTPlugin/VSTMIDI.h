#pragma once
// MIDI between the host and the effect: the queue of events the host
// delivers for the next block, the block of records sent back to the host,
// and the target through which the DSP object emits events. Everything is
// sized at construction; nothing here allocates on the audio thread.

#include <cstdint>
#include <memory>

#include "Platform/VST2/VSTRecords.h"
#include "Vexlo/Audio/MIDI/IMIDITarget.h"
#include "Vexlo/Audio/MIDI/MIDIEvent.h"

namespace VexloExt::VSTPlugin {

namespace VST2 = Platform::VST2;

// The events of the coming block, in the order the host delivered them.
class CVSTMIDIInput {
 public:
  static constexpr int kCapacity = 2048;

  CVSTMIDIInput();
  CVSTMIDIInput(const CVSTMIDIInput&) = delete;
  CVSTMIDIInput& operator=(const CVSTMIDIInput&) = delete;

  // False when the queue is full; the event is then not queued.
  bool Add(const Vexlo::Audio::MIDI::CMIDIEvent& event);
  void Clear() { count_ = 0; }
  int GetCount() const { return count_; }

  // Every queued event.
  const Vexlo::Containers::IConstVector<Vexlo::Audio::MIDI::IConstMIDIEvent>& All();
  // The events of a part of a long block, timed from the part's start: those
  // before the end of the part (the first part also takes the early ones,
  // the last the late ones), in their order.
  const Vexlo::Containers::IConstVector<Vexlo::Audio::MIDI::IConstMIDIEvent>& Window(
      int start, int length, bool first, bool last);

 private:
  class CView : public Vexlo::Containers::IConstVector<Vexlo::Audio::MIDI::IConstMIDIEvent> {
   public:
    int GetCount() const override { return count; }
    const Vexlo::Audio::MIDI::IConstMIDIEvent& GetItem(int index) const override {
      return events[index];
    }
    const Vexlo::Audio::MIDI::CMIDIEvent* events = nullptr;
    int count = 0;
  };

  std::unique_ptr<Vexlo::Audio::MIDI::CMIDIEvent[]> events_;
  std::unique_ptr<Vexlo::Audio::MIDI::CMIDIEvent[]> window_;
  int count_ = 0;
  CView all_;
  CView windowView_;
};

// The events sent to the host: a VstEvents list with room for every record,
// and the records themselves.
class CVSTMIDIOutputBlock {
 public:
  static constexpr int kCapacity = 2048;

  CVSTMIDIOutputBlock();
  CVSTMIDIOutputBlock(const CVSTMIDIOutputBlock&) = delete;
  CVSTMIDIOutputBlock& operator=(const CVSTMIDIOutputBlock&) = delete;

  // The next record, cleared and counted; null when the block is full.
  VST2::VstMidiEvent* Append();
  int GetCount() const { return count_; }
  void Reset() { count_ = 0; }
  // The list over the counted records.
  VST2::VstEvents* GetEvents();

 private:
  std::unique_ptr<intptr_t[]> list_;
  std::unique_ptr<VST2::VstMidiEvent[]> records_;
  int count_ = 0;
};

// Writes the DSP object's events into the output block; times count from
// the start of the host's block.
class CVSTMIDITarget : public Vexlo::Audio::MIDI::IMIDITarget {
 public:
  CVSTMIDITarget(CVSTMIDIOutputBlock& block, int offset) : block_(block), offset_(offset) {}
  bool AddEvent(const Vexlo::Audio::MIDI::IConstMIDIEvent& event) override;
  bool AddEvents(
      const Vexlo::Containers::IConstVector<Vexlo::Audio::MIDI::IConstMIDIEvent>& events) override;
  ~CVSTMIDITarget() override = default;

 private:
  CVSTMIDIOutputBlock& block_;
  int offset_;
};

// One host event as the framework's event: the four data bytes, length 3,
// the delta frames as its time.
void ReadVSTMIDIEvent(const VST2::VstMidiEvent& source, Vexlo::Audio::MIDI::CMIDIEvent& event);

}  // namespace VexloExt::VSTPlugin
