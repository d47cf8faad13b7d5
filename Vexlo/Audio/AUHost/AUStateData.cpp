/*
 * Moves an unloaded unit's state record between a stream and an in-memory value set, with both
 * directions walking one table so that names, types and order agree.
 */
#include "Vexlo/Audio/AUHost/AUStateData.h"

#include "Vexlo/Audio/PluginHost/HeldRecordCopy.h"

#include "Vexlo/Audio/AUHost/AUStateKeys.h"

namespace Vexlo::Audio::AUHost {

namespace {

using Serialization::IReadDataStream;
using Serialization::IWriteDataStream;

using namespace PluginHost::HeldRecord;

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
        // A missing value does not end the loop, so later ones are still read. If only the chunk
        // is missing, a full stream drops the held chunk and returns false; an incremental one
        // keeps it and returns true.
        if (field.copy(stream, values_, field.name))
            continue;
        complete = false;
        if (!incremental)
            values_.RemoveValue(field.name);
    }
    return complete || incremental;
}

} // namespace Vexlo::Audio::AUHost
