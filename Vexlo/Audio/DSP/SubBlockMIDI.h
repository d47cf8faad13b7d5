#pragma once
// The MIDI of a block that runs as sub-blocks: each sub-block hears the
// events that fall in it, with times relative to its start, and what its
// processor sends goes out with times relative to the whole block.

#include "Vexlo/Audio/MIDI/IMIDITarget.h"
#include "Vexlo/Audio/MIDI/MIDIEvent.h"
#include "Vexlo/Containers/IVector.h"
#include "Vexlo/Core/Array.h"

namespace Vexlo::Audio::DSP {

// Copies of a sub-block's events, in the prepared room.
class CMIDIEventWindow : public Containers::IConstVector<MIDI::IConstMIDIEvent> {
 public:
  // Set-up thread.
  void Prepare(int capacity) { events_.SetSize(capacity); }

  // Audio thread. Starts a block's run of sub-blocks.
  void Start(const Containers::IConstVector<MIDI::IConstMIDIEvent>* events);
  // Takes the events before end (all that are left when last), shifted back
  // by offset; an event that was due before offset comes at time 0. Answers
  // where the sub-block ends: end, or, when more events fall in it than the
  // window holds, just after the sample of the last event taken (those that
  // did not fit come in the next sub-block, on time unless they share that
  // sample).
  int Fill(int offset, int end, bool last);

  // Null when the block has no MIDI input.
  const Containers::IConstVector<MIDI::IConstMIDIEvent>* Events() const {
    return source_ ? this : nullptr;
  }

  int GetCount() const override { return count_; }
  const MIDI::IConstMIDIEvent& GetItem(int index) const override { return events_[index]; }

 private:
  Core::Array<MIDI::CMIDIEvent> events_;
  const Containers::IConstVector<MIDI::IConstMIDIEvent>* source_ = nullptr;
  int next_ = 0;
  int count_ = 0;
};

// Passes events on to another target, later by a fixed offset.
class COffsetMIDITarget : public MIDI::IMIDITarget {
 public:
  void Bind(MIDI::IMIDITarget* target, double offset) {
    target_ = target;
    offset_ = offset;
  }
  // Null when the block has no MIDI output.
  MIDI::IMIDITarget* Target() { return target_ ? this : nullptr; }

  bool AddEvent(const MIDI::IConstMIDIEvent& event) override;
  bool AddEvents(const Containers::IConstVector<MIDI::IConstMIDIEvent>& events) override;

 private:
  MIDI::IMIDITarget* target_ = nullptr;
  double offset_ = 0.0;
};

}  // namespace Vexlo::Audio::DSP
