#pragma once

#include "Vexlo/Audio/MIDI/MIDIEvent.h"

#include <cstdint>

namespace Vexlo::Audio::MIDI {

// Sorts count events by time, stably (events of equal time keep the order in
// which they were produced, so a note-off before a note-on at the same sample
// stays first), in place and without allocating: it runs on the audio thread.
// A null pointer or a count of 0 or below does nothing.
void SortByTime(CMIDIEvent* events, int32_t count);

} // namespace Vexlo::Audio::MIDI
