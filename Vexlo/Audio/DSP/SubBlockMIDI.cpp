#include "Vexlo/Audio/DSP/SubBlockMIDI.h"

#include <cmath>

namespace Vexlo::Audio::DSP {

void CMIDIEventWindow::Start(const Containers::IConstVector<MIDI::IConstMIDIEvent>* events) {
  source_ = events;
  next_ = 0;
  count_ = 0;
}

int CMIDIEventWindow::Fill(int offset, int end, bool last) {
  count_ = 0;
  if (!source_) return end;
  const int total = source_->GetCount();
  while (next_ < total) {
    const MIDI::IConstMIDIEvent& event = source_->GetItem(next_);
    const double time = event.GetTime();
    if (!last && time >= end) break;
    if (count_ == events_.GetSize()) {
      // Out of room: end the sub-block after the sample of the last event
      // taken, so that the others come in the next one, on time unless they
      // share that sample.
      const int cut = static_cast<int>(std::floor(events_[count_ - 1].GetTime())) + offset + 1;
      return cut > offset && cut < end ? cut : end;
    }
    MIDI::CMIDIEvent& copy = events_[count_++];
    copy = MIDI::CMIDIEvent(event);
    copy.SetTime(time > offset ? time - offset : 0.0);
    ++next_;
  }
  return end;
}

bool COffsetMIDITarget::AddEvent(const MIDI::IConstMIDIEvent& event) {
  MIDI::CMIDIEvent shifted(event);
  shifted.SetTime(event.GetTime() + offset_);
  return target_->AddEvent(shifted);
}

bool COffsetMIDITarget::AddEvents(const Containers::IConstVector<MIDI::IConstMIDIEvent>& events) {
  bool all = true;
  for (int i = 0; i < events.GetCount(); ++i) all = AddEvent(events.GetItem(i)) && all;
  return all;
}

}  // namespace Vexlo::Audio::DSP
