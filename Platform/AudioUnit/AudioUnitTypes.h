#pragma once
// The Audio Unit vocabulary as our in-process component layer speaks it:
// result codes, four-character codes, scopes, property and parameter
// identifiers and the records that cross between a host and a unit. The
// numbers and record layouts are the interface's published ones, so that a
// state or a table written on another system reads the same here. Where the
// original passes platform objects (strings, arrays, URLs) this layer passes
// plain UTF-8 texts and the small counted arrays of AudioUnitObjects.h.

#include <cstddef>
#include <cstdint>

namespace Platform::AudioUnit {

using OSStatus = int32_t;
using OSType = uint32_t;
using AudioUnitPropertyID = uint32_t;
using AudioUnitScope = uint32_t;
using AudioUnitElement = uint32_t;
using AudioUnitParameterID = uint32_t;
using AudioUnitParameterValue = float;
using AudioUnitRenderActionFlags = uint32_t;

// An opened unit; see AudioComponent.h.
struct ComponentInstanceRecord;
using AudioUnit = ComponentInstanceRecord*;

// Four characters read as a big-endian number: 'aufx' is 0x61756678.
constexpr OSType FourCC(const char (&code)[5])
{
    return (static_cast<OSType>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<OSType>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<OSType>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<OSType>(static_cast<unsigned char>(code[3]));
}

// Result codes.
inline constexpr OSStatus noErr = 0;
inline constexpr OSStatus paramErr = -50;
inline constexpr OSStatus kAudioUnitErr_InvalidProperty = -10879;
inline constexpr OSStatus kAudioUnitErr_InvalidParameter = -10878;
inline constexpr OSStatus kAudioUnitErr_InvalidElement = -10877;
inline constexpr OSStatus kAudioUnitErr_NoConnection = -10876;
inline constexpr OSStatus kAudioUnitErr_FailedInitialization = -10875;
inline constexpr OSStatus kAudioUnitErr_TooManyFramesToProcess = -10874;
inline constexpr OSStatus kAudioUnitErr_FormatNotSupported = -10868;
inline constexpr OSStatus kAudioUnitErr_Uninitialized = -10867;
inline constexpr OSStatus kAudioUnitErr_InvalidScope = -10866;
inline constexpr OSStatus kAudioUnitErr_PropertyNotWritable = -10865;
inline constexpr OSStatus kAudioUnitErr_CannotDoInCurrentContext = -10863;
inline constexpr OSStatus kAudioUnitErr_InvalidPropertyValue = -10851;
inline constexpr OSStatus kAudioComponentErr_InstanceInvalidated = -66749;
inline constexpr OSStatus kComponentNotFound = -2003;

// Component types.
inline constexpr OSType kAudioUnitType_Output = FourCC("auou");
inline constexpr OSType kAudioUnitType_MusicDevice = FourCC("aumu");
inline constexpr OSType kAudioUnitType_MusicEffect = FourCC("aumf");
inline constexpr OSType kAudioUnitType_Effect = FourCC("aufx");
inline constexpr OSType kAudioUnitType_Generator = FourCC("augn");
inline constexpr OSType kAudioUnitType_MIDIProcessor = FourCC("aumi");
inline constexpr OSType kAudioUnitType_Panner = FourCC("aupn");

// Scopes.
inline constexpr AudioUnitScope kAudioUnitScope_Global = 0;
inline constexpr AudioUnitScope kAudioUnitScope_Input = 1;
inline constexpr AudioUnitScope kAudioUnitScope_Output = 2;

// Properties.
inline constexpr AudioUnitPropertyID kAudioUnitProperty_ClassInfo = 0;
inline constexpr AudioUnitPropertyID kAudioUnitProperty_SampleRate = 2;
inline constexpr AudioUnitPropertyID kAudioUnitProperty_ParameterList = 3;
inline constexpr AudioUnitPropertyID kAudioUnitProperty_ParameterInfo = 4;
inline constexpr AudioUnitPropertyID kAudioUnitProperty_StreamFormat = 8;
inline constexpr AudioUnitPropertyID kAudioUnitProperty_ElementCount = 11;
inline constexpr AudioUnitPropertyID kAudioUnitProperty_Latency = 12;
inline constexpr AudioUnitPropertyID kAudioUnitProperty_SupportedNumChannels = 13;
inline constexpr AudioUnitPropertyID kAudioUnitProperty_MaximumFramesPerSlice = 14;
inline constexpr AudioUnitPropertyID kAudioUnitProperty_ParameterValueStrings = 16;
inline constexpr AudioUnitPropertyID kAudioUnitProperty_TailTime = 20;
inline constexpr AudioUnitPropertyID kAudioUnitProperty_BypassEffect = 21;
inline constexpr AudioUnitPropertyID kAudioUnitProperty_SetRenderCallback = 23;
inline constexpr AudioUnitPropertyID kAudioUnitProperty_FactoryPresets = 24;
inline constexpr AudioUnitPropertyID kAudioUnitProperty_HostCallbacks = 27;
inline constexpr AudioUnitPropertyID kAudioUnitProperty_CocoaUI = 31;
inline constexpr AudioUnitPropertyID kAudioUnitProperty_ParameterStringFromValue = 33;
inline constexpr AudioUnitPropertyID kAudioUnitProperty_PresentPreset = 36;
inline constexpr AudioUnitPropertyID kAudioUnitProperty_ParameterValueFromString = 38;
inline constexpr AudioUnitPropertyID kAudioUnitProperty_MIDIOutputCallback = 48;

// Render action flags.
inline constexpr AudioUnitRenderActionFlags kAudioUnitRenderAction_OutputIsSilence = 0x10;

// Stream formats: 32-bit float, packed, one buffer per channel.
inline constexpr uint32_t kAudioFormatLinearPCM = FourCC("lpcm");
inline constexpr uint32_t kAudioFormatFlagIsFloat = 1;
inline constexpr uint32_t kAudioFormatFlagIsPacked = 8;
inline constexpr uint32_t kAudioFormatFlagIsNonInterleaved = 32;

struct AudioStreamBasicDescription
{
    double mSampleRate;
    uint32_t mFormatID;
    uint32_t mFormatFlags;
    uint32_t mBytesPerPacket;
    uint32_t mFramesPerPacket;
    uint32_t mBytesPerFrame;
    uint32_t mChannelsPerFrame;
    uint32_t mBitsPerChannel;
    uint32_t mReserved;
};
static_assert(sizeof(AudioStreamBasicDescription) == 40);

struct AudioBuffer
{
    uint32_t mNumberChannels;
    uint32_t mDataByteSize;
    void* mData;
};
static_assert(sizeof(AudioBuffer) == 16);

// Variable length: mNumberBuffers buffers follow the count.
struct AudioBufferList
{
    uint32_t mNumberBuffers;
    AudioBuffer mBuffers[1];
};
static_assert(offsetof(AudioBufferList, mBuffers) == 8);

inline constexpr size_t AudioBufferListSize(uint32_t buffers)
{
    return offsetof(AudioBufferList, mBuffers) + sizeof(AudioBuffer) * (buffers > 0 ? buffers : 1);
}

struct SMPTETime
{
    int16_t mSubframes;
    int16_t mSubframeDivisor;
    uint32_t mCounter;
    uint32_t mType;
    uint32_t mFlags;
    int16_t mHours;
    int16_t mMinutes;
    int16_t mSeconds;
    int16_t mFrames;
};
static_assert(sizeof(SMPTETime) == 24);

inline constexpr uint32_t kAudioTimeStampSampleTimeValid = 1;
inline constexpr uint32_t kAudioTimeStampHostTimeValid = 2;

struct AudioTimeStamp
{
    double mSampleTime;
    uint64_t mHostTime;
    double mRateScalar;
    uint64_t mWordClockTime;
    SMPTETime mSMPTETime;
    uint32_t mFlags;
    uint32_t mReserved;
};
static_assert(sizeof(AudioTimeStamp) == 64);

// The unit pulls its input through this callback.
using AURenderCallback = OSStatus (*)(void* inRefCon, AudioUnitRenderActionFlags* ioActionFlags,
                                      const AudioTimeStamp* inTimeStamp, uint32_t inBusNumber,
                                      uint32_t inNumberFrames, AudioBufferList* ioData);
struct AURenderCallbackStruct
{
    AURenderCallback inputProc;
    void* inputProcRefCon;
};
static_assert(sizeof(AURenderCallbackStruct) == 16);

// MIDI the unit sends. Packets follow each other without padding: the next
// one starts right after the current one's data, 10 bytes plus its length
// from its start; read the time stamp with memcpy.
#pragma pack(push, 1)
struct MIDIPacket
{
    uint64_t timeStamp;
    uint16_t length;
    uint8_t data[256];
};
struct MIDIPacketList
{
    uint32_t numPackets;
    MIDIPacket packet[1];
};
#pragma pack(pop)
static_assert(offsetof(MIDIPacket, data) == 10);
static_assert(offsetof(MIDIPacketList, packet) == 4);

using AUMIDIOutputCallback = OSStatus (*)(void* userData, const AudioTimeStamp* timeStamp, uint32_t midiOutNum,
                                          const MIDIPacketList* pktlist);
struct AUMIDIOutputCallbackStruct
{
    AUMIDIOutputCallback midiOutputCallback;
    void* userData;
};
static_assert(sizeof(AUMIDIOutputCallbackStruct) == 16);

// The host's musical context, asked for by the unit while it renders.
using HostCallback_GetBeatAndTempo = OSStatus (*)(void* inHostUserData, double* outCurrentBeat,
                                                  double* outCurrentTempo);
using HostCallback_GetMusicalTimeLocation = OSStatus (*)(void* inHostUserData,
                                                         uint32_t* outDeltaSampleOffsetToNextBeat,
                                                         float* outTimeSig_Numerator,
                                                         uint32_t* outTimeSig_Denominator,
                                                         double* outCurrentMeasureDownBeat);
using HostCallback_GetTransportState = OSStatus (*)(void* inHostUserData, bool* outIsPlaying,
                                                    bool* outTransportStateChanged,
                                                    double* outCurrentSampleInTimeLine, bool* outIsCycling,
                                                    double* outCycleStartBeat, double* outCycleEndBeat);
struct HostCallbackInfo
{
    void* hostUserData;
    HostCallback_GetBeatAndTempo beatAndTempoProc;
    HostCallback_GetMusicalTimeLocation musicalTimeLocationProc;
    HostCallback_GetTransportState transportStateProc;
};
static_assert(sizeof(HostCallbackInfo) == 32);

// One entry of the supported channel table: -1 any count, -2 (and below)
// any count up to its magnitude, in the interface's own conventions.
struct AUChannelInfo
{
    int16_t inChannels;
    int16_t outChannels;
};
static_assert(sizeof(AUChannelInfo) == 4);

// Parameter units.
enum AudioUnitParameterUnit : uint32_t {
    kAudioUnitParameterUnit_Generic = 0,
    kAudioUnitParameterUnit_Indexed = 1,
    kAudioUnitParameterUnit_Boolean = 2,
    kAudioUnitParameterUnit_Percent = 3,
    kAudioUnitParameterUnit_Seconds = 4,
    kAudioUnitParameterUnit_SampleFrames = 5,
    kAudioUnitParameterUnit_Phase = 6,
    kAudioUnitParameterUnit_Rate = 7,
    kAudioUnitParameterUnit_Hertz = 8,
    kAudioUnitParameterUnit_Cents = 9,
    kAudioUnitParameterUnit_RelativeSemiTones = 10,
    kAudioUnitParameterUnit_MIDINoteNumber = 11,
    kAudioUnitParameterUnit_MIDIController = 12,
    kAudioUnitParameterUnit_Decibels = 13,
    kAudioUnitParameterUnit_LinearGain = 14,
    kAudioUnitParameterUnit_Degrees = 15,
    kAudioUnitParameterUnit_EqualPowerCrossfade = 16,
    kAudioUnitParameterUnit_MixerFaderCurve1 = 17,
    kAudioUnitParameterUnit_Pan = 18,
    kAudioUnitParameterUnit_Meters = 19,
    kAudioUnitParameterUnit_AbsoluteCents = 20,
    kAudioUnitParameterUnit_Octaves = 21,
    kAudioUnitParameterUnit_BPM = 22,
    kAudioUnitParameterUnit_Beats = 23,
    kAudioUnitParameterUnit_Milliseconds = 24,
    kAudioUnitParameterUnit_Ratio = 25,
    kAudioUnitParameterUnit_CustomUnit = 26,
};

inline constexpr uint32_t kAudioUnitParameterFlag_CFNameRelease = 0x10;
inline constexpr uint32_t kAudioUnitParameterFlag_DisplayLogarithmic = 0x400000;
inline constexpr uint32_t kAudioUnitParameterFlag_HasCFNameString = 0x08000000;

// unitName and cfNameString are UTF-8 texts owned by the unit, valid while
// it is open; the release flag carries no meaning on this layer.
struct AudioUnitParameterInfo
{
    char name[52];
    const char* unitName;
    uint32_t clumpID;
    const char* cfNameString;
    AudioUnitParameterUnit unit;
    AudioUnitParameterValue minValue;
    AudioUnitParameterValue maxValue;
    AudioUnitParameterValue defaultValue;
    uint32_t flags;
};
static_assert(sizeof(AudioUnitParameterInfo) == 104);

// outString is made with AUCreateString (AudioUnitObjects.h); the asker
// releases it with AUReleaseString.
struct AudioUnitParameterStringFromValue
{
    AudioUnitParameterID inParamID;
    const AudioUnitParameterValue* inValue;
    char* outString;
};
static_assert(sizeof(AudioUnitParameterStringFromValue) == 24);

struct AudioUnitParameterValueFromString
{
    AudioUnitParameterID inParamID;
    const char* inString;
    AudioUnitParameterValue outValue;
};
static_assert(sizeof(AudioUnitParameterValueFromString) == 24);

// A factory preset. presetName is owned by the unit (or by the array that
// lists it).
struct AUPreset
{
    int32_t presetNumber;
    const char* presetName;
};
static_assert(sizeof(AUPreset) == 16);

// Where a unit's own view comes from. No unit offers one on this layer:
// the property answers kAudioUnitErr_InvalidProperty.
struct AudioUnitCocoaViewInfo
{
    const char* mCocoaAUViewBundleLocation;
    const char* mCocoaAUViewClass[1];
};

} // namespace Platform::AudioUnit
