#pragma once

#include "Vexlo/Audio/MIDI/IMIDIEvent.h"

#include <cstdint>

// Readers and writers of the message bytes of an event. None of them checks
// the message type (the controller number of a note-on is its note number):
// callers test GetMessageType first. Whatever cannot be applied is ignored:
// a missing data byte reads as -1 and a write beyond the length is dropped.
namespace Vexlo::Audio::MIDI {

// Numbered in this order, not in the order of the status bytes.
enum EMIDIMessageType : int32_t
{
    kNoteOff = 0,         // 0x8n note number, velocity
    kNoteOn = 1,          // 0x9n note number, velocity
    kControlChange = 2,   // 0xBn controller number, value
    kProgramChange = 3,   // 0xCn program number
    kPitchBend = 4,       // 0xEn low 7 bits, high 7 bits
    kPolyPressure = 5,    // 0xAn note number, pressure
    kChannelPressure = 6, // 0xDn pressure
    kUnknownMessage = 7,  // system messages, bytes below 0x80
};

// The type of the status byte; kUnknownMessage when there are no bytes.
int32_t GetMessageType(const IConstMIDIEvent& event);
// Codes 0 to 6 replace the status nibble and keep the channel; any other
// code changes nothing.
void SetMessageType(IMIDIEvent& event, int32_t type);

// 1 to 16; 0 when there are no bytes.
int32_t GetChannel(const IConstMIDIEvent& event);
// Channels of 0 or below change nothing; channels above 16 wrap (17 is 1).
void SetChannel(IMIDIEvent& event, int32_t channel);

// -8192 to 8191; 0 for a message shorter than three bytes.
int32_t GetPitchBend(const IConstMIDIEvent& event);

// Data bytes: readers answer 0 to 127, or -1 for a message too short to hold
// the byte; writers store value & 0x7F (a mask, not a clamp) and never change
// the length.
int32_t GetNoteNumber(const IConstMIDIEvent& event);
void SetNoteNumber(IMIDIEvent& event, int32_t note);
int32_t GetVelocity(const IConstMIDIEvent& event);
void SetVelocity(IMIDIEvent& event, int32_t velocity);
int32_t GetControllerNumber(const IConstMIDIEvent& event);
void SetControllerNumber(IMIDIEvent& event, int32_t controller);
int32_t GetControllerValue(const IConstMIDIEvent& event);
void SetControllerValue(IMIDIEvent& event, int32_t value);
int32_t GetProgramNumber(const IConstMIDIEvent& event);
int32_t GetChannelPressure(const IConstMIDIEvent& event);

} // namespace Vexlo::Audio::MIDI
