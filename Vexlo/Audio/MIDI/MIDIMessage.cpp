/*
 * Decodes and patches the raw bytes of short MIDI messages through the event interface, keeping no
 * state. The status byte holds the type in its high nibble and the channel in its low one, so each
 * setter masks in its own half and preserves the other. Note, controller, program and pressure
 * accessors share two helpers that check the length before touching a data byte.
 */
#include "Vexlo/Audio/MIDI/MIDIMessage.h"

namespace Vexlo::Audio::MIDI {

namespace {

// Status nibbles by message type code.
constexpr uint8_t kStatusNibbles[] = {0x80, 0x90, 0xB0, 0xC0, 0xE0, 0xA0, 0xD0};

int32_t ReadDataByte(const IConstMIDIEvent& event, int index)
{
    const uint8_t* bytes = event.GetData();
    // Byte index needs a length of at least index + 1: velocity, at index 2, reads as -1 from a
    // two-byte message.
    if (!bytes || event.GetLength() < index + 1)
        return -1;
    return bytes[index] & 0x7F;
}

void WriteDataByte(IMIDIEvent& event, int index, int32_t value)
{
    uint8_t* bytes = event.GetData();
    if (!bytes || event.GetLength() < index + 1)
        return;
    bytes[index] = static_cast<uint8_t>(value & 0x7F);
}

} // namespace

int32_t GetMessageType(const IConstMIDIEvent& event)
{
    const uint8_t* bytes = event.GetData();
    if (!bytes)
        return kUnknownMessage;
    const uint8_t nibble = bytes[0] & 0xF0;
    // The type code doubles as the table index, so the table must keep the order of
    // EMIDIMessageType. 0x93 gives nibble 0x90, found at index 1, kNoteOn; 0xF8 matches nothing.
    for (int32_t type = kNoteOff; type < kUnknownMessage; ++type) {
        if (kStatusNibbles[type] == nibble)
            return type;
    }
    return kUnknownMessage;
}

void SetMessageType(IMIDIEvent& event, int32_t type)
{
    uint8_t* bytes = event.GetData();
    if (!bytes || type < kNoteOff || type >= kUnknownMessage)
        return;
    // 0x93 set to kControlChange becomes 0xB3. The length stays as it was, even if the new type
    // uses fewer bytes.
    bytes[0] = static_cast<uint8_t>((bytes[0] & 0x0F) | kStatusNibbles[type]);
}

int32_t GetChannel(const IConstMIDIEvent& event)
{
    const uint8_t* bytes = event.GetData();
    return bytes ? (bytes[0] & 0x0F) + 1 : 0;
}

void SetChannel(IMIDIEvent& event, int32_t channel)
{
    uint8_t* bytes = event.GetData();
    if (!bytes || channel <= 0)
        return;
    // Channels count from 1 but are stored from 0: channel 3 on 0x95 gives 0x92.
    bytes[0] = static_cast<uint8_t>((bytes[0] & 0xF0) | ((channel - 1) & 0x0F));
}

int32_t GetPitchBend(const IConstMIDIEvent& event)
{
    const uint8_t* bytes = event.GetData();
    if (!bytes || event.GetLength() < 3)
        return 0;
    // Two 7-bit halves, low one first, make 0 to 16383, and 8192 is the centre: bytes 0x00 and
    // 0x40 give 0.
    return (((bytes[2] & 0x7F) << 7) | (bytes[1] & 0x7F)) - 8192;
}

int32_t GetNoteNumber(const IConstMIDIEvent& event) { return ReadDataByte(event, 1); }
void SetNoteNumber(IMIDIEvent& event, int32_t note) { WriteDataByte(event, 1, note); }
int32_t GetVelocity(const IConstMIDIEvent& event) { return ReadDataByte(event, 2); }
void SetVelocity(IMIDIEvent& event, int32_t velocity) { WriteDataByte(event, 2, velocity); }
int32_t GetControllerNumber(const IConstMIDIEvent& event) { return ReadDataByte(event, 1); }
void SetControllerNumber(IMIDIEvent& event, int32_t controller) { WriteDataByte(event, 1, controller); }
int32_t GetControllerValue(const IConstMIDIEvent& event) { return ReadDataByte(event, 2); }
void SetControllerValue(IMIDIEvent& event, int32_t value) { WriteDataByte(event, 2, value); }
int32_t GetProgramNumber(const IConstMIDIEvent& event) { return ReadDataByte(event, 1); }
int32_t GetChannelPressure(const IConstMIDIEvent& event) { return ReadDataByte(event, 1); }

} // namespace Vexlo::Audio::MIDI
