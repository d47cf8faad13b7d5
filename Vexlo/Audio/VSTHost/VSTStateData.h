#pragma once
// The state record of a VST 2 plug-in that is not loaded (missing, or not
// yet loaded), kept as it was read so that saving it again loses nothing.

#include "Vexlo/Serialization/MemoryDataObject.h"
#include "Vexlo/Serialization/Serializable.h"

namespace Vexlo::Audio::VSTHost {

class CVSTStateData : public Serialization::ISerializable
{
public:
    CVSTStateData() = default;
    CVSTStateData(const CVSTStateData& other) : ISerialize(), IDeSerialize(), ISerializable(), values_(other.values_) {}
    CVSTStateData& operator=(const CVSTStateData&) = delete;
    ~CVSTStateData() override = default;

    // Every held value, in the record's order; always true.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // A present value replaces the held one, a missing one removes it (an
    // incremental stream leaves it). True when the record was complete,
    // else the stream's IsIncremental.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    const Serialization::CMemDataObject& GetValues() const { return values_; }

private:
    Serialization::CMemDataObject values_;
};

} // namespace Vexlo::Audio::VSTHost
