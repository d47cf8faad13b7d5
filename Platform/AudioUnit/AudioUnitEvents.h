#pragma once
// Parameter and property events between hosts and units, delivered on run
// loops: the layer's stand-in for the platform's event listeners on the
// main run loop.
//
// A run loop is a queue of fixed capacity, drained by AURunLoopRunOnce on
// its own thread (whoever drives it: a GUI timer, a message loop, or a test
// by hand, about every 50 ms). AUEventListenerNotify may be called on any
// thread, the audio thread included: it only pushes the event onto every
// run loop's queue, lock-free, allocating nothing and waiting for nothing.
// The drain hands each event to the loop's listeners that asked for it.
// Consecutive value changes of one parameter within one drain reach a
// listener once; an event that finds a queue full is dropped, and the next
// drain then tells every value-change listener of that loop that its value
// changed, so that nobody misses the final value.

#include <cstdint>

#include "Platform/AudioUnit/AudioUnitTypes.h"

namespace Platform::AudioUnit {

enum AudioUnitEventType : uint32_t {
    kAudioUnitEvent_ParameterValueChange = 0,
    kAudioUnitEvent_BeginParameterChangeGesture = 1,
    kAudioUnitEvent_EndParameterChangeGesture = 2,
    kAudioUnitEvent_PropertyChange = 3,
};

struct AudioUnitParameter
{
    AudioUnit mAudioUnit;
    AudioUnitParameterID mParameterID;
    AudioUnitScope mScope;
    AudioUnitElement mElement;
};

struct AudioUnitProperty
{
    AudioUnit mAudioUnit;
    AudioUnitPropertyID mPropertyID;
    AudioUnitScope mScope;
    AudioUnitElement mElement;
};

struct AudioUnitEvent
{
    AudioUnitEventType mEventType;
    union {
        AudioUnitParameter mParameter;
        AudioUnitProperty mProperty;
    } mArgument;
};

// inParameterValue: the parameter's value when the event is delivered (0
// for property events).
using AUEventListenerProc = void (*)(void* inCallbackRefCon, void* inObject, const AudioUnitEvent* inEvent,
                                     uint64_t inEventHostTime, AudioUnitParameterValue inParameterValue);

struct AURunLoopRecord;
using AURunLoopRef = AURunLoopRecord*;
struct AUListenerRecord;
using AUEventListenerRef = AUListenerRecord*;

// At most 16 run loops exist at once; null beyond that. The capacity is
// rounded up to a power of two.
AURunLoopRef AURunLoopCreate(uint32_t capacity = 4096);
// Disposes the loop's remaining listeners too. Not for the main run loop.
void AURunLoopDispose(AURunLoopRef loop);
// The process-wide loop that hosts listen on unless told otherwise; it
// lives as long as the process.
AURunLoopRef AUGetMainRunLoop();
// Delivers what is queued, on the calling thread (one thread at a time per
// loop); answers the number of listener calls made.
int AURunLoopRunOnce(AURunLoopRef loop);

OSStatus AUEventListenerCreate(AUEventListenerProc proc, void* callbackRefCon, AURunLoopRef runLoop,
                               double notificationInterval, double valueChangeGranularity,
                               AUEventListenerRef* outListener);
// The listener hears events of that type for that parameter (unit,
// identifier, scope, element) or property; inObject is handed back with
// each event.
OSStatus AUEventListenerAddEventType(AUEventListenerRef listener, void* inObject, const AudioUnitEvent* inEvent);
OSStatus AUEventListenerRemoveEventType(AUEventListenerRef listener, void* inObject, const AudioUnitEvent* inEvent);
// Any thread. inSendingListener, when given, does not hear its own event.
OSStatus AUEventListenerNotify(AUEventListenerRef inSendingListener, void* inSendingObject,
                               const AudioUnitEvent* inEvent);
// Not from another listener's callback on a different loop's thread while
// that loop drains; from its own callback it is allowed.
OSStatus AUListenerDispose(AUEventListenerRef listener);

} // namespace Platform::AudioUnit
