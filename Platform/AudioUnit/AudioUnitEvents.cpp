#include "Platform/AudioUnit/AudioUnitEvents.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/AudioUnit/AudioComponent.h"

namespace Platform::AudioUnit {

namespace {

constexpr int kMaxRunLoops = 16;

// What travels through a loop's queue.
struct QueuedEvent
{
    AudioUnitEvent event;
    AUEventListenerRef sender;
    uint64_t hostTime;
};

// A bounded queue for many producers and one consumer: each cell carries a
// sequence number that tells producers and the consumer whose turn it is,
// so that neither side ever locks or allocates.
class EventQueue
{
public:
    explicit EventQueue(uint32_t capacity) : mask_(capacity - 1), cells_(new Cell[capacity])
    {
        for (uint32_t i = 0; i < capacity; ++i)
            cells_[i].sequence.store(i, std::memory_order_relaxed);
    }

    bool TryPush(const QueuedEvent& item)
    {
        uint64_t position = tail_.load(std::memory_order_relaxed);
        for (;;) {
            Cell& cell = cells_[position & mask_];
            const uint64_t sequence = cell.sequence.load(std::memory_order_acquire);
            const int64_t difference = static_cast<int64_t>(sequence) - static_cast<int64_t>(position);
            if (difference == 0) {
                if (tail_.compare_exchange_weak(position, position + 1, std::memory_order_relaxed))
                    break;
            } else if (difference < 0) {
                return false;
            } else {
                position = tail_.load(std::memory_order_relaxed);
            }
        }
        Cell& cell = cells_[position & mask_];
        cell.item = item;
        cell.sequence.store(position + 1, std::memory_order_release);
        return true;
    }

    bool TryPop(QueuedEvent& item)
    {
        Cell& cell = cells_[head_ & mask_];
        if (cell.sequence.load(std::memory_order_acquire) != head_ + 1)
            return false;
        item = cell.item;
        cell.sequence.store(head_ + mask_ + 1, std::memory_order_release);
        ++head_;
        return true;
    }

private:
    struct Cell
    {
        std::atomic<uint64_t> sequence;
        QueuedEvent item;
    };
    const uint64_t mask_;
    std::unique_ptr<Cell[]> cells_;
    std::atomic<uint64_t> tail_{0};
    uint64_t head_ = 0;
};

uint32_t RoundUpToPowerOfTwo(uint32_t value)
{
    uint32_t size = 16;
    while (size < value && size < (1u << 20))
        size <<= 1;
    return size;
}

bool SameTarget(const AudioUnitEvent& a, const AudioUnitEvent& b)
{
    if (a.mEventType == kAudioUnitEvent_PropertyChange || b.mEventType == kAudioUnitEvent_PropertyChange) {
        if (a.mEventType != b.mEventType)
            return false;
        const AudioUnitProperty& p = a.mArgument.mProperty;
        const AudioUnitProperty& q = b.mArgument.mProperty;
        return p.mAudioUnit == q.mAudioUnit && p.mPropertyID == q.mPropertyID && p.mScope == q.mScope &&
               p.mElement == q.mElement;
    }
    const AudioUnitParameter& p = a.mArgument.mParameter;
    const AudioUnitParameter& q = b.mArgument.mParameter;
    return p.mAudioUnit == q.mAudioUnit && p.mParameterID == q.mParameterID && p.mScope == q.mScope &&
           p.mElement == q.mElement;
}

struct Subscription
{
    void* object;
    AudioUnitEvent event;
};

} // namespace

struct AUListenerRecord
{
    AUEventListenerProc proc;
    void* refCon;
    AURunLoopRecord* loop;
    std::vector<Subscription> subscriptions;
};

struct AURunLoopRecord
{
    explicit AURunLoopRecord(uint32_t capacity) : queue(RoundUpToPowerOfTwo(capacity)) {}

    EventQueue queue;
    std::atomic<bool> overflowed{false};
    // Taken by the loop's thread while it delivers and by whoever adds or
    // removes listeners; never by a notifier.
    std::recursive_mutex lock;
    std::vector<AUListenerRecord*> listeners;
    int dispatching = 0;
    int slot = -1;
};

namespace {

// The live loops, for notifiers. A notifier counts itself in a slot's users
// while it pushes, so that a loop is freed only once nobody pushes to it.
std::atomic<AURunLoopRecord*> gLoops[kMaxRunLoops];
std::atomic<int> gLoopUsers[kMaxRunLoops];
std::mutex gSlotsLock;

void ForgetListener(AURunLoopRecord& loop, AUListenerRecord* listener)
{
    auto it = std::find(loop.listeners.begin(), loop.listeners.end(), listener);
    if (it == loop.listeners.end())
        return;
    if (loop.dispatching > 0)
        *it = nullptr;  // compacted once the delivery is over
    else
        loop.listeners.erase(it);
    delete listener;
}

// The subscription of a listener that matches an event.
const Subscription* FindSubscription(const AUListenerRecord& listener, const AudioUnitEvent& event)
{
    for (const Subscription& subscription : listener.subscriptions)
        if (subscription.event.mEventType == event.mEventType && SameTarget(subscription.event, event))
            return &subscription;
    return nullptr;
}

AudioUnitParameterValue ValueOf(const AudioUnitEvent& event)
{
    if (event.mEventType == kAudioUnitEvent_PropertyChange)
        return 0.0f;
    const AudioUnitParameter& parameter = event.mArgument.mParameter;
    AudioUnitParameterValue value = 0.0f;
    AudioUnitGetParameter(parameter.mAudioUnit, parameter.mParameterID, parameter.mScope, parameter.mElement, &value);
    return value;
}

// Calls every listener of the loop that asked for the event; answers the
// number of calls.
int Deliver(AURunLoopRecord& loop, const QueuedEvent& queued)
{
    int calls = 0;
    // Read only once someone listens: a unit closed since the event was
    // queued has no listeners left, and must not be asked.
    bool valueRead = false;
    AudioUnitParameterValue value = 0.0f;
    for (size_t i = 0; i < loop.listeners.size(); ++i) {
        AUListenerRecord* listener = loop.listeners[i];
        if (!listener || listener == queued.sender)
            continue;
        const Subscription* subscription = FindSubscription(*listener, queued.event);
        if (!subscription)
            continue;
        if (!valueRead) {
            value = ValueOf(queued.event);
            valueRead = true;
        }
        // The callback may dispose of its listener: nothing of it is used
        // after the call.
        listener->proc(listener->refCon, subscription->object, &queued.event, queued.hostTime, value);
        ++calls;
    }
    return calls;
}

// After lost events: one value change for every parameter listened to.
int DeliverEveryValue(AURunLoopRecord& loop)
{
    int calls = 0;
    for (size_t i = 0; i < loop.listeners.size(); ++i) {
        for (size_t s = 0; loop.listeners[i] && s < loop.listeners[i]->subscriptions.size(); ++s) {
            AUListenerRecord* listener = loop.listeners[i];
            const Subscription subscription = listener->subscriptions[s];
            if (subscription.event.mEventType != kAudioUnitEvent_ParameterValueChange)
                continue;
            listener->proc(listener->refCon, subscription.object, &subscription.event, AudioGetCurrentHostTime(),
                           ValueOf(subscription.event));
            ++calls;
        }
    }
    return calls;
}

} // namespace

AURunLoopRef AURunLoopCreate(uint32_t capacity)
{
    std::lock_guard<std::mutex> guard(gSlotsLock);
    for (int i = 0; i < kMaxRunLoops; ++i) {
        if (gLoops[i].load() != nullptr)
            continue;
        auto* loop = new AURunLoopRecord(capacity);
        loop->slot = i;
        gLoops[i].store(loop);
        return loop;
    }
    return nullptr;
}

void AURunLoopDispose(AURunLoopRef loop)
{
    if (!loop || loop == AUGetMainRunLoop())
        return;
    {
        std::lock_guard<std::mutex> guard(gSlotsLock);
        gLoops[loop->slot].store(nullptr);
    }
    // Notifiers never block; one that is pushing right now finishes in a
    // few instructions.
    while (gLoopUsers[loop->slot].load() != 0)
        std::this_thread::yield();
    {
        std::lock_guard<std::recursive_mutex> guard(loop->lock);
        for (AUListenerRecord* listener : loop->listeners)
            delete listener;
        loop->listeners.clear();
    }
    delete loop;
}

AURunLoopRef AUGetMainRunLoop()
{
    // Never freed: units and hosts may notify until the process ends.
    static AURunLoopRecord* const mainLoop = AURunLoopCreate(4096);
    return mainLoop;
}

int AURunLoopRunOnce(AURunLoopRef loop)
{
    if (!loop)
        return 0;
    std::lock_guard<std::recursive_mutex> guard(loop->lock);
    ++loop->dispatching;
    int calls = 0;
    // The targets whose latest delivered event in this pass was a value
    // change, so that a run of value changes reaches each listener once.
    std::vector<AudioUnitEvent> valueDelivered;
    QueuedEvent queued;
    while (loop->queue.TryPop(queued)) {
        const AudioUnitEvent& event = queued.event;
        auto seen = std::find_if(valueDelivered.begin(), valueDelivered.end(),
                                 [&event](const AudioUnitEvent& other) { return SameTarget(other, event); });
        if (event.mEventType == kAudioUnitEvent_ParameterValueChange) {
            if (seen != valueDelivered.end())
                continue;
            valueDelivered.push_back(event);
        } else if (seen != valueDelivered.end()) {
            valueDelivered.erase(seen);
        }
        calls += Deliver(*loop, queued);
    }
    if (loop->overflowed.exchange(false))
        calls += DeliverEveryValue(*loop);
    if (--loop->dispatching == 0)
        loop->listeners.erase(std::remove(loop->listeners.begin(), loop->listeners.end(), nullptr),
                              loop->listeners.end());
    return calls;
}

OSStatus AUEventListenerCreate(AUEventListenerProc proc, void* callbackRefCon, AURunLoopRef runLoop,
                               double notificationInterval, double valueChangeGranularity,
                               AUEventListenerRef* outListener)
{
    (void)notificationInterval;  // the loop's driver sets the pace
    (void)valueChangeGranularity;
    if (!proc || !runLoop || !outListener)
        return paramErr;
    auto* listener = new AUListenerRecord{proc, callbackRefCon, runLoop, {}};
    std::lock_guard<std::recursive_mutex> guard(runLoop->lock);
    runLoop->listeners.push_back(listener);
    *outListener = listener;
    return noErr;
}

OSStatus AUEventListenerAddEventType(AUEventListenerRef listener, void* inObject, const AudioUnitEvent* inEvent)
{
    if (!listener || !inEvent)
        return paramErr;
    std::lock_guard<std::recursive_mutex> guard(listener->loop->lock);
    listener->subscriptions.push_back({inObject, *inEvent});
    return noErr;
}

OSStatus AUEventListenerRemoveEventType(AUEventListenerRef listener, void* inObject, const AudioUnitEvent* inEvent)
{
    if (!listener || !inEvent)
        return paramErr;
    std::lock_guard<std::recursive_mutex> guard(listener->loop->lock);
    auto& subscriptions = listener->subscriptions;
    subscriptions.erase(std::remove_if(subscriptions.begin(), subscriptions.end(),
                                       [&](const Subscription& subscription) {
                                           return subscription.object == inObject &&
                                                  subscription.event.mEventType == inEvent->mEventType &&
                                                  SameTarget(subscription.event, *inEvent);
                                       }),
                        subscriptions.end());
    return noErr;
}

OSStatus AUEventListenerNotify(AUEventListenerRef inSendingListener, void* inSendingObject,
                               const AudioUnitEvent* inEvent)
{
    (void)inSendingObject;
    if (!inEvent)
        return paramErr;
    const QueuedEvent queued{*inEvent, inSendingListener, AudioGetCurrentHostTime()};
    for (int i = 0; i < kMaxRunLoops; ++i) {
        gLoopUsers[i].fetch_add(1);
        if (AURunLoopRecord* loop = gLoops[i].load()) {
            if (!loop->queue.TryPush(queued))
                loop->overflowed.store(true);
        }
        gLoopUsers[i].fetch_sub(1);
    }
    return noErr;
}

OSStatus AUListenerDispose(AUEventListenerRef listener)
{
    if (!listener)
        return paramErr;
    AURunLoopRecord* loop = listener->loop;
    std::lock_guard<std::recursive_mutex> guard(loop->lock);
    ForgetListener(*loop, listener);
    return noErr;
}

} // namespace Platform::AudioUnit
