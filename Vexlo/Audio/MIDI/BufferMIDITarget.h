#pragma once

#include "Vexlo/Audio/MIDI/IMIDITarget.h"
#include "Vexlo/Audio/MIDI/MIDIEvent.h"
#include "Vexlo/Containers/VectorAdapter.h"
#include "Vexlo/Core/Array.h"

#include <cstdint>

namespace Vexlo::Audio::MIDI {

// Collects events into a buffer, puts them in time order on demand and shows
// them again as a vector of events, whole or up to a time.
//
// The capacity is allocated at construction and an addition constructs the
// next event in that room, so a buffer of fixed capacity never allocates
// after it is built and places never used are never touched. Owners that process audio size the buffer when they are
// built (the constructor's capacity, or events.Reallocate) and leave growable
// off; growing reallocates, and invalidates references to the events.
class CBufferMIDITarget : public IMIDITarget
{
public:
    using TEventsArray = Core::Array<CMIDIEvent>;
    using TEventsView = Containers::TConstVectorAdapter<CMIDIEvent, IConstMIDIEvent, TEventsArray>;
    using TWritableEventsView = Containers::TVectorAdapter<CMIDIEvent, IMIDIEvent, TEventsArray>;

    explicit CBufferMIDITarget(int32_t capacity);
    CBufferMIDITarget(const CBufferMIDITarget&) = delete;
    CBufferMIDITarget& operator=(const CBufferMIDITarget&) = delete;

    // A full buffer that is not growable refuses the event and stays as it is.
    bool AddEvent(const IConstMIDIEvent& event) override;
    // A buffer that is not growable keeps the first events that fit and
    // answers false when some did not.
    bool AddEvents(const Containers::IConstVector<IConstMIDIEvent>& events) override;

    // The events, or those before the time of the last SetViewTime. The
    // reference lives as long as the target.
    const Containers::IConstVector<IConstMIDIEvent>& GetEvents() const { return eventsView_; }

    // Puts the events in time order; nothing to do when none was added since.
    void Sort();
    void Clear();
    // Sorts, then limits GetEvents to the events before time; a negative time
    // (or not a number) shows every event. Only the view changes: whoever
    // changes the events calls this again before reading a limited view.
    void SetViewTime(double time);
    // Sorts, removes the events before time and moves the others back by
    // time, so that events stamped beyond a block arrive in the next one.
    void AdvanceTime(double time);

    // When true, the buffer grows past its capacity instead of refusing.
    bool growable = false;
    // The buffered events; their allocation is the capacity. The owner may
    // enlarge it or set the size to 0 directly.
    TEventsArray events;
    // The same events, writable; never limited.
    TWritableEventsView writableEventsView;

private:
    // Makes room for count events when the capacity allows or the buffer is
    // growable; growth at least doubles so that a growable buffer that is
    // filled event by event reallocates only a few times.
    bool Reserve(int count);

    // Known to be in time order; an array emptied directly is in order
    // whatever this says.
    bool sorted_ = true;
    TEventsView eventsView_;
};

} // namespace Vexlo::Audio::MIDI
