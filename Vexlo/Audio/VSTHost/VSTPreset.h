#pragma once

#include <cstdint>

#include "Platform/VST2/VSTEffect.h"
#include "Vexlo/Audio/Plugin/IPreset.h"

namespace Vexlo::Audio::VSTHost {

// One program of a hosted VST 2 plug-in.
class CVSTPreset : public Plugin::IPreset
{
public:
    CVSTPreset() = default;
    CVSTPreset(Platform::VST2::AEffect* effect, int32_t index) : index_(index), effect_(effect) {}
    CVSTPreset(const CVSTPreset& other) = default;
    CVSTPreset& operator=(const CVSTPreset& other) = default;
    ~CVSTPreset() override = default;

    // Asked afresh each time; valid until the next call on this preset.
    const char* GetName() override;
    // Nothing for a program the plug-in no longer has.
    void Load() override;

private:
    int32_t index_ = 0;
    Platform::VST2::AEffect* effect_ = nullptr;
    char name_[96] = {};
};

} // namespace Vexlo::Audio::VSTHost
