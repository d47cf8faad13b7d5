/*
 * Packs text into component codes and sorts component types into listed ones and plug-in
 * categories.
 */
#include "Vexlo/Audio/AUHost/AUPluginID.h"

#include "Platform/AudioUnit/AudioUnitTypes.h"
#include "Vexlo/Audio/Plugin/PluginCategory.h"

namespace Vexlo::Audio::AUHost {

using namespace Platform::AudioUnit;

uint32_t FourCharCodeFromText(const char* text)
{
    uint32_t code = 0;
    // The text "ab" gives 0x61620000. Going through unsigned char keeps bytes above 127 from
    // spreading their sign into the higher bits.
    for (int i = 0; text && i < 4 && text[i]; ++i)
        code |= static_cast<uint32_t>(static_cast<unsigned char>(text[i])) << (24 - 8 * i);
    return code;
}

bool IsListedType(uint32_t type)
{
    return type == kAudioUnitType_Effect || type == kAudioUnitType_MusicEffect ||
           type == kAudioUnitType_Generator || type == kAudioUnitType_MIDIProcessor ||
           type == kAudioUnitType_MusicDevice || type == kAudioUnitType_Panner;
}

int32_t AUPluginCategory(uint32_t type)
{
    switch (type) {
    case kAudioUnitType_Effect:
    case kAudioUnitType_MusicEffect:
        return Plugin::kPluginCategoryEffect;
    case kAudioUnitType_MusicDevice:
        return Plugin::kPluginCategoryInstrument;
    case kAudioUnitType_Generator:
        return Plugin::kPluginCategoryGenerator;
    case kAudioUnitType_MIDIProcessor:
        return Plugin::kPluginCategoryMIDIProcessor;
    // A listed type, so it has its own case instead of falling to the default, which is left for
    // types IsListedType refuses.
    case kAudioUnitType_Panner:
        return Plugin::kPluginCategoryUnclassified;
    default:
        return Plugin::kPluginCategoryOther;
    }
}

} // namespace Vexlo::Audio::AUHost
