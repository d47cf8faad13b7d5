#include "Vexlo/Audio/MIDI/MIDIEvent.h"

namespace Vexlo::Audio::MIDI {

CMIDIEvent::CMIDIEvent(const IConstMIDIEvent& other)
    : length_(other.GetLength()), time_(other.GetTime())
{
    // An event without bytes gives a zero message rather than a null read.
    if (const uint8_t* bytes = other.GetData()) {
        for (int i = 0; i < 4; ++i)
            data_[i] = bytes[i];
    }
}

} // namespace Vexlo::Audio::MIDI
