#include "Vexlo/Audio/MIDI/MIDISort.h"

#include "Vexlo/Audio/MIDI/StableInPlaceSort.h"

namespace Vexlo::Audio::MIDI {

namespace {

// The elements of an array of events are events of exactly this class, so
// the time is read without the virtual call, which the compiler cannot drop
// on its own and which cost about a quarter of the sort.
struct EarlierEvent
{
    bool operator()(const CMIDIEvent& a, const CMIDIEvent& b) const
    {
        return a.CMIDIEvent::GetTime() < b.CMIDIEvent::GetTime();
    }
};

template <int CacheSize>
using TEventSort = TStableInPlaceSort<CMIDIEvent, EarlierEvent, CacheSize>;

} // namespace

void SortByTime(CMIDIEvent* events, int32_t count)
{
    if (!events || count <= 0)
        return;
    // The cache grows with the count so that the few events of a common
    // block keep the stack frame small, while every merge of fewer than 256
    // events still runs through the cache.
    if (count < 64)
        TEventSort<64>::Sort(events, count, EarlierEvent());
    else if (count < 256)
        TEventSort<256>::Sort(events, count, EarlierEvent());
    else
        TEventSort<512>::Sort(events, count, EarlierEvent());
}

} // namespace Vexlo::Audio::MIDI
