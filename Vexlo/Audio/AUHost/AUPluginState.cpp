// The state record of a loaded Audio Unit.

#include <memory>
#include <vector>

#include "Vexlo/Audio/AUHost/AUPluginAdapter.h"
#include "Vexlo/Audio/AUHost/AUStateKeys.h"
#include "Vexlo/Serialization/DataStream.h"

namespace Vexlo::Audio::AUHost {

using namespace Platform::AudioUnit;

namespace {

// A unique_ptr to void has no usable default deleter, so this one restores the byte type that
// delete[] needs.
struct DeleteArray
{
    void operator()(void* data) const { delete[] static_cast<unsigned char*>(data); }
};

} // namespace

// The class information is optional: a unit that does not give it still yields a good record, just
// without a chunk.
bool CAUPluginAdapter::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool ok = stream.WriteInt(kAUStateVersionKey, kAUStateVersion);
    ok = stream.WriteBool(kAUStateBypassedKey, processor_->IsBypassed()) && ok;
    ok = stream.WriteInt(kAUStateTypeKey, id_.type) && ok;
    ok = stream.WriteInt(kAUStateSubTypeKey, id_.subType) && ok;
    ok = stream.WriteInt(kAUStateManufacturerKey, id_.manufacturer) && ok;
    uint32_t size = 0;
    if (AudioUnitGetPropertyInfo(unit_, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &size, nullptr) !=
        noErr)
        return ok;
    std::vector<unsigned char> chunk(size);
    if (AudioUnitGetProperty(unit_, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, chunk.data(), &size) !=
        noErr)
        return ok;
    // The second call may deliver less than was announced: with 100 bytes announced and 80 given,
    // 80 are kept. The buffer never grows here.
    chunk.resize(std::min<size_t>(chunk.size(), size));
    // An empty vector may have a null data pointer, so an empty text stands in to pass a valid
    // address.
    return stream.WriteData(kAUStateChunkKey, chunk.empty() ? "" : static_cast<const void*>(chunk.data()),
                            chunk.size()) &&
           ok;
}

bool CAUPluginAdapter::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int32_t version = 0;
    // A full record without a version counts as version 1, while an incremental one leaves the
    // known version as it is.
    if (stream.ReadInt(kAUStateVersionKey, version))
        stateVersion_ = version;
    else if (!stream.IsIncremental())
        stateVersion_ = 1;
    bool bypassed = processor_->IsBypassed();
    const bool hasBypass = stream.ReadBool(kAUStateBypassedKey, bypassed);
    if (hasBypass)
        processor_->SetBypass(bypassed);
    int32_t type = 0;
    int32_t subType = 0;
    int32_t manufacturer = 0;
    const bool hasType = stream.ReadInt(kAUStateTypeKey, type);
    const bool hasSubType = stream.ReadInt(kAUStateSubTypeKey, subType);
    const bool hasManufacturer = stream.ReadInt(kAUStateManufacturerKey, manufacturer);
    const bool hasIdentity = hasType && hasSubType && hasManufacturer;
    // A record naming another unit is refused before its chunk is read, even when incremental.
    // With any of the three codes absent no comparison is made.
    if (hasIdentity && (type != id_.type || subType != id_.subType ||
                        manufacturer != id_.manufacturer))
        return false;
    void* data = nullptr;
    size_t size = 0;
    const bool hasChunk = stream.ReadData(kAUStateChunkKey, data, size);
    // Frees the buffer on return, whether or not the chunk is used.
    std::unique_ptr<void, DeleteArray> owned(data);
    // The property call takes a 32-bit size, so a larger chunk is not handed over.
    if (hasChunk && data && size > 0 && size <= UINT32_MAX)
        AudioUnitSetProperty(unit_, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, data,
                             static_cast<uint32_t>(size));
    // A missing version does not make a full record incomplete, but a missing bypass, identity or
    // chunk does.
    return (hasBypass && hasIdentity && hasChunk) || stream.IsIncremental();
}

} // namespace Vexlo::Audio::AUHost
