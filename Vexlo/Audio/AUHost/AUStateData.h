#pragma once
// The state record of an Audio Unit that is not loaded (not registered
// here, or not yet loaded), kept as it was read so that saving it again
// loses nothing.

#include "Vexlo/Serialization/MemoryDataObject.h"
#include "Vexlo/Serialization/Serializable.h"

namespace Vexlo::Audio::AUHost {

class CAUStateData : public Serialization::ISerializable
{
public:
    CAUStateData() = default;
    CAUStateData(const CAUStateData& other) : ISerialize(), IDeSerialize(), ISerializable(), values_(other.values_) {}
    CAUStateData& operator=(const CAUStateData&) = delete;
    ~CAUStateData() override = default;

    // Every held value, in the record's order; always true.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // A present value replaces the held one, a missing one removes it (an
    // incremental stream leaves it). True when all six were read, else the
    // stream's IsIncremental.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    const Serialization::CMemDataObject& GetValues() const { return values_; }

private:
    Serialization::CMemDataObject values_;
};

} // namespace Vexlo::Audio::AUHost
