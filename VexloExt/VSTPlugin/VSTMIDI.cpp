/*
 * Carries MIDI events both ways through arrays allocated once. Incoming records are converted by
 * ReadVSTMIDIEvent, queued with Add and read back through All or, for a block processed in parts,
 * Window. Outgoing events pass through CVSTMIDITarget into the output block, whose GetEvents then
 * presents them as a host list.
 */
#include "VexloExt/VSTPlugin/VSTMIDI.h"

#include <algorithm>
#include <cstring>

namespace VexloExt::VSTPlugin {

using Vexlo::Audio::MIDI::CMIDIEvent;
using Vexlo::Audio::MIDI::IConstMIDIEvent;

CVSTMIDIInput::CVSTMIDIInput()
    : events_(new CMIDIEvent[kCapacity]), window_(new CMIDIEvent[kCapacity]) {
  all_.events = events_.get();
  windowView_.events = window_.get();
}

bool CVSTMIDIInput::Add(const CMIDIEvent& event) {
  if (count_ >= kCapacity) return false;
  events_[count_++] = event;
  return true;
}

// The count is taken here, so events added later show up only after another call.
const Vexlo::Containers::IConstVector<IConstMIDIEvent>& CVSTMIDIInput::All() {
  all_.count = count_;
  return all_;
}

// Copies the matching events, leaving the queued times relative to the whole block. With start 512
// and length 512, an event at 700 comes out at 188, and one at 1024 falls to the next part unless
// this is the last. The next call overwrites the result.
const Vexlo::Containers::IConstVector<IConstMIDIEvent>& CVSTMIDIInput::Window(int start,
                                                                               int length,
                                                                               bool first,
                                                                               bool last) {
  int taken = 0;
  for (int i = 0; i < count_; ++i) {
    const double time = events_[i].GetTime();
    const bool afterStart = first || time >= start;
    const bool beforeEnd = last || time < start + length;
    if (!afterStart || !beforeEnd) continue;
    window_[taken] = events_[i];
    window_[taken].SetTime(std::max(0.0, time - start));
    ++taken;
  }
  windowView_.count = taken;
  return windowView_;
}

CVSTMIDIOutputBlock::CVSTMIDIOutputBlock()
    // The header (count, reserved) and one pointer per record.
    : list_(new intptr_t[2 + kCapacity]()), records_(new VST2::VstMidiEvent[kCapacity]()) {
  static_assert(offsetof(VST2::VstEvents, events) == 2 * sizeof(intptr_t));
  // The records never move, so the pointers are set once and GetEvents only has to update the
  // count.
  auto* pointers = reinterpret_cast<VST2::VstEvent**>(list_.get() + 2);
  for (int i = 0; i < kCapacity; ++i)
    pointers[i] = reinterpret_cast<VST2::VstEvent*>(&records_[i]);
}

VST2::VstMidiEvent* CVSTMIDIOutputBlock::Append() {
  if (count_ >= kCapacity) return nullptr;
  VST2::VstMidiEvent* record = &records_[count_++];
  // Records are reused after Reset and may hold an earlier event.
  std::memset(record, 0, sizeof(*record));
  record->type = VST2::kVstMidiType;
  record->byteSize = sizeof(VST2::VstMidiEvent);
  return record;
}

VST2::VstEvents* CVSTMIDIOutputBlock::GetEvents() {
  auto* events = reinterpret_cast<VST2::VstEvents*>(list_.get());
  events->numEvents = count_;
  events->reserved = 0;
  return events;
}

bool CVSTMIDITarget::AddEvent(const IConstMIDIEvent& event) {
  VST2::VstMidiEvent* record = block_.Append();
  if (record == nullptr) return false;
  // The record holds four data bytes; longer events are cut to fit.
  const int length = std::clamp(event.GetLength(), 0, 4);
  if (const uint8_t* data = event.GetData()) std::memcpy(record->midiData, data, length);
  // The fraction is dropped before the offset is added: time 10.9 with offset 512 gives 522.
  record->deltaFrames = static_cast<int32_t>(event.GetTime()) + offset_;
  return true;
}

// Stops at the first event that finds the block full; those already added stay.
bool CVSTMIDITarget::AddEvents(const Vexlo::Containers::IConstVector<IConstMIDIEvent>& events) {
  for (int i = 0; i < events.GetCount(); ++i)
    if (!AddEvent(events.GetItem(i))) return false;
  return true;
}

void ReadVSTMIDIEvent(const VST2::VstMidiEvent& source, CMIDIEvent& event) {
  std::memcpy(event.GetData(), source.midiData, 4);
  event.SetLength(3);
  event.SetTime(static_cast<double>(source.deltaFrames));
}

}  // namespace VexloExt::VSTPlugin
