#pragma once
// MIDI for a hosted VST 2 plug-in: the event list handed to effProcessEvents
// for each processing call, allocated once and refilled per call.

#include <cstdint>
#include <memory>

#include "Platform/VST2/VSTRecords.h"
#include "Vexlo/Audio/MIDI/IMIDIEvent.h"
#include "Vexlo/Containers/IVector.h"

namespace Vexlo::Audio::VSTHost {

class CVSTEventList
{
public:
    // Events one call passes at most; the rest of that call's are dropped.
    static constexpr int kCapacity = 2048;

    CVSTEventList();
    CVSTEventList(const CVSTEventList&) = delete;
    CVSTEventList& operator=(const CVSTEventList&) = delete;

    // Takes the events of one call covering [start, start + frames) of a
    // block, from *cursor on, and moves *cursor past them; the last call of a
    // block takes every event left. Offsets become relative to the call and
    // are kept within it. Answers the number of events taken.
    int Fill(const Containers::IConstVector<MIDI::IConstMIDIEvent>& events, int& cursor, int start, int frames,
             bool lastCall);

    Platform::VST2::VstEvents* GetList() { return reinterpret_cast<Platform::VST2::VstEvents*>(&list_); }

private:
    // Only the first numEvents pointers are set.
    struct List
    {
        int32_t numEvents = 0;
        intptr_t reserved = 0;
        Platform::VST2::VstEvent* events[kCapacity];
    };
    static_assert(offsetof(List, events) == offsetof(Platform::VST2::VstEvents, events));

    List list_;
    std::unique_ptr<Platform::VST2::VstMidiEvent[]> records_;
};

} // namespace Vexlo::Audio::VSTHost
