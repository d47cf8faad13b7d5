// MIDI from the host: queued for the next block, at most 2048 events, and
// every one handed to the internals' MIDI CC handling, queued or not.

#include "VexloExt/VSTPlugin/VSTPlug.h"

namespace VexloExt::VSTPlugin {

int32_t CVSTPlug::processEvents(VST2::VstEvents* events) {
  if (events == nullptr) return 1;
  bool controlChange = false;
  // The list is allocated longer than its declared two entries.
  VST2::VstEvent* const* list = events->events;
  for (int32_t i = 0; i < events->numEvents; ++i) {
    const VST2::VstEvent* event = list[i];
    if (event == nullptr || event->type != VST2::kVstMidiType) continue;
    ReadVSTMIDIEvent(*reinterpret_cast<const VST2::VstMidiEvent*>(event), inputEvent_);
    midiInput_.Add(inputEvent_);
    controlChange = internals_.ProcessMIDIInputCC(inputEvent_, ccMessage_) || controlChange;
  }
  // What the user interface shows as the last controller received.
  if (controlChange) internals_.GetMIDIController().GetLastMessage().Assign(ccMessage_, true);
  return 1;
}

}  // namespace VexloExt::VSTPlugin
