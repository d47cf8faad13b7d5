#include "Vexlo/Audio/AUHost/AUStateData.h"

#include "Vexlo/Audio/PluginHost/HeldStateValues.h"

namespace Vexlo::Audio::AUHost {

namespace {

using PluginHost::EHeldValueKind;

struct CRecordValue
{
    const char* name;
    EHeldValueKind kind;
};

constexpr CRecordValue kRecord[] = {{"version", EHeldValueKind::kInt},       {"bypassed", EHeldValueKind::kBool},
                                    {"auId.type", EHeldValueKind::kInt},     {"auId.subType", EHeldValueKind::kInt},
                                    {"auId.manufacturer", EHeldValueKind::kInt}, {"chunk", EHeldValueKind::kData}};

} // namespace

bool CAUStateData::Serialize(Serialization::IWriteDataStream& stream) const
{
    for (const CRecordValue& value : kRecord)
        PluginHost::PutHeldValue(values_, stream, value.name, value.kind);
    return true;
}

bool CAUStateData::DeSerialize(const Serialization::IReadDataStream& stream)
{
    bool complete = true;
    for (const CRecordValue& value : kRecord)
        complete = PluginHost::TakeHeldValue(stream, values_, value.name, value.kind) && complete;
    return complete || stream.IsIncremental();
}

} // namespace Vexlo::Audio::AUHost
