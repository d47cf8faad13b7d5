#include "Vexlo/Audio/MIDI/MIDITargetMux.h"

namespace Vexlo::Audio::MIDI {

// The size is read again after each call: a receiver may change the list.
bool CMIDITargetMux::AddEvent(const IConstMIDIEvent& event)
{
    bool tookAll = true;
    for (int i = 0; i < targets.GetSize(); ++i) {
        if (IMIDITarget* target = targets[i])
            tookAll = target->AddEvent(event) && tookAll;
    }
    return tookAll;
}

bool CMIDITargetMux::AddEvents(const Containers::IConstVector<IConstMIDIEvent>& events)
{
    bool tookAll = true;
    for (int i = 0; i < targets.GetSize(); ++i) {
        if (IMIDITarget* target = targets[i])
            tookAll = target->AddEvents(events) && tookAll;
    }
    return tookAll;
}

} // namespace Vexlo::Audio::MIDI
