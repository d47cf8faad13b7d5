#include "Vexlo/Audio/VST3Host/VST3StateData.h"

#include <memory>

namespace Vexlo::Audio::VST3Host {

namespace {

using Serialization::IReadDataStream;
using Serialization::IWriteDataStream;

struct DeleteArray
{
    void operator()(void* data) const { delete[] static_cast<unsigned char*>(data); }
};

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

bool CopyData(const IReadDataStream& from, IWriteDataStream& to, const char* name)
{
    void* data = nullptr;
    size_t size = 0;
    if (!from.ReadData(name, data, size))
        return false;
    std::unique_ptr<void, DeleteArray> owned(data);
    return to.WriteData(name, data ? data : "", data ? size : 0);
}

using CopyFunction = bool (*)(const IReadDataStream&, IWriteDataStream&, const char*);

} // namespace

bool CVST3StateData::Serialize(IWriteDataStream& stream) const
{
    CopyInt(values_, stream, kVST3StateVersionKey);
    CopyBool(values_, stream, kVST3StateBypassedKey);
    CopyData(values_, stream, kVST3StateChunkKey);
    CopyData(values_, stream, kVST3StateControllerChunkKey);
    return true;
}

bool CVST3StateData::DeSerialize(const IReadDataStream& stream)
{
    const bool incremental = stream.IsIncremental();
    auto take = [&](CopyFunction copy, const char* name) {
        if (copy(stream, values_, name))
            return true;
        if (!incremental)
            values_.RemoveValue(name);
        return false;
    };
    bool complete = take(CopyInt, kVST3StateVersionKey);
    complete = take(CopyBool, kVST3StateBypassedKey) && complete;
    complete = take(CopyData, kVST3StateChunkKey) && complete;
    take(CopyData, kVST3StateControllerChunkKey);
    return complete || incremental;
}

} // namespace Vexlo::Audio::VST3Host
