/*
 * Finds the name of one factory preset and makes it the unit's present one, both by preset number,
 * asking the hosted unit again on each call.
 */
#include "Vexlo/Audio/AUHost/AUPreset.h"

#include "Platform/AudioUnit/AudioUnitObjects.h"

namespace Vexlo::Audio::AUHost {

using namespace Platform::AudioUnit;

const char* CAUPreset::GetName()
{
    const AUPresetArray* presets = nullptr;
    uint32_t size = sizeof(presets);
    if (unit_ &&
        AudioUnitGetProperty(unit_, kAudioUnitProperty_FactoryPresets, kAudioUnitScope_Global, 0, &presets, &size) ==
            noErr &&
        size == sizeof(presets) && presets) {
        // Matches on presetNumber, not on the list index, so the two need not agree.
        for (uint32_t i = 0; i < presets->GetCount(); ++i) {
            const AUPreset& preset = presets->GetValueAtIndex(i);
            if (preset.presetNumber == number_) {
                name_.SetFromText(preset.presetName);
                break;
            }
        }
        // Reached whether or not a match was found, as break leaves only the loop.
        presets->Release();
    }
    return name_.GetString();
}

void CAUPreset::Load()
{
    if (!unit_)
        return;
    const AUPreset preset{number_, nullptr};
    AudioUnitSetProperty(unit_, kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0, &preset, sizeof(preset));
}

} // namespace Vexlo::Audio::AUHost
