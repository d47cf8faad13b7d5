/*
 * Moves a plug-in's state record between a stream and an in-memory object, using the same copy
 * functions and keys in both directions. A chunk and numbered parameters are alternatives:
 * parameters are walked only when no chunk was copied.
 */
#include "Vexlo/Audio/VSTHost/VSTStateData.h"

#include "Vexlo/Audio/PluginHost/HeldRecordCopy.h"

#include "Vexlo/Audio/VSTHost/VSTStateKeys.h"

namespace Vexlo::Audio::VSTHost {

namespace {

using Serialization::IReadDataStream;
using Serialization::IWriteDataStream;

using namespace PluginHost::HeldRecord;

} // namespace

bool CVSTStateData::Serialize(IWriteDataStream& stream) const
{
    CopyInt(values_, stream, kStateVersionKey);
    CopyBool(values_, stream, kStateBypassedKey);
    CopyInt(values_, stream, kStateUniqueIDKey);
    const bool hasChunk = CopyData(values_, stream, kStateChunkKey);
    // No parameter count is stored: with p0 to p2 held, copying p3 fails and ends the loop.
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
    // take stands left of && so that it still runs after an earlier value was missing.
    complete = take(CopyBool, kStateBypassedKey) && complete;
    complete = take(CopyInt, kStateUniqueIDKey) && complete;
    const bool hasChunk = take(CopyData, kStateChunkKey);
    int32_t version = kStateVersion;
    // Read from the held values, so an incremental stream without a version is judged by the
    // version held before.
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
