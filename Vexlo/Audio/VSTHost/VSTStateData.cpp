#include "Vexlo/Audio/VSTHost/VSTStateData.h"

#include <memory>

#include "Vexlo/Audio/VSTHost/VSTStateKeys.h"

namespace Vexlo::Audio::VSTHost {

namespace {

using Serialization::IReadDataStream;
using Serialization::IWriteDataStream;

struct DeleteArray
{
    void operator()(void* data) const { delete[] static_cast<unsigned char*>(data); }
};

// One value of a known kind from a stream to another; false when it is
// missing from the source.
bool CopyInt(const IReadDataStream& from, IWriteDataStream& to, const char* name)
{
    int32_t value = 0;
    return from.ReadInt(name, value) && to.WriteInt(name, value);
}

bool CopyBool(const IReadDataStream& from, IWriteDataStream& to, const char* name)
{
    bool value = false;
    return from.ReadBool(name, value) && to.WriteBool(name, value);
}

bool CopyDouble(const IReadDataStream& from, IWriteDataStream& to, const char* name)
{
    double value = 0.0;
    return from.ReadDouble(name, value) && to.WriteDouble(name, value);
}

bool CopyData(const IReadDataStream& from, IWriteDataStream& to, const char* name)
{
    void* data = nullptr;
    size_t size = 0;
    if (!from.ReadData(name, data, size))
        return false;
    std::unique_ptr<void, DeleteArray> owned(data);
    return to.WriteData(name, data ? data : "", data ? size : 0);
}

bool CopyString(const IReadDataStream& from, IWriteDataStream& to, const char* name)
{
    char* text = nullptr;
    if (!from.ReadString(name, text))
        return false;
    std::unique_ptr<char[]> owned(text);
    return to.WriteString(name, text ? text : "");
}

using CopyFunction = bool (*)(const IReadDataStream&, IWriteDataStream&, const char*);

} // namespace

bool CVSTStateData::Serialize(IWriteDataStream& stream) const
{
    CopyInt(values_, stream, kStateVersionKey);
    CopyBool(values_, stream, kStateBypassedKey);
    CopyInt(values_, stream, kStateUniqueIDKey);
    const bool hasChunk = CopyData(values_, stream, kStateChunkKey);
    if (!hasChunk)
        for (int i = 0; CopyDouble(values_, stream, CParamKey(i).Get()); ++i) {
        }
    CopyInt(values_, stream, kStateProgramNumberKey);
    CopyString(values_, stream, kStateProgramNameKey);
    return true;
}

bool CVSTStateData::DeSerialize(const IReadDataStream& stream)
{
    const bool incremental = stream.IsIncremental();
    // Takes one value over; a missing one goes too, except from an
    // incremental stream, which leaves what is held.
    auto take = [&](CopyFunction copy, const char* name) {
        if (copy(stream, values_, name))
            return true;
        if (!incremental)
            values_.RemoveValue(name);
        return false;
    };
    bool complete = take(CopyInt, kStateVersionKey);
    complete = take(CopyBool, kStateBypassedKey) && complete;
    complete = take(CopyInt, kStateUniqueIDKey) && complete;
    const bool hasChunk = take(CopyData, kStateChunkKey);
    int32_t version = kStateVersion;
    values_.ReadInt(kStateVersionKey, version);
    if (version >= 2) {
        complete = take(CopyInt, kStateProgramNumberKey) && complete;
        complete = take(CopyString, kStateProgramNameKey) && complete;
    }
    if (!hasChunk)
        for (int i = 0; take(CopyDouble, CParamKey(i).Get()); ++i) {
        }
    return complete || incremental;
}

} // namespace Vexlo::Audio::VSTHost
