#include "Vexlo/Audio/VST3Host/VST3StateData.h"

#include "Vexlo/Audio/PluginHost/HeldStateValues.h"

namespace Vexlo::Audio::VST3Host {

namespace {

using PluginHost::EHeldValueKind;

struct CRecordValue
{
    const char* name;
    EHeldValueKind kind;
};

// The record's order; the first three make a complete record.
constexpr CRecordValue kRecord[] = {{"version", EHeldValueKind::kInt},
                                    {"bypassed", EHeldValueKind::kBool},
                                    {"chunk", EHeldValueKind::kData},
                                    {"controllerChunk", EHeldValueKind::kData}};

} // namespace

bool CVST3StateData::Serialize(Serialization::IWriteDataStream& stream) const
{
    for (const CRecordValue& value : kRecord)
        PluginHost::PutHeldValue(values_, stream, value.name, value.kind);
    return true;
}

bool CVST3StateData::DeSerialize(const Serialization::IReadDataStream& stream)
{
    bool complete = true;
    for (int i = 0; i < 4; ++i) {
        const bool present = PluginHost::TakeHeldValue(stream, values_, kRecord[i].name, kRecord[i].kind);
        if (i < 3)
            complete = present && complete;
    }
    return complete || stream.IsIncremental();
}

} // namespace Vexlo::Audio::VST3Host
