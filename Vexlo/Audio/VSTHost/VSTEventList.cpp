#include "Vexlo/Audio/VSTHost/VSTEventList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vexlo::Audio::VSTHost {

using namespace Platform::VST2;

CVSTEventList::CVSTEventList() : records_(new VstMidiEvent[kCapacity]())
{
    for (int i = 0; i < kCapacity; ++i)
        list_.events[i] = reinterpret_cast<VstEvent*>(&records_[i]);
}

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
        VstMidiEvent& record = records_[taken++];
        record.type = kVstMidiType;
        record.byteSize = sizeof(VstMidiEvent);
        record.deltaFrames = static_cast<int32_t>(offset);
        record.flags = 0;
        std::memset(record.midiData, 0, sizeof(record.midiData));
        if (const uint8_t* data = event.GetData())
            std::memcpy(record.midiData, data, std::clamp(event.GetLength(), 0, 4));
    }
    list_.numEvents = taken;
    return taken;
}

} // namespace Vexlo::Audio::VSTHost
