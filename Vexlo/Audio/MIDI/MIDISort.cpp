#include "Vexlo/Audio/MIDI/MIDISort.h"

#include "Vexlo/Audio/MIDI/StableInPlaceSort.h"

namespace Vexlo::Audio::MIDI {

namespace {

struct EarlierEvent
{
    bool operator()(const CMIDIEvent& a, const CMIDIEvent& b) const
    {
        return a.GetTime() < b.GetTime();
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
