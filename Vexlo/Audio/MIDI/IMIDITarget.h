#pragma once

#include "Vexlo/Audio/MIDI/IMIDIEvent.h"
#include "Vexlo/Containers/IVector.h"

namespace Vexlo::Audio::MIDI {

// Whatever receives MIDI events. A target copies what it takes: the caller
// keeps the events and the vector. A target that cannot take everything says
// so; whether it takes a first part of a vector is its own choice.
class IMIDITarget
{
public:
    // True when the event was taken.
    virtual bool AddEvent(const IConstMIDIEvent& event) = 0;
    // True when every event was taken.
    virtual bool AddEvents(const Containers::IConstVector<IConstMIDIEvent>& events) = 0;
    virtual ~IMIDITarget() = default;
};

} // namespace Vexlo::Audio::MIDI
