#pragma once
// The record that drives one block of processing: the block's channels, its
// length, the input values' variations within the block, the MIDI in and out
// and the host's transport. It is passed by reference and owns nothing; every
// pointer is valid for the duration of the call only.

#include <cstdint>

#include "Vexlo/Audio/DSP/AudioStream.h"
#include "Vexlo/Containers/IVector.h"

namespace Vexlo::Audio::MIDI {
class IConstMIDIEvent;
class IMIDITarget;
} // namespace Vexlo::Audio::MIDI

namespace Vexlo::Audio::DSP {

class IConstFilterPropertiesVariations;
class ITransportInfo;

struct CProcessContext
{
    // Either set may be absent.
    Containers::IVector<IAudioStream>* inputs = nullptr;
    Containers::IVector<IAudioStream>* outputs = nullptr;
    int32_t sampleCount = 0;
    // Null when no input value changed since the last block.
    const IConstFilterPropertiesVariations* variations = nullptr;
    // In time order; events of equal time in the order they were produced.
    const Containers::IConstVector<MIDI::IConstMIDIEvent>* midiInput = nullptr;
    MIDI::IMIDITarget* midiOutput = nullptr;
    // Null when the host gives no time information.
    ITransportInfo* transportInfo = nullptr;
};

} // namespace Vexlo::Audio::DSP
