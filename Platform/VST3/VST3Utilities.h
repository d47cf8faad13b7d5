#pragma once
// The host-side objects a VST 3 host hands to plug-ins: a memory stream for
// states, the event list and parameter changes of a block, and the host
// application with the messages and attribute lists it makes on request.
//
// The event list and the parameter changes are used on the audio thread:
// their room is fixed at construction, so adding to them never allocates;
// a full list refuses what does not fit.

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "Platform/VST3/VST3Component.h"
#include "Platform/VST3/VST3HostInterfaces.h"

namespace Platform::VST3 {

// A stream over bytes in memory, growable or over a copy of given bytes.
// Created with one reference; the last release deletes it.
class MemoryStream final : public IBStream
{
public:
    MemoryStream() = default;
    MemoryStream(const void* data, size_t size);

    tresult queryInterface(const TUID iid, void** object) override;
    uint32 addRef() override { return ++references_; }
    uint32 release() override;
    tresult read(void* buffer, int32 numBytes, int32* numBytesRead) override;
    tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) override;
    tresult seek(int64 position, int32 mode, int64* result) override;
    tresult tell(int64* position) override;

    const std::vector<uint8>& GetData() const { return bytes_; }

private:
    ~MemoryStream() = default;

    std::atomic<uint32> references_{1};
    std::vector<uint8> bytes_;
    int64 position_ = 0;
};

// Counted references of objects the host owns: counted for the plug-in's
// sake, never deleted by a release.
class ParameterValueQueue final : public IParamValueQueue
{
public:
    static constexpr int kMaxPoints = 64;

    ParameterValueQueue() = default;

    tresult queryInterface(const TUID iid, void** object) override;
    uint32 addRef() override { return 1; }
    uint32 release() override { return 1; }
    ParamID getParameterId() override { return id_; }
    int32 getPointCount() override { return count_; }
    tresult getPoint(int32 index, int32& sampleOffset, ParamValue& value) override;
    // Kept in offset order; a point at an offset already present replaces
    // its value. A full queue moves its last point to a later one, so the
    // final value always arrives.
    tresult addPoint(int32 sampleOffset, ParamValue value, int32& index) override;

    void Reset(ParamID id)
    {
        id_ = id;
        count_ = 0;
    }

private:
    struct Point
    {
        int32 offset;
        ParamValue value;
    };
    ParamID id_ = 0xFFFFFFFFu;
    int32 count_ = 0;
    Point points_[kMaxPoints] = {};
};

class ParameterChanges final : public IParameterChanges
{
public:
    // Room for that many parameters' queues (at least one).
    explicit ParameterChanges(int maxParameters);

    tresult queryInterface(const TUID iid, void** object) override;
    uint32 addRef() override { return 1; }
    uint32 release() override { return 1; }
    int32 getParameterCount() override { return count_; }
    IParamValueQueue* getParameterData(int32 index) override;
    // The parameter's queue, added when it has none yet; null when full.
    IParamValueQueue* addParameterData(const ParamID& id, int32& index) override;

    void Clear() { count_ = 0; }

private:
    std::vector<ParameterValueQueue> queues_;
    int32 count_ = 0;
};

class EventList final : public IEventList
{
public:
    explicit EventList(int maxEvents);

    tresult queryInterface(const TUID iid, void** object) override;
    uint32 addRef() override { return 1; }
    uint32 release() override { return 1; }
    int32 getEventCount() override { return count_; }
    tresult getEvent(int32 index, Event& event) override;
    tresult addEvent(Event& event) override;

    void Clear() { count_ = 0; }
    const Event& GetEvent(int index) const { return events_[index]; }

private:
    std::vector<Event> events_;
    int32 count_ = 0;
};

class HostAttributeList final : public IAttributeList
{
public:
    HostAttributeList() = default;

    tresult queryInterface(const TUID iid, void** object) override;
    uint32 addRef() override { return ++references_; }
    uint32 release() override;
    tresult setInt(AttrID id, int64 value) override;
    tresult getInt(AttrID id, int64& value) override;
    tresult setFloat(AttrID id, double value) override;
    tresult getFloat(AttrID id, double& value) override;
    tresult setString(AttrID id, const char16* string) override;
    tresult getString(AttrID id, char16* string, uint32 sizeInBytes) override;
    tresult setBinary(AttrID id, const void* data, uint32 sizeInBytes) override;
    tresult getBinary(AttrID id, const void*& data, uint32& sizeInBytes) override;

private:
    ~HostAttributeList() = default;

    enum class Kind { Int, Float, String, Binary };
    struct Value
    {
        Kind kind = Kind::Int;
        int64 integer = 0;
        double real = 0.0;
        std::u16string text;
        std::vector<uint8> bytes;
    };
    std::atomic<uint32> references_{1};
    std::map<std::string, Value> values_;
};

class HostMessage final : public IMessage
{
public:
    HostMessage() = default;

    tresult queryInterface(const TUID iid, void** object) override;
    uint32 addRef() override { return ++references_; }
    uint32 release() override;
    FIDString getMessageID() override { return hasID_ ? id_.c_str() : nullptr; }
    void setMessageID(FIDString id) override;
    IAttributeList* getAttributes() override;

private:
    ~HostMessage();

    std::atomic<uint32> references_{1};
    std::string id_;
    bool hasID_ = false;
    HostAttributeList* attributes_ = nullptr;
};

// The host application as plug-ins see it. Lives as long as its owner
// keeps it; references are not counted.
class HostApplication : public IHostApplication
{
public:
    HostApplication() = default;
    HostApplication(const HostApplication&) = delete;
    HostApplication& operator=(const HostApplication&) = delete;
    virtual ~HostApplication() = default;

    tresult queryInterface(const TUID iid, void** object) override;
    uint32 addRef() override { return 1; }
    uint32 release() override { return 1; }
    tresult getName(String128 name) override;
    // A message or an attribute list, when class and interface both ask
    // for one of them.
    tresult createInstance(TUID cid, TUID iid, void** object) override;
};

} // namespace Platform::VST3
