#pragma once

#include "Vexlo/Audio/MIDI/IMIDIEvent.h"

namespace Vexlo::Audio::MIDI {

// The one MIDI event value: bytes inline, copied by plain assignment, so
// arrays hold events by value and the audio thread never allocates one.
class CMIDIEvent : public IMIDIEvent
{
public:
    CMIDIEvent() = default;
    // Takes all four bytes whatever the other's length, so that bytes beyond
    // a short message travel with it unchanged.
    CMIDIEvent(const IConstMIDIEvent& other);
    CMIDIEvent(const CMIDIEvent& other) = default;
    CMIDIEvent& operator=(const CMIDIEvent& other) = default;
    ~CMIDIEvent() override = default;

    int32_t GetLength() const override { return length_; }
    const uint8_t* GetData() const override { return data_; }
    double GetTime() const override { return time_; }

    // Any length is kept; the message functions check it before they touch
    // data bytes.
    void SetLength(int32_t length) override { length_ = length; }
    uint8_t* GetData() override { return data_; }
    void SetTime(double time) override { time_ = time; }

private:
    uint8_t data_[4] = {0, 0, 0, 0};
    int32_t length_ = 3;
    double time_ = 0.0;
};

} // namespace Vexlo::Audio::MIDI
