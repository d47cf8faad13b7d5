#pragma once
// The state record of a VST 3 plug-in that is not loaded (missing, or not
// yet loaded), kept as it was read so that saving it again loses nothing.
//
// The record: "version" (int), "bypassed" (bool), "chunk" (the component's
// state bytes), "controllerChunk" (the controller's state bytes).

#include "Vexlo/Serialization/MemoryDataObject.h"
#include "Vexlo/Serialization/Serializable.h"

namespace Vexlo::Audio::VST3Host {

inline constexpr const char* kVST3StateVersionKey = "version";
inline constexpr const char* kVST3StateBypassedKey = "bypassed";
inline constexpr const char* kVST3StateChunkKey = "chunk";
inline constexpr const char* kVST3StateControllerChunkKey = "controllerChunk";
inline constexpr int kVST3StateVersion = 1;

class CVST3StateData : public Serialization::ISerializable
{
public:
    CVST3StateData() = default;
    CVST3StateData(const CVST3StateData& other) : ISerialize(), IDeSerialize(), ISerializable(), values_(other.values_)
    {
    }
    CVST3StateData& operator=(const CVST3StateData&) = delete;
    ~CVST3StateData() override = default;

    // Every held value, in the record's order; always true.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // A present value replaces the held one, a missing one removes it (an
    // incremental stream leaves it). True when "version", "bypassed" and
    // "chunk" were read, else the stream's IsIncremental.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    const Serialization::CMemDataObject& GetValues() const { return values_; }

private:
    Serialization::CMemDataObject values_;
};

} // namespace Vexlo::Audio::VST3Host
