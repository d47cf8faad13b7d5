#include "Vexlo/Audio/AUHost/AUStateData.h"

#include <memory>

#include "Vexlo/Audio/AUHost/AUStateKeys.h"

namespace Vexlo::Audio::AUHost {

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

struct Field
{
    CopyFunction copy;
    const char* name;
};

// The record's values in their order.
constexpr Field kFields[] = {
    {CopyInt, kAUStateVersionKey}, {CopyBool, kAUStateBypassedKey},     {CopyInt, kAUStateTypeKey},
    {CopyInt, kAUStateSubTypeKey}, {CopyInt, kAUStateManufacturerKey}, {CopyData, kAUStateChunkKey},
};

} // namespace

bool CAUStateData::Serialize(IWriteDataStream& stream) const
{
    for (const Field& field : kFields)
        field.copy(values_, stream, field.name);
    return true;
}

bool CAUStateData::DeSerialize(const IReadDataStream& stream)
{
    const bool incremental = stream.IsIncremental();
    bool complete = true;
    for (const Field& field : kFields) {
        if (field.copy(stream, values_, field.name))
            continue;
        complete = false;
        if (!incremental)
            values_.RemoveValue(field.name);
    }
    return complete || incremental;
}

} // namespace Vexlo::Audio::AUHost
