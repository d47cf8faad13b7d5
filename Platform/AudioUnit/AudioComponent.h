#pragma once
// The in-process component registry that stands for the platform's
// component manager: components register a description, a name and a
// factory; hosts find them by description, open instances and drive them
// through the Audio Unit calls below, which forward to the instance's
// implementation.
//
// Registration and lookup may come from any thread (a lock guards the
// registry); an instance's calls follow the interface's own threading (the
// render, parameter and MIDI calls on the audio thread, the rest on the
// host's main thread), and the layer adds no lock of its own to them.

#include <cstdint>

#include "Platform/AudioUnit/AudioUnitTypes.h"

namespace Platform::AudioUnit {

// Zero in componentType, componentSubType or componentManufacturer matches
// any value in a lookup. Flags are kept for the record and never matched.
struct ComponentDescription
{
    OSType componentType;
    OSType componentSubType;
    OSType componentManufacturer;
    uint32_t componentFlags;
    uint32_t componentFlagsMask;
};

struct ComponentRecord;
using Component = ComponentRecord*;

// What a unit implements. The calls mirror the Audio Unit calls of the same
// names; a unit answers kAudioUnitErr_InvalidProperty for a property it
// does not have.
class IAudioUnitImplementation
{
public:
    virtual ~IAudioUnitImplementation() = default;
    virtual OSStatus GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                     uint32_t* outDataSize, bool* outWritable) = 0;
    // *ioDataSize: room in outData, then the bytes written.
    virtual OSStatus GetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                 void* outData, uint32_t* ioDataSize) = 0;
    virtual OSStatus SetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                 const void* inData, uint32_t inDataSize) = 0;
    virtual OSStatus Initialize() = 0;
    virtual OSStatus Uninitialize() = 0;
    virtual OSStatus Reset(AudioUnitScope scope, AudioUnitElement element) = 0;
    virtual OSStatus Render(AudioUnitRenderActionFlags* ioActionFlags, const AudioTimeStamp* inTimeStamp,
                            uint32_t inOutputBusNumber, uint32_t inNumberFrames, AudioBufferList* ioData) = 0;
    virtual OSStatus GetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                                  AudioUnitParameterValue* outValue) = 0;
    virtual OSStatus SetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                                  AudioUnitParameterValue value, uint32_t bufferOffsetInFrames) = 0;
    virtual OSStatus MIDIEvent(uint32_t status, uint32_t data1, uint32_t data2, uint32_t offsetSampleFrame) = 0;
    virtual OSStatus SysEx(const uint8_t* data, uint32_t length) = 0;
};

// Makes a new implementation for OpenComponent; null when it cannot.
using ComponentFactory = IAudioUnitImplementation* (*)(const ComponentDescription& description, void* factoryData);

// name: "Maker: Unit" by convention, UTF-8. Components are listed in the
// order of their registration. Answers null for a null factory.
Component RegisterComponent(const ComponentDescription& description, const char* name, ComponentFactory factory,
                            void* factoryData);
// Open instances stay usable. The component must not be used afterwards.
void UnregisterComponent(Component component);

// The next registered component after previous (from the first when null)
// that matches looking (every component when null); null when none.
Component FindNextComponent(Component previous, const ComponentDescription* looking);
// The description and the name (cut to nameSize - 1 bytes, zero-terminated);
// either output may be null.
OSStatus GetComponentInfo(Component component, ComponentDescription* outDescription, char* outName,
                          uint32_t nameSize);
OSStatus OpenComponent(Component component, AudioUnit* outInstance);
// Destroys the implementation; null is answered with paramErr.
OSStatus CloseComponent(AudioUnit instance);
// The implementation behind an open instance, for the component's own code
// (and its tests) to reach its instances; null for null.
IAudioUnitImplementation* GetComponentImplementation(AudioUnit instance);

// The Audio Unit calls; a null instance answers paramErr.
OSStatus AudioUnitGetPropertyInfo(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                                  AudioUnitElement element, uint32_t* outDataSize, bool* outWritable);
OSStatus AudioUnitGetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                              void* outData, uint32_t* ioDataSize);
OSStatus AudioUnitSetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                              const void* inData, uint32_t inDataSize);
OSStatus AudioUnitInitialize(AudioUnit unit);
OSStatus AudioUnitUninitialize(AudioUnit unit);
OSStatus AudioUnitReset(AudioUnit unit, AudioUnitScope scope, AudioUnitElement element);
OSStatus AudioUnitRender(AudioUnit unit, AudioUnitRenderActionFlags* ioActionFlags, const AudioTimeStamp* inTimeStamp,
                         uint32_t inOutputBusNumber, uint32_t inNumberFrames, AudioBufferList* ioData);
OSStatus AudioUnitGetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                               AudioUnitElement element, AudioUnitParameterValue* outValue);
OSStatus AudioUnitSetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                               AudioUnitElement element, AudioUnitParameterValue value,
                               uint32_t bufferOffsetInFrames);
OSStatus MusicDeviceMIDIEvent(AudioUnit unit, uint32_t status, uint32_t data1, uint32_t data2,
                              uint32_t offsetSampleFrame);
OSStatus MusicDeviceSysEx(AudioUnit unit, const uint8_t* data, uint32_t length);

// Nanoseconds of the monotonic clock.
uint64_t AudioGetCurrentHostTime();

} // namespace Platform::AudioUnit
