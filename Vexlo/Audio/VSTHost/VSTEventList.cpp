#include "Vexlo/Audio/VSTHost/VSTEventList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vexlo::Audio::VSTHost {

using namespace Platform::VST2;

// The records and the list's pointers are written as calls fill them, so an
// instance that never passes MIDI never touches their memory.
CVSTEventList::CVSTEventList() : records_(new VstMidiEvent[kCapacity]) {}

int CVSTEventList::Fill(const Containers::IConstVector<MIDI::IConstMIDIEvent>& events, int& cursor, int start,
                        int frames, bool lastCall)
{
    const int count = events.GetCount();
    const double end = static_cast<double>(start) + frames;
    int taken = 0;
    while (cursor < count) {
        const MIDI::IConstMIDIEvent& event = events.GetItem(cursor);
        const double time = event.GetTime();
        if (!lastCall && time >= end)
            break;
        ++cursor;
        if (taken == kCapacity)
            continue;
        // Early, late or undefined times land on the nearest sample of the
        // call: a plug-in may index its buffers with the offset.
        const double offset = std::isnan(time) ? 0.0 : std::clamp(std::floor(time) - start, 0.0, frames - 1.0);
        VstMidiEvent& record = records_[taken];
        list_.events[taken++] = reinterpret_cast<VstEvent*>(&record);
        record = VstMidiEvent{};
        record.type = kVstMidiType;
        record.byteSize = sizeof(VstMidiEvent);
        record.deltaFrames = static_cast<int32_t>(offset);
        if (const uint8_t* data = event.GetData())
            std::memcpy(record.midiData, data, std::clamp(event.GetLength(), 0, 4));
    }
    list_.numEvents = taken;
    return taken;
}

} // namespace Vexlo::Audio::VSTHost
