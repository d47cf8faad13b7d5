/*
 * Implements the reference counting, interface lookup and storage behind the objects a plug-in
 * receives from its host. Lookup goes through one shared template, except in HostApplication,
 * which answers for itself. The stream, the attribute list and the message begin with one
 * reference and delete themselves at the last release, while the block containers and the
 * application ignore counting. Those containers fill room set aside in advance and track its use
 * with count_, so clearing only zeroes the count and old contents stay until overwritten. A
 * message makes its attribute list on first request and holds one reference to it.
 */
#include "Platform/VST3/VST3Utilities.h"

#include <algorithm>
#include <limits>

#include "Platform/VST3/VST3Strings.h"

namespace Platform::VST3 {

namespace {

// Answers the base interface and the given one with the same pointer, so a plug-in comparing the
// two sees one object. Success adds a reference that the caller must release. An unknown
// identifier nulls the result, so no stale pointer is left behind.
template <class Self, class Interface>
tresult AnswerSelf(Self* self, const TUID iid, void** object)
{
    if (!object)
        return kInvalidArgument;
    if (FUnknown::iid.Matches(iid) || Interface::iid.Matches(iid)) {
        self->addRef();
        *object = static_cast<Interface*>(self);
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}

} // namespace

MemoryStream::MemoryStream(const void* data, size_t size)
{
    // Copies the bytes, so the caller may free its own afterwards; null data or a zero size gives
    // an empty stream.
    if (data && size > 0) {
        const auto* bytes = static_cast<const uint8*>(data);
        bytes_.assign(bytes, bytes + size);
    }
}

tresult MemoryStream::queryInterface(const TUID iid, void** object)
{
    return AnswerSelf<MemoryStream, IBStream>(this, iid, object);
}

uint32 MemoryStream::release()
{
    // The result comes from the decrement itself, because references_ is gone after delete and
    // another thread may change it in between.
    const uint32 left = --references_;
    if (left == 0)
        delete this;
    return left;
}

tresult MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
    if (numBytesRead)
        *numBytesRead = 0;
    if (numBytes < 0 || (!buffer && numBytes > 0))
        return kInvalidArgument;
    const int64 size = static_cast<int64>(bytes_.size());
    // seek allows a position past the end, which would make the difference negative; that counts
    // as nothing left. With 10 bytes and position 8, a request for 5 copies 2 and still answers
    // kResultOk, so callers must look at numBytesRead.
    const int64 available = std::max<int64>(0, size - position_);
    const int32 count = static_cast<int32>(std::min<int64>(available, numBytes));
    if (count > 0)
        std::memcpy(buffer, bytes_.data() + position_, static_cast<size_t>(count));
    position_ += count;
    if (numBytesRead)
        *numBytesRead = count;
    return kResultOk;
}

tresult MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytesWritten)
        *numBytesWritten = 0;
    if (numBytes < 0 || (!buffer && numBytes > 0))
        return kInvalidArgument;
    const int64 end = position_ + numBytes;
    // A state is kept in memory whole; beyond 2 GiB it would not fit the
    // stored form either.
    if (end > std::numeric_limits<int32>::max())
        return kOutOfMemory;
    // Within the present size a write overwrites in place. resize fills new bytes with zeros, so a
    // gap left by seeking past the end reads as zeros: 10 bytes, position 15 and a write of 5 give
    // 20 bytes, with 10 to 14 zero.
    if (end > static_cast<int64>(bytes_.size()))
        bytes_.resize(static_cast<size_t>(end));
    if (numBytes > 0)
        std::memcpy(bytes_.data() + position_, buffer, static_cast<size_t>(numBytes));
    position_ = end;
    if (numBytesWritten)
        *numBytesWritten = numBytes;
    return kResultOk;
}

tresult MemoryStream::seek(int64 position, int32 mode, int64* result)
{
    int64 target = 0;
    switch (mode) {
    case kIBSeekSet:
        target = position;
        break;
    case kIBSeekCur:
        target = position_ + position;
        break;
    case kIBSeekEnd:
        target = static_cast<int64>(bytes_.size()) + position;
        break;
    default:
        return kInvalidArgument;
    }
    // Only a target before the start is refused, and position_ then stays where it was.
    if (target < 0)
        return kInvalidArgument;
    position_ = target;
    if (result)
        *result = position_;
    return kResultOk;
}

tresult MemoryStream::tell(int64* position)
{
    if (!position)
        return kInvalidArgument;
    *position = position_;
    return kResultOk;
}

tresult ParameterValueQueue::queryInterface(const TUID iid, void** object)
{
    return AnswerSelf<ParameterValueQueue, IParamValueQueue>(this, iid, object);
}

tresult ParameterValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
    if (index < 0 || index >= count_)
        return kInvalidArgument;
    sampleOffset = points_[index].offset;
    value = points_[index].value;
    return kResultOk;
}

tresult ParameterValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    // Walks back from the end to the place behind the last point that is not later, which is quick
    // when points arrive in order. With offsets 0, 32 and 64, adding 40 stops at 2, so 64 moves up
    // and 40 takes index 2.
    int position = count_;
    while (position > 0 && points_[position - 1].offset > sampleOffset)
        --position;
    if (position > 0 && points_[position - 1].offset == sampleOffset) {
        points_[position - 1].value = value;
        index = position - 1;
        return kResultOk;
    }
    // Without room to shift, a point belonging before the last one is refused and index stays
    // untouched: with the last point at 500, 400 is refused.
    if (count_ == kMaxPoints) {
        if (position < count_)
            return kResultFalse;
        points_[count_ - 1] = {sampleOffset, value};
        index = count_ - 1;
        return kResultOk;
    }
    for (int i = count_; i > position; --i)
        points_[i] = points_[i - 1];
    points_[position] = {sampleOffset, value};
    ++count_;
    index = position;
    return kResultOk;
}

ParameterChanges::ParameterChanges(int maxParameters) : queues_(static_cast<size_t>(std::max(maxParameters, 1)))
{
}

tresult ParameterChanges::queryInterface(const TUID iid, void** object)
{
    return AnswerSelf<ParameterChanges, IParameterChanges>(this, iid, object);
}

IParamValueQueue* ParameterChanges::getParameterData(int32 index)
{
    return index >= 0 && index < count_ ? &queues_[static_cast<size_t>(index)] : nullptr;
}

IParamValueQueue* ParameterChanges::addParameterData(const ParamID& id, int32& index)
{
    for (int32 i = 0; i < count_; ++i) {
        if (queues_[static_cast<size_t>(i)].getParameterId() == id) {
            index = i;
            return &queues_[static_cast<size_t>(i)];
        }
    }
    if (count_ >= static_cast<int32>(queues_.size()))
        return nullptr;
    // Clear leaves the old identifier and points in the queue, so Reset must run before it is
    // handed out again. queues_ is not resized here, so pointers given out earlier stay valid.
    index = count_;
    ParameterValueQueue& queue = queues_[static_cast<size_t>(count_++)];
    queue.Reset(id);
    return &queue;
}

EventList::EventList(int maxEvents) : events_(static_cast<size_t>(std::max(maxEvents, 1)))
{
}

tresult EventList::queryInterface(const TUID iid, void** object)
{
    return AnswerSelf<EventList, IEventList>(this, iid, object);
}

tresult EventList::getEvent(int32 index, Event& event)
{
    if (index < 0 || index >= count_)
        return kInvalidArgument;
    event = events_[static_cast<size_t>(index)];
    return kResultOk;
}

tresult EventList::addEvent(Event& event)
{
    if (count_ >= static_cast<int32>(events_.size()))
        return kResultFalse;
    events_[static_cast<size_t>(count_++)] = event;
    return kResultOk;
}

tresult HostAttributeList::queryInterface(const TUID iid, void** object)
{
    return AnswerSelf<HostAttributeList, IAttributeList>(this, iid, object);
}

uint32 HostAttributeList::release()
{
    const uint32 left = --references_;
    if (left == 0)
        delete this;
    return left;
}

tresult HostAttributeList::setInt(AttrID id, int64 value)
{
    if (!id)
        return kInvalidArgument;
    // Finds or creates the entry, then blanks it, so nothing stored earlier under another kind
    // remains beside the new value.
    Value& stored = values_[id];
    stored = Value{};
    stored.kind = Kind::Int;
    stored.integer = value;
    return kResultOk;
}

tresult HostAttributeList::getInt(AttrID id, int64& value)
{
    // A null id must not reach find, which would build a std::string from it. A value of another
    // kind counts as missing: nothing is converted, and the caller's value stays unchanged.
    auto found = id ? values_.find(id) : values_.end();
    if (found == values_.end() || found->second.kind != Kind::Int)
        return kResultFalse;
    value = found->second.integer;
    return kResultOk;
}

tresult HostAttributeList::setFloat(AttrID id, double value)
{
    if (!id)
        return kInvalidArgument;
    Value& stored = values_[id];
    stored = Value{};
    stored.kind = Kind::Float;
    stored.real = value;
    return kResultOk;
}

tresult HostAttributeList::getFloat(AttrID id, double& value)
{
    auto found = id ? values_.find(id) : values_.end();
    if (found == values_.end() || found->second.kind != Kind::Float)
        return kResultFalse;
    value = found->second.real;
    return kResultOk;
}

tresult HostAttributeList::setString(AttrID id, const char16* string)
{
    if (!id || !string)
        return kInvalidArgument;
    Value& stored = values_[id];
    stored = Value{};
    stored.kind = Kind::String;
    stored.text = string;
    return kResultOk;
}

tresult HostAttributeList::getString(AttrID id, char16* string, uint32 sizeInBytes)
{
    auto found = id ? values_.find(id) : values_.end();
    if (found == values_.end() || found->second.kind != Kind::String || !string)
        return kResultFalse;
    // The size comes in bytes but CopyUTF16 counts code units: 256 bytes hold 128 units, the zero
    // included. A longer text is cut and the answer is still kResultOk.
    const int capacity = static_cast<int>(std::min<uint32>(sizeInBytes / sizeof(char16), 1u << 30));
    if (capacity <= 0)
        return kResultFalse;
    CopyUTF16(found->second.text.c_str(), string, capacity);
    return kResultOk;
}

tresult HostAttributeList::setBinary(AttrID id, const void* data, uint32 sizeInBytes)
{
    if (!id || (!data && sizeInBytes > 0))
        return kInvalidArgument;
    Value& stored = values_[id];
    stored = Value{};
    stored.kind = Kind::Binary;
    const auto* bytes = static_cast<const uint8*>(data);
    if (sizeInBytes > 0)
        stored.bytes.assign(bytes, bytes + sizeInBytes);
    return kResultOk;
}

tresult HostAttributeList::getBinary(AttrID id, const void*& data, uint32& sizeInBytes)
{
    auto found = id ? values_.find(id) : values_.end();
    if (found == values_.end() || found->second.kind != Kind::Binary)
        return kResultFalse;
    // Hands out the stored bytes without a copy. The pointer lasts until the same id is set again
    // or the list is deleted; setting other ids leaves it valid, since map entries do not move.
    data = found->second.bytes.data();
    sizeInBytes = static_cast<uint32>(found->second.bytes.size());
    return kResultOk;
}

tresult HostMessage::queryInterface(const TUID iid, void** object)
{
    return AnswerSelf<HostMessage, IMessage>(this, iid, object);
}

uint32 HostMessage::release()
{
    const uint32 left = --references_;
    if (left == 0)
        delete this;
    return left;
}

HostMessage::~HostMessage()
{
    // Drops only the message's own reference, so a list the plug-in has added a reference to
    // outlives the message.
    if (attributes_)
        attributes_->release();
}

void HostMessage::setMessageID(FIDString id)
{
    // id_ cannot hold null, so hasID_ records it and getMessageID can answer null again.
    hasID_ = id != nullptr;
    id_ = id ? id : "";
}

IAttributeList* HostMessage::getAttributes()
{
    // The list's first reference stays with the message. The caller gets a borrowed pointer and
    // must add a reference to keep the list longer than the message.
    if (!attributes_)
        attributes_ = new HostAttributeList();
    return attributes_;
}

tresult HostApplication::queryInterface(const TUID iid, void** object)
{
    if (!object)
        return kInvalidArgument;
    if (FUnknown::iid.Matches(iid) || IHostApplication::iid.Matches(iid)) {
        *object = static_cast<IHostApplication*>(this);
        return kResultOk;
    }
    *object = nullptr;
    return kResultFalse;
}

tresult HostApplication::getName(String128 name)
{
    if (!name)
        return kInvalidArgument;
    name[0] = 0;
    return kResultOk;
}

tresult HostApplication::createInstance(TUID cid, TUID iid, void** object)
{
    if (!object)
        return kInvalidArgument;
    // A class and an interface that differ fall through to the null answer. The new object's first
    // reference passes to the caller, so none is added here.
    if (IMessage::iid.Matches(cid) && IMessage::iid.Matches(iid)) {
        *object = static_cast<IMessage*>(new HostMessage());
        return kResultOk;
    }
    if (IAttributeList::iid.Matches(cid) && IAttributeList::iid.Matches(iid)) {
        *object = static_cast<IAttributeList*>(new HostAttributeList());
        return kResultOk;
    }
    *object = nullptr;
    return kResultFalse;
}

} // namespace Platform::VST3
