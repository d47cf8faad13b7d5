#pragma once

#include "Vexlo/Audio/MIDI/IMIDITarget.h"
#include "Vexlo/Core/Array.h"

namespace Vexlo::Audio::MIDI {

// Forwards everything it receives to every receiver in its list, in order.
class CMIDITargetMux : public IMIDITarget
{
public:
    CMIDITargetMux() = default;
    CMIDITargetMux(const CMIDITargetMux&) = delete;
    CMIDITargetMux& operator=(const CMIDITargetMux&) = delete;

    // True when every receiver took everything (and when there is none).
    bool AddEvent(const IConstMIDIEvent& event) override;
    bool AddEvents(const Containers::IConstVector<IConstMIDIEvent>& events) override;

    // The receivers, not owned; null entries are skipped. The owner reserves
    // one entry per possible receiver when it is built and, per block, sets
    // the size to 0 and appends within that reservation, so the audio thread
    // never reallocates the list.
    Core::Array<IMIDITarget*> targets;
};

} // namespace Vexlo::Audio::MIDI
