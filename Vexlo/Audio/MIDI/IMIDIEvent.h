#pragma once

#include <cstdint>

namespace Vexlo::Audio::MIDI {

// A short MIDI message (at most four bytes) with its position in a block.
// Every component reads messages through the functions of MIDIMessage.h,
// which reach the bytes only through this interface.
class IConstMIDIEvent
{
public:
    // Number of valid message bytes.
    virtual int32_t GetLength() const = 0;
    // The first of the four message bytes; null for an event without bytes.
    virtual const uint8_t* GetData() const = 0;
    // Samples from the start of the block; fractional positions are allowed.
    virtual double GetTime() const = 0;
    virtual ~IConstMIDIEvent() = default;
};

class IMIDIEvent : public virtual IConstMIDIEvent
{
public:
    using IConstMIDIEvent::GetData;
    virtual void SetLength(int32_t length) = 0;
    virtual uint8_t* GetData() = 0;
    virtual void SetTime(double time) = 0;
};

} // namespace Vexlo::Audio::MIDI
