#pragma once
// The state record of a VST 3 plug-in that is not loaded, kept as it was
// read so that saving it again loses nothing.

#include "Vexlo/Serialization/MemoryDataObject.h"
#include "Vexlo/Serialization/Serializable.h"

namespace Vexlo::Audio::VST3Host {

class CVST3StateData : public Serialization::ISerializable
{
public:
    CVST3StateData() = default;
    CVST3StateData(const CVST3StateData& other) : ISerialize(), IDeSerialize(), ISerializable(), values_(other.values_) {}
    CVST3StateData& operator=(const CVST3StateData&) = delete;
    ~CVST3StateData() override = default;

    // Every held value; always true.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // "version", "bypassed", "chunk", "controllerChunk": a present value
    // replaces the held one, a missing one removes it (an incremental stream
    // leaves it). True when the first three were read, else IsIncremental.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    const Serialization::CMemDataObject& GetValues() const { return values_; }

private:
    Serialization::CMemDataObject values_;
};

} // namespace Vexlo::Audio::VST3Host
