/*
 * Declares the calls and records through which a host drives a plug-in's audio side. IComponent
 * describes and switches the buses, IAudioProcessor receives a ProcessSetup before any block runs,
 * and each block is then one process call whose ProcessData points at buffers, parameter changes,
 * events and transport. Parameter changes and event lists are interfaces themselves, reached
 * through virtual calls, while the other records are plain memory that both sides read in place.
 * Both therefore depend on the exact byte layout, which the assertions at the end pin down.
 */
#pragma once
// The processing side of a plug-in: its component (buses, activation,
// state) and its audio processor (arrangements, set-up, blocks), with the
// records a block passes.

#include "Platform/VST3/VST3Base.h"

namespace Platform::VST3 {

using ParamID = uint32;
using ParamValue = double;
using SpeakerArrangement = uint64;
using TSamples = int64;
using TQuarterNotes = double;

enum MediaTypes : int32 { kAudio = 0, kEvent = 1 };
enum BusDirections : int32 { kInput = 0, kOutput = 1 };
enum BusTypes : int32 { kMain = 0, kAux = 1 };
enum BusFlags : uint32 { kDefaultActive = 1 << 0 };
enum IoModes : int32 { kSimple = 0, kAdvanced = 1, kOfflineProcessing = 2 };
enum ProcessModes : int32 { kRealtime = 0, kPrefetch = 1, kOffline = 2 };
// Decides which member of the union in AudioBusBuffers is live: kSample32 the float pointers,
// kSample64 the double pointers.
enum SymbolicSampleSizes : int32 { kSample32 = 0, kSample64 = 1 };

inline constexpr SpeakerArrangement kSpeakerArrEmpty = 0;
// An arrangement is a set of speaker bits, so its channel count is the number of bits set: this
// value has one (bit 19), stereo's 0x3 has two (bits 0 and 1). Mono is a speaker of its own, not
// the left bit of stereo.
inline constexpr SpeakerArrangement kSpeakerArrMono = 1ull << 19;
inline constexpr SpeakerArrangement kSpeakerArrStereo = 0x3;

// Free of padding: three 4-byte fields, 256 bytes of name (128 two-byte units) and two more 4-byte
// fields make 12 + 256 + 8 = 276.
struct BusInfo
{
    int32 mediaType;
    int32 direction;
    int32 channelCount;
    String128 name;
    int32 busType;
    uint32 flags;
};

struct RoutingInfo
{
    int32 mediaType;
    int32 busIndex;
    int32 channel;
};

// Its functions follow the three of FUnknown and the two of IPluginBase, so getControllerClassId
// is the sixth in the table. A bus is addressed by media type, direction and an index below
// getBusCount for that same pair.
class IComponent : public IPluginBase
{
public:
    virtual tresult getControllerClassId(TUID classId) = 0;
    virtual tresult setIoMode(int32 mode) = 0;
    virtual int32 getBusCount(int32 type, int32 direction) = 0;
    virtual tresult getBusInfo(int32 type, int32 direction, int32 index, BusInfo& bus) = 0;
    virtual tresult getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
    virtual tresult activateBus(int32 type, int32 direction, int32 index, TBool state) = 0;
    virtual tresult setActive(TBool state) = 0;
    virtual tresult setState(IBStream* state) = 0;
    virtual tresult getState(IBStream* state) = 0;

    static constexpr InterfaceID iid = MakeInterfaceID(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
};

// The three integers end at byte 12 and the double needs a multiple of 8, so 4 bytes of padding
// precede sampleRate: 12 + 4 + 8 = 24.
struct ProcessSetup
{
    int32 processMode;
    int32 symbolicSampleSize;
    int32 maxSamplesPerBlock;
    double sampleRate;
};

struct AudioBusBuffers
{
    int32 numChannels;
    // One bit per channel, counted from bit 0: a stereo bus silent on both channels has 0x3. It
    // starts at byte 8, after 4 bytes of padding.
    uint64 silenceFlags;
    // Both members occupy the same 8 bytes and point at an array with one pointer per channel.
    // Nothing in this record tells which is meant; the reader must go by symbolicSampleSize in
    // ProcessData.
    union {
        float** channelBuffers32;
        double** channelBuffers64;
    };
};

struct Chord
{
    uint8 keyNote;
    uint8 rootNote;
    int16 chordMask;
};

struct FrameRate
{
    uint32 framesPerSecond;
    uint32 flags;
};

// Padded in two places: 4 bytes after state, so that sampleRate starts at 8, and 4 at the end,
// where the last field stops at 108 and 8-byte alignment rounds the size up to 112.
struct ProcessContext
{
    // A Valid bit tells that its field may be read; with the bit clear the field's content means
    // nothing. sampleRate and projectTimeSamples have no such bit. Bits 1 to 3 and 8 to 15 sit at
    // the same positions as their counterparts in the VST 2 TimeInfoFlags, whereas kContTimeValid
    // and kChordValid have none there.
    enum StatesAndFlags : uint32 {
        kPlaying = 1 << 1,
        kCycleActive = 1 << 2,
        kRecording = 1 << 3,
        kSystemTimeValid = 1 << 8,
        kProjectTimeMusicValid = 1 << 9,
        kTempoValid = 1 << 10,
        kBarPositionValid = 1 << 11,
        kCycleValid = 1 << 12,
        kTimeSigValid = 1 << 13,
        kSmpteValid = 1 << 14,
        kClockValid = 1 << 15,
        kContTimeValid = 1 << 17,
        kChordValid = 1 << 18,
    };

    uint32 state;
    double sampleRate;
    TSamples projectTimeSamples;
    int64 systemTime;
    TSamples continousTimeSamples;
    TQuarterNotes projectTimeMusic;
    TQuarterNotes barPositionMusic;
    TQuarterNotes cycleStartMusic;
    TQuarterNotes cycleEndMusic;
    double tempo;
    int32 timeSigNumerator;
    int32 timeSigDenominator;
    Chord chord;
    int32 smpteOffsetSubframes;
    FrameRate frameRate;
    int32 samplesToNextClock;
};

class IParamValueQueue : public FUnknown
{
public:
    virtual ParamID getParameterId() = 0;
    virtual int32 getPointCount() = 0;
    virtual tresult getPoint(int32 index, int32& sampleOffset, ParamValue& value) = 0;
    // index is an output: it receives the position the new point took in the queue.
    virtual tresult addPoint(int32 sampleOffset, ParamValue value, int32& index) = 0;

    static constexpr InterfaceID iid = MakeInterfaceID(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);
};

class IParameterChanges : public FUnknown
{
public:
    virtual int32 getParameterCount() = 0;
    virtual IParamValueQueue* getParameterData(int32 index) = 0;
    virtual IParamValueQueue* addParameterData(const ParamID& id, int32& index) = 0;

    static constexpr InterfaceID iid = MakeInterfaceID(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
};

struct NoteOnEvent
{
    int16 channel;
    int16 pitch;
    float tuning;
    float velocity;
    int32 length;
    int32 noteId;
};

// Not interchangeable with NoteOnEvent beyond pitch: bytes 4 to 7 hold velocity here but tuning
// there.
struct NoteOffEvent
{
    int16 channel;
    int16 pitch;
    float velocity;
    int32 noteId;
    float tuning;
};

// Holds only a pointer to the data, so copying the event does not copy the bytes; they must stay
// alive for as long as the event is read.
struct DataEvent
{
    uint32 size;
    uint32 type;
    const uint8* bytes;
};

struct PolyPressureEvent
{
    int16 channel;
    int16 pitch;
    float pressure;
    int32 noteId;
};

struct NoteExpressionValueEvent
{
    uint32 typeId;
    int32 noteId;
    double value;
};

struct NoteExpressionTextEvent
{
    uint32 typeId;
    int32 noteId;
    uint32 textLen;
    const char16* text;
};

struct ChordEvent
{
    int16 root;
    int16 bassNote;
    int16 mask;
    uint16 textLen;
    const char16* text;
};

struct ScaleEvent
{
    int16 root;
    int16 mask;
    uint16 textLen;
    const char16* text;
};

// controlNumber is unsigned so that it can go past 127, where ControllerNumbers places kAfterTouch
// (128) and kPitchBend (129).
struct LegacyMIDICCOutEvent
{
    uint8 controlNumber;
    int8 channel;
    int8 value;
    int8 value2;
};

struct Event
{
    enum EventFlags : uint16 { kIsLive = 1 << 0, kUserReserved1 = 1 << 14, kUserReserved2 = 1 << 15 };
    enum EventTypes : uint16 {
        kNoteOnEvent = 0,
        kNoteOffEvent = 1,
        kDataEvent = 2,
        kPolyPressureEvent = 3,
        kNoteExpressionValueEvent = 4,
        kNoteExpressionTextEvent = 5,
        kChordEvent = 6,
        kScaleEvent = 7,
        kLegacyMIDICCOutEvent = 65535,
    };

    int32 busIndex;
    int32 sampleOffset;
    TQuarterNotes ppqPosition;
    uint16 flags;
    uint16 type;
    // type says which member is live. The largest, noteExpressionText, sets the size: three 4-byte
    // fields, 4 bytes of padding and a pointer make 24. The union starts at byte 24, after 20
    // bytes of fields and 4 of padding, which gives the 48 asserted below.
    union {
        NoteOnEvent noteOn;
        NoteOffEvent noteOff;
        DataEvent data;
        PolyPressureEvent polyPressure;
        NoteExpressionValueEvent noteExpressionValue;
        NoteExpressionTextEvent noteExpressionText;
        ChordEvent chord;
        ScaleEvent scale;
        LegacyMIDICCOutEvent midiCCOut;
    };
};

class IEventList : public FUnknown
{
public:
    virtual int32 getEventCount() = 0;
    virtual tresult getEvent(int32 index, Event& event) = 0;
    virtual tresult addEvent(Event& event) = 0;

    static constexpr InterfaceID iid = MakeInterfaceID(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);
};

// Five integers (20 bytes), 4 bytes of padding and seven pointers (56) make 80. inputs and outputs
// are arrays of numInputs and numOutputs records, one per bus.
struct ProcessData
{
    int32 processMode;
    int32 symbolicSampleSize;
    int32 numSamples;
    int32 numInputs;
    int32 numOutputs;
    AudioBusBuffers* inputs;
    AudioBusBuffers* outputs;
    IParameterChanges* inputParameterChanges;
    IParameterChanges* outputParameterChanges;
    IEventList* inputEvents;
    IEventList* outputEvents;
    ProcessContext* processContext;
};

// Extends FUnknown and not IComponent, so a host holding the component has to ask for this one
// through queryInterface with the iid below.
class IAudioProcessor : public FUnknown
{
public:
    virtual tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                       int32 numOuts) = 0;
    virtual tresult getBusArrangement(int32 direction, int32 index, SpeakerArrangement& arrangement) = 0;
    virtual tresult canProcessSampleSize(int32 symbolicSampleSize) = 0;
    virtual uint32 getLatencySamples() = 0;
    // Belongs before IComponent::setActive(true), since the plug-in may size its memory from
    // maxSamplesPerBlock; later blocks must not exceed that number of samples.
    virtual tresult setupProcessing(ProcessSetup& setup) = 0;
    virtual tresult setProcessing(TBool state) = 0;
    virtual tresult process(ProcessData& data) = 0;
    virtual uint32 getTailSamples() = 0;

    static constexpr InterfaceID iid = MakeInterfaceID(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
};

// The records are the ABI too: their sizes on 64-bit Linux.
static_assert(sizeof(BusInfo) == 276);
static_assert(sizeof(AudioBusBuffers) == 24);
static_assert(sizeof(ProcessSetup) == 24);
static_assert(sizeof(ProcessContext) == 112);
static_assert(sizeof(ProcessData) == 80);
static_assert(sizeof(Event) == 48);

} // namespace Platform::VST3
