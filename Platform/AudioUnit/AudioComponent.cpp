/*
 * Keeps a process-wide list of audio components and turns an entry into a running instance on
 * request. Registering yields a handle that is the address of the list entry; searching walks the
 * list from such a handle, and opening calls the entry's factory and wraps the result in an
 * instance record. The remaining calls check their handle and some pointers, then pass everything
 * on to the instance's implementation. One mutex guards the list, and calls on an open instance do
 * not take it.
 */
#include "Platform/AudioUnit/AudioComponent.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <list>
#include <mutex>
#include <string>

namespace Platform::AudioUnit {

// A Component handle is the address of one of these, so it is good only while the entry is in the
// list.
struct ComponentRecord
{
    ComponentDescription description;
    std::string name;
    ComponentFactory factory;
    // Handed to the factory as it was given and never freed here, so it has to stay valid as long
    // as the component can be opened.
    void* factoryData;
};

// What an AudioUnit handle points to. It keeps no link to its component, which is why
// unregistering the component does not disturb it.
struct ComponentInstanceRecord
{
    IAudioUnitImplementation* implementation;
};

namespace {

struct Registry
{
    std::mutex lock;
    // A list, so that records keep their addresses while others come and go.
    std::list<ComponentRecord> components;
};

// Built on the first call, so components may register from static initialisers in any order.
Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

// The wildcard works on the wanted side only: a component registered with 0 is not found by a
// search for a particular value.
bool FieldMatches(OSType wanted, OSType value)
{
    return wanted == 0 || wanted == value;
}

bool Matches(const ComponentDescription* looking, const ComponentDescription& description)
{
    return !looking || (FieldMatches(looking->componentType, description.componentType) &&
                        FieldMatches(looking->componentSubType, description.componentSubType) &&
                        FieldMatches(looking->componentManufacturer, description.componentManufacturer));
}

} // namespace

Component RegisterComponent(const ComponentDescription& description, const char* name, ComponentFactory factory,
                            void* factoryData)
{
    if (!factory)
        return nullptr;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    // The description and the name are copied, so the caller's own may go after the call; a null
    // name is stored as an empty one.
    registry.components.push_back({description, name ? name : "", factory, factoryData});
    return &registry.components.back();
}

void UnregisterComponent(Component component)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    // Entries are compared by address and the handle is not dereferenced, so a null or already
    // removed one changes nothing.
    registry.components.remove_if([component](const ComponentRecord& record) { return &record == component; });
}

// Resumes a search from the last hit. With A, B and C registered and only A and C matching, null
// gives A, A gives C, and C gives null.
Component FindNextComponent(Component previous, const ComponentDescription* looking)
{
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    auto it = registry.components.begin();
    if (previous) {
        // Looking previous up in the list, instead of reading through it, lets a handle that is no
        // longer registered end the search with null.
        it = std::find_if(registry.components.begin(), registry.components.end(),
                          [previous](const ComponentRecord& record) { return &record == previous; });
        if (it == registry.components.end())
            return nullptr;
        // Step past previous, or the same component would be found again.
        ++it;
    }
    for (; it != registry.components.end(); ++it)
        if (Matches(looking, it->description))
            return &*it;
    return nullptr;
}

OSStatus GetComponentInfo(Component component, ComponentDescription* outDescription, char* outName, uint32_t nameSize)
{
    if (!component)
        return paramErr;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    if (outDescription)
        *outDescription = component->description;
    // A size of 0 must be kept out: nameSize - 1 is unsigned and would wrap to a huge length.
    if (outName && nameSize > 0) {
        // Leaves room for the final zero: a 10-byte name with nameSize 8 gives 7 bytes and a zero
        // at index 7, a 3-byte name is copied whole.
        const size_t length = std::min<size_t>(component->name.size(), nameSize - 1);
        std::memcpy(outName, component->name.data(), length);
        outName[length] = 0;
    }
    return noErr;
}

OSStatus OpenComponent(Component component, AudioUnit* outInstance)
{
    if (!component || !outInstance)
        return paramErr;
    *outInstance = nullptr;
    // Copies of what the factory needs, taken under the lock, so that the record is not read once
    // the lock is released.
    ComponentFactory factory = nullptr;
    ComponentDescription description{};
    void* data = nullptr;
    {
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> guard(registry.lock);
        factory = component->factory;
        description = component->description;
        data = component->factoryData;
    }
    // Outside the lock: a unit may look components up while it is built.
    IAudioUnitImplementation* implementation = factory(description, data);
    // A factory that makes nothing leaves the caller with a null instance and no record to close.
    if (!implementation)
        return kComponentNotFound;
    *outInstance = new ComponentInstanceRecord{implementation};
    return noErr;
}

OSStatus CloseComponent(AudioUnit instance)
{
    if (!instance)
        return paramErr;
    // The record has no destructor that would do this, so the implementation is deleted first,
    // while the pointer to it can still be read.
    delete instance->implementation;
    delete instance;
    return noErr;
}

IAudioUnitImplementation* GetComponentImplementation(AudioUnit instance)
{
    return instance ? instance->implementation : nullptr;
}

// Only the instance is checked here; the output pointers reach the implementation as they came,
// null included.
OSStatus AudioUnitGetPropertyInfo(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                                  AudioUnitElement element, uint32_t* outDataSize, bool* outWritable)
{
    return unit ? unit->implementation->GetPropertyInfo(id, scope, element, outDataSize, outWritable) : paramErr;
}

OSStatus AudioUnitGetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                              void* outData, uint32_t* ioDataSize)
{
    // The size is required because it tells the implementation how much room there is; outData is
    // passed on unchecked.
    if (!unit || !ioDataSize)
        return paramErr;
    return unit->implementation->GetProperty(id, scope, element, outData, ioDataSize);
}

OSStatus AudioUnitSetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                              const void* inData, uint32_t inDataSize)
{
    return unit ? unit->implementation->SetProperty(id, scope, element, inData, inDataSize) : paramErr;
}

OSStatus AudioUnitInitialize(AudioUnit unit)
{
    return unit ? unit->implementation->Initialize() : paramErr;
}

OSStatus AudioUnitUninitialize(AudioUnit unit)
{
    return unit ? unit->implementation->Uninitialize() : paramErr;
}

OSStatus AudioUnitReset(AudioUnit unit, AudioUnitScope scope, AudioUnitElement element)
{
    return unit ? unit->implementation->Reset(scope, element) : paramErr;
}

OSStatus AudioUnitRender(AudioUnit unit, AudioUnitRenderActionFlags* ioActionFlags, const AudioTimeStamp* inTimeStamp,
                         uint32_t inOutputBusNumber, uint32_t inNumberFrames, AudioBufferList* ioData)
{
    // The action flags are not checked, so an implementation has to expect null for them.
    if (!unit || !inTimeStamp || !ioData)
        return paramErr;
    return unit->implementation->Render(ioActionFlags, inTimeStamp, inOutputBusNumber, inNumberFrames, ioData);
}

OSStatus AudioUnitGetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                               AudioUnitElement element, AudioUnitParameterValue* outValue)
{
    if (!unit || !outValue)
        return paramErr;
    return unit->implementation->GetParameter(id, scope, element, outValue);
}

OSStatus AudioUnitSetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                               AudioUnitElement element, AudioUnitParameterValue value,
                               uint32_t bufferOffsetInFrames)
{
    return unit ? unit->implementation->SetParameter(id, scope, element, value, bufferOffsetInFrames) : paramErr;
}

OSStatus MusicDeviceMIDIEvent(AudioUnit unit, uint32_t status, uint32_t data1, uint32_t data2,
                              uint32_t offsetSampleFrame)
{
    return unit ? unit->implementation->MIDIEvent(status, data1, data2, offsetSampleFrame) : paramErr;
}

OSStatus MusicDeviceSysEx(AudioUnit unit, const uint8_t* data, uint32_t length)
{
    // An empty message may come with null data; null with a length above 0 is refused before the
    // implementation sees it.
    if (!unit || (!data && length > 0))
        return paramErr;
    return unit->implementation->SysEx(data, length);
}

// Seconds are widened to 64 bits before the multiplication, so it cannot overflow a narrower time
// type: 2 s and 5 ns give 2000000005. The clock does not follow changes of the system time, so
// readings suit intervals and not dates.
uint64_t AudioGetCurrentHostTime()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

} // namespace Platform::AudioUnit
