/*
 * Gathers events in one array and leaves ordering until it is needed. Additions only append and
 * clear sorted_; SetViewTime and AdvanceTime call Sort first, because both look for a cut point
 * from the front and stop at the first event past it. The read view is an adapter over the same
 * array, so limiting it copies nothing.
 */
#include "Vexlo/Audio/MIDI/BufferMIDITarget.h"

#include "Vexlo/Audio/MIDI/MIDISort.h"

#include <algorithm>
#include <cmath>

namespace Vexlo::Audio::MIDI {

CBufferMIDITarget::CBufferMIDITarget(int32_t capacity)
    : writableEventsView(&events, 0, -1), eventsView_(&events, 0, -1)
{
    events.Reallocate(std::max(capacity, 0));
}

bool CBufferMIDITarget::Reserve(int count)
{
    const int allocated = events.GetAllocated();
    if (count <= allocated)
        return true;
    if (!growable)
        return false;
    // With room for 8, a ninth event asks for 16; with no room at all, the count itself decides.
    events.Reallocate(std::max(count, 2 * allocated));
    return true;
}

bool CBufferMIDITarget::AddEvent(const IConstMIDIEvent& event)
{
    // Copied first: the event may be one of ours, moved by a reallocation.
    const CMIDIEvent copy(event);
    const int count = events.GetSize();
    if (!Reserve(count + 1))
        return false;
    events.SetSize(count + 1);
    events[count] = copy;
    sorted_ = false;
    return true;
}

bool CBufferMIDITarget::AddEvents(const Containers::IConstVector<IConstMIDIEvent>& added)
{
    const int oldCount = events.GetSize();
    const int wanted = oldCount + std::max(added.GetCount(), 0);
    const bool tookAll = Reserve(wanted);
    // With room for 8 and 6 held, adding 5 keeps the first two and answers false.
    const int newCount = tookAll ? wanted : events.GetAllocated();
    if (newCount <= oldCount)
        return tookAll;
    events.SetSize(newCount);
    for (int i = oldCount; i < newCount; ++i)
        events[i] = CMIDIEvent(added.GetItem(i - oldCount));
    sorted_ = false;
    return tookAll;
}

void CBufferMIDITarget::Sort()
{
    if (!sorted_ && events.GetSize() > 0)
        SortByTime(events.GetData(), events.GetSize());
    sorted_ = true;
}

void CBufferMIDITarget::Clear()
{
    events.SetSize(0);
    sorted_ = true;
}

void CBufferMIDITarget::SetViewTime(double time)
{
    Sort();
    int shown = -1;
    if (time >= 0.0) {
        const int count = events.GetSize();
        for (int i = 0; i < count; ++i) {
            // The index of the first event at or after time is also the number of events before
            // it: times 0, 10, 20 with time 15 show 2. If there is none, shown stays -1 and the
            // whole array is visible.
            if (events[i].GetTime() >= time) {
                shown = i;
                break;
            }
        }
    }
    eventsView_ = TEventsView(&events, 0, shown);
}

void CBufferMIDITarget::AdvanceTime(double time)
{
    Sort();
    const int count = events.GetSize();
    // An event whose time is not a number counts as consumed.
    int consumed = 0;
    while (consumed < count) {
        const double eventTime = events[consumed].GetTime();
        if (!(eventTime < time || std::isnan(eventTime)))
            break;
        ++consumed;
    }
    // Moving front to back is safe in place, since the target index is never above the source.
    // With time 64, events at 10, 70 and 100 become 6 and 36.
    for (int i = consumed; i < count; ++i) {
        CMIDIEvent& kept = events[i - consumed];
        kept = events[i];
        kept.SetTime(kept.GetTime() - time);
    }
    events.SetSize(count - consumed);
}

} // namespace Vexlo::Audio::MIDI
