/*
 * Checks the four-byte event, the free functions that read and write its fields, and how both
 * treat an event that has no bytes. Reads and writes are driven by tables: each row gives raw
 * bytes and a length, and the expected result follows from the bit layout. The status byte carries
 * the type in its upper four bits and the channel, less one, in its lower four; two data bytes of
 * seven bits follow. Type and channel are read whatever the length, while a data byte counts only
 * if the length covers it.
 */
#include "Vexlo/Audio/MIDI/MIDIEvent.h"
#include "Vexlo/Audio/MIDI/MIDIMessage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using namespace Vexlo::Audio::MIDI;

using Bytes = std::array<uint8_t, 4>;

CMIDIEvent MakeEvent(Bytes bytes, int32_t length, double time = 0.0)
{
    CMIDIEvent event;
    for (int i = 0; i < 4; ++i)
        event.GetData()[i] = bytes[i];
    event.SetLength(length);
    event.SetTime(time);
    return event;
}

// Reads four bytes whatever GetLength says, so it must not be given an event whose data pointer is
// null.
Bytes BytesOf(const IConstMIDIEvent& event)
{
    const uint8_t* data = event.GetData();
    return {data[0], data[1], data[2], data[3]};
}

// An event that has no bytes at all.
class CBytelessEvent : public IMIDIEvent
{
public:
    // Claims three bytes while GetData returns null, so code that checks only the length would
    // read through the null pointer.
    int32_t GetLength() const override { return 3; }
    const uint8_t* GetData() const override { return nullptr; }
    double GetTime() const override { return 12.5; }
    void SetLength(int32_t) override {}
    uint8_t* GetData() override { return nullptr; }
    void SetTime(double) override {}
};

TEST(MIDIEvent, DefaultAndCopiedEventsCarryAllFourBytesLengthAndTime)
{
    const CMIDIEvent fresh;
    EXPECT_EQ(3, fresh.GetLength());
    EXPECT_EQ(0.0, fresh.GetTime());
    EXPECT_EQ((Bytes{0, 0, 0, 0}), BytesOf(fresh));

    // A short message still brings the bytes beyond its length along.
    const CMIDIEvent clock = MakeEvent({0xF8, 0x11, 0x22, 0x33}, 1, 7.25);
    // Through the interface type the constructor taking any event is chosen, not the copy
    // constructor.
    const IConstMIDIEvent& asInterface = clock;
    const CMIDIEvent converted(asInterface);
    EXPECT_EQ((Bytes{0xF8, 0x11, 0x22, 0x33}), BytesOf(converted));
    EXPECT_EQ(1, converted.GetLength());
    EXPECT_EQ(7.25, converted.GetTime());

    CMIDIEvent assigned;
    assigned = clock;
    EXPECT_EQ((Bytes{0xF8, 0x11, 0x22, 0x33}), BytesOf(assigned));
    EXPECT_EQ(1, assigned.GetLength());
    EXPECT_EQ(7.25, assigned.GetTime());

    // Any length is kept as given.
    assigned.SetLength(9);
    EXPECT_EQ(9, assigned.GetLength());
}

TEST(MIDIEvent, ReadersAnswerByTypeChannelAndLength)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        int32_t length;
        int32_t type, channel, note, velocity, pitchBend, program, pressure;
    };
    // Pitch bend joins the two data bytes and subtracts 8192: for the note on, 100 * 128 + 60 -
    // 8192 = 4668. The readers do not look at the type, so a note on has a pitch bend as well, and
    // the clock byte 0xF8 has channel 8 + 1 = 9. A data byte beyond the length reads as -1, and
    // the pitch bend as 0 unless both bytes are there.
    const Case cases[] = {
        {"default", {0x00, 0, 0, 0}, 3, kUnknownMessage, 1, 0, 0, -8192, 0, 0},
        {"note on", {0x93, 0x3C, 0x64, 0}, 3, kNoteOn, 4, 60, 100, 4668, 60, 60},
        {"note off", {0x8F, 0x3C, 0x00, 0}, 3, kNoteOff, 16, 60, 0, -8132, 60, 60},
        {"control change", {0xB0, 0x20, 0x05, 0}, 3, kControlChange, 1, 32, 5, -7520, 32, 32},
        {"poly pressure", {0xA2, 0x10, 0x7F, 0}, 3, kPolyPressure, 3, 16, 127, 8080, 16, 16},
        {"program change", {0xC1, 0x05, 0, 0}, 2, kProgramChange, 2, 5, -1, 0, 5, 5},
        {"channel pressure", {0xD2, 0x50, 0, 0}, 2, kChannelPressure, 3, 80, -1, 0, 80, 80},
        {"clock, length 1", {0xF8, 0x40, 0x40, 0}, 1, kUnknownMessage, 9, -1, -1, 0, -1, -1},
        {"length 0", {0x90, 0x40, 0x40, 0}, 0, kNoteOn, 1, -1, -1, 0, -1, -1},
        {"data byte as status", {0x7F, 0, 0, 0}, 3, kUnknownMessage, 16, 0, 0, -8192, 0, 0},
        {"high bits of data ignored", {0x90, 0xFF, 0xC8, 0}, 3, kNoteOn, 1, 127, 72, 1151, 127, 127},
        {"pitch bend centre", {0xE0, 0x00, 0x40, 0}, 3, kPitchBend, 1, 0, 64, 0, 0, 0},
        {"pitch bend top", {0xE5, 0x7F, 0x7F, 0}, 3, kPitchBend, 6, 127, 127, 8191, 127, 127},
        {"pitch bend bottom", {0xE0, 0x00, 0x00, 0}, 3, kPitchBend, 1, 0, 0, -8192, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CMIDIEvent event = MakeEvent(c.bytes, c.length);
        EXPECT_EQ(c.type, GetMessageType(event));
        EXPECT_EQ(c.channel, GetChannel(event));
        EXPECT_EQ(c.note, GetNoteNumber(event));
        // Note and controller number are the same first data byte, velocity and controller value
        // the same second one, so each pair shares a column.
        EXPECT_EQ(c.note, GetControllerNumber(event));
        EXPECT_EQ(c.velocity, GetVelocity(event));
        EXPECT_EQ(c.velocity, GetControllerValue(event));
        EXPECT_EQ(c.pitchBend, GetPitchBend(event));
        EXPECT_EQ(c.program, GetProgramNumber(event));
        EXPECT_EQ(c.pressure, GetChannelPressure(event));
    }
}

TEST(MIDIEvent, WritersKeepTheOtherNibbleAndRespectTheLength)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        int32_t length;
        void (*write)(IMIDIEvent&);
        Bytes expected;
    };
    // Only the addressed bits change. Channel 17 gives (17 - 1) & 15 = 0, so 0x93 becomes 0x90,
    // and note 200 keeps its lower seven bits, 200 - 128 = 72. Channels below 1 and unknown types
    // are ignored, and a data byte beyond the length is left alone.
    const Case cases[] = {
        {"type keeps channel", {0x93, 1, 2, 0}, 3, [](IMIDIEvent& e) { SetMessageType(e, kPolyPressure); }, {0xA3, 1, 2, 0}},
        {"type pitch bend", {0x80, 1, 2, 0}, 3, [](IMIDIEvent& e) { SetMessageType(e, kPitchBend); }, {0xE0, 1, 2, 0}},
        {"type unknown ignored", {0x93, 1, 2, 0}, 3, [](IMIDIEvent& e) { SetMessageType(e, kUnknownMessage); }, {0x93, 1, 2, 0}},
        {"type negative ignored", {0x93, 1, 2, 0}, 3, [](IMIDIEvent& e) { SetMessageType(e, -1); }, {0x93, 1, 2, 0}},
        {"type ignores length", {0x93, 1, 2, 0}, 0, [](IMIDIEvent& e) { SetMessageType(e, kNoteOff); }, {0x83, 1, 2, 0}},
        {"channel 16", {0x93, 1, 2, 0}, 3, [](IMIDIEvent& e) { SetChannel(e, 16); }, {0x9F, 1, 2, 0}},
        {"channel 17 wraps", {0x93, 1, 2, 0}, 3, [](IMIDIEvent& e) { SetChannel(e, 17); }, {0x90, 1, 2, 0}},
        {"channel 0 ignored", {0x93, 1, 2, 0}, 3, [](IMIDIEvent& e) { SetChannel(e, 0); }, {0x93, 1, 2, 0}},
        {"channel -3 ignored", {0x93, 1, 2, 0}, 3, [](IMIDIEvent& e) { SetChannel(e, -3); }, {0x93, 1, 2, 0}},
        {"note masked", {0x90, 1, 2, 0}, 3, [](IMIDIEvent& e) { SetNoteNumber(e, 200); }, {0x90, 72, 2, 0}},
        {"velocity", {0x90, 1, 2, 0}, 3, [](IMIDIEvent& e) { SetVelocity(e, 64); }, {0x90, 1, 64, 0}},
        {"controller", {0xB0, 1, 2, 0}, 3, [](IMIDIEvent& e) { SetControllerNumber(e, 32); }, {0xB0, 32, 2, 0}},
        {"controller value", {0xB0, 1, 2, 0}, 3, [](IMIDIEvent& e) { SetControllerValue(e, 127); }, {0xB0, 1, 127, 0}},
        {"velocity beyond length 1", {0xF8, 1, 2, 0}, 1, [](IMIDIEvent& e) { SetVelocity(e, 64); }, {0xF8, 1, 2, 0}},
        {"note beyond length 1", {0xF8, 1, 2, 0}, 1, [](IMIDIEvent& e) { SetNoteNumber(e, 64); }, {0xF8, 1, 2, 0}},
        {"value beyond length 2", {0xD2, 0x50, 2, 0}, 2, [](IMIDIEvent& e) { SetControllerValue(e, 9); }, {0xD2, 0x50, 2, 0}},
        {"controller within length 2", {0xD2, 0x50, 2, 0}, 2, [](IMIDIEvent& e) { SetControllerNumber(e, 9); }, {0xD2, 9, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMIDIEvent event = MakeEvent(c.bytes, c.length);
        c.write(event);
        EXPECT_EQ(c.expected, BytesOf(event));
        EXPECT_EQ(c.length, event.GetLength());
    }
}

TEST(MIDIEvent, BuildsAControlChangeAsTheControllerDoes)
{
    // The default length of 3 is what lets both data bytes be written. Channel 10 is stored as 9,
    // which makes the status byte 0xB0 | 9 = 0xB9.
    CMIDIEvent event;
    SetMessageType(event, kControlChange);
    SetChannel(event, 10);
    SetControllerNumber(event, 7);
    SetControllerValue(event, 100);
    EXPECT_EQ((Bytes{0xB9, 7, 100, 0}), BytesOf(event));
    EXPECT_EQ(kControlChange, GetMessageType(event));
    EXPECT_EQ(10, GetChannel(event));
}

TEST(MIDIEvent, AnEventWithoutBytesReadsAsNothingAndIgnoresWrites)
{
    CBytelessEvent event;
    EXPECT_EQ(kUnknownMessage, GetMessageType(event));
    // Real channels run from 1 to 16, so 0 can stand for no channel.
    EXPECT_EQ(0, GetChannel(event));
    EXPECT_EQ(0, GetPitchBend(event));
    EXPECT_EQ(-1, GetNoteNumber(event));
    EXPECT_EQ(-1, GetVelocity(event));
    EXPECT_EQ(-1, GetChannelPressure(event));
    // Nothing is asserted after these writes; returning without touching the null pointer is the
    // whole check.
    SetMessageType(event, kNoteOn);
    SetChannel(event, 2);
    SetNoteNumber(event, 1);
    SetVelocity(event, 1);

    // Copying it gives a zero message instead of reading through null.
    const CMIDIEvent copy(event);
    EXPECT_EQ((Bytes{0, 0, 0, 0}), BytesOf(copy));
    EXPECT_EQ(3, copy.GetLength());
    EXPECT_EQ(12.5, copy.GetTime());
}

} // namespace
