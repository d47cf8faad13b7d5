/*
 * Moves the four values of a VST 3 state record between a stream and an in-memory object without
 * interpreting them. Reading and writing share the same copy functions, with source and target
 * exchanged.
 */
#include "Vexlo/Audio/VST3Host/VST3StateData.h"

#include "Vexlo/Audio/PluginHost/HeldRecordCopy.h"

namespace Vexlo::Audio::VST3Host {

namespace {

using Serialization::IReadDataStream;
using Serialization::IWriteDataStream;

using namespace PluginHost::HeldRecord;

} // namespace

bool CVST3StateData::Serialize(IWriteDataStream& stream) const
{
    // The copy results are ignored, because a held record may lack a value.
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
    // take stands before "&& complete", so a missing value does not stop the later ones from being
    // read or removed.
    bool complete = take(CopyInt, kVST3StateVersionKey);
    complete = take(CopyBool, kVST3StateBypassedKey) && complete;
    complete = take(CopyData, kVST3StateChunkKey) && complete;
    // The controller's state is optional and does not affect the result.
    take(CopyData, kVST3StateControllerChunkKey);
    return complete || incremental;
}

} // namespace Vexlo::Audio::VST3Host
