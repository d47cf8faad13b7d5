#pragma once

#include <cstdint>

#include "Platform/AudioUnit/AudioComponent.h"
#include "Vexlo/Audio/Plugin/IPreset.h"
#include "Vexlo/Core/CharString.h"

namespace Vexlo::Audio::AUHost {

// One factory preset of a hosted Audio Unit, by its place in the unit's
// list.
class CAUPreset : public Plugin::IPreset
{
public:
    CAUPreset() = default;
    CAUPreset(int32_t number, Platform::AudioUnit::AudioUnit unit) : number_(number), unit_(unit) {}
    CAUPreset(const CAUPreset& other) = default;
    CAUPreset& operator=(const CAUPreset& other) = default;
    ~CAUPreset() override = default;

    // The name of the unit's factory preset with this number, read afresh;
    // the last name found when none has it now.
    const char* GetName() override;
    // Makes the preset of this number the unit's present one.
    void Load() override;

    int32_t GetNumber() const { return number_; }

private:
    int32_t number_ = 0;
    Platform::AudioUnit::AudioUnit unit_ = nullptr;
    Core::CCharString name_;
};

} // namespace Vexlo::Audio::AUHost
